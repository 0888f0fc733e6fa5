/*
 * Builds the catalogue search window on top of the generic internet search frame and tab. The
 * frame puts a CBkwrSearchTab first and adds a hosts toolbar; the tab creates the CBkwrSearchView
 * and shows or hides that toolbar as it is activated or left. The view later sends its host text
 * to SetHostsCaption. InstallInternetSearchWindow has to register the template and frame class
 * before OpenInternetSearchWindow can find them.
 */
#include "app/internet_search/bkwr_search_frame_ui.h"

#include <wx/stattext.h>
#include <wx/toolbar.h>

#include "app/doc_template_ids.h"
#include "app/internet_search/bkwr_search_view_ui.h"
#include "app/internet_search/inet_search_ids.h"
#include "foundation/text/text_edge_ui.h"
#include "resources/command_ids.h"

namespace qx {

namespace {

constexpr const char* kFrameClass = "CBkwrSearchFrame";
constexpr const char* kTitle = "Internet Search";

} // namespace

CBkwrSearchTab::CBkwrSearchTab(DBDatabaseFrame& frame) : CInetSearchTab(frame, kHelpInternetSearch)
{
}

CBkwrSearchView* CBkwrSearchTab::GetSearchView() const
{
    // The cast is unchecked; it holds because CreateSearchView below makes nothing but a
    // CBkwrSearchView.
    return static_cast<CBkwrSearchView*>(GetInetSearchView());
}

CInetSearchView* CBkwrSearchTab::CreateSearchView(wxWindow* parent, CInetSearchDoc& doc)
{
    return new CBkwrSearchView(parent, doc);
}

void CBkwrSearchTab::OnTabActivated()
{
    CInetSearchTab::OnTabActivated();
    Frame().ShowBar(ID_INET_HOSTS_BAR);
}

bool CBkwrSearchTab::OnTabDeactivated()
{
    // The base class's answer is kept and returned, but the hosts bar is hidden whichever it is.
    const bool left = CInetSearchTab::OnTabDeactivated();
    Frame().HideBar(ID_INET_HOSTS_BAR);
    return left;
}

CBkwrSearchFrame::CBkwrSearchFrame(wxAuiMDIParentFrame* parent, CInetSearchDoc& doc)
    : CInetSearchFrame(parent, doc)
{
}

bool CBkwrSearchFrame::CreateTabs()
{
    auto* search = new CBkwrSearchTab(*this);
    if (!AddPage(search, Utf8ToWx(kTitle)))
        return false;
    return CreateCommonTabs();
}

bool CBkwrSearchFrame::CreateToolBars()
{
    if (!CInetSearchFrame::CreateToolBars())
        return false;
    m_hostsBar = AddToolBar(ID_INET_HOSTS_BAR, {ID_INET_SELECT_HOSTS}, true);
    if (!m_hostsBar)
        return false;
    m_hostsCaption = new wxStaticText(m_hostsBar, WxIdOfCommand(ID_INET_HOSTS_CAPTION), wxS(""),
                                      wxDefaultPosition, wxDefaultSize, wxST_ELLIPSIZE_END);
    m_hostsBar->AddControl(m_hostsCaption);
    return m_hostsBar->Realize();
}

void CBkwrSearchFrame::SetHostsCaption(const std::string& text)
{
    // No caption exists until CreateToolBars has made it, and text set before then is dropped.
    if (!m_hostsCaption)
        return;
    m_hostsCaption->SetLabel(Utf8ToWx(text));
    // The label is resized to its new text first, because Realize lays the toolbar out from its
    // controls' sizes.
    m_hostsCaption->SetSize(m_hostsCaption->GetBestSize());
    m_hostsBar->Realize();
    Layout();
    m_hostsBar->Refresh();
}

wxString CBkwrSearchFrame::GetHostsCaption() const
{
    return m_hostsCaption ? m_hostsCaption->GetLabel() : wxString();
}

void InstallInternetSearchWindow(WxFrameFactory& factory, CDocManager& manager)
{
    InstallInternetSearchKind(factory, manager, kInternetSearchTemplateId, kTitle, kFrameClass,
                              [](wxAuiMDIParentFrame* parent, CInetSearchDoc& doc) {
                                  return new CBkwrSearchFrame(parent, doc);
                              });
}

CInetSearchDoc* OpenInternetSearchWindow(CDocManager& manager)
{
    return OpenInternetSearchKind(manager, kInternetSearchTemplateId);
}

} // namespace qx
