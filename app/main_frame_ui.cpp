#include "app/main_frame_ui.h"

#include <wx/menu.h>

namespace qx {

CMainFrame::CMainFrame()
    : wxAuiMDIParentFrame(nullptr, wxID_ANY, kMainFrameTitle, wxDefaultPosition, wxSize(1024, 720))
{
    auto* fileMenu = new wxMenu;
    fileMenu->Append(wxID_EXIT, "E&xit");
    auto* menuBar = new wxMenuBar;
    menuBar->Append(fileMenu, "&File");
    SetMenuBar(menuBar);
    CreateStatusBar();
    SetStatusText("Ready");
    Bind(wxEVT_MENU, &CMainFrame::OnExit, this, wxID_EXIT);
}

void CMainFrame::OnExit(wxCommandEvent&)
{
    Close();
}

} // namespace qx
