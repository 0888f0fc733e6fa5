// DBDatabaseFrame: the window of one open database, a child of the main window. It carries the
// record list toolbar, a tab container whose pages build their own views (db_tab_page_ui.h),
// and a status bar with the sort order and the counts of the list in front.
//
// Commands go to the active view, then to the views of the tab in front (CommandViewList),
// then to the frame's own handlers (the next and previous tab); what none of them handles
// goes on to the main window and the application. Frames of other kinds (the remote search
// windows) derive and override CreateTabs and CreateToolBars.
#pragma once

#include <map>

#include <wx/notebook.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include "app/database_window/command_view_list.h"
#include "platform/docview/mdi_frame_ui.h"

namespace qx {

class DBDocument;
class DBTabPage;

// Help ids of the tabs in front.
inline constexpr int kHelpAllRecords = 139;
inline constexpr int kHelpMarkedRecords = 140;

class DBDatabaseFrame : public CMDIChildFrame {
public:
    DBDatabaseFrame(wxAuiMDIParentFrame* parent, DBDocument& doc);

    // Bars, status bar, then the tabs, in that order; false when any of them failed (the
    // caller destroys the frame).
    bool CreateFrameContent();

    // Shows or hides the bar with that id and lays the frame out again; an id without a bar
    // does nothing.
    void ShowBar(unsigned barId);
    void HideBar(unsigned barId);
    bool IsBarShown(unsigned barId) const;

    int AddCommandView(CView* view) { return m_commandViews.AddCommandView(view); }
    void RemoveCommandView(CView* view) { m_commandViews.RemoveCommandView(view); }

    DBDocument& GetDocument() { return m_doc; }
    wxNotebook* GetTabs() const { return m_tabs; }
    int GetPageCount() const;
    int GetActivePage() const;
    // The page with its views: a page behind the first makes them when it is first asked for
    // (brought to the front, or reached through here).
    DBTabPage* GetPage(int index) const;
    void SetActivePage(int index);
    // Adds a page made by the caller (its parent is GetTabs()); false when it is null. The
    // first page makes its views now (false when that fails), the others when first needed.
    bool AddPage(DBTabPage* page, const wxString& title);
    // Whether the window stands (its first pages made): views made later are updated by
    // their page, not by the window's first update.
    bool IsContentMade() const { return m_contentMade; }

    // The help context of the tab in front.
    int GetHelpId() const { return m_helpId; }
    void SetHelpId(int id) { m_helpId = id; }
    unsigned GetHelpContext() const override { return static_cast<unsigned>(m_helpId); }

    wxStatusBar* GetPaneBar() const { return m_statusBar; }
    // Asks the views in front for the panes' texts; a changed text is set and its pane fitted.
    void UpdateStatusPanes();

    bool OnCmdMsg(unsigned id, CCmdUI* update, bool probe = false) override;

protected:
    virtual bool CreateTabs();
    // The tabs every database window has after its first: Marked Records, Search, Terms,
    // Groups and Duplicates.
    bool CreateCommonTabs();
    virtual bool CreateToolBars();
    virtual bool CreateStatusBar();
    // Adds a toolbar under those already made, with these buttons (0: a separator).
    wxToolBar* AddToolBar(unsigned barId, const std::vector<unsigned>& buttons, bool shown);
    // The page in front is left (while the document is still open), then the window goes.
    void DestroyWindow() override;

private:
    // The page at `index` as it is, views made or not.
    DBTabPage* PageAsIs(int index) const;
    void OnMenuEvent(wxCommandEvent& event);
    void OnUpdateUIEvent(wxUpdateUIEvent& event);
    void OnPageChanging(wxBookCtrlEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnIdleEvent(wxIdleEvent& event);
    void OnDestroyEvent(wxWindowDestroyEvent& event);

    DBDocument& m_doc;
    wxBoxSizer* m_barSizer = nullptr;
    std::map<unsigned, wxToolBar*> m_bars;
    wxNotebook* m_tabs = nullptr;
    wxStatusBar* m_statusBar = nullptr;
    CommandViewList m_commandViews;
    int m_helpId = kHelpAllRecords;
    bool m_closing = false;
    bool m_contentMade = false;
};

} // namespace qx
