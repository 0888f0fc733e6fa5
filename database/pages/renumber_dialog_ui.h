// CRenumberDatabaseDlg ("Renumber Database"): the starting number, the increment and the order
// of Renumber Database. OK refuses an increment outside 1 to 10,000, a negative start, and a
// start from which the last record would pass 2147483647.
#pragma once

#include <wx/dialog.h>

#include "database/db_settings_values.h"

class wxChoice;
class wxTextCtrl;

namespace qx {

class CRenumberDatabaseDlg : public wxDialog {
public:
    static constexpr int kDialogId = 3096;
    static constexpr int kIncrementId = 2097;
    static constexpr int kStartId = 2099;
    static constexpr int kOrderId = 2078;

    CRenumberDatabaseDlg(wxWindow* parent, const RenumberSettings& values);
    // Reads and checks the values (increment first); false after a message, the dialog stays.
    bool SaveValues();
    const RenumberSettings& GetValues() const { return m_values; }

    wxTextCtrl* GetStartEdit() const { return m_start; }
    wxTextCtrl* GetIncrementEdit() const { return m_increment; }
    wxChoice* GetOrder() const { return m_order; }

private:
    RenumberSettings m_values;
    wxTextCtrl* m_start;
    wxTextCtrl* m_increment;
    wxChoice* m_order;
};

} // namespace qx
