/*
 * Edits a private copy of the renumbering values and changes that copy only when OK passes the
 * checks. The constructor fills the two edits and the order choice from the values it is given. OK
 * runs SaveValues, which parses both edits, has CheckNumbering judge them against the record count
 * and then stores them. A refusal shows a message and leaves the dialog open, so GetValues holds
 * the user's input only after an accepted OK.
 */
#include "database/pages/renumber_dialog_ui.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "database/index/sort_order_combo_ui.h"
#include "database/pages/record_numbers_page_ui.h"
#include "foundation/messages/messages.h"
#include "platform/prompt.h"

namespace qx {

CRenumberDatabaseDlg::CRenumberDatabaseDlg(wxWindow* parent, const RenumberSettings& values)
    : wxDialog(parent, kDialogId, wxS("Renumber Database")), m_values(values)
{
    const wxString orders[] = {wxS("Author/Title/Date"),       wxS("Author/Date/Title"),
                               wxS("Author-Title/Title/Date"), wxS("Title/Date"),
                               wxS("Date/Author/Title"),       wxS("Call Number/Author/Title"),
                               wxS("Record Number"),           wxS("Custom")};
    auto* grid = new wxFlexGridSizer(2, 8, 8);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, wxS("Starting record &number:")), 0,
              wxALIGN_CENTER_VERTICAL);
    m_start =
        new wxTextCtrl(this, kStartId, wxString::Format(wxS("%lld"), (long long)values.start));
    grid->Add(m_start, 0, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, wxS("&Increment:")), 0, wxALIGN_CENTER_VERTICAL);
    m_increment = new wxTextCtrl(this, kIncrementId,
                                 wxString::Format(wxS("%lld"), (long long)values.increment));
    grid->Add(m_increment, 0, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, wxS("&Renumber all records by:")), 0,
              wxALIGN_CENTER_VERTICAL);
    // The count 8 must equal the number of entries in orders, since wxChoice reads that many
    // strings from the array.
    m_order = new wxChoice(this, kOrderId, wxDefaultPosition, wxDefaultSize, 8, orders);
    grid->Add(m_order, 0, wxEXPAND);
    int choice = values.sortCode;
    // Comes after m_order is created, because the exchange is given only the dialog and the
    // control's ID.
    DDX_SortOrderCombo(this, false, kOrderId, choice);

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 0, wxEXPAND | wxALL, 12);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM,
             12);
    SetSizerAndFit(top);
    // Without Skip, wxDialog's own OK handling does not run, so a refused value keeps the dialog
    // open.
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent&) {
            if (SaveValues())
                EndModal(wxID_OK);
        },
        wxID_OK);
    m_start->SetFocus();
}

bool CRenumberDatabaseDlg::SaveValues()
{
    int64_t start = -1;
    int64_t increment = 0;
    const bool incrementRead = ParseTypedNumber(*m_increment, increment);
    const bool startRead = ParseTypedNumber(*m_start, start);
    // The increment is tested first: with "abc" in both edits, the result is badIncrement.
    // CheckNumbering runs only when both edits were parsed.
    const NumberingCheck check = !incrementRead ? NumberingCheck::badIncrement
                                 : !startRead
                                     ? NumberingCheck::badStart
                                     : CheckNumbering(start, increment, m_values.recordCount);
    if (check != NumberingCheck::ok) {
        MessageBoxById(NumberingCheckMessage(check), MB_OK | MB_ICONEXCLAMATION);
        // Every refusal other than badIncrement puts the user in the start edit.
        wxTextCtrl* edit = check == NumberingCheck::badIncrement ? m_increment : m_start;
        edit->SetFocus();
        edit->SelectAll();
        return false;
    }
    m_values.start = start;
    m_values.increment = increment;
    DDX_SortOrderCombo(this, true, kOrderId, m_values.sortCode);
    return true;
}

} // namespace qx
