// CConfigureEditRecordPage (dialog 3120 "Edit Record"): the record windows' display options
// (font and size of new text and labels, invisible characters, field numbers, empty fields,
// term list buttons, record toolbar) and the record ID increment. The page edits a copy of
// EditRecordOptions; RunConfigureEditRecord shows it in the "Configure Edit Record" sheet.
#pragma once

#include <string>

#include "database/pages/settings_page_ui.h"
#include "editing/edit_record_options.h"

class wxCheckBox;
class wxComboBox;
class wxTextCtrl;

namespace qx {

class CConfigureEditRecordPage : public CSettingsPage {
public:
    static constexpr int kDialogId = 3120;
    static constexpr int kFontId = 2119;
    static constexpr int kSizeId = 2125;
    static constexpr int kShowEmptyFieldsId = 2211;
    static constexpr int kShowFieldNumbersId = 2212;
    static constexpr int kShowInvisiblesId = 2213;
    static constexpr int kIncrementId = 2214;
    static constexpr int kShowRecordToolbarId = 2215;
    static constexpr int kShowListButtonsId = 2216;

    CConfigureEditRecordPage(wxWindow* parent, const EditRecordOptions& values);
    wxString GetPageTitle() const override { return wxS("Edit Record"); }
    // Refuses a size outside 6 to 72 or an increment outside 1 to 10000 with the range
    // message; the field in question is focused and selected.
    bool SavePage() override;
    // The page's values; call after SavePage accepted them.
    void Read(EditRecordOptions& values) const;

    wxComboBox* GetFontCombo() const { return m_font; }
    wxComboBox* GetSizeCombo() const { return m_size; }
    wxTextCtrl* GetIncrementEdit() const { return m_increment; }
    // The check box of control `id` (kShowEmptyFieldsId ... kShowListButtonsId).
    wxCheckBox* GetCheck(int id) const;

private:
    wxComboBox* m_font;
    wxComboBox* m_size;
    wxTextCtrl* m_increment;
};

// The "Configure Edit Record" sheet over `values`; true with the new values after OK.
bool RunConfigureEditRecord(wxWindow* parent, EditRecordOptions& values);

} // namespace qx
