/*
 * Builds a page's views once and passes command routing and focus to whichever page is in front.
 * MakeViews runs the subclass's CreateViews, which attaches views to the frame, then gives the
 * first update itself if the window already stands. Leaving a page stores the active view and the
 * inner focus, and coming back restores them; the record set page registers or removes its command
 * view first and then calls the base handler. Its list view must exist before the page is
 * activated, left or released.
 */
#include "app/database_window/db_tab_page_ui.h"

#include <wx/sizer.h>

#include <vector>

#include "app/database_window/database_frame_ui.h"
#include "app/database_window/record_list_view_ui.h"
#include "database/db_document.h"
#include "platform/docview/view.h"

namespace qx {

DBTabPage::DBTabPage(DBDatabaseFrame& frame)
    : wxPanel(frame.GetTabs(), wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL),
      m_frame(frame)
{
    // The tab container shows one page at a time; a page hidden here would never be shown
    // (a notebook does not bring a hidden page to the front).
}

bool DBTabPage::MakeViews()
{
    // A failed first attempt is not repeated: later calls answer the stored false.
    if (m_viewsMade)
        return m_viewsOk;
    m_viewsMade = true;
    // Views past this count are taken as the new ones: with 2 before and 4 after, elements 2 and 3
    // get the first update.
    const size_t before = m_frame.GetViews().size();
    m_viewsOk = CreateViews();
    if (m_viewsOk && m_frame.IsContentMade()) {
        Layout();
        // A copy, so the loop stays valid even if a first update changes the frame's list.
        const std::vector<CView*> made(m_frame.GetViews().begin() + static_cast<ptrdiff_t>(before),
                                       m_frame.GetViews().end());
        for (CView* view : made)
            view->OnInitialUpdate();
    }
    return m_viewsOk;
}

void DBTabPage::Remember(CView* view, wxWindow* focus)
{
    m_rememberedView = view;
    m_rememberedFocus = focus;
}

void DBTabPage::OnTabActivated()
{
    if (m_rememberedView)
        m_frame.SetActiveView(m_rememberedView);
    // The weak reference reads null once the control is destroyed, and a hidden control is not
    // given the focus.
    if (m_rememberedFocus && m_rememberedFocus->IsShownOnScreen())
        m_rememberedFocus->SetFocus();
}

bool DBTabPage::OnTabDeactivated()
{
    CView* active = m_frame.GetActiveView();
    wxWindow* focus = wxWindow::FindFocus();
    bool inside = false;
    for (wxWindow* w = focus; w; w = w->GetParent())
        if (w == this)
            inside = true;
    if (active)
        m_rememberedView = active;
    if (inside)
        m_rememberedFocus = focus;
    return inside;
}

DBRecordSetTab::DBRecordSetTab(DBDatabaseFrame& frame) : DBTabPage(frame) {}

bool DBRecordSetTab::CreateViews()
{
    m_listView = new DBRecordListView(this, Frame().GetDocument());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_listView, 1, wxEXPAND);
    SetSizer(sizer);
    Frame().AttachView(m_listView, Frame().GetDocument());
    Remember(m_listView, m_listView->GetListBox().Window());
    // A set given before the views existed was only stored; it reaches the list here.
    if (m_set)
        m_listView->SetRecordSet(m_set);
    return true;
}

void DBRecordSetTab::SetRecordSet(const RecordSet* set)
{
    m_set = set;
    if (m_listView)
        m_listView->SetRecordSet(set);
}

bool DBRecordSetTab::ShowsMarkedSet()
{
    // Compares addresses, not contents: another set with equal records does not count as the
    // marked set.
    return m_listView->GetRecordSet() == &Frame().GetDocument().GetMarkedRecords();
}

void DBRecordSetTab::OnTabActivated()
{
    m_listView->OnTabActivated();
    Frame().SetHelpId(kHelpAllRecords);
    Frame().AddCommandView(m_listView);
    if (ShowsMarkedSet()) {
        Frame().SetHelpId(kHelpMarkedRecords);
        // Marks changed elsewhere show once the tab is in front.
        const RecordSet& marked = *m_listView->GetRecordSet();
        if (!marked.IsEqual(m_listView->GetListSet()))
            m_listView->GetListBox().RebuildFromSet(marked);
    }
    DBTabPage::OnTabActivated();
}

bool DBRecordSetTab::OnTabDeactivated()
{
    m_listView->OnTabDeactivated();
    Frame().RemoveCommandView(m_listView);
    return DBTabPage::OnTabDeactivated();
}

void DBRecordSetTab::ReleaseDocument()
{
    m_listView->ReleaseDocument();
}

} // namespace qx
