/*
 * Fills real wx controls from workform definitions and lists, then checks the count, order and
 * text of the entries. Labels start as 8-bit text, so accented letters are compared with their
 * UTF-8 spelling to prove the conversion.
 */
#include "database/fields/field_pickers_ui.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/listbox.h>

#include "database/fields/workform_list.h"

namespace qx {
namespace {

TEST(FieldPickersTest, ListAndComboShowEveryFieldWithItsNumber)
{
    wxDialog dialog(nullptr, wxID_ANY, wxS("Fields"));
    // The dialog owns its child controls and deletes them when it goes out of scope, so the plain
    // new needs no delete.
    auto* list = new wxListBox(&dialog, wxID_ANY);
    auto* combo = new wxComboBox(&dialog, wxID_ANY);
    FillFieldListBox(DefaultWorkformDefinition(), *list);
    ASSERT_EQ(list->GetCount(), 45u);
    EXPECT_EQ(list->GetString(0), wxS("(01) Author, Analytic"));
    EXPECT_EQ(list->GetString(9), wxS("(10) Journal Title"));
    EXPECT_EQ(list->GetString(44), wxS("(45) Keywords"));

    // Labels are stored 8-bit text; a long one is cut to 255 characters.
    WorkformLabels labels;
    labels[0] = "T\xEDtulo";
    labels[1] = std::string(300, 'x');
    const WorkformDefinition spanish("Libro", 30, labels, "");
    // Filling appends to what is there: this entry stays at index 0, the 45 fields follow, and
    // field 1 is found at index 1.
    combo->Append(wxS("keep"));
    FillFieldComboBox(spanish, *combo);
    ASSERT_EQ(combo->GetCount(), 46u);
    EXPECT_EQ(combo->GetString(1), wxString::FromUTF8("(01) T\xC3\xADtulo"));
    // The limit of 255 covers the whole entry, number prefix included. The next entry shows that
    // an empty label appears as ---.
    EXPECT_EQ(combo->GetString(2).length(), 255u);
    EXPECT_EQ(combo->GetString(3), wxS("(03) ---"));
}

TEST(FieldPickersTest, WorkformComboListsNamesInListOrder)
{
    WorkformList workforms(1);
    WorkformLabels labels;
    // Added out of alphabetical order, so a control that sorted its entries would fail the checks
    // below.
    workforms.Add(std::make_unique<WorkformDefinition>("Journal, Article", 0, labels, ""));
    workforms.Add(std::make_unique<WorkformDefinition>("Book", 3, labels, ""));
    workforms.Add(std::make_unique<WorkformDefinition>("Th\xE8se", 40, labels, ""));

    wxDialog dialog(nullptr, wxID_ANY, wxS("Workforms"));
    auto* combo = new wxComboBox(&dialog, wxID_ANY);
    auto* choice = new wxChoice(&dialog, wxID_ANY);
    FillWorkformComboBox(workforms, *combo);
    FillWorkformComboBox(workforms, *choice);
    ASSERT_EQ(combo->GetCount(), 3u);
    EXPECT_EQ(combo->GetString(0), wxS("Journal, Article"));
    EXPECT_EQ(combo->GetString(1), wxS("Book"));
    EXPECT_EQ(combo->GetString(2), wxString::FromUTF8("Th\xC3\xA8se"));
    EXPECT_EQ(choice->GetCount(), 3u);
}

} // namespace
} // namespace qx
