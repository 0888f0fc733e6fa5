// CInetOptionsPage (dialog 3109 "Internet Search") of the Options sheet: what a new search does
// with earlier results, what closing a search window does with them, when a PubMed download
// asks for a range first, and which Z39.50 fields the search rows offer. The page edits the
// internet members of OptionsValues (options_values.h says where each lands).
#pragma once

#include <array>
#include <cstdint>

#include "app/options/options_values.h"
#include "database/pages/settings_page_ui.h"

class wxRadioButton;
class wxTextCtrl;

namespace qx {

class CInetOptionsPage : public CSettingsPage {
public:
    static constexpr int kDialogId = 3109;
    static constexpr int kCountId = 2197;
    // The buttons of each group, in the order of the values they store (0, 1, 2).
    static constexpr std::array<int, 3> kDiscardIds = {2169, 2168, 2167};
    static constexpr std::array<int, 2> kSaveIds = {2172, 2171};
    static constexpr std::array<int, 3> kPromptIds = {2198, 2199, 2200};
    static constexpr std::array<int, 2> kFieldsIds = {2160, 2159};

    CInetOptionsPage(wxWindow* parent, const OptionsValues& values);
    wxString GetPageTitle() const override { return "Internet Search"; }
    // Refuses a count that is not a whole number from 0 to 2147483647 (the box is focused).
    bool SavePage() override;
    void Read(OptionsValues& values) const;

    wxRadioButton* GetButton(int id) const;
    wxTextCtrl* GetCountEdit() const { return m_count; }

private:
    wxTextCtrl* m_count;
};

} // namespace qx
