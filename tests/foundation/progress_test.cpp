// The show rule and bar scaling of progress reporting, on a fake clock.
#include <gtest/gtest.h>

#include "foundation/foundation_services.h"
#include "foundation/tasks/progress.h"

namespace qx {
namespace {

// Time stands still until a test writes now. The closure reads now through this, so a rule already
// built sees later writes, and the clock must outlive whatever holds the closure.
struct FakeClock {
    int64_t now = 1000;
    ProgressClock Clock()
    {
        return [this] { return now; };
    }
};

struct RuleCase {
    const char* name;
    int32_t low, high;
    std::vector<std::pair<int64_t, int32_t>> updates; // (ms since creation, position)
    bool shown;
};

TEST(ProgressRule, ShowsOnlyWhenSlowAndEarly)
{
    // The position judged is the one before the first update later than 500 ms, or the start of
    // the range if there was none. With {100, 19}, {501, 30} that is 19 percent, under the limit
    // of 20, so the bar shows although 30 is already reached. The span beyond 32 bits works out as
    // (-1300000000 + 2000000000) / 4000000000 = 17.5 percent.
    const RuleCase cases[] = {
        {"finished within 500 ms", 0, 100, {{100, 50}, {499, 100}, {500, 100}}, false},
        {"19 percent at the first late update", 0, 100, {{100, 19}, {501, 30}}, true},
        {"20 percent at the first late update", 0, 100, {{100, 20}, {501, 21}}, false},
        {"decided once, from the previous position",
         0,
         100,
         {{501, 50}, {900, 51}, {2000, 52}},
         true},
        {"reached 20 before the late update",
         0,
         100,
         {{100, 10}, {200, 20}, {600, 25}, {5000, 30}},
         false},
        {"empty range", 5, 5, {{100, 5}, {600, 5}}, false},
        {"offset range", 1000, 1100, {{100, 1019}, {600, 1020}}, true},
        {"a span beyond 32 bits at 17.5 percent",
         -2000000000,
         2000000000,
         {{100, -1300000000}, {600, 0}},
         true},
        {"half of a byte count beyond 32-bit products",
         0,
         2000000000,
         {{100, 1000000000}, {600, 1000000001}},
         false},
    };
    for (const RuleCase& c : cases) {
        FakeClock clock;
        // Starting at 1000 and not 0 catches a rule that takes the clock's value for elapsed time:
        // 1100 would then count as late at the first update.
        const int64_t start = clock.now;
        ProgressRule rule(c.low, c.high, clock.Clock());
        int shows = 0;
        for (auto [at, pos] : c.updates) {
            clock.now = start + at;
            // The true results are summed, so a rule that asks to show twice fails just like one
            // that never asks.
            shows += rule.Update(pos);
        }
        EXPECT_EQ(shows, c.shown ? 1 : 0) << c.name;
    }
}

TEST(ProgressRule, BarScalesToTenThousand)
{
    FakeClock clock;
    ProgressRule rule(0, 3, clock.Clock());
    EXPECT_EQ(rule.BarPosition(0), 0);
    EXPECT_EQ(rule.BarPosition(1), 3333);
    EXPECT_EQ(rule.BarPosition(2), 6667); // rounded
    EXPECT_EQ(rule.BarPosition(3), 10000);
    EXPECT_EQ(ProgressRule(7, 7, clock.Clock()).BarPosition(7), -1);
    // 1000000000 * 10000 needs more than 32 bits before the division.
    EXPECT_EQ(ProgressRule(0, 2000000000, clock.Clock()).BarPosition(1000000000), 5000);
    // Positions spanning more than 32 bits (low far below zero).
    EXPECT_EQ(ProgressRule(-2000000000, 2000000000, clock.Clock()).BarPosition(1000000000), 7500);
    EXPECT_EQ(ProgressRule(-2000000000, 2000000000, clock.Clock()).BarPosition(2000000000), 10000);
    // -1.5 rounds away from zero.
    EXPECT_EQ(MulDiv(-3, 1, 2), -2);
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

TEST(ProgressReporter, StopIsStickyAndTheDefaultReporterIsSilent)
{
    FakeClock clock;
    SilentProgress progress(0, 10, clock.Clock());
    EXPECT_TRUE(progress.UpdateProgress(1));
    progress.Stop();
    EXPECT_FALSE(progress.UpdateProgress(2));
    EXPECT_FALSE(progress.UpdateProgress(3));

    auto reporter = MakeProgress(0, 10, 5250);
    ASSERT_TRUE(reporter);
    EXPECT_TRUE(reporter->UpdateProgress(1));
    int made = 0;
    ProgressSlot().Install([&](int32_t low, int32_t high, unsigned title) {
        ++made;
        EXPECT_EQ(title, 5250u);
        return std::make_unique<SilentProgress>(low, high);
    });
    MakeProgress(0, 10, 5250);
    // The factory installed above refers to the local made, so it has to be replaced before the
    // test returns.
    ProgressSlot().Install(FoundationHeadlessServices().progress);
    EXPECT_EQ(made, 1);
}

} // namespace
} // namespace qx
