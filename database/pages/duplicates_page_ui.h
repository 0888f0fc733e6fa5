// CDuplicatesPage ("Duplicate Detection"): which fields make up the duplicate key (a check list
// of authors, titles, dates and the 45 fields), the two key options, and the two duplicate
// settings of import and saving. Used by Configure Duplicates and the Default Database Settings.
#pragma once

#include "database/db_settings_values.h"
#include "database/pages/settings_page_ui.h"

class wxCheckBox;
class wxCheckListBox;

namespace qx {

class CDuplicatesPage : public CSettingsPage {
public:
    static constexpr int kDialogId = 3080;
    static constexpr int kListId = 2082;
    static constexpr int kLastNameOnlyId = 2050;
    static constexpr int kYearOnlyId = 2359;
    static constexpr int kDiscardId = 2087;
    static constexpr int kWarnId = 2351;

    CDuplicatesPage(wxWindow* parent, const DuplicateSettings& values);
    wxString GetPageTitle() const override { return wxS("Duplicate Detection"); }

    // The checked entries in list order as keys, then the options and the two settings.
    DuplicateSettings GetOptions() const;
    // Unchecks every entry, then checks those of the keys (a code without an entry is left
    // out) and sets the check boxes.
    void SetOptions(const DuplicateSettings& values);

    wxCheckListBox* GetList() const { return m_list; }

private:
    wxCheckListBox* m_list;
    wxCheckBox* m_lastNameOnly;
    wxCheckBox* m_yearOnly;
    wxCheckBox* m_discard;
    wxCheckBox* m_warn;
};

} // namespace qx
