/*
 * Edits the font of the record lists and the shown flag, heading and field of each layout column.
 * ReadLayout fills the controls from the font settings and a layout, and WriteLayout puts them
 * back into both. SavePage only checks the font size; Apply hands the page to the target given at
 * construction, which can then call WriteLayout. The check boxes drive which controls are enabled,
 * and the dialog's OK button follows whether some column is shown.
 */
#include "database/pages/record_list_page_ui.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cctype>

#include "database/fields/workform_list.h"
#include "foundation/settings_table.h"
#include "foundation/text/text_edge_ui.h"
#include "foundation/window/window_ui.h"
#include "platform/prompt.h"

namespace qx {

namespace {

// The framework's range message for a number typed into a dialog.
constexpr char kFontSizeRangeMessage[] = "Please enter an integer between 6 and 72.";

// The order is significant, since a choice is identified by its index: FieldComboIndexOfCode and
// FieldCodeOfComboIndex convert between that index and a field code. The five named entries
// therefore have to stay in front of the field lines.
wxArrayString FieldChoices()
{
    wxArrayString items;
    for (const char* named : {"Author", "Title", "Date", "Workform", "Record ID"})
        items.Add(Utf8ToWx(named));
    for (const std::string& line : FieldPickerLines(*TheWorkformList().GetDefaultDefinition()))
        items.Add(StoredToWx(line));
    return items;
}

} // namespace

// Outer blanks are ignored, so " 12 " gives 12. "5", "73", "-8" and "1a" give 0, which no valid
// size can be, so callers use 0 as the failure value.
int ParseRecordListFontSize(const std::string& text)
{
    size_t begin = 0, end = text.size();
    // The cast matters: std::isspace is undefined for negative values, which a plain char can hold
    // for non-ASCII bytes.
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    // At most three characters keeps the sum at 999 or less, so it cannot overflow. The limit
    // counts characters, not value: "012" gives 12 but "0012" gives 0.
    if (begin == end || end - begin > 3)
        return 0;
    int size = 0;
    for (size_t i = begin; i < end; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return 0;
        size = size * 10 + (text[i] - '0');
    }
    return size >= kMinListFontSize && size <= kMaxListFontSize ? size : 0;
}

DBRecordListLayoutDlg::DBRecordListLayoutDlg(wxWindow* parent, ApplyTarget target)
    : CSettingsPage(parent, kDialogId), m_target(std::move(target))
{
    m_face = new wxComboBox(this, kFaceId, wxS(""), wxDefaultPosition, wxSize(200, -1));
    FillComboWithScreenFonts(*m_face);
    m_size = new wxComboBox(this, kSizeId, wxS(""), wxDefaultPosition, wxSize(70, -1));
    FillComboWithPointSizes(*m_size);
    auto* font = new wxBoxSizer(wxHORIZONTAL);
    font->Add(new wxStaticText(this, wxID_ANY, wxS("&Font:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
              6);
    font->Add(m_face, 1, wxRIGHT, 12);
    font->Add(new wxStaticText(this, wxID_ANY, wxS("&Size:")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
              6);
    font->Add(m_size, 0);

    auto* columns = new wxFlexGridSizer(3, 6, 10);
    columns->AddGrowableCol(1, 1);
    columns->AddGrowableCol(2, 1);
    for (const char* title : {"Show", "Heading", "Field"})
        columns->Add(new wxStaticText(this, wxID_ANY, Utf8ToWx(title)));
    const wxArrayString fields = FieldChoices();
    for (int i = 0; i < kLayoutColumns; ++i) {
        const auto at = static_cast<size_t>(i);
        m_shown[at] =
            new wxCheckBox(this, kFirstShownId + i, wxString::Format(wxS("Column &%d"), i + 1));
        m_headings[at] =
            new wxTextCtrl(this, kFirstHeadingId + i, wxS(""), wxDefaultPosition, wxSize(150, -1));
        m_headings[at]->SetMaxLength(kMaxColumnHeading);
        m_fields[at] =
            new wxChoice(this, kFirstFieldId + i, wxDefaultPosition, wxDefaultSize, fields);
        columns->Add(m_shown[at], 0, wxALIGN_CENTER_VERTICAL);
        columns->Add(m_headings[at], 1, wxEXPAND);
        columns->Add(m_fields[at], 1, wxEXPAND);
        // `i` is captured by value, so each box keeps its own column number after the loop ends.
        m_shown[at]->Bind(wxEVT_CHECKBOX, [this, i](wxCommandEvent&) {
            UpdateColumn(i);
            UpdateOkButton();
        });
    }

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(font, 0, wxEXPAND | wxALL, 12);
    top->Add(columns, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 12);
    SetSizer(top);
    // Starts from a default layout so that the controls and m_codes are consistent at once; a
    // caller shows a real layout with a later ReadLayout.
    ReadLayout(RecordListLayout());
}

void DBRecordListLayoutDlg::ReadLayout(const RecordListLayout& layout)
{
    m_face->SetValue(StoredToWx(settings::RecordListFontName.Get()));
    m_fontSize = static_cast<int>(settings::RecordListFontSize.Get());
    m_size->SetValue(wxString::Format(wxS("%d"), m_fontSize));
    for (int i = 0; i < kLayoutColumns; ++i) {
        const auto at = static_cast<size_t>(i);
        m_shown[at]->SetValue(layout.IsShown(i));
        // ChangeValue sets the text without sending a text event, unlike SetValue. A heading
        // longer than the limit is cut before it is shown.
        m_headings[at]->ChangeValue(StoredToWx(layout.GetHeading(i).substr(0, kMaxColumnHeading)));
        // The code is remembered next to the selection because the combo may have no entry for it;
        // WriteLayout passes it as the fallback.
        m_codes[at] = layout.GetFieldCode(i);
        m_fields[at]->SetSelection(FieldComboIndexOfCode(m_codes[at]));
        // Setting a check box from code sends no wxEVT_CHECKBOX, so the enabled state has to be
        // brought up to date by hand.
        UpdateColumn(i);
    }
    UpdateOkButton();
}

// Although const for the page, this changes the application's font settings as well as `layout`.
// An unusable size leaves the stored size alone, while the font name is written regardless. Hidden
// columns are written too, so their headings and fields survive being switched off.
void DBRecordListLayoutDlg::WriteLayout(RecordListLayout& layout) const
{
    settings::RecordListFontName.Set(WxToStored(m_face->GetValue()));
    if (const int size = ParseRecordListFontSize(WxToStored(m_size->GetValue())))
        settings::RecordListFontSize.Set(size);
    for (int i = 0; i < kLayoutColumns; ++i) {
        const auto at = static_cast<size_t>(i);
        LayoutColumn& column = layout.Column(i);
        column.shown = m_shown[at]->GetValue() ? 1 : 0;
        // The edit's own limit counts typed characters; this cut applies to the text after
        // conversion to its stored form.
        column.heading = WxToStored(m_headings[at]->GetValue()).substr(0, kMaxColumnHeading);
        column.code = FieldCodeOfComboIndex(m_fields[at]->GetSelection(), m_codes[at]);
    }
}

// Nothing is stored here, so accepting the page has no effect until it is applied.
bool DBRecordListLayoutDlg::SavePage()
{
    if (ParseRecordListFontSize(WxToStored(m_size->GetValue())) == 0) {
        tell(kFontSizeRangeMessage, MB_ICONEXCLAMATION);
        m_size->SetFocus();
        m_size->SelectAll();
        return false;
    }
    return true;
}

// Without a target, applying does nothing.
void DBRecordListLayoutDlg::Apply()
{
    if (m_target)
        m_target(*this);
}

bool DBRecordListLayoutDlg::AnyColumnShown() const
{
    for (const wxCheckBox* box : m_shown)
        if (box->GetValue())
            return true;
    return false;
}

// Disabling keeps the contents, so showing the column again brings back its heading and field.
void DBRecordListLayoutDlg::UpdateColumn(int column)
{
    const auto at = static_cast<size_t>(column);
    const bool shown = m_shown[at]->GetValue();
    m_headings[at]->Enable(shown);
    m_fields[at]->Enable(shown);
}

// Looks the button up on each call, because the page can be filled before the dialog has created
// its buttons. In that case nothing happens, and the state is set by the next call that finds the
// button.
void DBRecordListLayoutDlg::UpdateOkButton()
{
    if (wxWindow* top = wxGetTopLevelParent(this))
        if (wxWindow* ok = top->FindWindow(wxID_OK))
            ok->Enable(AnyColumnShown());
}

} // namespace qx
