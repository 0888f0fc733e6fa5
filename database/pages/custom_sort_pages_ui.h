// The custom sort's two pages: CCustomSortPage ("Custom Sort Order", six keys with their
// directions) and CCustomSortOptionsPage ("Custom Sort Options", four choices that are the
// SortSpec's options). Used by Configure Sorts and the Default Database Settings.
#pragma once

#include <array>

#include "database/index/sort_order.h"
#include "database/pages/settings_page_ui.h"

class wxChoice;
class wxRadioButton;

namespace qx {

class CCustomSortPage : public CSettingsPage {
public:
    static constexpr int kDialogId = 3124;
    static constexpr int kFirstKeyId = 2287;       // to 2292
    static constexpr int kFirstAscendingId = 2267; // to 2272
    static constexpr int kFirstDescendingId = 2279;

    CCustomSortPage(wxWindow* parent, const SortSpec& spec);
    wxString GetPageTitle() const override { return wxS("Custom Sort Order"); }

    // The keys in order, leaving out every "None", with their directions; no options.
    SortSpec GetSortSpec() const;
    // The sort keys in the first combos, the others None and ascending.
    void SetSortSpec(const SortSpec& spec);

    wxChoice* GetKeyCombo(int key) const { return m_keys.at(static_cast<size_t>(key)); }
    wxRadioButton* GetDescending(int key) const
    {
        return m_descending.at(static_cast<size_t>(key));
    }

private:
    std::array<wxChoice*, kMaxSortKeys> m_keys{};
    std::array<wxRadioButton*, kMaxSortKeys> m_ascending{};
    std::array<wxRadioButton*, kMaxSortKeys> m_descending{};
};

class CCustomSortOptionsPage : public CSettingsPage {
public:
    static constexpr int kDialogId = 3125;
    static constexpr int kEmptyFirstId = 2286;
    static constexpr int kEmptyLastId = 2285;
    static constexpr int kAllAuthorsId = 2273;
    static constexpr int kFirstAuthorId = 2274;
    static constexpr int kFullNameId = 2275;
    static constexpr int kLastNameId = 2276;
    static constexpr int kExactDateId = 2277;
    static constexpr int kYearOnlyId = 2278;

    CCustomSortOptionsPage(wxWindow* parent, const SortSpec& spec);
    wxString GetPageTitle() const override { return wxS("Custom Sort Options"); }

    // Sets the four options of `spec` from the choices; its keys stay.
    void GetOptions(SortSpec& spec) const;
    void SetOptions(const SortSpec& spec);

private:
    wxRadioButton* Button(int id) const;
};

} // namespace qx
