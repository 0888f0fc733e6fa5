// Screenshots from inside UI tests, for looking at windows under a private X server:
// with QX_SHOT_DIR set, TakeScreenshot paints pending windows and saves the whole screen there
// as <name>.png (ImageMagick's import); without it, it does nothing.
#pragma once

#include <wx/app.h>
#include <wx/utils.h>

#include <cstdlib>
#include <string>

namespace qx::test {

inline void TakeScreenshot(const std::string& name)
{
    const char* dir = std::getenv("QX_SHOT_DIR");
    if (!dir || !*dir)
        return;
    for (int i = 0; i < 5; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(40);
    }
    const std::string command = "import -window root " + std::string(dir) + "/" + name + ".png";
    wxExecute(wxString::FromUTF8(command), wxEXEC_SYNC | wxEXEC_NODISABLE);
}

// A dialog the test answers is never shown: shows it for a screenshot named `name`, then hides
// it again (nothing without QX_SHOT_DIR).
inline void ShowForScreenshot(wxWindow* dialog, const std::string& name)
{
    const char* dir = std::getenv("QX_SHOT_DIR");
    if (!dir || !*dir)
        return;
    dialog->Show();
    TakeScreenshot(name);
    dialog->Hide();
}

} // namespace qx::test
