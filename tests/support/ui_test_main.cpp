// Main of the UI test executables: one wx application for the whole run, so tests can
// create real windows under Xvfb, in a world of the process's own (test_world.h).
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include "tests/support/test_services.h"
#include "tests/support/test_world.h"

namespace {

class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

} // namespace

wxIMPLEMENT_APP_NO_MAIN(TestApp);

namespace {

// A failed wx assertion would open a modal dialog that nobody answers under Xvfb; make it a
// test failure instead.
void FailOnWxAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                    const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "wx assertion failed in " << func.utf8_str().data() << ": " << cond.utf8_str().data()
        << " " << msg.utf8_str().data();
}

} // namespace

int main(int argc, char** argv)
{
    // Before the toolkit reads the environment: what the windows under test write (settings,
    // recent files, the toolkit's own state) never reaches the user's home.
    const qx::test::TestWorld world;
    ::testing::InitGoogleTest(&argc, argv);
    qx::test::AddTestServicesListener();
    wxSetAssertHandler(FailOnWxAssert);
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
        fprintf(stderr, "cannot start wx (is DISPLAY set? run under xvfb-run)\n");
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
