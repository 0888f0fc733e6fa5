// Entry point of the desktop program.
#include <wx/init.h>
#include <wx/log.h>

#include "app/quillex_app_ui.h"
#include "platform/assert_policy_ui.h"

wxIMPLEMENT_APP_NO_MAIN(qx::QuillexWxApp);

int main(int argc, char** argv)
{
#ifdef NDEBUG
    // Release builds: a failed toolkit check is a line on standard error, never a dialog.
    qx::InstallReleaseAssertPolicy();
    wxDISABLE_DEBUG_LOGGING_IN_RELEASE_BUILD();
#endif
    return wxEntry(argc, argv);
}
