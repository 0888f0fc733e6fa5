/*
 * Lets the user write a search expression, choose where to look and run it, then shows the records
 * found in a list view. The insert commands and the saved expressions change the edit; Search
 * reads it back as stored text, hands it to SearchDocument and, when something is found, replaces
 * the members of m_results and shows them. SetResultsView gives the list the address of m_results,
 * so that set is changed in place and the list refreshed afterwards. Look in is empty until
 * OnInitialUpdate fills it; OnUpdate then refills it when groups change and trims the results when
 * records do.
 */
#include "app/database_window/search_view_ui.h"

#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include "app/database_window/record_list_view_ui.h"
#include "app/insert_term/search_insert_term_ui.h"
#include "app/search/document_search.h"
#include "app/search/saved_expression_dialogs_ui.h"
#include "app/search/saved_expression_list.h"
#include "app/search/search_fields_dialog_ui.h"
#include "app/search/search_menus.h"
#include "app/search/search_text_insert.h"
#include "database/db_document.h"
#include "database/fields/workform_definition.h"
#include "foundation/messages/messages.h"
#include "foundation/settings_table.h"
#include "foundation/styled_text/font_box_commands_ui.h"
#include "foundation/styled_text/insert_symbol_dialog_ui.h"
#include "foundation/styled_text/paige_edit_ui.h"
#include "foundation/text/text_edge_ui.h"
#include "foundation/views/font_boxes.h"
#include "platform/docview/frame.h"
#include "platform/framework_messages.h"
#include "platform/prompt.h"
#include "resources/command_ids.h"
#include "resources/strings_search_tab.h"
#include "styles/editor/font_page_ui.h"

namespace qx {

namespace {

// The group hints of the database document: a group created, renamed or deleted.
constexpr uint32_t kHintGroupsFirst = 0x8003;
// Both ends belong to the range: 0x8003, 0x8004 and 0x8005 each refill Look in.
constexpr uint32_t kHintGroupsLast = 0x8005;

// RegisterCommands gives each of these ids the same pair of handlers, which pass the id on to the
// edit.
constexpr unsigned kEditCommands[] = {ID_EDIT_CUT,  ID_EDIT_COPY, ID_EDIT_PASTE,     ID_EDIT_CLEAR,
                                      ID_EDIT_UNDO, ID_EDIT_REDO, ID_EDIT_SELECT_ALL};

void AppendCommand(wxMenu& menu, unsigned id, const char* text)
{
    menu.Append(WxIdOfCommand(id), Utf8ToWx(text));
}

// An operator with its description: a menu here keeps what follows a tab for a shortcut.
void AppendOperator(wxMenu& menu, const SearchMenuItem& item)
{
    wxString text = Utf8ToWx(item.text);
    text.Replace(wxS("\t"), Utf8ToWx("  \u2013  "));
    menu.Append(WxIdOfCommand(item.id), text);
}

} // namespace

DBSearchView::DBSearchView(wxWindow* parent, DBDocument& doc, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL), m_doc(doc)
{
    // Loaded before RegisterCommands, whose handlers keep a reference to this shared list.
    SearchExpressionList().Load();

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, wxS("&Search for:")), 0, wxLEFT | wxRIGHT | wxTOP,
             FromDIP(6));
    m_edit = new CPaigeEdit(this, kEditId, wxDefaultPosition, FromDIP(wxSize(-1, 48)),
                            wxRE_MULTILINE | wxBORDER_SIMPLE);
    m_defaultFace = settings::EditRecordFontName.Get();
    m_defaultSize = settings::EditRecordFontSize.Get();
    // Passes the addresses of the members. ChooseFont later assigns new values to them without
    // calling SetDefaultFont again, and so relies on the edit following these pointers.
    m_edit->SetDefaultFont(&m_defaultFace, &m_defaultSize);
    top->Add(m_edit, 1, wxEXPAND | wxALL, FromDIP(6));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, wxS("Loo&k in:")), 0,
             wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    m_lookIn = new wxChoice(this, kLookInId);
    m_lookIn->SetMinSize(wxSize(FromDIP(200), -1));
    row->Add(m_lookIn, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(row, 0, wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(6));
    SetSizer(top);

    // Enter runs the search; Shift+Enter is no line break either: an expression is one line.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        // The hook also sees keys pressed in Look in, hence the test of the event object. Enter
        // there, or with Alt or Ctrl, goes on through Skip; a search returns without Skip, which
        // keeps the key from the edit.
        if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && event.GetEventObject() == m_edit &&
            !event.AltDown() && !event.ControlDown()) {
            Search();
            return;
        }
        event.Skip();
    });
    m_edit->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent&) { ShowContextMenu(); });
    // The edit or Look in with the focus makes this the frame's active view.
    Bind(wxEVT_CHILD_FOCUS, [this](wxChildFocusEvent& event) {
        if (CFrame* frame = GetParentFrame())
            frame->SetActiveView(this);
        // Passed on so that the panel's own focus handling still sees the event.
        event.Skip();
    });
    RegisterCommands();
}

DBSearchView::~DBSearchView() = default;

// Wires command ids to their actions, with an update handler where a command can be unavailable.
// The handlers run long after this returns, so they capture this view and the shared list and look
// at the text and the list as they are at that moment.
void DBSearchView::RegisterCommands()
{
    OnCommand(ID_SEARCH_DATABASE, [this] { Search(); });
    OnUpdateCommand(ID_SEARCH_DATABASE, [this](CCmdUI& ui) { ui.Enable(HasText()); });
    OnCommand(ID_NEW_SEARCH, [this] { NewSearch(); });
    OnCommand(ID_INSERT_FIELD, [this] { InsertField(); });
    OnCommand(ID_INSERT_TERM, [this] {
        RunSearchInsertTerm(this, m_doc, [this](const std::string& term) { InsertTerm(term); });
    });
    OnCommand(ID_SEARCH_INSERT_OPERATOR, [this] { PopupAtCommand(BuildOperatorMenu()); });
    // An id in the range for which OperatorWord gives no word inserts nothing.
    OnCommandRange(ID_OPERATOR_FIRST, ID_OPERATOR_LAST, [this](unsigned id) {
        const std::string_view word = OperatorWord(id);
        if (!word.empty())
            InsertWord(std::string(word));
    });
    OnCommand(ID_INSERT_SYMBOL, [this] { InsertSymbol(); });
    // The main toolbar's font box sets the face of the search text (its size box is not taken).
    OnCommand(ID_FONT_NAME, [this] {
        if (ApplyFontBoxChoice(*m_edit, ID_FONT_NAME))
            m_edit->SetFocus();
    });
    OnUpdateCommand(ID_FONT_NAME, [this](CCmdUI& ui) {
        ShowFontBoxState(*m_edit, ID_FONT_NAME, ui);
        ui.Enable(true);
    });
    OnCommand(ID_FONT_DIALOG, [this] { ChooseFont(); });
    // Ctrl+D with the caret in the expression is no request to delete the highlighted result.
    OnCommand(ID_DELETE_RECORD, [] {});
    OnUpdateCommand(ID_DELETE_RECORD, [](CCmdUI& ui) { ui.Enable(false); });
    for (unsigned id : kEditCommands) {
        // The id is captured by value because the loop variable is gone by the time the handler
        // runs.
        OnCommand(id, [this, id] { m_edit->RunEditCommand(static_cast<int>(id)); });
        OnUpdateCommand(id, [this, id](CCmdUI& ui) {
            // When the edit gives no answer for a command, value_or turns that into disabled.
            ui.Enable(m_edit->IsEditCommandEnabled(static_cast<int>(id)).value_or(false));
        });
    }

    SavedExpressionList& list = SearchExpressionList();
    OnCommand(ID_SEARCH_EXPRESSIONS, [this] { PopupAtCommand(BuildExpressionsMenu()); });
    OnCommand(ID_ADD_EXPRESSION, [this] { AddExpression(); });
    OnUpdateCommand(ID_ADD_EXPRESSION, [this](CCmdUI& ui) { ui.Enable(HasText()); });
    OnCommand(ID_ORGANIZE_EXPRESSIONS, [this] { OrganizeExpressions(); });
    OnUpdateCommand(ID_ORGANIZE_EXPRESSIONS,
                    [&list](CCmdUI& ui) { ui.Enable(list.GetCount() > 0); });
    OnCommand(ID_LOAD_EXPRESSION, [this] { LoadExpression(); });
    OnUpdateCommand(ID_LOAD_EXPRESSION, [&list](CCmdUI& ui) { ui.Enable(list.GetCount() > 0); });
    OnCommandRange(ID_EXPRESSION_FIRST, ID_EXPRESSION_LAST, [this, &list](unsigned id) {
        // Items count up from ID_EXPRESSION_FIRST, so ID_EXPRESSION_FIRST + 2 recalls the name at
        // index 2. An item with no name behind it does nothing.
        const std::string name = list.GetName(static_cast<int>(id - ID_EXPRESSION_FIRST));
        if (!name.empty())
            RecallExpression(name);
    });
    for (unsigned id = ID_EXPRESSION_FIRST; id <= ID_EXPRESSION_LAST; ++id)
        OnUpdateCommand(id, [&list](CCmdUI& ui) { UpdateExpressionItem(ui, list); });
}

void DBSearchView::SetResultsView(DBRecordListView* view)
{
    // Null is allowed: searches still fill m_results, while ShowResults and OnUpdate leave out the
    // display.
    m_resultsView = view;
    if (view)
        view->SetRecordSet(&m_results);
}

bool DBSearchView::HasText() const
{
    return m_edit->GetTextLength() > 0;
}

std::string DBSearchView::GetExpressionText() const
{
    return m_edit->GetTextRange(0, m_edit->GetTextLength());
}

void DBSearchView::SetExpressionText(const std::string& text)
{
    // Selects the whole text so that ReplaceSel swaps all of it, then collapses the selection at
    // the new end.
    m_edit->SelectAll(false);
    m_edit->ReplaceSel(text);
    m_edit->SetSel(m_edit->GetTextLength(), m_edit->GetTextLength());
}

void DBSearchView::InsertWord(const std::string& word)
{
    int start = 0, end = 0;
    m_edit->GetSel(start, end);
    // SpacedWord gets the whole expression with the selection's offsets, as the blanks depend on
    // what stands on either side; only its result replaces the selection.
    m_edit->ReplaceSel(SpacedWord(GetExpressionText(), start, end, word));
    m_edit->SetFocus();
}

void DBSearchView::InsertTerm(const std::string& term)
{
    int start = 0, end = 0;
    m_edit->GetSel(start, end);
    // The offsets must belong to the text passed along with them, so both are read before
    // ReplaceSel changes the edit.
    m_edit->ReplaceSel(JoinedTerm(GetExpressionText(), start, end, term));
    m_edit->SetFocus();
}

void DBSearchView::OnInitialUpdate()
{
    FillLookIn();
    CView::OnInitialUpdate();
}

void DBSearchView::OnUpdate(CView*, uint32_t hint, CObject*)
{
    if (hint == kHintRecordsChanged) {
        // Intersecting can only remove members, so an equal count means an unchanged set and the
        // list need not be rebuilt. Results 2, 5 and 9 with record 5 deleted become 2 and 9: the
        // count falls from 3 to 2 and the list is rebuilt.
        const int32_t before = m_results.Count();
        m_results.IntersectWith(m_doc.GetAllRecords());
        if (m_resultsView && m_results.Count() != before)
            m_resultsView->GetListBox().RebuildFromSet(m_results);
    } else if (hint >= kHintGroupsFirst && hint <= kHintGroupsLast) {
        FillLookIn();
    }
}

void DBSearchView::FillLookIn()
{
    // The choice is remembered by its text, not its position, because a new or deleted group can
    // shift the items. It has to be read before m_lookInItems is replaced, since the index refers
    // to the old items.
    const int selected = m_lookIn->GetSelection();
    const std::string remembered =
        selected == wxNOT_FOUND ? std::string() : m_lookInItems[static_cast<size_t>(selected)];
    m_lookInItems = LookInItems(m_doc);
    m_lookIn->Clear();
    // Appended in the order of m_lookInItems, so that one index serves both the choice and the
    // vector.
    for (const std::string& item : m_lookInItems)
        m_lookIn->Append(StoredToWx(item));
    m_lookIn->SetSelection(ChooseLookInItem(m_lookInItems, remembered));
}

// Runs the expression in the edit. Empty or overlong text, a failed search and a search without
// matches all return before m_results is assigned, so the earlier results stay in the list.
void DBSearchView::Search()
{
    const std::string text = GetExpressionText();
    if (text.empty()) {
        wxBell();
        return;
    }
    // Counts the bytes of the stored text, not its characters: 1024 pass, 1025 are refused.
    if (static_cast<int>(text.size()) > kMaxExpressionLength) {
        MessageBoxById(framework_msg::kTextTooLong, {TextArg(std::to_string(kMaxExpressionLength))},
                       MB_OK | MB_ICONEXCLAMATION);
        m_edit->SetFocus();
        return;
    }
    // A set of its own, because m_results is itself an input: the last results are one of the
    // places to look in.
    RecordSet found;
    const SearchOutcome outcome =
        SearchDocument(m_doc, text, m_lookIn->GetSelection(), m_results, found);
    if (outcome == SearchOutcome::failed)
        return;
    if (found.Count() == 0) {
        MessageBoxById(outcome == SearchOutcome::stopped ? IDS_SEARCH_STOPPED_NONE
                                                         : IDS_NO_MATCHING_RECORDS,
                       MB_OK | MB_ICONINFORMATION);
        m_edit->SetFocus();
        return;
    }
    // Changes the members of the existing object, whose address the list was given, and does not
    // put another object in its place.
    m_results.AssignMembers(found);
    ShowResults();
    // Told after ShowResults, so the partial results are already in the list when the message
    // appears.
    if (outcome == SearchOutcome::stopped)
        MessageBoxById(IDS_SEARCH_STOPPED, MB_OK | MB_ICONINFORMATION);
}

void DBSearchView::ShowResults()
{
    if (!m_resultsView)
        return;
    // An empty set goes to the list as well, which empties it, but then the active view and the
    // focus stay where they are. NewSearch uses this path to clear the list.
    m_resultsView->GetListBox().ShowSet(m_results);
    if (m_results.Count() == 0)
        return;
    if (CFrame* frame = GetParentFrame())
        frame->SetActiveView(m_resultsView);
    m_resultsView->GetListBox().Window()->SetFocus();
}

void DBSearchView::NewSearch()
{
    m_edit->SelectAll(false);
    m_edit->RunEditCommand(ID_EDIT_CLEAR);
    // The earlier results are dropped too, so a later search in the last results starts from an
    // empty set.
    m_results.Clear();
    ShowResults();
    m_edit->SetFocus();
}

void DBSearchView::InsertField()
{
    CSearchFieldsDlg dialog(this, SearchFieldLines(DefaultWorkformDefinition()));
    if (dialog.ShowModal() == wxID_OK && !dialog.GetWord().empty())
        InsertWord(dialog.GetWord());
    // Reached after Cancel as well, so typing can go on in the expression.
    m_edit->SetFocus();
}

void DBSearchView::InsertSymbol()
{
    RunInsertSymbolDialog(*m_edit, this);
    m_edit->SetFocus();
}

void DBSearchView::AddExpression()
{
    SavedExpressionList& list = SearchExpressionList();
    CAddSearchExpressionDlg dialog(this, list);
    // The update handler disables this command while the edit is empty, so the text is not checked
    // again here.
    if (dialog.ShowModal() == wxID_OK)
        list.AddText(dialog.GetExpressionName(), GetExpressionText());
    m_edit->SetFocus();
}

void DBSearchView::OrganizeExpressions()
{
    COrganizeSearchExpressionsDlg dialog(this, SearchExpressionList());
    dialog.ShowModal();
}

void DBSearchView::LoadExpression()
{
    CLoadSearchExpressionsDlg dialog(this, SearchExpressionList());
    if (dialog.ShowModal() == wxID_OK && !dialog.GetExpressionName().empty())
        RecallExpression(dialog.GetExpressionName());
}

// Shared by the items of the Expressions menu and the Load dialog. When TakeText finds no text for
// the name, the edit keeps its contents.
void DBSearchView::RecallExpression(const std::string& name)
{
    std::string text;
    if (!SearchExpressionList().TakeText(name, text))
        return;
    SetExpressionText(text);
    m_edit->SetFocus();
}

// Builds a new menu on each call and leaves it to the caller to delete; PopupAtCommand does so for
// the menus it is given.
wxMenu* DBSearchView::BuildOperatorMenu()
{
    auto* menu = new wxMenu;
    for (const SearchMenuItem& item : SearchOperatorMenu()) {
        // An id of 0 marks a separator in the operator table.
        if (item.id == 0)
            menu->AppendSeparator();
        else
            AppendOperator(*menu, item);
    }
    return menu;
}

wxMenu* DBSearchView::BuildExpressionsMenu()
{
    return NewExpressionsMenu(SearchExpressionList());
}

void DBSearchView::PopupAtCommand(wxMenu* menu)
{
    // PopupMenu does not take the menu over and returns only once it has closed, so the menu can
    // be deleted at the end of this scope.
    std::unique_ptr<wxMenu> owned(menu);
    // From a toolbar button the menu opens at the pointer, from a key below the edit.
    const wxPoint pointer = wxGetMousePosition();
    wxWindow* under = wxFindWindowAtPoint(pointer);
    const bool fromBar = dynamic_cast<wxToolBar*>(under) != nullptr;
    // PopupMenu expects a position relative to this panel. The pointer is in screen coordinates
    // and is converted; the edit is a child of the panel, so its rectangle needs no conversion.
    PopupMenu(menu, fromBar ? ScreenToClient(pointer) : m_edit->GetRect().GetBottomLeft());
}

void DBSearchView::ChooseFont()
{
    // The selection's face, size and formats; a new default face and size is the search
    // text's own.
    FontSheetData data;
    data.defaultFace = m_defaultFace;
    data.defaultPointSize = m_defaultSize;
    ReadSelectionFont(*m_edit, data);
    if (!RunFontPage(this, data))
        return;
    // Covers the selection only; the default font is handled separately below, and only if it was
    // changed.
    ApplySelectionFont(*m_edit, data);
    if (data.defaultFace != m_defaultFace || data.defaultPointSize != m_defaultSize) {
        // Text without a face of its own is shown again in the new default.
        int start = 0, end = 0;
        m_edit->GetSel(start, end);
        // The order matters: the selection and the styled text are saved first, then the defaults
        // change, then loading the text shows it with them. Loading replaces the contents, so the
        // selection is put back last.
        const CStyledString text = m_edit->ReadStyled();
        m_defaultFace = data.defaultFace;
        m_defaultSize = data.defaultPointSize;
        m_edit->LoadStyled(text);
        m_edit->SetSel(start, end);
    }
    m_edit->SetFocus();
}

void DBSearchView::ShowContextMenu()
{
    // The items use ids registered in RegisterCommands, so they run the same handlers as the
    // toolbar and the keys. The menu can live on the stack because PopupMenu returns only after it
    // has closed.
    wxMenu menu;
    AppendCommand(menu, ID_EDIT_CUT, "Cu&t");
    AppendCommand(menu, ID_EDIT_COPY, "&Copy");
    AppendCommand(menu, ID_EDIT_PASTE, "&Paste");
    AppendCommand(menu, ID_EDIT_CLEAR, "Cl&ear");
    menu.AppendSeparator();
    AppendCommand(menu, ID_EDIT_SELECT_ALL, "Select &All");
    menu.AppendSeparator();
    AppendCommand(menu, ID_FONT_DIALOG, "F&ont...");
    AppendCommand(menu, ID_INSERT_FIELD, "Insert &Field\tF5");
    AppendCommand(menu, ID_INSERT_SYMBOL, "Insert &Symbol\tF7");
    AppendCommand(menu, ID_INSERT_TERM, "Insert Te&rm\tF8");
    PopupMenu(&menu);
}

} // namespace qx
