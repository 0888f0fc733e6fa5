// DBRecordListView: the view that shows one record set of a database as a sorted list (a
// CRecordListBox filling the view) and carries the commands that work on its rows
// (DBRecordListCommands). The "All Records" and "Marked Records" tabs each hold one.
//
// It answers the document's hints: records changed (the list is rebuilt from its set), marks
// changed (the glyphs are drawn again) and sort indexes changed (an order no longer ready
// falls back to Record ID ascending).
//
// The preview pane (Ctrl+T) is a DBRecordPreviewView in a splitter with the list, above it or
// below it ("Preview Pane Position"); "Show Preview Pane" says whether the lists of a window
// have one, and kHintPreviewPaneShown makes the other lists of the same window follow a change.
#pragma once

#include <memory>
#include <string>

#include <wx/menu.h>
#include <wx/panel.h>

#include "app/database_window/record_list_commands.h"
#include "app/database_window/record_list_group_commands.h"
#include "app/database_window/record_list_output_ui.h"
#include "app/database_window/record_list_port.h"
#include "app/database_window/record_transfer.h"
#include "database/lists/record_list_box_ui.h"
#include "platform/docview/view.h"

namespace qx {

class CRecordPreviewPage;
class DBDocument;
class DBRecordListLayoutDlg;
class DBRecordPreviewView;
class RecordSet;

class DBRecordListView : public wxPanel, public CView, public RecordListPort {
public:
    DBRecordListView(wxWindow* parent, DBDocument& doc, wxWindowID id = wxID_ANY);
    ~DBRecordListView() override;

    // The set the list shows (owned by the document, never by the view); null until set.
    void SetRecordSet(const RecordSet* set) { m_shownSet = set; }
    const RecordSet* GetRecordSet() const { return m_shownSet; }
    CRecordListBox& GetListBox() { return m_list; }
    DBRecordListCommands& GetCommands() { return m_commands; }
    // The preview pane, or null.
    DBRecordPreviewView* GetPreviewPane() const { return m_preview; }
    // Creates the pane when there is none, else closes it (command ID_CREATE_PREVIEW_PANE).
    void TogglePreviewPane();
    // Configure Record List (ID_CONFIGURE_RECORD_LIST, page 0) and Configure Preview Pane
    // (ID_CONFIGURE_PREVIEW_PANE, page 1): the "Configure Record List" sheet with the Record List
    // and Preview Pane pages, opened on that page. OK and Apply store the columns and the preview
    // settings in the document and bring this window's lists (and every list's font) up to date.
    void ConfigureList(int firstPage);

    // The list is made when its tab first comes to the front, not at the window's first
    // update (unless the tab is in front then): a tab behind the others costs nothing, however
    // large its set, until someone looks at it. Set before the first update.
    void BuildListWhenShown() { m_buildWhenShown = true; }
    // Whether the list waits for its tab to come to the front (it is empty meanwhile).
    bool IsListWaiting() const { return m_listWaiting; }

    // The tab in front: the document's layout applied again (and a waiting list made). The
    // tab left: the column widths the user set are stored in the document's layout (a
    // writable database only).
    virtual void OnTabActivated();
    virtual void OnTabDeactivated();
    // Gives back the database's sorted list the list holds and forgets the document: done
    // before the document goes (the window may outlive it). The view shows nothing after.
    void ReleaseDocument();

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, uint32_t hint, CObject* object) override;
    // The list's commands, then the document's.
    bool OnCmdMsg(unsigned id, CCmdUI* update, bool probe = false) override;

    // Go To with `text`; moves the list on OK.
    void RunGoTo(const std::string& text);

    // Record transfer: dropped or pasted records are copied into this database and marked
    // (the Groups tab's list adds them to its group instead). True when they were taken.
    virtual bool DropRecords(const RecordTransferData& data);
    // Whether a drop may land here now (the database is writable).
    virtual bool CanReceiveRecords() const;
    // This list in a drag's identity block.
    const DragIdentity& GetDragIdentity() const { return m_dragIdentity; }
    DBDocument& GetDBDocument() { return m_doc; }

    // The context menu: the view's own commands, then menu 261.
    std::unique_ptr<wxMenu> MakeContextMenu();

protected:
    // The view's own commands at the head of its context menu (none here).
    virtual void AppendOwnMenuItems(wxMenu&) {}

public:
    // RecordListPort.
    const RecordSet& GetListSet() const override;
    const RecordSet& GetSelection() const override;
    int32_t GetRowCount() const override;
    int32_t GetCurrentRow() const override;
    unsigned GetSortOrder() const override;
    bool IsAscending() const override;
    void SetOrder(unsigned order, bool ascending) override;
    void MoveToRow(int32_t row) override;
    int32_t FindMarkedRow(MarkedStep step) override;
    void SelectAll() override;
    void GoTo() override { RunGoTo(std::string()); }
    bool IsCtrlHeld() const override;

private:
    void BindListEvents();
    void ShowContextMenu(const wxPoint& point);
    // Ctrl+C and Ctrl+V (Ctrl+Insert, Shift+Insert) on the rows: the Copy and Paste of the
    // list's menu, when they apply.
    void OnListKey(wxKeyEvent& event);
    void ApplyDocumentLayout();
    bool BeginDrag();
    void PasteRecords();
    void RegisterPreviewCommands();
    void ApplyLayoutPage(DBRecordListLayoutDlg& page);
    void ApplyPreviewPage(CRecordPreviewPage& page);
    bool CreatePreviewPane();
    void ClosePreviewPane();
    // The upper row's height while the pane shows; -1 without a pane.
    int UpperRowHeight() const;
    void SetUpperRowHeight(int height);

    DBDocument& m_doc;
    const RecordSet* m_shownSet = nullptr;
    CRecordListBox m_list;
    DBRecordListCommands m_commands;
    RecordListOutputCommands m_output;
    DBRecordPreviewView* m_preview = nullptr;
    DBRecordListGroupCommands m_groupCommands;
    DragIdentity m_dragIdentity = NewDragIdentity();
    bool m_buildWhenShown = false;
    bool m_inFront = false;
    bool m_listWaiting = false;
};

} // namespace qx
