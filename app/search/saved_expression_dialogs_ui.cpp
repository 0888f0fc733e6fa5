/*
 * Builds the dialogs that add, rename, load and organize saved expressions, and the menu that
 * lists them. The add and rename dialogs share a constructor and an OK handler and differ in
 * AcceptName. The organize dialog changes the saved list at once and keeps m_lines and its list
 * box in step, so a list box line is also an index into m_lines. Names are held in stored form and
 * converted for display.
 */
#include "app/search/saved_expression_dialogs_ui.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/search/expression_choice.h"
#include "app/search/saved_expression_list.h"
#include "app/search/search_menus.h"
#include "foundation/messages/messages.h"
#include "foundation/text/text_edge.h"
#include "foundation/text/text_edge_ui.h"
#include "platform/prompt.h"
#include "resources/command_ids.h"
#include "resources/strings_search_tab.h"

namespace qx {

namespace {

// A menu shows "&" as a mnemonic mark.
wxString MenuText(const std::string& name)
{
    wxString text = StoredToWx(name);
    // "R&D" becomes "R&&D", which the menu shows as "R&D"; a single mark would vanish and
    // underline the D.
    text.Replace(wxS("&"), wxS("&&"));
    return text;
}

wxSizerFlags Border(wxWindow* window)
{
    return wxSizerFlags().Border(wxALL, window->FromDIP(10));
}

} // namespace

CAddSearchExpressionDlg::CAddSearchExpressionDlg(wxWindow* parent, const SavedExpressionList& list)
    : CAddSearchExpressionDlg(parent, list, wxS("Add Search Expression"), std::string())
{
}

// Serves both dialogs: adding starts with an empty name, renaming with the present one, selected
// so that typing replaces it.
CAddSearchExpressionDlg::CAddSearchExpressionDlg(wxWindow* parent, const SavedExpressionList& list,
                                                 const wxString& title, const std::string& name)
    : wxDialog(parent, wxID_ANY, title), m_list(list)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    // The bottom edge is left out, because the text control below brings its own border.
    top->Add(new wxStaticText(this, wxID_ANY, wxS("Expression &Name:")),
             Border(this).Expand().Border(wxLEFT | wxRIGHT | wxTOP));
    m_name = new wxTextCtrl(this, kNameId, StoredToWx(name));
    m_name->SetMaxLength(kMaxExpressionNameLength);
    m_name->SetMinSize(wxSize(FromDIP(280), -1));
    top->Add(m_name, Border(this).Expand());
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), Border(this).Expand());
    SetSizerAndFit(top);
    CentreOnParent();

    // The button's update event reaches the dialog in idle time, so OK follows the text without a
    // handler for each edit.
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(!m_name->IsEmpty()); }, wxID_OK);
    Bind(wxEVT_BUTTON, &CAddSearchExpressionDlg::OnOk, this, wxID_OK);
    m_name->SetFocus();
    m_name->SelectAll();
}

// Also works after ShowModal has returned, as the control lives as long as the dialog object.
std::string CAddSearchExpressionDlg::GetExpressionName() const
{
    return WxToStored(m_name->GetValue());
}

// The question appears just when the name is taken, and any answer but Yes refuses the name.
bool CAddSearchExpressionDlg::AcceptName(const std::string& name)
{
    return !m_list.Contains(name) || MessageBoxById(IDS_REPLACE_EXPRESSION, {StoredArg(name)},
                                                    MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CAddSearchExpressionDlg::OnOk(wxCommandEvent& event)
{
    const std::string name = GetExpressionName();
    // Returning without Skip keeps the dialog open with the text as typed. Skip passes the event
    // on to the default handling of wxDialog, which closes it with wxID_OK.
    if (name.empty() || !AcceptName(name))
        return;
    event.Skip();
}

CRenameSearchExpressionDlg::CRenameSearchExpressionDlg(wxWindow* parent,
                                                       const SavedExpressionList& list,
                                                       const std::string& name)
    : CAddSearchExpressionDlg(parent, list, wxS("Rename Search Expression"), name)
{
}

// Offers no replacement, unlike the add dialog: the new name must be free in the list.
bool CRenameSearchExpressionDlg::AcceptName(const std::string& name)
{
    if (!List().Contains(name))
        return true;
    MessageBoxById(IDS_EXPRESSION_NAME_EXISTS, {StoredArg(name)}, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

CLoadSearchExpressionsDlg::CLoadSearchExpressionsDlg(wxWindow* parent,
                                                     const SavedExpressionList& list)
    : wxDialog(parent, wxID_ANY, wxS("Load Search Expressions")),
      m_sorted(SortedExpressionNames(list))
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, wxS("Expression &Name:")),
             Border(this).Border(wxLEFT | wxRIGHT | wxTOP));
    // Filled in the order of m_sorted and left unsorted by the control itself, so that the
    // selected line indexes m_sorted.
    m_names = new wxListBox(this, kListId, wxDefaultPosition, FromDIP(wxSize(280, 200)));
    for (const std::string& name : m_sorted)
        m_names->Append(StoredToWx(name));
    // With a line selected OK works at once; an empty list has no selection and OK stays disabled.
    if (!m_sorted.empty())
        m_names->SetSelection(0);
    top->Add(m_names, Border(this).Expand().Proportion(1));
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), Border(this).Expand());
    SetSizerAndFit(top);
    CentreOnParent();

    Bind(
        wxEVT_UPDATE_UI,
        [this](wxUpdateUIEvent& e) { e.Enable(m_names->GetSelection() != wxNOT_FOUND); }, wxID_OK);
    // A double click counts as OK, provided that a line is selected.
    m_names->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) {
        if (m_names->GetSelection() != wxNOT_FOUND)
            EndModal(wxID_OK);
    });
    m_names->SetFocus();
}

// Takes the name from m_sorted, not from the control, so it is the exact stored text without a
// conversion back.
std::string CLoadSearchExpressionsDlg::GetExpressionName() const
{
    const int line = m_names->GetSelection();
    return line == wxNOT_FOUND ? std::string() : m_sorted[static_cast<size_t>(line)];
}

// Holds the caller's list by reference, so that list must outlive the dialog. Close ends the
// dialog with wxID_CANCEL but takes back no rename or delete.
COrganizeSearchExpressionsDlg::COrganizeSearchExpressionsDlg(wxWindow* parent,
                                                             SavedExpressionList& list)
    : wxDialog(parent, wxID_ANY, wxS("Organize Search Expressions")), m_list(list),
      m_lines(SortedExpressionNames(list))
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, wxS("Expression &Name:")),
             Border(this).Border(wxLEFT | wxRIGHT | wxTOP));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // Extended selection lets several lines be deleted together; renaming needs exactly one.
    m_names = new wxListBox(this, kListId, wxDefaultPosition, FromDIP(wxSize(280, 200)), 0, nullptr,
                            wxLB_EXTENDED);
    for (const std::string& name : m_lines)
        m_names->Append(StoredToWx(name));
    row->Add(m_names, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(new wxButton(this, kRenameId, wxS("&Rename")), 0, wxEXPAND | wxBOTTOM, FromDIP(6));
    buttons->Add(new wxButton(this, kDeleteId, wxS("&Delete")), 0, wxEXPAND | wxBOTTOM, FromDIP(6));
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_CANCEL, wxS("&Close")), 0, wxEXPAND);
    row->Add(buttons, 0, wxEXPAND | wxLEFT, FromDIP(10));
    top->Add(row, Border(this).Expand().Proportion(1));
    SetSizerAndFit(top);
    // Makes the Escape key act as the Close button.
    SetEscapeId(wxID_CANCEL);
    CentreOnParent();

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { RenameSelected(); }, kRenameId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { DeleteSelected(); }, kDeleteId);
    m_names->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateButtons(); });
    m_names->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { RenameSelected(); });
    Select(m_lines.empty() ? -1 : 0);
    m_names->SetFocus();
}

// Sets the selection from code, which sends no list box event, so the buttons are updated here.
// Line -1 leaves nothing selected.
void COrganizeSearchExpressionsDlg::Select(int line)
{
    m_names->DeselectAll();
    if (line >= 0 && line < static_cast<int>(m_lines.size()))
        m_names->SetSelection(line);
    UpdateButtons();
}

void COrganizeSearchExpressionsDlg::UpdateButtons()
{
    wxArrayInt selected;
    const int count = m_names->GetSelections(selected);
    FindWindow(kRenameId)->Enable(count == 1);
    FindWindow(kDeleteId)->Enable(count > 0);
}

void COrganizeSearchExpressionsDlg::RenameSelected()
{
    wxArrayInt selected;
    // Tested here as well as in UpdateButtons, because a double click comes here without the
    // Rename button.
    if (m_names->GetSelections(selected) != 1)
        return;
    const size_t line = static_cast<size_t>(selected[0]);
    // A copy, since the entry in m_lines is erased below.
    const std::string old = m_lines[line];
    CRenameSearchExpressionDlg dialog(this, m_list, old);
    if (dialog.ShowModal() != wxID_OK)
        return;
    const std::string name = dialog.GetExpressionName();
    m_list.Rename(old, name);
    // The old line goes before the new position is sought, or the position could be one too high.
    // Renaming "A" to "BB" in A, B, C leaves B, C and inserts at 1; with "A" still there it would
    // be 2.
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(line));
    m_names->Delete(static_cast<unsigned>(line));
    const int at = SortedInsertPosition(m_lines, name);
    m_lines.insert(m_lines.begin() + at, name);
    m_names->Insert(StoredToWx(name), static_cast<unsigned>(at));
    Select(at);
}

// Deletes all selected lines after one question, in which No is the default button.
void COrganizeSearchExpressionsDlg::DeleteSelected()
{
    wxArrayInt selected;
    const int count = m_names->GetSelections(selected);
    if (count == 0)
        return;
    const std::string question = FormatCountMessage(IDS_DELETE_EXPRESSIONS, count);
    if (ask(StringTableToUtf8(question), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2,
            IDS_DELETE_EXPRESSIONS) != IDYES)
        return;
    // Ascending order is needed twice: the loop below runs from the highest line down, and
    // selected[0] must be the first line deleted.
    selected.Sort([](int* a, int* b) { return *a - *b; });
    for (int i = count - 1; i >= 0; --i) {
        const size_t line = static_cast<size_t>(selected[static_cast<size_t>(i)]);
        // Must come before the erase, since the name is read from m_lines.
        m_list.Remove(m_lines[line]);
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(line));
        m_names->Delete(static_cast<unsigned>(line));
    }
    Select(LineAfterDelete(selected[0], static_cast<int>(m_lines.size())));
}

// Replaces the items whose ids count up from `first` by one item for each name. If no item has the
// id `first`, the names go to the end of the menu.
void ReplaceMenuItemRun(wxMenu& menu, unsigned first, const std::vector<std::string>& names,
                        unsigned emptyTextId)
{
    size_t position = menu.GetMenuItemCount();
    for (size_t i = 0; i < menu.GetMenuItemCount(); ++i) {
        if (menu.FindItemByPosition(i)->GetId() == WxIdOfCommand(first)) {
            position = i;
            break;
        }
    }
    // The position stays put while the id counts up, because destroying an item moves the next one
    // into its place. The first id out of sequence ends the run, so the items after it remain.
    for (unsigned id = first; position < menu.GetMenuItemCount(); ++id) {
        wxMenuItem* item = menu.FindItemByPosition(position);
        if (item->GetId() != WxIdOfCommand(id))
            break;
        menu.Destroy(item);
    }
    if (names.empty()) {
        // The disabled line takes the id `first`, which lets the next call find the place again
        // and replace it.
        menu.Insert(position, WxIdOfCommand(first),
                    StringTableToWx(LoadResourceString(emptyTextId)))
            ->Enable(false);
        return;
    }
    // Ids follow the order of the names, so an item's id less `first` is its index in `names`. The
    // id range from `first` must have room for all of them.
    unsigned id = first;
    for (const std::string& name : names)
        menu.Insert(position++, WxIdOfCommand(id++), MenuText(name));
}

wxMenu* NewExpressionsMenu(const SavedExpressionList& list)
{
    auto* menu = new wxMenu;
    menu->Append(WxIdOfCommand(ID_ADD_EXPRESSION), wxS("&Add to Expressions"));
    menu->Append(WxIdOfCommand(ID_ORGANIZE_EXPRESSIONS), wxS("&Organize Expressions"));
    menu->AppendSeparator();
    // Marks the place of the run; the call below replaces it with the saved names or the disabled
    // line.
    menu->Append(WxIdOfCommand(ID_EXPRESSION_FIRST), wxS("<Expressions>"));
    menu->Append(WxIdOfCommand(ID_LOAD_EXPRESSION), wxS("Expressions..."));
    ReplaceMenuItemRun(*menu, ID_EXPRESSION_FIRST, ExpressionMenuNames(list),
                       IDS_NO_SAVED_EXPRESSIONS);
    // The menu is allocated here and handed over to the caller.
    return menu;
}

} // namespace qx
