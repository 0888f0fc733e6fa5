// The list window of a term list or journal list: an MDI child (CListFrame) with a toolbar of
// Add, Edit and Delete over a grid of every entry in key order (CGenericListView). The user
// adds, edits and deletes entries through the entry dialogs, highlights several rows for a
// delete (click, Ctrl+click, Shift+click, drag), imports a text file into the list and exports
// it, and chooses the grid's font. Column widths and the font are kept in "Term List Options".
//
// Keys: F9 Add, Enter Edit, Delete Delete; Ctrl+D in a journal list and Alt+D in a term list
// Delete too. Every change is in the list file at once; other windows on the same list
// refresh through the document's broadcast.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/toolbar.h>

#include "database/lists/btree_row_cursor.h"
#include "editing/lists/list_window_model.h"
#include "foundation/grid/cursor_list_box_ui.h"
#include "platform/docview/mdi_frame_ui.h"
#include "platform/docview/view.h"

namespace qx {

class CGenericListDoc;

inline constexpr const char* kListOptionsSection = "Term List Options";

// The rows of the grid: each entry's three texts, plain.
class ListEntryRows : public CursorList {
public:
    void SetDocument(CGenericListDoc* doc, int32_t columns);
    BTreeRowCursor& Source() { return m_source; }
    CGenericListDoc* Document() const { return m_doc; }

protected:
    void ReadRow(RowCursor& cursor, ListRow& row) override;

private:
    CGenericListDoc* m_doc = nullptr;
    BTreeRowCursor m_source;
};

class CListEntryGrid : public CCursorListBox {
public:
    CListEntryGrid();
    ~CListEntryGrid() override;

    CursorList& Rows() override { return m_rows; }
    ListEntryRows& EntryRows() { return m_rows; }
    ListSelection& Selection() { return m_selection; }
    void Bind(GridListWindow* window, CGenericListDoc& doc);

    // Headings and widths: the saved widths (or 50:25:25) scaled to fill the grid.
    void SetupColumns(const std::vector<std::string>& headings, const std::string& widthsKey);
    void SaveColumnWidths();
    // The row count again, the current row at the entry of `first` (the highlight with it).
    void RefreshAt(const CStyledString& first);
    // The row count again, the current row kept where it can be.
    void RefreshKeepingRow();

    // What a double-click or Enter runs (Edit), the Delete key (Delete), and a right-click on
    // a row (the window's menu, at a point of the grid's body).
    std::function<void()> onEdit;
    std::function<void()> onDelete;
    std::function<void(const wxPoint&)> onContextMenu;

    void CreateGdiObjects() override;
    void OnDrawCell(int32_t column, int32_t row, GridNotification& record) override;
    void OnDrawTopHeading(int32_t column, GridNotification& record) override;
    void OnCurrentRowChanged(int32_t row, GridNotification& record) override;
    void OnCellDoubleClick(int32_t row, GridNotification& record) override;
    void OnCellRightClick(int32_t row, GridNotification& record) override;
    void OnEnterKey(int32_t row, GridNotification& record) override;
    void OnGridChar(int32_t row, GridNotification& record) override;
    void OnDestroyWindow() override;

private:
    int32_t ListRowOfText(const CStyledString& first);
    void OnGridMouse(wxMouseEvent& event);
    void UnbindGridMouse();
    void Later(const std::function<void()>& action);

    ListEntryRows m_rows;
    ListSelection m_selection;
    std::vector<std::string> m_headings;
    std::string m_widthsKey;
};

class CGenericListView : public wxPanel, public CView {
public:
    explicit CGenericListView(wxWindow* parent);
    ~CGenericListView() override;
    // The view factory of both list templates.
    static CView* Create(CFrame& frame, CDocument& doc);

    CGenericListDoc* GetListDocument() const;
    CListEntryGrid& Grid() { return m_grid; }
    bool IsJournalList() const;
    bool IsWritable() const;

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, uint32_t hint, CObject* object) override;

    // The commands, as the menu, toolbar and keys run them.
    void AddEntry();
    void EditEntry();
    void DeleteEntries();
    void ChooseFont();
    void ImportTextFile();
    void ExportList();
    // Where Import and Export take their file from (tests: a fixed path; empty: cancelled);
    // by default the file dialogs.
    void SetPathAsker(std::function<std::filesystem::path(bool save)> ask)
    {
        m_askPath = std::move(ask);
    }
    // The window's context menu.
    std::unique_ptr<wxMenu> MakeContextMenu() const;
    void ShowContextMenu(const wxPoint& point);

private:
    void RegisterCommands();
    void Broadcast();
    void ApplyFont();
    std::filesystem::path AskPath(bool save);

    GridListWindow* m_window = nullptr;
    std::function<std::filesystem::path(bool save)> m_askPath;
    CListEntryGrid m_grid;
};

class CListFrame : public CMDIChildFrame {
public:
    CListFrame(wxAuiMDIParentFrame* parent, const std::string& title);

    wxToolBar* GetListToolBar() const { return m_toolbar; }
    CGenericListView* GetListView() const;
    // Puts the toolbar above the view (once the view is there).
    void PlaceToolBar();
    // Runs command `id` as a menu or key would; false when it is disabled or unhandled.
    bool RunCommand(unsigned id);

private:
    void OnCharHook(wxKeyEvent& event);
    void OnUpdateTool(wxUpdateUIEvent& event);

    wxToolBar* m_toolbar = nullptr;
};

// Term and journal lists open in CListFrames (frame class "CListFrame") with a
// CGenericListView (the templates' view factory: CGenericListView::Create).
void InstallListWindows(WxFrameFactory& frames);

} // namespace qx
