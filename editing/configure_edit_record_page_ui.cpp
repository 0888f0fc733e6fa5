/*
 * Builds the settings page for editing records, checks what was typed and copies it back into an
 * EditRecordOptions. The constructor fills the controls from the current values, SavePage refuses
 * a bad size or increment, and Read parses the same controls again into the options.
 * RunConfigureEditRecord ties these together in a modal sheet and calls Read only after OK. One
 * table of check boxes drives both filling and reading, so the two cannot drift apart.
 */
#include "editing/configure_edit_record_page_ui.h"

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "database/db_settings_values.h"
#include "database/pages/database_sheets_ui.h"
#include "database/pages/record_list_page_ui.h" // ParseRecordListFontSize: the same 6-72 rule
#include "foundation/text/text_edge_ui.h"
#include "foundation/window/window_ui.h"
#include "platform/prompt.h"
#include "resources/strings_options.h"

namespace qx {

namespace {

// Ties a check box to its option through a pointer to member: the constructor and Read both reach
// the field as values.*row.member, so a new bool option needs just its id and a row here.
struct CheckRow {
    int id;
    const char* label;
    bool EditRecordOptions::*member;
};
constexpr CheckRow kChecks[] = {
    {CConfigureEditRecordPage::kShowInvisiblesId, "Show Invisible &Characters",
     &EditRecordOptions::showInvisibles},
    {CConfigureEditRecordPage::kShowFieldNumbersId, "Show Field &Numbers",
     &EditRecordOptions::showFieldNumbers},
    {CConfigureEditRecordPage::kShowEmptyFieldsId, "Show &Empty Fields",
     &EditRecordOptions::showEmptyFields},
    {CConfigureEditRecordPage::kShowListButtonsId, "Show &Term List Buttons",
     &EditRecordOptions::showListButtons},
    {CConfigureEditRecordPage::kShowRecordToolbarId, "Show &Record Toolbar",
     &EditRecordOptions::showRecordToolbar},
};

// The framework's range message for a number typed into a dialog.
std::string RangeMessage(int64_t minimum, int64_t maximum)
{
    return "Please enter an integer between " + std::to_string(minimum) + " and " +
           std::to_string(maximum) + ".";
}

// The increment typed, or 0 when it is not a whole number within range.
int64_t ParseIncrement(const wxString& typed)
{
    wxString text = typed;
    text.Trim(true).Trim(false);
    long long value = 0;
    // ToLongLong fails unless the whole text is a number, so " 25 " is trimmed and parsed as 25,
    // while "12a" gives 0. The length limit turns down longer text before it is converted, leading
    // zeros included.
    if (text.empty() || text.length() > 6 || !text.ToLongLong(&value))
        return 0;
    return value >= kMinRecordIdIncrement && value <= kMaxRecordIdIncrement ? value : 0;
}

// Takes the same control twice, as text entry and as window, to select its text and to focus it.
// The result is always false, so SavePage can return it directly.
bool Refuse(wxTextEntry& entry, wxWindow& window, const std::string& message)
{
    tell(message, MB_ICONEXCLAMATION);
    window.SetFocus();
    entry.SelectAll();
    return false;
}

} // namespace

CConfigureEditRecordPage::CConfigureEditRecordPage(wxWindow* parent,
                                                   const EditRecordOptions& values)
    : CSettingsPage(parent, kDialogId)
{
    m_font = new wxComboBox(this, kFontId, wxS(""), wxDefaultPosition, wxSize(200, -1));
    FillComboWithScreenFonts(*m_font);
    m_font->SetValue(StoredToWx(values.fontName));
    m_size = new wxComboBox(this, kSizeId, wxS(""), wxDefaultPosition, wxSize(70, -1));
    FillComboWithPointSizes(*m_size);
    m_size->SetValue(wxString::Format(wxS("%d"), values.fontSize));
    auto* font = new wxBoxSizer(wxHORIZONTAL);
    font->Add(new wxStaticText(this, wxID_ANY, wxS("&Font:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
              6);
    font->Add(m_font, 1, wxRIGHT, 12);
    font->Add(new wxStaticText(this, wxID_ANY, wxS("&Size:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
              6);
    font->Add(m_size, 0);

    auto* checks = new wxBoxSizer(wxVERTICAL);
    for (const CheckRow& row : kChecks) {
        auto* check = new wxCheckBox(this, row.id, Utf8ToWx(row.label));
        check->SetValue(values.*row.member);
        checks->Add(check, 0, wxBOTTOM, 6);
    }

    // The validator filters typing down to digits; the range is checked later, in SavePage.
    m_increment = new wxTextCtrl(
        this, kIncrementId, wxString::Format(wxS("%lld"), (long long)values.recordIdIncrement),
        wxDefaultPosition, wxSize(80, -1), 0, wxTextValidator(wxFILTER_DIGITS));
    auto* increment = new wxBoxSizer(wxHORIZONTAL);
    increment->Add(new wxStaticText(this, wxID_ANY, wxS("Record ID &Increment:")), 0,
                   wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    increment->Add(m_increment, 0);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(font, 0, wxEXPAND | wxALL, 12);
    top->Add(checks, 0, wxLEFT | wxRIGHT, 12);
    top->Add(increment, 0, wxALL, 12);
    SetSizerAndFit(top);
}

// Null when no check box has the id. Read uses the result unchecked, so each row of kChecks needs
// the box the constructor makes for it.
wxCheckBox* CConfigureEditRecordPage::GetCheck(int id) const
{
    return dynamic_cast<wxCheckBox*>(FindWindow(id));
}

// Only checks and stores nothing. The size is tested first, so when both numbers are bad the user
// hears about the size, and about the increment on the next try.
bool CConfigureEditRecordPage::SavePage()
{
    if (ParseRecordListFontSize(WxToStored(m_size->GetValue())) == 0)
        return Refuse(*m_size, *m_size,
                      RangeMessage(kMinEditRecordFontSize, kMaxEditRecordFontSize));
    if (ParseIncrement(m_increment->GetValue()) == 0)
        return Refuse(*m_increment, *m_increment,
                      RangeMessage(kMinRecordIdIncrement, kMaxRecordIdIncrement));
    return true;
}

// Expects text that SavePage has accepted: the numbers are parsed again without a test, and a
// refused one would be stored as 0.
void CConfigureEditRecordPage::Read(EditRecordOptions& values) const
{
    values.fontName = WxToStored(m_font->GetValue());
    values.fontSize = ParseRecordListFontSize(WxToStored(m_size->GetValue()));
    for (const CheckRow& row : kChecks)
        values.*row.member = GetCheck(row.id)->GetValue();
    values.recordIdIncrement = ParseIncrement(m_increment->GetValue());
}

bool RunConfigureEditRecord(wxWindow* parent, EditRecordOptions& values)
{
    CDatabaseSettingsSheet sheet(parent, IDS_CONFIGURE_EDIT_RECORD);
    sheet.AddSettingsPage<CConfigureEditRecordPage>(values);
    sheet.FinishSheet();
    if (sheet.ShowModal() != wxID_OK)
        return false;
    // The page is read while the sheet still exists; on any result but OK, values stays as the
    // caller passed it.
    sheet.FindPage<CConfigureEditRecordPage>()->Read(values);
    return true;
}

} // namespace qx
