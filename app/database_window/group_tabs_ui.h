// The "Groups" and "Duplicates" tabs of the database window and their views.
//
// Groups: the database's groups in a list on the left (DBGroupListView, a name and a count
// column) and the records of the chosen group on the right (DBGroupRecordListView, a record
// list view with Remove Record(s), Rename and Delete, which takes dropped records into the
// group). The record list holds its group by a GroupHandle, looked up at every use.
//
// Duplicates: the duplicates set of the database (DBDupeView) with Mark by Size and Mark by
// Date.
#pragma once

#include <string>

#include <wx/panel.h>

#include "app/database_window/db_tab_page_ui.h"
#include "app/database_window/group_commands.h"
#include "app/database_window/record_list_view_ui.h"
#include "database/lists/index_key_list_box_ui.h"
#include "platform/docview/view.h"

class wxSplitterWindow;

namespace qx {

// Help ids of the two tabs.
inline constexpr int kHelpGroups = 143;
inline constexpr int kHelpDuplicates = 144;

class DBGroupRecordListView : public DBRecordListView {
public:
    DBGroupRecordListView(wxWindow* parent, DBDocument& doc);

    // Shows the group of that name anew (current row 0, only it highlighted); an empty name or
    // a name without a group shows an empty list.
    void ShowGroup(const std::string& name);
    const GroupHandle& GetShownGroup() const { return m_group; }

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, uint32_t hint, CObject* object) override;
    bool DropRecords(const RecordTransferData& data) override;
    bool CanReceiveRecords() const override;

protected:
    void AppendOwnMenuItems(wxMenu& menu) override;

private:
    void RegisterGroupCommands();
    // The shown group now (the view's shown set follows it); null when none.
    RecordSet* Group();
    // Holds the first group by name; false when the database has none.
    bool HoldFirstGroup();

    GroupHandle m_group;
};

class DBGroupListView : public wxPanel, public CView {
public:
    DBGroupListView(wxWindow* parent, DBDocument& doc);

    void SetRecordView(DBGroupRecordListView* view) { m_records = view; }
    CIndexKeyListBox& GetList() { return m_list; }
    // The group of the current row goes to the record list (an empty list without one).
    void ShowCurrentGroup();

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, uint32_t hint, CObject* object) override;

private:
    void ApplyFont();
    void ShowContextMenu(const wxPoint& point);

    DBDocument& m_doc;
    CIndexKeyListBox m_list;
    DBGroupRecordListView* m_records = nullptr;
};

class DBDupeView : public DBRecordListView {
public:
    DBDupeView(wxWindow* parent, DBDocument& doc);

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, uint32_t hint, CObject* object) override;

protected:
    void AppendOwnMenuItems(wxMenu& menu) override;
};

class DBGroupsTab : public DBTabPage {
public:
    explicit DBGroupsTab(DBDatabaseFrame& frame);

    bool CreateViews() override;
    void OnTabActivated() override;
    bool OnTabDeactivated() override;
    void ReleaseDocument() override;

    DBGroupListView* GetGroupListView() const { return m_groups; }
    DBGroupRecordListView* GetRecordListView() const { return m_records; }

private:
    // "First Column Width" (shared with the Terms tab) to and from the splitter.
    void SaveColumnWidth();
    void RestoreColumnWidth();

    wxSplitterWindow* m_splitter = nullptr;
    DBGroupListView* m_groups = nullptr;
    DBGroupRecordListView* m_records = nullptr;
};

class DBDuplicatesTab : public DBTabPage {
public:
    explicit DBDuplicatesTab(DBDatabaseFrame& frame);

    bool CreateViews() override;
    void OnTabActivated() override;
    bool OnTabDeactivated() override;
    void ReleaseDocument() override;

    DBDupeView* GetView() const { return m_view; }

private:
    DBDupeView* m_view = nullptr;
};

} // namespace qx
