// The main frame: the MDI parent that holds one child window per open document.
#pragma once

#include <wx/aui/tabmdi.h>

namespace qx {

// The frame's window title, which other instances and tests look for.
inline constexpr const char* kMainFrameTitle = "Quillex 5";

class CMainFrame : public wxAuiMDIParentFrame {
public:
    CMainFrame();

private:
    void OnExit(wxCommandEvent& event);
};

} // namespace qx
