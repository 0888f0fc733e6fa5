// The progress window and the idle timer on a real display.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include <chrono>
#include <thread>

#include "foundation/tasks/idle_timer_task.h"
#include "foundation/tasks/idle_timer_ui.h"
#include "foundation/tasks/progress_dialog_ui.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

TEST(ProgressDialogUi, ASlowOperationShowsTheWindowAndStopEndsIt)
{
    wxFrame owner(nullptr, wxID_ANY, wxS("owner"));
    owner.Show();
    // Another window of the program, such as a database window that is still being made.
    wxFrame other(nullptr, wxID_ANY, wxS("other"));
    other.Show();
    int64_t now = 0;
    int steps = 0;
    {
        CProgressDialog dialog(0, 1000, "Searching Database...", &owner, [&] { return now; });
        EXPECT_FALSE(owner.IsEnabled());
        EXPECT_FALSE(other.IsEnabled()); // no click or key reaches it while events are pumped
        EXPECT_FALSE(dialog.IsShown());
        EXPECT_EQ(dialog.GetTitle(), wxS("Searching Database..."));
        // A fake operation: 10 ms a step on the fake clock; the user presses Stop once the
        // window is up.
        bool clicked = false;
        for (int pos = 1; pos <= 1000; ++pos) {
            now += 10;
            if (!dialog.UpdateProgress(pos))
                break;
            ++steps;
            if (dialog.IsShown() && !clicked) {
                EXPECT_GE(now, 500);
                test::TakeScreenshot("progress_dialog");
                wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
                dialog.GetEventHandler()->AddPendingEvent(click);
                clicked = true;
            }
        }
        EXPECT_TRUE(clicked);
        EXPECT_TRUE(dialog.IsStopped());
        EXPECT_FALSE(dialog.UpdateProgress(1000)); // sticky
        EXPECT_TRUE(dialog.IsShown());             // the caller closes it
        EXPECT_EQ(dialog.GetBarPosition(), 10000);
    }
    EXPECT_LT(steps, 60);
    EXPECT_TRUE(owner.IsEnabled());
    EXPECT_TRUE(other.IsEnabled());
}

TEST(ProgressDialogUi, AQuickOperationNeverShowsAndADisabledOwnerStaysDisabled)
{
    wxFrame owner(nullptr, wxID_ANY, wxS("owner"));
    owner.Show();
    owner.Disable();
    int64_t now = 0;
    {
        CProgressDialog dialog(0, 10, 5264u, &owner, [&] { return now; });
        EXPECT_EQ(dialog.GetTitle(), wxS("Sorting Database..."));
        for (int pos = 1; pos <= 10; ++pos) {
            now += 100; // 30 percent done before the 500 ms mark
            EXPECT_TRUE(dialog.UpdateProgress(pos));
        }
        EXPECT_FALSE(dialog.IsShown());
    }
    EXPECT_FALSE(owner.IsEnabled());
}

TEST(ProgressDialogUi, EscapeAndTheCloseBoxStopButEnterDoesNot)
{
    wxFrame owner(nullptr, wxID_ANY, wxS("owner"));
    owner.Show();
    for (const char* how : {"escape", "close box"}) {
        CProgressDialog dialog(0, 10, "Importing Records...", &owner, [] { return int64_t(0); });
        dialog.Show();
        wxTheApp->Yield(true);
        wxKeyEvent enter(wxEVT_CHAR_HOOK);
        enter.m_keyCode = WXK_RETURN;
        enter.SetEventObject(&dialog);
        dialog.GetEventHandler()->ProcessEvent(enter);
        EXPECT_TRUE(dialog.UpdateProgress(1)) << "Enter stopped the operation";
        if (std::string(how) == "escape") {
            wxKeyEvent escape(wxEVT_CHAR_HOOK);
            escape.m_keyCode = WXK_ESCAPE;
            escape.SetEventObject(&dialog);
            dialog.GetEventHandler()->ProcessEvent(escape);
        } else {
            dialog.Close();
        }
        EXPECT_FALSE(dialog.UpdateProgress(2)) << how;
        EXPECT_TRUE(dialog.IsShown()) << how << ": the window stays until the caller ends it";
    }
    EXPECT_TRUE(owner.IsEnabled());
}

struct CountingTask : IdleTimerTask {
    void OnTimer() override { ++ticks; }
    int ticks = 0;
};

TEST(IdleTimerUi, TasksRunOnTheTimer)
{
    WxIdleTimer timer;
    IdleTimerTask::SetBackend(&timer);
    CountingTask always, idle;
    always.AddAlways();
    idle.AddIdle();
    // Until three ticks ran (about 300 ms), or give up after 5 s on a very busy machine.
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::seconds(5);
    while (always.ticks < 3 && std::chrono::steady_clock::now() < end) {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(always.ticks, 3);
    EXPECT_GE(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(250)); // 100 ms apart
    EXPECT_GE(idle.ticks, 1);
    always.RemoveAlways();
    idle.RemoveIdle();
    EXPECT_FALSE(IdleTimerTask::TimerRunning());
    IdleTimerTask::SetBackend(nullptr);
}

} // namespace
} // namespace qx
