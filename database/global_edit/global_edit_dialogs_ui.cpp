/*
 * Builds the four modal dialogs of the global edit commands and the functions that run them.
 * wxDialog calls TransferDataToWindow when a dialog opens and TransferDataFromWindow on OK;
 * between the two, control events keep the OK button in step with the input. The dialogs collect
 * their results in m_values, and RunModal copies that to the caller's settings only after OK.
 * MakeGlobalEditDialogs wraps the run functions as the callbacks that the commands call. The
 * helpers at the top give the dialogs a common layout: a main column with a button column to its
 * right.
 */
#include "database/global_edit/global_edit_dialogs_ui.h"

#include <algorithm>
#include <cstdint>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "database/fields/field_pickers_ui.h"
#include "database/fields/workform_definition.h"
#include "database/fields/workform_list.h"
#include "database/global_edit/global_edit_commands.h"
#include "foundation/text/text_edge.h"
#include "foundation/text/text_edge_ui.h"
#include "foundation/views/dialog_data_ui.h"
#include "foundation/views/escaped_text.h"

namespace qx {

namespace {

// OK and Cancel in a column, the dialog's default button first.
wxBoxSizer* OkCancelColumn(wxWindow* dialog)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* ok = new wxButton(dialog, wxID_OK, wxS("OK"));
    // The default button also answers the Enter key.
    ok->SetDefault();
    column->Add(ok, 0, wxEXPAND | wxBOTTOM, 4);
    column->Add(new wxButton(dialog, wxID_CANCEL, wxS("Cancel")), 0, wxEXPAND | wxBOTTOM, 12);
    return column;
}

void EnableOk(wxWindow* dialog, bool enable)
{
    // FindWindow returns null until OkCancelColumn has made the button, so a call that arrives
    // earlier during construction does nothing.
    if (wxWindow* ok = dialog->FindWindow(wxID_OK))
        ok->Enable(enable);
}

wxChoice* MakeChoice(wxWindow* dialog, int id, std::initializer_list<const char*> items)
{
    auto* choice = new wxChoice(dialog, id);
    for (const char* item : items)
        choice->Append(Utf8ToWx(item));
    return choice;
}

// Label above control, for the dialogs' columns.
void AddLabelled(wxWindow* dialog, wxSizer* column, const char* label, wxWindow* control)
{
    column->Add(new wxStaticText(dialog, wxID_ANY, Utf8ToWx(label)), 0, wxTOP, 8);
    column->Add(control, 0, wxEXPAND | wxTOP, 2);
}

void FinishLayout(wxDialog* dialog, wxSizer* main, wxSizer* buttons)
{
    // SetSizerAndFit gives the dialog ownership of this sizer and, through it, of the nested ones,
    // so callers delete none of them. Centring comes last because it depends on the fitted size.
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(main, 1, wxEXPAND | wxALL, 8);
    top->Add(buttons, 0, wxTOP | wxRIGHT | wxBOTTOM, 8);
    dialog->SetSizerAndFit(top);
    dialog->CentreOnParent();
}

wxTextCtrl* MakeTextEdit(wxWindow* dialog, int id, bool multiLine)
{
    const long style = multiLine ? wxTE_MULTILINE : 0;
    // A component of -1 is wxDefaultCoord, which the conversion leaves as it is, so a single-line
    // edit keeps its natural height while a multi-line one gets 36 dialog units.
    const wxSize size = dialog->ConvertDialogToPixels(wxSize(180, multiLine ? 36 : -1));
    return new wxTextCtrl(dialog, id, wxEmptyString, wxDefaultPosition, size, style);
}

// The field list of both dialogs.
const FieldPicker::Look kFieldList = {2218, wxSize(180, 110), "&Fields:"};

} // namespace

// The picker's callback holds the whole rule for OK: at least one selected field. An empty text
// does not block OK, so the text edit needs no handler.
CGlobalEditDlg::CGlobalEditDlg(wxWindow* parent, const GlobalEditSettings& values)
    : wxDialog(parent, kDialogId, wxS("Global Edit")), m_values(values),
      m_picker(this, kFieldList, [this] { EnableOk(this, m_picker.HasSelection()); })
{
    // The lines have to be in the list before TransferDataToWindow selects among them.
    FillFieldListBox(DefaultWorkformDefinition(), *m_picker.GetList());
    auto* buttons = OkCancelColumn(this);
    buttons->Add(m_picker.ButtonSizer(), 0, wxEXPAND);
    auto* main = new wxBoxSizer(wxVERTICAL);
    main->Add(m_picker.ListSizer(), 1, wxEXPAND);
    // The order of these items must follow the values of GlobalEditMode: the transfer methods cast
    // the mode to an item index and the index back to a mode. Inserting an item in one place only
    // would make the dialog return a different mode from the one shown.
    m_mode = MakeChoice(this, kModeId,
                        {"Add to the beginning of each field", "Add to the end of each field",
                         "Replace the entire field", "Clear the entire Field"});
    AddLabelled(this, main, "&Change:", m_mode);
    AddLabelled(this, main, "&Text:", MakeTextEdit(this, kTextId, true));
    FinishLayout(this, main, buttons);
}

bool CGlobalEditDlg::TransferDataToWindow()
{
    m_picker.SetFields(m_values.fields);
    m_mode->SetSelection(static_cast<int>(m_values.mode));
    // The second argument is the direction: false fills the control from the value, true reads the
    // control back into the value.
    DDX_EscapedText(this, false, kTextId, m_values.text);
    return true;
}

bool CGlobalEditDlg::TransferDataFromWindow()
{
    m_values.fields = m_picker.GetFields();
    // GetSelection returns -1 when nothing is chosen. The max turns that into 0, the first item,
    // so no negative number is cast to the enum.
    m_values.mode = static_cast<GlobalEditMode>(std::max(0, m_mode->GetSelection()));
    DDX_EscapedText(this, true, kTextId, m_values.text);
    return true;
}

CGlobalFindReplaceDlg::CGlobalFindReplaceDlg(wxWindow* parent, const FindReplaceSettings& values,
                                             DBDocument* doc)
    : wxDialog(parent, kDialogId, wxS("Global Find/Replace")), m_values(values), m_doc(doc),
      m_picker(this, kFieldList, [this] { UpdateOk(); })
{
    FillFieldListBox(DefaultWorkformDefinition(), *m_picker.GetList());
    auto* buttons = OkCancelColumn(this);
    buttons->Add(m_picker.ButtonSizer(), 0, wxEXPAND);
    auto* main = new wxBoxSizer(wxVERTICAL);
    main->Add(m_picker.ListSizer(), 1, wxEXPAND);
    // Both edits are created before either row. Tab order follows creation order, so Tab goes from
    // the find text straight to the replace text and reaches the two term buttons afterwards.
    m_find = MakeTextEdit(this, kFindId, false);
    m_replace = MakeTextEdit(this, kReplaceId, false);
    AddTextRow(main, "Fi&nd What:", m_find, kFindTermId);
    AddTextRow(main, "Re&place With:", m_replace, kReplaceTermId);
    m_matchCase = new wxCheckBox(this, kMatchCaseId, wxS("Match &Case"));
    m_wholeWords = new wxCheckBox(this, kWholeWordsId, wxS("Find &Whole Words Only"));
    main->Add(m_matchCase, 0, wxTOP, 8);
    main->Add(m_wholeWords, 0, wxTOP, 4);
    // wxEVT_TEXT is also sent for text written by code, so a term that InsertTerm puts into an
    // empty find text enables OK just as typing does. The replace text has no handler because it
    // may be empty.
    m_find->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateOk(); });
    FinishLayout(this, main, buttons);
}

// Lays out one label with an edit and its term button below. The button's handler captures the
// edit it sits beside, which lets both rows share InsertTerm. The edit takes the spare width and
// the button keeps its own.
void CGlobalFindReplaceDlg::AddTextRow(wxSizer* column, const char* label, wxTextCtrl* edit,
                                       int buttonId)
{
    auto* button = new wxButton(this, buttonId, Utf8ToWx("\u201C\u201D"), wxDefaultPosition,
                                wxDefaultSize, wxBU_EXACTFIT);
    button->SetToolTip(wxS("Insert Term"));
    // Insert Term needs a database to offer terms from, so without a document the button is shown
    // but cannot be pressed.
    button->Enable(m_doc != nullptr);
    button->Bind(wxEVT_BUTTON, [this, edit](wxCommandEvent&) { InsertTerm(edit); });
    auto* line = new wxBoxSizer(wxHORIZONTAL);
    line->Add(edit, 1, wxALIGN_CENTER_VERTICAL);
    line->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    column->Add(new wxStaticText(this, wxID_ANY, Utf8ToWx(label)), 0, wxTOP, 8);
    column->Add(line, 0, wxEXPAND | wxTOP, 2);
}

// Hands the installed term picker a callback that writes into the given edit. If no term is chosen
// the callback does not run and the text stays as it was.
void CGlobalFindReplaceDlg::InsertTerm(wxTextCtrl* edit)
{
    if (!m_doc)
        return;
    // The term replaces the selection as typed text would, control characters as escapes.
    FindReplaceTermsSlot().Get()(*this, *m_doc, [edit](const std::string& term) {
        edit->WriteText(StoredToWx(EscapeControlCharacters(term)));
    });
    // Puts the caret back into the text once the picker returns, whether or not a term was chosen.
    edit->SetFocus();
}

void CGlobalFindReplaceDlg::UpdateOk()
{
    // The find text is not trimmed: a single space counts as text and enables OK.
    EnableOk(this, m_picker.HasSelection() && !m_find->IsEmpty());
}

bool CGlobalFindReplaceDlg::TransferDataToWindow()
{
    m_picker.SetFields(m_values.fields);
    DDX_EscapedText(this, false, kFindId, m_values.options.find);
    DDX_EscapedText(this, false, kReplaceId, m_values.options.replace);
    m_matchCase->SetValue(m_values.options.matchCase);
    m_wholeWords->SetValue(m_values.options.wholeWords);
    // Settles OK once all values are loaded; an update triggered by the field selection above
    // would have seen the find text before it was filled in.
    UpdateOk();
    return true;
}

bool CGlobalFindReplaceDlg::TransferDataFromWindow()
{
    m_values.fields = m_picker.GetFields();
    DDX_EscapedText(this, true, kFindId, m_values.options.find);
    DDX_EscapedText(this, true, kReplaceId, m_values.options.replace);
    m_values.options.matchCase = m_matchCase->GetValue();
    m_values.options.wholeWords = m_wholeWords->GetValue();
    return true;
}

// Both choices receive the same lines in the same order, so equal positions mean the same field
// and UpdateOk can compare positions without converting them to field numbers.
CGlobalMoveFieldDlg::CGlobalMoveFieldDlg(wxWindow* parent, const MoveFieldSettings& values)
    : wxDialog(parent, kDialogId, wxS("Global Move Field")), m_values(values)
{
    m_from = new wxChoice(this, kFromId);
    m_to = new wxChoice(this, kToId);
    for (const std::string& line : FieldPickerLines(DefaultWorkformDefinition())) {
        m_from->Append(StoredToWx(line));
        m_to->Append(StoredToWx(line));
    }
    // Same rule as in Global Edit: the item order must follow the values of MoveFieldMode, because
    // the index is cast to the mode and back.
    m_mode = MakeChoice(
        this, kModeId,
        {"Move to beginning of field", "Move to end of field", "Move to replace entire field"});
    auto* main = new wxBoxSizer(wxVERTICAL);
    AddLabelled(this, main, "Move &From:", m_from);
    AddLabelled(this, main, "Move &To:", m_to);
    AddLabelled(this, main, "&Change:", m_mode);
    FinishLayout(this, main, OkCancelColumn(this));
    m_from->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { UpdateOk(); });
    m_to->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { UpdateOk(); });
}

void CGlobalMoveFieldDlg::UpdateOk()
{
    const int from = m_from->GetSelection();
    const int to = m_to->GetSelection();
    // GetSelection gives -1 for an empty choice. Positions 4 and 7 enable OK; 4 and 4, or -1 and
    // 7, disable it.
    EnableOk(this, from >= 0 && to >= 0 && from != to);
}

bool CGlobalMoveFieldDlg::TransferDataToWindow()
{
    m_from->SetSelection(FieldSet::ComboSelectionFromFieldNumber(m_values.from));
    m_to->SetSelection(FieldSet::ComboSelectionFromFieldNumber(m_values.to));
    m_mode->SetSelection(static_cast<int>(m_values.mode));
    // Setting a selection from code sends no wxEVT_CHOICE, so the handlers bound in the
    // constructor have not run yet.
    UpdateOk();
    return true;
}

bool CGlobalMoveFieldDlg::TransferDataFromWindow()
{
    // Reverses the conversion made when loading, so m_values holds field numbers and not list
    // positions.
    m_values.from = FieldSet::FieldNumberFromComboSelection(m_from->GetSelection());
    m_values.to = FieldSet::FieldNumberFromComboSelection(m_to->GetSelection());
    m_values.mode = static_cast<MoveFieldMode>(std::max(0, m_mode->GetSelection()));
    return true;
}

// Fills a sorted choice with the workform names and attaches each workform's id to its item. The
// dialog takes no earlier settings, so it has no TransferDataToWindow and sets up its selection
// and OK button here.
CGlobalChangeWorkformDlg::CGlobalChangeWorkformDlg(wxWindow* parent,
                                                   const WorkformListBase& workforms)
    : wxDialog(parent, kDialogId, wxS("Global Change Workform"))
{
    m_workforms = new wxChoice(this, kWorkformId, wxDefaultPosition,
                               ConvertDialogToPixels(wxSize(150, -1)), 0, nullptr, wxCB_SORT);
    for (int i = 0; i < workforms.GetCount(); ++i) {
        // With wxCB_SORT, Append returns the position at which the name was inserted, which need
        // not be i. If "Journal" is added first and "Book" second, "Book" returns 0 and not 1, so
        // the id must be attached to the returned item.
        const int item = m_workforms->Append(StoredToWx(workforms.GetNameAt(i)));
        // The id itself is stored in the pointer value. Nothing is allocated, so nothing has to be
        // freed, and the pointer must not be dereferenced.
        m_workforms->SetClientData(
            static_cast<unsigned>(item),
            reinterpret_cast<void*>(static_cast<intptr_t>(workforms.GetIdAt(i))));
    }
    // With an empty list nothing is selected, and the UpdateOk call below leaves OK disabled.
    if (m_workforms->GetCount() > 0)
        m_workforms->SetSelection(0);
    auto* main = new wxBoxSizer(wxVERTICAL);
    AddLabelled(this, main, "&Workform:", m_workforms);
    FinishLayout(this, main, OkCancelColumn(this));
    m_workforms->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { UpdateOk(); });
    UpdateOk();
}

void CGlobalChangeWorkformDlg::UpdateOk()
{
    EnableOk(this, m_workforms->GetSelection() != wxNOT_FOUND);
}

bool CGlobalChangeWorkformDlg::TransferDataFromWindow()
{
    const int item = m_workforms->GetSelection();
    // Returning false makes wxDialog stay open, so OK cannot close it without a workform.
    if (item == wxNOT_FOUND)
        return false;
    // Undoes the cast made when the item was added. Going through intptr_t keeps the sign, so a
    // stored -3 would come back as -3.
    m_values.workform = static_cast<int16_t>(
        reinterpret_cast<intptr_t>(m_workforms->GetClientData(static_cast<unsigned>(item))));
    return true;
}

namespace {

// Works for any dialog with a GetValues that can be assigned to Values. On anything but OK the
// dialog's copy is dropped and the caller's settings keep their old contents.
template <class Dialog, class Values> bool RunModal(Dialog& dialog, Values& values)
{
    if (dialog.ShowModal() != wxID_OK)
        return false;
    values = dialog.GetValues();
    return true;
}

} // namespace

bool RunGlobalEditDialog(wxWindow* parent, GlobalEditSettings& values)
{
    CGlobalEditDlg dialog(parent, values);
    return RunModal(dialog, values);
}

bool RunGlobalFindReplaceDialog(wxWindow* parent, FindReplaceSettings& values, DBDocument* doc)
{
    CGlobalFindReplaceDlg dialog(parent, values, doc);
    return RunModal(dialog, values);
}

bool RunGlobalMoveFieldDialog(wxWindow* parent, MoveFieldSettings& values)
{
    CGlobalMoveFieldDlg dialog(parent, values);
    return RunModal(dialog, values);
}

bool RunGlobalChangeWorkformDialog(wxWindow* parent, ChangeWorkformSettings& values)
{
    // The incoming values are not shown in this dialog; they are overwritten on OK and otherwise
    // left alone.
    CGlobalChangeWorkformDlg dialog(parent, TheWorkformList());
    return RunModal(dialog, values);
}

GlobalEditDialogs MakeGlobalEditDialogs()
{
    // The top window is looked up each time a dialog runs, not when this table is built, so the
    // table can be made before the main window exists. Only Find/Replace passes the document on,
    // for Insert Term.
    GlobalEditDialogs dialogs;
    dialogs.globalEdit = [](DBDocument&, GlobalEditSettings& values) {
        return RunGlobalEditDialog(wxTheApp->GetTopWindow(), values);
    };
    dialogs.findReplace = [](DBDocument& doc, FindReplaceSettings& values) {
        return RunGlobalFindReplaceDialog(wxTheApp->GetTopWindow(), values, &doc);
    };
    dialogs.moveField = [](DBDocument&, MoveFieldSettings& values) {
        return RunGlobalMoveFieldDialog(wxTheApp->GetTopWindow(), values);
    };
    dialogs.changeWorkform = [](DBDocument&, ChangeWorkformSettings& values) {
        return RunGlobalChangeWorkformDialog(wxTheApp->GetTopWindow(), values);
    };
    return dialogs;
}

} // namespace qx
