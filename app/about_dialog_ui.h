// CAboutDlg: the about box: the program's name and version, the maker's notice and the
// libraries it is built with; one OK button.
#pragma once

#include <wx/dialog.h>

namespace qx {

class CAboutDlg : public wxDialog {
public:
    explicit CAboutDlg(wxWindow* parent);
};

// The program's icon at `size` pixels (a drawn stand-in when the icon file is missing).
wxBitmap ProgramIcon(int size);

} // namespace qx
