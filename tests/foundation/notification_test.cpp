// Change notifications and idle timer tasks.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "foundation/tasks/idle_timer_task.h"
#include "foundation/tasks/notification.h"

namespace qx {
namespace {

// Writes its name and the hint to a shared log, so one string shows who was told and in which
// order. The entry is written before `react` runs, because `react` may unlink listeners or destroy
// the source.
struct Listener : NotificationListener {
    explicit Listener(std::string name, std::string* log) : name(std::move(name)), log(log) {}
    int OnSourceNotify(uint32_t hint, CObject*) override
    {
        *log += name + std::to_string(hint) + ";";
        if (react)
            react();
        return 0;
    }
    std::string name;
    std::string* log;
    std::function<void()> react;
};

TEST(Notification, LinksAreTwoWayWithoutDuplicates)
{
    std::string log;
    auto source = std::make_unique<NotificationSource>();
    Listener a("a", &log);
    auto b = std::make_unique<Listener>("b", &log);
    source->AddListener(&a);
    // Adding the same listener again changes neither side: the source keeps two listeners and `a`
    // one source.
    source->AddListener(&a);
    source->AddListener(b.get());
    EXPECT_EQ(source->GetListeners().size(), 2u);
    EXPECT_EQ(a.GetSources().size(), 1u);
    source->Notify(1, nullptr);
    EXPECT_EQ(log, "b1;a1;"); // last registered first

    b.reset(); // a listener destroyed first leaves its sources
    EXPECT_EQ(source->GetListeners().size(), 1u);
    source.reset(); // a source destroyed first leaves its listeners
    EXPECT_TRUE(a.GetSources().empty());
    NotificationSource().Notify(3, nullptr); // nothing to tell
}

TEST(Notification, ListenersMayUnlinkOthersOrDestroyTheSourceDuringNotify)
{
    std::string log;
    auto source = std::make_unique<NotificationSource>();
    Listener first("f", &log), second("s", &log);
    auto third = std::make_unique<Listener>("t", &log);
    source->AddListener(&first);
    source->AddListener(&second);
    source->AddListener(third.get());
    // The last listener (told first) destroys itself and unlinks the first one.
    third->react = [&] {
        source->RemoveListener(&first);
        third.reset();
    };
    source->Notify(1, nullptr);
    // `first` was unlinked before its turn came, so it is not told even though the round had
    // already begun.
    EXPECT_EQ(log, "t1;s1;");
    log.clear();
    second.react = [&] { source.reset(); };
    source->AddListener(&first);
    source->Notify(2, nullptr); // first (now last) is told, then second destroys the source
    EXPECT_EQ(log, "f2;s2;");
    // Destroying the source in the middle of a round still clears the links on the listeners'
    // side.
    EXPECT_TRUE(first.GetSources().empty());
    EXPECT_TRUE(second.GetSources().empty());
}

// Counts starts and stops, and checks that each start asks for an interval of 100.
struct FakeTimer : IdleTimerBackend {
    int starts = 0, stops = 0;
    void Start(unsigned interval) override
    {
        EXPECT_EQ(interval, 100u);
        ++starts;
    }
    void Stop() override { ++stops; }
};

struct Task : IdleTimerTask {
    explicit Task(std::string name, std::string* log) : name(std::move(name)), log(log) {}
    void OnTimer() override
    {
        *log += name + ";";
        if (react)
            react();
    }
    std::string name;
    std::string* log;
    std::function<void()> react;
};

// The backend is set through a static call and shared by all tasks, so each test must leave both
// groups empty. TearDown checks that the timer has stopped before it takes the backend away.
class IdleTaskTest : public ::testing::Test {
protected:
    void SetUp() override { IdleTimerTask::SetBackend(&timer); }
    void TearDown() override
    {
        EXPECT_FALSE(IdleTimerTask::TimerRunning());
        IdleTimerTask::SetBackend(nullptr);
    }
    FakeTimer timer;
    std::string log;
};

TEST_F(IdleTaskTest, TheTimerRunsExactlyWhileAGroupHoldsATask)
{
    {
        Task a("a", &log), b("b", &log);
        a.AddIdle();
        b.AddAlways();
        // `a` is already in the group, so nothing changes, and the single RemoveIdle below is
        // enough to take it out.
        a.AddIdle();
        EXPECT_EQ(timer.starts, 1);
        a.RemoveIdle();
        // `b` is still in the other group; the timer stops only when both are empty.
        EXPECT_EQ(timer.stops, 0);
        b.RemoveAlways();
        EXPECT_EQ(timer.stops, 1);
        // Left in the group on purpose: the end of the block must remove it and stop the timer a
        // second time.
        b.AddIdle();
        EXPECT_EQ(timer.starts, 2);
    } // the destructor leaves the group
    EXPECT_EQ(timer.stops, 2);
}

TEST_F(IdleTaskTest, IdleTasksWaitForInputAndRemovalsSkipNobody)
{
    Task always("A", &log), i1("1", &log), i2("2", &log), i3("3", &log);
    always.AddAlways();
    for (Task* t : {&i1, &i2, &i3})
        t->AddIdle();
    // While input is waiting, only the always group runs.
    IdleTimerTask::Tick(/*inputWaiting=*/true);
    EXPECT_EQ(log, "A;");
    log.clear();
    // The last task removes itself and the second; the first still runs, the second does not.
    i3.react = [&] {
        i3.RemoveIdle();
        i2.RemoveIdle();
    };
    IdleTimerTask::Tick(false);
    // The always group comes first, then the idle tasks, the last one added leading. Task 3
    // removes both itself and the task due next, and the round still reaches task 1.
    EXPECT_EQ(log, "A;3;1;");
    log.clear();
    IdleTimerTask::Tick(false);
    EXPECT_EQ(log, "A;1;");
    always.RemoveAlways();
    i1.RemoveIdle();
}

} // namespace
} // namespace qx
