/*
 * Two settings pages edit one SortSpec between them: the first its sort keys and their directions,
 * the second its four either-or options. Each constructor builds the controls and then loads the
 * spec into them, and nothing is written back until the caller asks. GetSortSpec returns a new
 * spec holding only keys, while GetOptions fills the options into an existing one, so the keys are
 * fetched first and the options added to that result.
 */
#include "database/pages/custom_sort_pages_ui.h"

#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "database/db_settings_values.h"
#include "database/fields/workform_list.h"
#include "foundation/messages/messages.h"
#include "foundation/text/text_edge_ui.h"
#include "resources/strings_database_document.h"

namespace qx {

namespace {

// The order matters: an item's index, corrected by Offset, is the position that
// SortKeyPositionToCode and SortKeyCodeToPosition work with.
wxArrayString KeyItems(bool first)
{
    wxArrayString items;
    for (const std::string& line : LoadResourceLines(first ? IDS_FIRST_SORT_KEYS : IDS_SORT_KEYS))
        items.Add(StringTableToWx(line));
    for (const std::string& line : FieldPickerLines(*TheWorkformList().GetDefaultDefinition()))
        items.Add(StoredToWx(line));
    return items;
}

// The first combo lists no "None": its items stand one position further on.
int Offset(size_t key)
{
    // Item 0 of the first combo is position 1; in the other combos item and position are equal.
    return key == 0 ? 1 : 0;
}

} // namespace

CCustomSortPage::CCustomSortPage(wxWindow* parent, const SortSpec& spec)
    : CSettingsPage(parent, kDialogId)
{
    auto* grid = new wxFlexGridSizer(3, 6, 12);
    grid->AddGrowableCol(0);
    for (size_t key = 0; key < m_keys.size(); ++key) {
        const int i = static_cast<int>(key);
        m_keys[key] = new wxChoice(this, kFirstKeyId + i, wxDefaultPosition, wxDefaultSize,
                                   KeyItems(key == 0));
        // wxRB_GROUP starts a new group in each row, and the Descending button made right after
        // joins it, so the keys' directions do not affect each other.
        m_ascending[key] = new wxRadioButton(this, kFirstAscendingId + i, wxS("&Ascending"),
                                             wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
        m_descending[key] = new wxRadioButton(this, kFirstDescendingId + i, wxS("&Descending"));
        grid->Add(m_keys[key], 1, wxEXPAND);
        grid->Add(m_ascending[key], 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(m_descending[key], 0, wxALIGN_CENTER_VERTICAL);
    }
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 0, wxEXPAND | wxALL, 12);
    SetSizer(top);
    SetSortSpec(spec);
}

SortSpec CCustomSortPage::GetSortSpec() const
{
    SortSpec spec;
    for (size_t key = 0; key < m_keys.size(); ++key) {
        const int item = m_keys[key]->GetSelection();
        const uint8_t code =
            item == wxNOT_FOUND ? kSortKeyNone : SortKeyPositionToCode(item + Offset(key));
        // A key left at none is skipped and later ones move up: with the second combo at none, the
        // third combo's key becomes the spec's second.
        if (code != kSortKeyNone)
            spec.AddKey({code, m_descending[key]->GetValue() ? 0 : 1});
    }
    return spec;
}

void CCustomSortPage::SetSortSpec(const SortSpec& spec)
{
    for (size_t key = 0; key < m_keys.size(); ++key) {
        const bool used = static_cast<int>(key) < spec.keyCount;
        const uint8_t code = used ? spec.keys[key].keyCode : kSortKeyNone;
        const int item = SortKeyCodeToPosition(code) - Offset(key);
        // A position the combo does not list, such as 0 in the first one (item -1), shows as no
        // selection, which GetSortSpec reads as no key.
        m_keys[key]->SetSelection(
            item >= 0 && item < static_cast<int>(m_keys[key]->GetCount()) ? item : wxNOT_FOUND);
        // An unused key shows Ascending.
        const bool descending = used && spec.keys[key].ascending == 0;
        m_ascending[key]->SetValue(!descending);
        m_descending[key]->SetValue(descending);
    }
}

CCustomSortOptionsPage::CCustomSortOptionsPage(wxWindow* parent, const SortSpec& spec)
    : CSettingsPage(parent, kDialogId)
{
    struct Pair {
        int firstId;
        const char* first;
        int secondId;
        const char* second;
    };
    const Pair pairs[] = {
        {kEmptyFirstId, "&Before all other fields", kEmptyLastId, "&After all other fields"},
        {kAllAuthorsId, "A&ll authors in field", kFirstAuthorId, "&First author only"},
        {kFullNameId, "F&ull name", kLastNameId, "La&st name only"},
        {kExactDateId, "&Exact date", kYearOnlyId, "&Year only"},
    };
    auto* top = new wxBoxSizer(wxVERTICAL);
    for (const Pair& pair : pairs) {
        auto* box = new wxStaticBoxSizer(wxHORIZONTAL, this);
        // The first button of each pair opens a group, so the pairs are independent of each other.
        box->Add(new wxRadioButton(box->GetStaticBox(), pair.firstId, Utf8ToWx(pair.first),
                                   wxDefaultPosition, wxDefaultSize, wxRB_GROUP),
                 1, wxALL, 4);
        box->Add(new wxRadioButton(box->GetStaticBox(), pair.secondId, Utf8ToWx(pair.second)), 1,
                 wxALL, 4);
        top->Add(box, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 12);
    }
    SetSizer(top);
    SetOptions(spec);
}

wxRadioButton* CCustomSortOptionsPage::Button(int id) const
{
    // The buttons are children of the static boxes, and FindWindow searches those too. The cast is
    // unchecked, so id must be one of the eight made in the constructor.
    return static_cast<wxRadioButton*>(FindWindow(id));
}

// Writes only the four options and leaves the spec's keys as they are.
void CCustomSortOptionsPage::GetOptions(SortSpec& spec) const
{
    spec.emptyFirst = Button(kEmptyFirstId)->GetValue() ? 1 : 0;
    spec.firstAuthorOnly = Button(kFirstAuthorId)->GetValue() ? 1 : 0;
    spec.lastNameOnly = Button(kLastNameId)->GetValue() ? 1 : 0;
    spec.yearOnly = Button(kYearOnlyId)->GetValue() ? 1 : 0;
}

void CCustomSortOptionsPage::SetOptions(const SortSpec& spec)
{
    // Only the button to turn on is listed for each pair; setting it clears the other one in its
    // group.
    const std::pair<int, bool> choices[] = {
        {spec.emptyFirst ? kEmptyFirstId : kEmptyLastId, true},
        {spec.firstAuthorOnly ? kFirstAuthorId : kAllAuthorsId, true},
        {spec.lastNameOnly ? kLastNameId : kFullNameId, true},
        {spec.yearOnly ? kYearOnlyId : kExactDateId, true},
    };
    for (const auto& [id, on] : choices)
        Button(id)->SetValue(on);
}

} // namespace qx
