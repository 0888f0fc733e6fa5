/*
 * Shows the entries of a list document in a grid and runs the commands that change them. Mouse,
 * key, menu and toolbar input ends in the view's command methods; those for entries check the
 * document, run a dialog, change the list file, then refresh the grid and broadcast to the
 * document's other views. Rows are read through a cursor over the list file's tree, while the
 * highlight lives in a separate selection that is reset whenever the rows are counted again.
 * OnInitialUpdate binds the grid to its window and document before setting up columns, which needs
 * a live grid.
 */
#include "editing/lists/list_window_ui.h"

#include <algorithm>

#include <wx/artprov.h>
#include <wx/filedlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "editing/command_menu_ui.h"
#include "editing/lists/list_documents.h"
#include "editing/lists/list_entry_dialogs_ui.h"
#include "foundation/files/user_folders.h"
#include "foundation/grid/grid_body_ui.h"
#include "foundation/messages/error_reports.h"
#include "foundation/messages/messages.h"
#include "foundation/plain_runs.h"
#include "foundation/text/text_edge_ui.h"
#include "foundation/window/desktop_fonts.h"
#include "foundation/window/window_ui.h"
#include "platform/docview/frame.h"
#include "platform/exceptions.h"
#include "platform/profile.h"
#include "platform/prompt.h"
#include "resources/command_ids.h"
#include "resources/strings_lists.h"

namespace qx {

namespace {

constexpr const char* kListFrameClass = "CListFrame";
constexpr int kDefaultListPoints = 8;

// Packs a colour with red in the highest of three bytes: red 255, green 128, blue 0 gives
// 0xFF8000.
GridColour ToGridColour(const wxColour& colour)
{
    return (static_cast<GridColour>(colour.Red()) << 16) |
           (static_cast<GridColour>(colour.Green()) << 8) | colour.Blue();
}

// A shortcut that OnCharHook looks up; the modifiers must match exactly, so Ctrl+Shift+D does not
// count as Ctrl+D.
struct KeyCommand {
    int key;
    int modifiers;
    unsigned id;
    int list; // 0 both, 1 term lists, 2 journal lists
};
// Enter and Delete are not here because the grid reports them itself, through OnEnterKey and
// OnGridChar.
const KeyCommand kKeys[] = {
    {WXK_F9, wxMOD_NONE, ID_LIST_ADD_ENTRY, 0},
    {'D', wxMOD_ALT, ID_LIST_DELETE_ENTRIES, 1},
    {'D', wxMOD_CONTROL, ID_LIST_DELETE_ENTRIES, 2},
};

struct ToolButton {
    unsigned id;
    const char* art;
    const char* tip;
};
const ToolButton kTools[] = {
    {ID_LIST_ADD_ENTRY, wxART_PLUS, "Add a new entry to the list"},
    {ID_LIST_EDIT_ENTRY, wxART_EDIT, "Edit the highlighted entry"},
    {ID_LIST_DELETE_ENTRIES, wxART_DELETE, "Delete the highlighted entries"},
};

} // namespace

// --- Rows.

void ListEntryRows::SetDocument(CGenericListDoc* doc, int32_t columns)
{
    // Both the tree source and the cursor binding follow the document, so a null document leaves
    // the rows without a source.
    m_doc = doc;
    m_source.SetTree(doc ? &doc->GetListFile().Entries() : nullptr);
    CursorList::Bind(doc ? &m_source : nullptr, columns);
}

// Leaves the row's texts as they came when there is no document or the entry cannot be read.
void ListEntryRows::ReadRow(RowCursor&, ListRow& row)
{
    ListEntry entry;
    if (!m_doc || !m_source.ReadObject(entry))
        return;
    // In the grid's font, each run read in its own code page; at most 255 characters a cell.
    const CStyledString* texts[3] = {&entry.first, &entry.second, &entry.third};
    // All three texts are filled even if the list has fewer headings; the column count given to
    // SetDocument is separate.
    for (size_t i = 0; i < 3; ++i)
        row.texts[i] = PlainInOwnCodePages(texts[i]->Left(kListEntryFieldLength));
}

// --- Grid.

CListEntryGrid::CListEntryGrid()
{
    // The selection asks for repaints through this callback: a negative row means the whole grid,
    // any other just that row. It may ask while no grid window exists, hence the test.
    m_selection.repaint = [this](int32_t row) {
        if (!GridWindow())
            return;
        if (row < 0)
            Grid().RepaintAll();
        else
            Grid().RepaintRow(row);
    };
}

CListEntryGrid::~CListEntryGrid()
{
    // The mouse handlers hold a raw pointer to this object, so they must come off a grid body that
    // is still there.
    UnbindGridMouse();
}

void CListEntryGrid::Bind(GridListWindow* window, CGenericListDoc& doc)
{
    // Has to come before AttachWindow, which changes the body that GridWindow answers with; the
    // old one would otherwise keep its handlers.
    UnbindGridMouse();
    AttachWindow(window);
    m_rows.SetGrid(GridWindow());
    std::vector<std::string> headings;
    doc.GetColumnHeadings(headings);
    // The number of headings decides how many columns the rows supply, so both come from the same
    // document.
    m_rows.SetDocument(&doc, static_cast<int32_t>(headings.size()));
    // Starts the highlight on the row the grid already stands on.
    m_selection.Reset(m_rows.CurrentRow());
    // After the grid's own handlers, so these run first and take the press.
    for (auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_MOTION})
        GridWindow()->wxEvtHandler::Bind(type, &CListEntryGrid::OnGridMouse, this);
    // The columns keep their shares of the width as the window is sized.
    window->wxEvtHandler::Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        // Skipping lets the window's own size handling run; the fit is deferred until after it,
        // when the new width is in place.
        event.Skip();
        if (GridWindow())
            Window()->CallAfter([this] {
                // Tested again because the grid can go away between the size event and the
                // deferred call.
                if (GridWindow())
                    FitColumnsToWidth(static_cast<int>(m_headings.size()));
            });
    });
}

void CListEntryGrid::UnbindGridMouse()
{
    if (GridBody* grid = GridWindow())
        for (auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_MOTION})
            grid->wxEvtHandler::Unbind(type, &CListEntryGrid::OnGridMouse, this);
}

void CListEntryGrid::SetupColumns(const std::vector<std::string>& headings,
                                  const std::string& widthsKey)
{
    m_headings = headings;
    m_widthsKey = widthsKey;
    const auto columns = static_cast<int>(headings.size());
    // A missing profile entry reads as an empty text, which the parser still turns into three
    // widths.
    const std::array<int, 3> widths =
        ParseListColumnWidths(GetProfileString(kListOptionsSection, widthsKey, ""), columns);
    // Holds back redrawing while the column count and widths change one after the other.
    GridRedrawLock lock(Grid());
    Grid().SetColumnCount(columns);
    // Limited to the three widths available. A stored width of 0 becomes 1, so each column has
    // some width for the final fit to scale.
    for (int c = 0; c < columns && c < 3; ++c)
        Grid().SetColumnWidth(c, std::max(widths[static_cast<size_t>(c)], 1));
    FitColumnsToWidth(columns);
}

void CListEntryGrid::SaveColumnWidths()
{
    // Without a grid there are no widths to read, and without a key, before SetupColumns has run,
    // there is nowhere to store them.
    if (!GridWindow() || m_widthsKey.empty())
        return;
    // Three numbers are written whatever the list: a two-column grid of 200 and 100 is saved as
    // 200, 100 and 0.
    const bool three = Grid().GetColumnCount() >= 3;
    WriteProfileString(kListOptionsSection, m_widthsKey,
                       FormatListColumnWidths({Grid().GetColumnWidth(0), Grid().GetColumnWidth(1),
                                               three ? Grid().GetColumnWidth(2) : 0}));
}

void CListEntryGrid::RefreshAt(const CStyledString& first)
{
    if (!GridWindow())
        return;
    // Stays -1, meaning no row, when the list is empty; the selection is then reset to no row as
    // well.
    int32_t row = -1;
    {
        GridRedrawLock lock(Grid());
        // The rows are counted again first, because the clamp below relies on the new row count.
        m_rows.Refresh();
        // The clamp keeps the row inside the grid: if RowOf answers 10 in a list of ten rows, row
        // 9 becomes current.
        if (auto* tree = m_rows.Source().Tree(); tree && tree->ObjectCount() > 0)
            row = std::min(ListRowOfText(first), Grid().GetRowCount() - 1);
        if (row >= 0)
            Grid().SetCurrentRow(row);
        // Follows the move of the current row, so the highlight ends on that one row whatever the
        // move did to it.
        m_selection.Reset(row);
    }
    // Runs once the redraw lock has been released at the end of the block above.
    Grid().RepaintAll();
}

int32_t CListEntryGrid::ListRowOfText(const CStyledString& first)
{
    return m_rows.Document() ? m_rows.Document()->GetListFile().RowOf(first) : -1;
}

void CListEntryGrid::RefreshKeepingRow()
{
    if (!GridWindow())
        return;
    {
        GridRedrawLock lock(Grid());
        m_rows.Refresh();
        // Row numbers may mean other entries after the refresh, so the old highlight is dropped
        // and only the current row stays lit.
        m_selection.Reset(m_rows.CurrentRow());
    }
    Grid().RepaintAll();
}

void CListEntryGrid::CreateGdiObjects()
{
    CCursorListBox::CreateGdiObjects();
    Grid().SetRowLines(true);
    Grid().SetColumnGap(1);
}

// Colours come from the selection rather than the current row, so several rows can be lit at once.
// They are read from the system at each draw and thus follow a theme change at the next repaint.
void CListEntryGrid::OnDrawCell(int32_t column, int32_t row, GridNotification& record)
{
    const bool lit = m_selection.IsSelected(row);
    record.textColour = ToGridColour(
        wxSystemSettings::GetColour(lit ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT));
    record.backColour = ToGridColour(
        wxSystemSettings::GetColour(lit ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_WINDOW));
    CCursorListBox::OnDrawCell(column, row, record);
}

void CListEntryGrid::OnDrawTopHeading(int32_t column, GridNotification& record)
{
    // A column without a heading keeps the text the record came with.
    if (column >= 0 && static_cast<size_t>(column) < m_headings.size())
        record.text = m_headings[static_cast<size_t>(column)];
    record.alignment = TA_LEFT;
}

void CListEntryGrid::OnCurrentRowChanged(int32_t row, GridNotification& record)
{
    // The selection gets the key state held in the record's flags, from which it can tell a plain
    // move from an extending one.
    m_selection.OnCurrentRowChanged(row, record.flags);
    CCursorListBox::OnCurrentRowChanged(row, record);
}

// Runs an action after the current event has been handled. Edit and Delete open modal dialogs and
// refresh the grid, which should not happen while the grid is still inside its own notification.
// The action is copied into the call, and an empty one is dropped.
void CListEntryGrid::Later(const std::function<void()>& action)
{
    if (action && Window())
        Window()->CallAfter([action] { action(); });
}

// The row is not passed on: EditEntry reads the current row when the deferred call runs.
void CListEntryGrid::OnCellDoubleClick(int32_t, GridNotification&)
{
    if (Grid().GetRowCount() > 0)
        Later(onEdit);
}

void CListEntryGrid::OnCellRightClick(int32_t row, GridNotification& record)
{
    CCursorListBox::OnCellRightClick(row, record);
    // On the release: a menu opened on the press would take the release as a choice.
    if (record.button == 0 && onContextMenu)
        onContextMenu(wxPoint(record.pointX, record.pointY));
}

void CListEntryGrid::OnEnterKey(int32_t row, GridNotification& record)
{
    OnCellDoubleClick(row, record);
}

void CListEntryGrid::OnGridChar(int32_t row, GridNotification& record)
{
    // The Delete key arrives as its negated key code and is consumed here, so the base class does
    // not see it.
    if (record.flags == -VK_DELETE) {
        Later(onDelete);
        return;
    }
    CCursorListBox::OnGridChar(row, record);
}

void CListEntryGrid::OnDestroyWindow()
{
    // Done first, while GridWindow still answers with the body that holds the handlers.
    UnbindGridMouse();
    SaveColumnWidths(); // while the grid still holds the widths
    CCursorListBox::OnDestroyWindow();
}

// Handles presses, drags and releases on the rows in place of the grid's own handlers. Events that
// are skipped, such as a press on the heading or below the last row, go on to the grid; the others
// stop here, so focus and mouse capture must be managed here too.
void CListEntryGrid::OnGridMouse(wxMouseEvent& event)
{
    GridBody* grid = GridWindow();
    const int32_t count = grid ? grid->GetRowCount() : 0;
    if (!grid || count == 0) {
        event.Skip();
        return;
    }
    const int32_t keys = GridKeyState(event);
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_DOWN) {
        const int32_t row = grid->RowAt(event.GetY());
        if (row < 0 || grid->ColumnAt(event.GetX()) < 0) {
            event.Skip();
            return;
        }
        grid->SetFocus();
        // The capture tests here and on release keep the calls paired, since wxWidgets asserts
        // when a window releases a mouse it does not hold.
        if (!grid->HasCapture())
            grid->CaptureMouse();
        // The selection learns of the press before the row moves, so it already knows about it
        // when OnCurrentRowChanged arrives. A press on the row that is already current makes no
        // move, and OnPress alone deals with it.
        m_selection.OnPress(row, keys);
        if (row != grid->GetCurrentRow())
            grid->MoveCurrentRow(row, keys);
    } else if (type == wxEVT_LEFT_UP) {
        if (grid->HasCapture())
            grid->ReleaseMouse();
        m_selection.OnRelease();
    } else if (event.LeftIsDown() && grid->HasCapture()) {
        // Capture shows that the drag began on a row, and lets it go on when the pointer leaves
        // the grid.
        grid->DragCurrentRow(event.GetY(), count, keys);
    } else {
        event.Skip();
    }
}

// --- View.

CGenericListView::CGenericListView(wxWindow* parent) : wxPanel(parent, wxID_ANY)
{
    m_window =
        m_grid.CreateListWindow(kListTopHeading | wxVSCROLL | wxBORDER_THEME, this, 0, 0, 400, 300);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_window, 1, wxEXPAND);
    SetSizer(sizer);
    m_grid.onEdit = [this] { EditEntry(); };
    // The Delete key does not go through the command's enabling handler, so the same conditions
    // are tested here.
    m_grid.onDelete = [this] {
        if (IsWritable() && m_grid.Selection().Count() > 0)
            DeleteEntries();
    };
    // A right-click on a row (the grid takes those), else the toolkit's request from the
    // keyboard or the empty part of the list.
    m_grid.onContextMenu = [this](const wxPoint& point) {
        // The point is relative to the grid's body, and the menu needs one relative to the view,
        // so it goes by way of the screen.
        if (GridBody* body = m_grid.GridWindow())
            ShowContextMenu(ScreenToClient(body->ClientToScreen(point)));
    };
    m_window->wxEvtHandler::Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& event) {
        const wxPoint at = event.GetPosition();
        // A request from the keyboard carries no position; the menu then opens at 10, 10 in the
        // view.
        ShowContextMenu(at == wxDefaultPosition ? wxPoint(10, 10) : ScreenToClient(at));
    });
    RegisterCommands();
}

// Members are destroyed before the wxPanel base, which would otherwise delete the child window
// after m_grid had gone.
CGenericListView::~CGenericListView()
{
    // The list window goes while the grid it calls back is still here (its widths are saved).
    if (m_window)
        m_window->Destroy();
}

CView* CGenericListView::Create(CFrame& frame, CDocument&)
{
    return new CGenericListView(FrameWindow(frame));
}

// Null when there is no document or it is of another type, so callers test the result.
CGenericListDoc* CGenericListView::GetListDocument() const
{
    return dynamic_cast<CGenericListDoc*>(GetDocument());
}

bool CGenericListView::IsJournalList() const
{
    CGenericListDoc* doc = GetListDocument();
    return doc && doc->IsJournalList();
}

bool CGenericListView::IsWritable() const
{
    CGenericListDoc* doc = GetListDocument();
    return doc && doc->GetListFile().IsOpen() && doc->GetListFile().IsWritable();
}

// Pairs each command with a test for when it is enabled. The toolbar sends its commands without
// asking that test, which is why the command methods check their conditions again.
void CGenericListView::RegisterCommands()
{
    OnCommand(ID_LIST_ADD_ENTRY, [this] { AddEntry(); });
    OnUpdateCommand(ID_LIST_ADD_ENTRY, [this](CCmdUI& ui) { ui.Enable(IsWritable()); });
    OnCommand(ID_LIST_EDIT_ENTRY, [this] { EditEntry(); });
    OnUpdateCommand(ID_LIST_EDIT_ENTRY, [this](CCmdUI& ui) {
        // Edit works on a single entry, so it is disabled with several rows lit although there is
        // still a current row.
        ui.Enable(IsWritable() && m_grid.Selection().Count() == 1);
    });
    // The general Clear command does the same as the list's own Delete.
    for (unsigned id : {ID_LIST_DELETE_ENTRIES, ID_EDIT_CLEAR}) {
        OnCommand(id, [this] { DeleteEntries(); });
        OnUpdateCommand(
            id, [this](CCmdUI& ui) { ui.Enable(IsWritable() && m_grid.Selection().Count() > 0); });
    }
    OnCommand(ID_EDIT_SELECT_ALL,
              [this] { m_grid.Selection().SelectAll(m_grid.Grid().GetRowCount()); });
    OnUpdateCommand(ID_EDIT_SELECT_ALL, [this](CCmdUI& ui) {
        ui.Enable(m_grid.GridWindow() && m_grid.Grid().GetRowCount() > 0);
    });
    OnCommand(ID_FONT_DIALOG, [this] { ChooseFont(); });
    OnCommand(ID_IMPORT_LIST_TEXT_FILE, [this] { ImportTextFile(); });
    OnUpdateCommand(ID_IMPORT_LIST_TEXT_FILE, [this](CCmdUI& ui) {
        CGenericListDoc* doc = GetListDocument();
        ui.Enable(doc && doc->CanImportTextFile());
    });
    OnCommand(ID_EXPORT_LIST, [this] { ExportList(); });
}

void CGenericListView::OnInitialUpdate()
{
    CGenericListDoc* doc = GetListDocument();
    if (!doc)
        return;
    m_grid.Bind(m_window, *doc);
    ApplyFont();
    std::vector<std::string> headings;
    doc->GetColumnHeadings(headings);
    m_grid.SetupColumns(headings, doc->GetColumnWidthsKey());
    if (auto* frame = dynamic_cast<CListFrame*>(GetParentFrame()))
        frame->PlaceToolBar();
    // Puts the keyboard on the list at once, so arrows, Enter and Delete work without a click.
    m_window->SetFocus();
}

// Sender and hint are ignored: whatever changed, the rows are counted again.
void CGenericListView::OnUpdate(CView*, uint32_t, CObject*)
{
    m_grid.RefreshKeepingRow();
}

void CGenericListView::ApplyFont()
{
    m_grid.SetFont(ReadFontSettings(kListOptionsSection, DesktopSansFace(), kDefaultListPoints));
}

void CGenericListView::Broadcast()
{
    if (CGenericListDoc* doc = GetListDocument())
        doc->BroadcastUpdate(this, 0, nullptr);
}

void CGenericListView::AddEntry()
{
    CGenericListDoc* doc = GetListDocument();
    if (!doc || !IsWritable())
        return;
    ListEntry entry;
    if (!RunListEntryDialog(this, IsJournalList(), entry))
        return;
    try {
        doc->GetListFile().AddListEntry(entry);
    } catch (const CException& e) {
        // A failure is reported and the refresh still follows, so the grid shows what the file now
        // holds.
        ReportException(e);
    }
    m_grid.RefreshAt(entry.first);
    Broadcast();
}

void CGenericListView::EditEntry()
{
    CGenericListDoc* doc = GetListDocument();
    const int32_t row = m_grid.EntryRows().CurrentRow();
    // A negative row means there is no current entry; it must be ruled out before the cast to
    // unsigned below.
    if (!doc || !IsWritable() || row < 0)
        return;
    ListEntry old;
    try {
        if (!doc->GetListFile().ReadListEntryAt(old, static_cast<uint32_t>(row)))
            return;
    } catch (const CException&) {
        return; // an entry that cannot be read is not edited
    }
    // The dialog changes a copy, because the untouched entry is what ReplaceListEntry needs to
    // find the one to replace.
    ListEntry edited(old);
    if (!RunListEntryDialog(this, IsJournalList(), edited))
        return;
    try {
        // When nothing was replaced, the grid goes back to the old entry instead of looking for a
        // text that is not in the list.
        if (!doc->GetListFile().ReplaceListEntry(old, edited))
            edited = old;
    } catch (const CException& e) {
        ReportException(e);
    }
    m_grid.RefreshAt(edited.first);
    Broadcast();
}

void CGenericListView::DeleteEntries()
{
    CGenericListDoc* doc = GetListDocument();
    // A copy, so the question and the deletion work on the same rows even if the selection changes
    // meanwhile.
    const std::set<int32_t> rows = m_grid.Selection().Rows();
    if (!doc || !IsWritable() || rows.empty())
        return;
    // Cancel is the default button, so a stray Enter does not delete.
    if (DoMessageBox(DeleteListEntriesQuestion(static_cast<long>(rows.size())),
                     MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2,
                     IDS_DELETE_LIST_ENTRIES) != IDOK)
        return;
    // Passed to DeleteListRows to be filled with the text whose row becomes current after the
    // deletion.
    std::string first;
    try {
        DeleteListRows(doc->GetListFile(), rows, first);
    } catch (const CException& e) {
        ReportException(e);
    }
    m_grid.RefreshAt(CStyledString(first));
    Broadcast();
}

void CGenericListView::ChooseFont()
{
    const std::string face = GetProfileString(kListOptionsSection, "Font Name", DesktopSansFace());
    // The stored size may be negative, as font heights in Windows settings are; -8 is offered as 8
    // points.
    const int points =
        std::abs(GetProfileInt(kListOptionsSection, "Font Size", kDefaultListPoints));
    CListFontDlg dialog(this, face, points);
    if (dialog.ShowModal() != wxID_OK)
        return;
    WriteFontSettings(kListOptionsSection,
                      MakeLogFont(dialog.GetFace(), dialog.GetPoints(), false, false, false));
    ApplyFont();
    // The rows are read again and repainted in the new font; no broadcast, as the list itself is
    // unchanged.
    m_grid.RefreshKeepingRow();
}

// An empty path means the user cancelled, and both callers then do nothing. Export asks before
// overwriting, and import accepts only a file that exists.
std::filesystem::path CGenericListView::AskPath(bool save)
{
    if (m_askPath)
        return m_askPath(save);
    wxFileDialog dialog(this, save ? wxS("Export List") : wxS("Import Text File"),
                        FileNameToWx(DefaultStartFolder()), wxEmptyString,
                        save ? wxS("Text Files (*.txt, *.lst)|*.txt;*.lst")
                             : wxS("Text Files (*.txt, *.lst)|*.txt;*.lst|All Files (*.*)|*.*"),
                        save ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT
                             : wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return {};
    return WxToFileName(dialog.GetPath());
}

void CGenericListView::ImportTextFile()
{
    CGenericListDoc* doc = GetListDocument();
    if (!doc || !doc->CanImportTextFile())
        return;
    const std::filesystem::path path = AskPath(false);
    if (!path.empty())
        doc->ImportTextFile(path);
}

void CGenericListView::ExportList()
{
    // Writability is not tested, so a read-only list can be exported too.
    CGenericListDoc* doc = GetListDocument();
    if (!doc)
        return;
    const std::filesystem::path path = AskPath(true);
    if (!path.empty())
        doc->ExportList(path);
}

std::unique_ptr<wxMenu> CGenericListView::MakeContextMenu() const
{
    const bool journal = IsJournalList();
    auto menu = std::make_unique<wxMenu>();
    auto item = [&](unsigned id, const char* text) {
        menu->Append(WxIdOfCommand(id), Utf8ToWx(text));
    };
    item(ID_LIST_ADD_ENTRY, journal ? "&Add Journal...\tF9" : "&Add Item...\tF9");
    item(ID_LIST_EDIT_ENTRY, journal ? "&Edit Journal...\tEnter" : "&Edit Item...\tEnter");
    // The shortcuts shown must agree with kKeys, which has Ctrl+D for journal lists and Alt+D for
    // term lists.
    item(ID_LIST_DELETE_ENTRIES, journal ? "&Delete Journal\tCtrl+D" : "&Delete Item\tAlt+D");
    menu->AppendSeparator();
    item(ID_IMPORT_LIST_TEXT_FILE, "&Import Text File...");
    item(ID_EXPORT_LIST, "E&xport List...");
    menu->AppendSeparator();
    item(ID_FONT_DIALOG, "F&ont...");
    menu->AppendSeparator();
    // The list file's title and comment (the document's File Properties).
    item(ID_FILE_PROPERTIES, "P&roperties...");
    return menu;
}

void CGenericListView::ShowContextMenu(const wxPoint& point)
{
    // The menu is a temporary that lives until PopupCommandMenu returns.
    if (CFrame* frame = GetParentFrame())
        PopupCommandMenu(*this, *frame, *MakeContextMenu(), point);
}

// --- Frame.

CListFrame::CListFrame(wxAuiMDIParentFrame* parent, const std::string& title)
    : CMDIChildFrame(parent, title)
{
    m_toolbar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER);
    const wxSize icon(16, 16);
    m_toolbar->SetToolBitmapSize(icon);
    // Tools carry the command ids unchanged, so the handler below can pass an event's id straight
    // to OnCmdMsg.
    for (const ToolButton& tool : kTools)
        m_toolbar->AddTool(
            static_cast<int>(tool.id), wxEmptyString,
            wxArtProvider::GetBitmap(wxASCII_STR(tool.art), wxASCII_STR(wxART_TOOLBAR), icon),
            Utf8ToWx(tool.tip));
    m_toolbar->Realize();
    m_toolbar->Bind(wxEVT_TOOL, [this](wxCommandEvent& event) {
        if (!OnCmdMsg(static_cast<unsigned>(event.GetId()), nullptr))
            event.Skip();
    });
    m_toolbar->Bind(wxEVT_UPDATE_UI, &CListFrame::OnUpdateTool, this);
    // This event comes before the focused window sees the key, so the shortcuts work while the
    // grid has the focus.
    Bind(wxEVT_CHAR_HOOK, &CListFrame::OnCharHook, this);
}

CGenericListView* CListFrame::GetListView() const
{
    return dynamic_cast<CGenericListView*>(GetActiveView());
}

void CListFrame::PlaceToolBar()
{
    // The test for an existing item makes a second call harmless; position 0 puts the bar above
    // the view.
    if (wxSizer* sizer = GetSizer(); sizer && !sizer->GetItem(m_toolbar)) {
        sizer->Insert(0, m_toolbar, 0, wxEXPAND);
        Layout();
    }
}

bool CListFrame::RunCommand(unsigned id)
{
    // Asks the command's own enabling test first, so a shortcut cannot run what the menu shows as
    // disabled.
    CCmdUI state(id);
    state.DoUpdate(*this);
    if (!state.m_bEnabled)
        return false;
    return OnCmdMsg(id, nullptr);
}

void CListFrame::OnUpdateTool(wxUpdateUIEvent& event)
{
    // Update events for ids that are not tools are left to other handlers.
    if (!m_toolbar->FindById(event.GetId())) {
        event.Skip();
        return;
    }
    CCmdUI state(static_cast<unsigned>(event.GetId()));
    state.DoUpdate(*this);
    event.Enable(state.m_bEnabled);
}

void CListFrame::OnCharHook(wxKeyEvent& event)
{
    CGenericListView* view = GetListView();
    // Without a list view the keys are those of a term list. Ctrl+D in a term list matches no row
    // of the table, since its row asks for 2 and the list is 1, and is passed on.
    const int list = view && view->IsJournalList() ? 2 : 1;
    for (const KeyCommand& key : kKeys) {
        if (event.GetKeyCode() == key.key && event.GetModifiers() == key.modifiers &&
            (key.list == 0 || key.list == list)) {
            // The key is used up even if the command is disabled, so it does not reach the grid as
            // typing.
            RunCommand(key.id);
            return;
        }
    }
    event.Skip();
}

void InstallListWindows(WxFrameFactory& frames)
{
    frames.RegisterFrameClass(kListFrameClass,
                              [](wxAuiMDIParentFrame* parent, CDocTemplate&, CDocument& doc) {
                                  return new CListFrame(parent, doc.GetTitle());
                              });
}

} // namespace qx
