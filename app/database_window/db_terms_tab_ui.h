// The Terms tab of a database window: on the left, the terms of one term index (authors,
// journals, titles, keywords or workforms) with the number of records of each, under a bar
// whose "Show:" list chooses the index; on the right, the records of the current term.
//
// DBTermsView is the term list; it owns the set the record list shows (a copy of the current
// term's set, read when the row changes) for as long as the list shows it.
#pragma once

#include <cstdint>

#include <wx/panel.h>

#include "app/database_window/database_window_ids.h"
#include "app/database_window/db_tab_page_ui.h"
#include "database/lists/index_key_list_box_ui.h"
#include "database/record_set.h"
#include "platform/docview/view.h"

class wxSplitterWindow;
class wxToolBar;

namespace qx {

class CTermListComboButton;
class DBDocument;
class DBRecordListView;

inline constexpr int kHelpTerms = 142;
// The bar's number in the layout (the window takes an automatic id).
inline constexpr unsigned ID_TERMS_BAR = 59405;

class DBTermsView : public wxPanel, public CView {
public:
    DBTermsView(wxWindow* parent, DBDocument& doc);
    ~DBTermsView() override;

    // The list that shows the current term's records; set before the first update.
    void SetRecordListView(DBRecordListView* view) { m_recordList = view; }
    // The bar's selector, kept on the index shown.
    void SetSelector(CTermListComboButton* selector) { m_selector = selector; }

    // One of the five term-list commands: the list shows that index from its first term, and
    // the record list that term's records. Other commands do nothing.
    void ShowTermIndex(unsigned command);
    unsigned GetShownCommand() const { return m_command; }
    // The list re-reads its index (the current row kept within the new count) and the record
    // list shows the current term's set again.
    void Refresh();

    CIndexKeyListBox& GetList() { return m_list; }
    const RecordSet& GetShownSet() const { return m_shownSet; }

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, uint32_t hint, CObject* object) override;
    // Gives the database back: the list shows nothing more.
    void ReleaseDocument();

private:
    class TermsListBox : public CIndexKeyListBox {
    public:
        explicit TermsListBox(DBTermsView& view) : m_view(view) {}
        void OnCurrentRowChanged(int32_t row, GridNotification& record) override;

    private:
        DBTermsView& m_view;
    };

    void ApplyFont();
    // The current term's set into the record list; `rebuild` keeps the list's position.
    void ShowCurrentSet(bool rebuild);
    void ShowContextMenu();

    DBDocument* m_doc;
    TermsListBox m_list;
    DBRecordListView* m_recordList = nullptr;
    CTermListComboButton* m_selector = nullptr;
    RecordSet m_shownSet;
    unsigned m_command = 0;
};

// The left pane: the bar with "Show:" and the selector, and the term list under it.
class DBTermsPanel : public wxPanel {
public:
    DBTermsPanel(wxWindow* parent, DBDocument& doc);
    DBTermsView* GetTermsView() const { return m_view; }
    CTermListComboButton* GetSelector() const { return m_selector; }

private:
    DBTermsView* m_view = nullptr;
    wxToolBar* m_bar = nullptr;
    CTermListComboButton* m_selector = nullptr;
};

class DBTermsTab : public DBTabPage {
public:
    explicit DBTermsTab(DBDatabaseFrame& frame);

    bool CreateViews() override;
    void OnTabActivated() override;
    bool OnTabDeactivated() override;
    void ReleaseDocument() override;

    DBTermsView* GetTermsView() const { return m_panel->GetTermsView(); }
    DBTermsPanel* GetPanel() const { return m_panel; }
    DBRecordListView* GetListView() const { return m_listView; }

    // "First Column Width" (shared with the Groups tab): the left pane's width.
    void SaveColumnWidth();
    void RestoreColumnWidth();

private:
    wxSplitterWindow* m_splitter = nullptr;
    DBTermsPanel* m_panel = nullptr;
    DBRecordListView* m_listView = nullptr;
};

} // namespace qx
