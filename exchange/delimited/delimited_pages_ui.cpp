/*
 * Turns the delimited format and the export options into dialog controls and back. On the format
 * page, the choice control, m_shownType and m_custom work together: the choice shows what the user
 * picked, m_shownType tells whose values the other controls hold, and m_custom keeps the last
 * custom format taken from them. Loading runs through ShowFormat and reading back through
 * GetFormat, with m_loading keeping the handlers quiet meanwhile. The custom values must be read
 * before another preset is loaded, because both use the same controls. The export page is simpler:
 * its options go in through SetOptions and come out through GetOptions.
 */
#include "exchange/delimited/delimited_pages_ui.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "database/fields/selected_fields_dlg_ui.h"
#include "foundation/messages/messages.h"
#include "foundation/text/text_edge_ui.h"
#include "platform/prompt.h"
#include "resources/strings_delimited.h"

namespace qx {

namespace {

// Serves both as enum value and as index in the choice control, and is the upper bound of the type
// range checks, so Custom has to stay the last type.
constexpr int kCustom = static_cast<int>(DelimitedFormatType::Custom);

wxTextCtrl* OneCharacterEdit(wxWindow* parent, int id)
{
    auto* edit = new wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition,
                                wxSize(parent->FromDIP(32), -1));
    // Caps typing at one character, but the edit can still be empty, which is why ValidateControls
    // tests the length.
    edit->SetMaxLength(1);
    return edit;
}

// A zero byte stands for "no character" and gives an empty text; EditChar turns an empty edit back
// into zero.
wxString CharText(char c)
{
    return c ? StoredToWx(std::string(1, c)) : wxString();
}

// The first character of the edit as a stored byte; 0 when empty.
char EditChar(const wxTextCtrl* edit)
{
    // The character is converted to its stored form first, and just the first byte of the result
    // is kept.
    const std::string bytes = WxToStored(edit->GetValue().Left(1));
    return bytes.empty() ? 0 : bytes[0];
}

// Puts the gap to the right of each window, the last one included. The returned sizer belongs to
// whichever sizer it is added to.
wxSizer* Row(std::initializer_list<wxWindow*> windows, int gap)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (wxWindow* window : windows)
        row->Add(window, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    return row;
}

} // namespace

CDelimitedFormatPage::CDelimitedFormatPage(wxWindow* parent, int dialogId, int type,
                                           const DelimitedFormat& custom)
    : CSettingsPage(parent, dialogId), m_custom(custom)
{
    const int gap = FromDIP(6);
    wxArrayString types;
    // The position of a name becomes its type number, since the selection index is passed to
    // SelectType unchanged; the table must keep the order of the enum.
    for (const char* name : kDelimitedFormatTypeNames)
        types.Add(Utf8ToWx(name));
    m_type = new wxChoice(this, 2104, wxDefaultPosition, wxDefaultSize, types);

    auto* fieldBox = new wxStaticBoxSizer(wxVERTICAL, this, wxS("Field Separator"));
    wxWindow* fields = fieldBox->GetStaticBox();
    m_fieldCommas = new wxRadioButton(fields, 2112, wxS("&Commas"), wxDefaultPosition,
                                      wxDefaultSize, wxRB_GROUP);
    m_fieldTabs = new wxRadioButton(fields, 2113, wxS("&Tabs"));
    m_fieldReturns = new wxRadioButton(fields, 2114, wxS("Carriage &Returns"));
    m_fieldOther = new wxRadioButton(fields, 2115, wxS("&Other"));
    m_fieldOtherEdit = OneCharacterEdit(fields, 2111);
    for (wxWindow* radio : {m_fieldCommas, m_fieldTabs, m_fieldReturns})
        fieldBox->Add(radio, 0, wxALL, gap / 2);
    fieldBox->Add(Row({m_fieldOther, m_fieldOtherEdit}, gap), 0, wxALL, gap / 2);

    auto* recordBox = new wxStaticBoxSizer(wxVERTICAL, this, wxS("Record Separator"));
    wxWindow* records = recordBox->GetStaticBox();
    // wxRB_GROUP starts a second radio group here, so choosing a record separator leaves the field
    // separator radios alone.
    m_recordReturns = new wxRadioButton(records, 2221, wxS("Carria&ge Returns"), wxDefaultPosition,
                                        wxDefaultSize, wxRB_GROUP);
    m_recordOther = new wxRadioButton(records, 2222, wxS("Ot&her:"));
    m_recordOtherEdit = OneCharacterEdit(records, 2220);
    recordBox->Add(m_recordReturns, 0, wxALL, gap / 2);
    recordBox->Add(Row({m_recordOther, m_recordOtherEdit}, gap), 0, wxALL, gap / 2);

    auto* delimitBox = new wxStaticBoxSizer(wxVERTICAL, this, wxS("Delimiters"));
    wxWindow* delimiters = delimitBox->GetStaticBox();
    m_delimit = new wxCheckBox(delimiters, 2084, wxS("&Delimit Fields with:"));
    m_delimiter = OneCharacterEdit(delimiters, 2083);
    m_replacement = OneCharacterEdit(delimiters, 2250);
    delimitBox->Add(Row({m_delimit, m_delimiter}, gap), 0, wxALL, gap / 2);
    delimitBox->Add(
        Row({new wxStaticText(delimiters, wxID_ANY, wxS("Re&place delimiters in text with:")),
             m_replacement},
            gap),
        0, wxALL, gap / 2);

    auto* includeBox = new wxStaticBoxSizer(wxVERTICAL, this, wxS("Include"));
    wxWindow* include = includeBox->GetStaticBox();
    m_workformIndicators = new wxCheckBox(include, 2155, wxS("&Workform Indicators"));
    m_recordIds = new wxCheckBox(include, 2154, wxS("Record &IDs"));
    m_all45 = new wxCheckBox(include, 2153, wxS("&All 45 Fields"));
    for (wxWindow* check : {m_workformIndicators, m_recordIds, m_all45})
        includeBox->Add(check, 0, wxALL, gap / 2);

    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(fieldBox, 0, wxEXPAND | wxBOTTOM, gap);
    left->Add(recordBox, 0, wxEXPAND);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(delimitBox, 0, wxEXPAND | wxBOTTOM, gap);
    right->Add(includeBox, 0, wxEXPAND);
    columns->Add(left, 1, wxEXPAND | wxRIGHT, 2 * gap);
    columns->Add(right, 1, wxEXPAND);

    auto* top = new wxBoxSizer(wxVERTICAL);
    const char* label = dialogId == kImportDialogId ? "Import &Format:" : "Export &Format:";
    top->Add(Row({new wxStaticText(this, wxID_ANY, Utf8ToWx(label)), m_type}, gap), 0, wxALL,
             2 * gap);
    top->Add(columns, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 2 * gap);
    SetSizer(top);

    // The control already shows the new choice when this event arrives, so a refused change has to
    // be undone by hand. SelectType refuses only while Custom is shown, hence the return to
    // kCustom.
    m_type->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        if (!SelectType(m_type->GetSelection()))
            m_type->SetSelection(kCustom);
    });
    for (wxRadioButton* radio :
         {m_fieldCommas, m_fieldTabs, m_fieldReturns, m_fieldOther, m_recordReturns, m_recordOther})
        radio->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { OnEdited(); });
    for (wxCheckBox* check : {m_delimit, m_workformIndicators, m_recordIds, m_all45})
        check->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnEdited(); });
    // Typing a separator also picks its Other radio. SetValue on a radio button sends no event, so
    // OnEdited is called explicitly.
    m_fieldOtherEdit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (!m_loading)
            m_fieldOther->SetValue(true);
        OnEdited();
    });
    m_recordOtherEdit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (!m_loading)
            m_recordOther->SetValue(true);
        OnEdited();
    });
    // The check box follows the text: entering a delimiter ticks it, emptying the edit clears it.
    m_delimiter->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (!m_loading)
            m_delimit->SetValue(!m_delimiter->IsEmpty());
        OnEdited();
    });
    m_replacement->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnEdited(); });

    // A type outside the range falls back to the first preset; -1, for example, becomes 0.
    m_shownType = type >= 0 && type <= kCustom ? type : 0;
    m_type->SetSelection(m_shownType);
    ShowFormat(FormatOfType(m_shownType, m_custom));
}

int CDelimitedFormatPage::GetType() const
{
    return m_type->GetSelection();
}

// Leaves m_custom untouched: the controls keep the preset's values plus the edit, and replace the
// earlier custom format once SelectType or SavePage reads them.
void CDelimitedFormatPage::OnEdited()
{
    if (m_loading)
        return;
    m_type->SetSelection(kCustom);
    m_shownType = kCustom;
}

// Exactly one field radio ends up set. A tab sets Tabs and empties the Other edit; a semicolon
// matches none of the three fixed separators, so it sets Other and appears in its edit.
void CDelimitedFormatPage::ShowFormat(const DelimitedFormat& format)
{
    m_loading = true;
    const char f = format.fieldSeparator;
    m_fieldCommas->SetValue(f == ',');
    m_fieldTabs->SetValue(f == '\t');
    m_fieldReturns->SetValue(f == kCarriageReturn);
    const bool otherField = f != ',' && f != '\t' && f != kCarriageReturn;
    m_fieldOther->SetValue(otherField);
    // ChangeValue, unlike SetValue on a text control, sends no wxEVT_TEXT.
    m_fieldOtherEdit->ChangeValue(otherField ? CharText(f) : wxString());
    const bool otherRecord = format.recordSeparator != kCarriageReturn;
    m_recordReturns->SetValue(!otherRecord);
    m_recordOther->SetValue(otherRecord);
    m_recordOtherEdit->ChangeValue(otherRecord ? CharText(format.recordSeparator) : wxString());
    m_delimit->SetValue(format.delimitFields);
    m_delimiter->ChangeValue(CharText(format.delimiter));
    m_replacement->ChangeValue(CharText(format.replacement));
    m_workformIndicators->SetValue(format.workformIndicators);
    m_recordIds->SetValue(format.recordIds);
    m_all45->SetValue(format.all45Fields);
    m_loading = false;
}

// Reads without checking, so an empty edit in use yields a zero byte; call ValidateControls first
// where that matters. A comma typed under Other reads back as a plain comma, and ShowFormat would
// then show it as Commas.
DelimitedFormat CDelimitedFormatPage::GetFormat() const
{
    DelimitedFormat format;
    if (m_fieldCommas->GetValue())
        format.fieldSeparator = ',';
    else if (m_fieldTabs->GetValue())
        format.fieldSeparator = '\t';
    else if (m_fieldReturns->GetValue())
        format.fieldSeparator = kCarriageReturn;
    else
        format.fieldSeparator = EditChar(m_fieldOtherEdit);
    format.recordSeparator =
        m_recordReturns->GetValue() ? kCarriageReturn : EditChar(m_recordOtherEdit);
    format.delimitFields = m_delimit->GetValue();
    // Kept even when delimiting is switched off, so the character survives a save and reload of
    // the format.
    format.delimiter = EditChar(m_delimiter);
    format.replacement = EditChar(m_replacement);
    format.workformIndicators = m_workformIndicators->GetValue();
    format.recordIds = m_recordIds->GetValue();
    format.all45Fields = m_all45->GetValue();
    return format;
}

bool CDelimitedFormatPage::ValidateControls()
{
    // Each edit is paired with the control that puts it in use. The replacement edit is left out
    // because it may be empty.
    const std::pair<bool, wxTextCtrl*> checks[] = {
        {m_fieldOther->GetValue(), m_fieldOtherEdit},
        {m_recordOther->GetValue(), m_recordOtherEdit},
        {m_delimit->GetValue(), m_delimiter},
    };
    // Stops at the first failure, so with two empty edits in use the user gets one message and the
    // focus goes to the earlier one.
    for (const auto& [inUse, edit] : checks)
        if (inUse && edit->GetValue().length() != 1) {
            MessageBoxById(IDS_ENTER_ONE_CHARACTER, MB_OK | MB_ICONEXCLAMATION);
            edit->SetFocus();
            return false;
        }
    return true;
}

// Tests m_shownType rather than GetType, because the choice control may already have moved on. On
// refusal it returns before anything is changed.
bool CDelimitedFormatPage::SelectType(int type)
{
    if (m_shownType == kCustom) {
        if (!ValidateControls())
            return false;
        // Must come before ShowFormat, which overwrites the controls these values are read from.
        m_custom = GetFormat();
    }
    m_shownType = type >= 0 && type <= kCustom ? type : 0;
    m_type->SetSelection(m_shownType);
    ShowFormat(FormatOfType(m_shownType, m_custom));
    return true;
}

// With a preset selected nothing is read, so m_custom keeps the last custom format for later use.
bool CDelimitedFormatPage::SavePage()
{
    if (GetType() != kCustom)
        return true;
    if (!ValidateControls())
        return false;
    m_custom = GetFormat();
    return true;
}

CDelimitedExportPage::CDelimitedExportPage(wxWindow* parent, const DelimitedExportOptions& options)
    : CSettingsPage(parent, kDialogId)
{
    const int gap = FromDIP(6);
    m_allFields = new wxRadioButton(this, 2103, wxS("Export data for &all fields"),
                                    wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    m_selectedOnly = new wxRadioButton(this, 2105, wxS("Export data &only for selected fields"));
    m_selectFields = new wxButton(this, wxID_ANY, wxS("Select &Fields..."));
    m_definitions = new wxCheckBox(this, 2356, wxS("Export &workform definitions"));

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_allFields, 0, wxLEFT | wxRIGHT | wxTOP, 2 * gap);
    top->Add(m_selectedOnly, 0, wxLEFT | wxRIGHT | wxTOP, 2 * gap);
    top->Add(m_selectFields, 0, wxLEFT | wxTOP, 5 * gap);
    top->Add(m_definitions, 0, wxALL, 2 * gap);
    SetSizer(top);

    // The dialog's result is ignored; whatever it leaves in m_fields is what GetOptions returns.
    m_selectFields->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        CSelectedFieldsDlg dialog(m_fields, this);
        dialog.ShowModal();
    });
    // wxWidgets sends this event repeatedly while idle, so the button follows the radio after a
    // click and after SetOptions alike, with no handler on the radios.
    m_selectFields->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
        event.Enable(m_selectedOnly->GetValue());
    });
    SetOptions(options);
}

// The field set is taken over even when all fields are to be exported, so a later switch to
// selected fields finds it again.
void CDelimitedExportPage::SetOptions(const DelimitedExportOptions& options)
{
    m_allFields->SetValue(!options.selectedFieldsOnly);
    m_selectedOnly->SetValue(options.selectedFieldsOnly);
    m_fields = options.fields;
    m_definitions->SetValue(options.exportWorkformDefinitions);
}

// The fields are filled in whichever radio is set, so the caller has to look at selectedFieldsOnly
// before using them.
DelimitedExportOptions CDelimitedExportPage::GetOptions() const
{
    DelimitedExportOptions options;
    options.selectedFieldsOnly = m_selectedOnly->GetValue();
    options.fields = m_fields;
    options.exportWorkformDefinitions = m_definitions->GetValue();
    return options;
}

} // namespace qx
