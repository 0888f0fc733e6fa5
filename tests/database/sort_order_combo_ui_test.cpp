/*
 * Checks the two-way exchange between a sort choice number and the wxChoice that shows it. Passing
 * false writes the choice into the control, passing true reads it back, and the two numberings
 * differ.
 */
#include "database/index/sort_order_combo_ui.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/dialog.h>

namespace qx {
namespace {

TEST(SortOrderComboTest, ExchangesChoicesInComboOrder)
{
    wxDialog dialog(nullptr, wxID_ANY, wxS("Sort"));
    const wxString names[] = {wxS("Author"), wxS("Title"), wxS("Date"),      wxS("Journal"),
                              wxS("Call"),   wxS("Work"),  wxS("Record ID"), wxS("Custom")};
    auto* combo = new wxChoice(&dialog, 100, wxDefaultPosition, wxDefaultSize, 8, names);

    int choice = 0;
    DDX_SortOrderCombo(&dialog, false, 100, choice);
    EXPECT_EQ(combo->GetSelection(), 6); // record ID shows seventh

    combo->SetSelection(0);
    DDX_SortOrderCombo(&dialog, true, 100, choice);
    EXPECT_EQ(choice, 1);

    // With nothing selected the read answers choice 1 and overwrites the 5 set beforehand.
    combo->SetSelection(wxNOT_FOUND);
    choice = 5;
    DDX_SortOrderCombo(&dialog, true, 100, choice);
    EXPECT_EQ(choice, 1);
}

} // namespace
} // namespace qx
