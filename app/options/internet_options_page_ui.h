// CInetOptionsPage (dialog 3109 "Internet Search") of the Options sheet: what a new search does
// with earlier results, what closing a search window does with them, when a PubMed download
// asks for a range first, which Z39.50 fields the search rows offer, and the PubMed server with
// the tool name and e-mail address its requests give. The page edits the internet members of
// OptionsValues (options_values.h says where each lands).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/options/options_values.h"
#include "database/pages/settings_page_ui.h"

class wxRadioButton;
class wxSizer;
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
    static constexpr int kServerId = 2205;
    static constexpr int kToolId = 2206;
    static constexpr int kEmailId = 2207;

    CInetOptionsPage(wxWindow* parent, const OptionsValues& values);
    wxString GetPageTitle() const override { return wxS("Internet Search"); }
    // Refuses a count that is not a whole number from 0 to 2147483647, a server address that is
    // neither https nor on this computer, and an e-mail box that holds no single address (the
    // box is focused).
    bool SavePage() override;
    void Read(OptionsValues& values) const;

    wxRadioButton* GetButton(int id) const;
    wxTextCtrl* GetCountEdit() const { return m_count; }

private:
    wxSizer* AddServerGroup(const OptionsValues& values);
    // The server box's address; the real service when it is empty.
    std::string ServerText() const;

    wxTextCtrl* m_count;
    wxTextCtrl* m_server = nullptr;
    wxTextCtrl* m_tool = nullptr;
    wxTextCtrl* m_email = nullptr;
};

} // namespace qx
