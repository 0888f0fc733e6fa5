// CRecordNumbersPage ("Record IDs"): the starting record ID and the increment from which a new
// database numbers its records. The increment is 1 to 10,000 and the start 0 or more, as on
// every page that sets them.
#pragma once

#include <cstdint>

#include "database/pages/settings_page_ui.h"

class wxTextCtrl;

namespace qx {

class CRecordNumbersPage : public CSettingsPage {
public:
    static constexpr int kDialogId = 3122;
    static constexpr int kStartId = 2202;
    static constexpr int kIncrementId = 2201;

    CRecordNumbersPage(wxWindow* parent, int64_t start, int64_t increment);
    bool SavePage() override;
    wxString GetPageTitle() const override { return wxS("Record IDs"); }

    int64_t GetStart() const { return m_start; }
    int64_t GetIncrement() const { return m_increment; }

private:
    wxTextCtrl* m_startEdit;
    wxTextCtrl* m_incrementEdit;
    int64_t m_start;
    int64_t m_increment;
};

// Reads a whole number typed in an edit (blanks around it allowed); false when it is none.
bool ParseTypedNumber(const wxTextCtrl& edit, int64_t& value);

} // namespace qx
