// A database named on the command line whose key file is cut short: the real program asks to
// rebuild the key file at start-up, and while the rebuild's progress window is up a user clicks
// (on the splash screen, the main window and the database window) and presses Page Down. The
// program must stay up, the rebuild end, and every record read back whole and indexed. Input
// goes through the X server's test extension, as a keyboard and mouse would send it; the
// question is answered through the accessibility bus, so the test runs on a session bus of its
// own (dbus-run-session) with an X display.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "database/db_database.h"
#include "database/db_open_command.h"
#include "foundation/messages/messages.h"
#include "platform/profile.h"
#include "platform/prompt.h"
#include "resources/strings_database.h"
#include "tests/database/database_check.h"
#include "tests/support/accessibility_tree.h"
#include "tests/support/program_environment.h"

// After the program's headers: Xlib's macros (Status, IsViewable, ...) would rename their words.
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace qx {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr unsigned kCreate = CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive;

// Records 0..count-1 as the crash tests make them, then the key file cut to half its length.
fs::path MakeDatabaseWithCutKeyFile(const fs::path& folder, int count)
{
    const fs::path path = folder / "refs.qdt";
    test::AgreeingPrompt prompt;
    DBDatabase db;
    db.SetPath(path);
    CFileException error;
    EXPECT_TRUE(OpenDatabase(db, kCreate, &error));
    for (int i = 0; i < count; ++i)
        test::AddCrashRecord(db);
    db.Close();
    const fs::path key = fs::path(path).replace_extension(".qdx");
    fs::resize_file(key, fs::file_size(key) / 2);
    return path;
}

bool Shows(Display* display, Window window)
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// A click of the first button at (x, y) of the screen, and a press of Page Down.
void ClickAndPageDown(Display* display, int x, int y)
{
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    const KeyCode pageDown = XKeysymToKeycode(display, XK_Next);
    XTestFakeKeyEvent(display, pageDown, True, CurrentTime);
    XTestFakeKeyEvent(display, pageDown, False, CurrentTime);
    XFlush(display);
}

struct InputCase {
    const char* what;
    bool splash;
};

class StartupRebuildInput : public ::testing::TestWithParam<InputCase> {};

TEST_P(StartupRebuildInput, ClicksAndKeysWaitUntilTheRebuildEnds)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "no X display: run the UI tests under xvfb-run";
    XSetErrorHandler(test::IgnoreXErrors);
    int event = 0, error = 0, major = 0, minor = 0;
    ASSERT_TRUE(XTestQueryExtension(display, &event, &error, &major, &minor));
    test::AccessibilityTree tree;
    ASSERT_TRUE(tree.IsConnected()) << "no accessibility bus: run under dbus-run-session";

    test::ProgramEnvironment env;
    WriteProfileInt("Application Options", "Show Splash Screen", GetParam().splash ? 1 : 0);
    // Enough records that the rebuild's window shows (after half a second) and stays a while.
    constexpr int kRecords = 30000;
    const fs::path db = MakeDatabaseWithCutKeyFile(env.files.Path(), kRecords);
    const std::string question = LoadMessageText(IDS_KEY_FILE_DAMAGED, {TextArg("refs.qdx")});
    const std::string caption = LoadMessageText(IDS_REBUILDING_KEY_FILE);

    const pid_t pid = test::StartProgram(QX_PROGRAM_PATH, {db.string()});
    ASSERT_GT(pid, 0);
    test::StartedProgram program(pid);
    const auto alive = [&] { return program.Alive(); };

    // OK to the rebuild question as soon as it shows.
    bool answered = false;
    for (const auto end = Clock::now() + std::chrono::seconds(60);
         !answered && alive() && Clock::now() < end;) {
        for (auto& box : tree.Dialogs()) {
            const bool asks =
                std::find(box.texts.begin(), box.texts.end(), question) != box.texts.end();
            for (auto& [name, node] : box.buttons)
                if (asks && name == "OK")
                    answered = tree.Press(node);
        }
        if (!answered)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(answered) << "the rebuild question did not come";

    // Clicks and Page Down from then on, until the rebuild has been seen (its window, or the
    // previous key file set aside as ".old") and is over.
    const fs::path old = fs::path(db).replace_extension(".old");
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    const int spots[][2] = {{width / 2, height / 2}, {300, 300}, {200, 180}, {500, 450}};
    int sentWhileUp = 0;
    bool seen = false, done = false;
    for (int i = 0; !done && alive(); ++i) {
        ASSERT_LT(i, 6000) << "the rebuild did not end";
        ClickAndPageDown(display, spots[i % 4][0], spots[i % 4][1]);
        const std::optional<Window> progress =
            test::FindWindow(display, DefaultRootWindow(display), caption, pid);
        const bool up = progress && Shows(display, *progress);
        sentWhileUp += up;
        const bool rebuilding = up || fs::exists(old);
        seen = seen || rebuilding;
        done = seen && !rebuilding;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(alive()) << GetParam().what << ": the program ended with " << *program.exitCode;

    const std::optional<Window> frame = test::WaitForWindow(display, "Quillex 5", pid);
    ASSERT_TRUE(frame);
    test::SendDeleteWindow(display, *frame);
    const std::optional<int> status = test::WaitForExit(pid, std::chrono::seconds(60));
    if (!status)
        test::Kill(pid);
    XCloseDisplay(display);
    EXPECT_EQ(status, std::optional<int>(0));

    // Every record is back, whole and in every index, without another question.
    test::AgreeingPrompt prompt(false);
    DBDatabase reopened;
    reopened.SetPath(db);
    CFileException openError;
    ASSERT_TRUE(OpenDatabase(reopened, CFile::modeRead | CFile::shareDenyWrite, &openError));
    EXPECT_EQ(prompt.shown, 0);
    EXPECT_EQ(reopened.GetAllRecords().Count(), kRecords);
    const test::DatabaseCheck check = test::CheckDatabase(reopened, kRecords);
    EXPECT_EQ(check.missing + check.changed + check.unindexed, 0u) << check.firstProblem;
    reopened.Close();
}

INSTANTIATE_TEST_SUITE_P(Cases, StartupRebuildInput,
                         ::testing::Values(InputCase{"splash screen up", true},
                                           InputCase{"no splash screen", false}),
                         [](const ::testing::TestParamInfo<InputCase>& info) {
                             return std::string(info.param.splash ? "SplashScreen"
                                                                  : "NoSplashScreen");
                         });

} // namespace
} // namespace qx
