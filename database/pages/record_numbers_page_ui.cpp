/*
 * Lets the user type a starting record id and an increment, and keeps them only as a valid pair.
 * The constructor shows the given numbers; SavePage parses both edits, checks them together and
 * either updates the members or points at the wrong edit.
 */
#include "database/pages/record_numbers_page_ui.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "database/db_settings_values.h"
#include "foundation/messages/messages.h"
#include "platform/prompt.h"

namespace qx {

// The whole trimmed text must be a number: " 100 " gives 100, while "12a" or blanks fail. `value`
// is written only on success.
bool ParseTypedNumber(const wxTextCtrl& edit, int64_t& value)
{
    wxString text = edit.GetValue();
    text.Trim(true).Trim(false);
    long long parsed = 0;
    if (text.empty() || !text.ToLongLong(&parsed))
        return false;
    value = parsed;
    return true;
}

CRecordNumbersPage::CRecordNumbersPage(wxWindow* parent, int64_t start, int64_t increment)
    : CSettingsPage(parent, kDialogId), m_start(start), m_increment(increment)
{
    auto* grid = new wxFlexGridSizer(2, 8, 8);
    grid->Add(new wxStaticText(this, wxID_ANY, wxS("Starting &record id:")), 0,
              wxALIGN_CENTER_VERTICAL);
    // The cast matches %lld, since int64_t is not long long on every platform.
    m_startEdit = new wxTextCtrl(this, kStartId, wxString::Format(wxS("%lld"), (long long)start));
    grid->Add(m_startEdit, 0, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, wxS("Increment:")), 0, wxALIGN_CENTER_VERTICAL);
    m_incrementEdit =
        new wxTextCtrl(this, kIncrementId, wxString::Format(wxS("%lld"), (long long)increment));
    grid->Add(m_incrementEdit, 0, wxEXPAND);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 0, wxALL, 12);
    SetSizer(top);
}

bool CRecordNumbersPage::SavePage()
{
    int64_t start = -1;
    int64_t increment = 0;
    const bool startRead = ParseTypedNumber(*m_startEdit, start);
    const bool incrementRead = ParseTypedNumber(*m_incrementEdit, increment);
    // CheckNumbering sees the numbers only when both were read. If neither was, the increment is
    // reported first.
    const NumberingCheck check = !incrementRead ? NumberingCheck::badIncrement
                                 : !startRead   ? NumberingCheck::badStart
                                                : CheckNumbering(start, increment);
    if (check != NumberingCheck::ok) {
        MessageBoxById(NumberingCheckMessage(check), MB_OK | MB_ICONEXCLAMATION);
        // Every failure other than badIncrement sends the focus to the start edit.
        wxTextCtrl* edit = check == NumberingCheck::badIncrement ? m_incrementEdit : m_startEdit;
        edit->SetFocus();
        edit->SelectAll();
        return false;
    }
    // Reached only when both passed, so a refusal leaves the previous pair intact.
    m_start = start;
    m_increment = increment;
    return true;
}

} // namespace qx
