/*
 * Drives the field selection dialog through its methods: the count text must follow the list's
 * selection, while the caller's FieldSet changes only when the data is transferred out.
 */
#include "database/fields/selected_fields_dlg_ui.h"

#include <gtest/gtest.h>

#include <wx/listbox.h>

#include "database/fields/workform_doc.h"

namespace qx {
namespace {

TEST(SelectedFieldsDlgUi, CountFollowsTheSelectionAndOkWritesTheFields)
{
    FieldSet fields = kNewWorkformFields;
    {
        CSelectedFieldsDlg dialog(fields, nullptr);
        dialog.TransferDataToWindow();
        EXPECT_EQ(dialog.GetList()->GetCount(), 45u);
        EXPECT_EQ(dialog.GetList()->GetString(0), wxS("(01) Author, Analytic"));
        EXPECT_EQ(dialog.GetCountText(), wxS("19 Field(s) Selected"));
        dialog.SelectAllFields(true);
        EXPECT_EQ(dialog.GetCountText(), wxS("45 Field(s) Selected"));
        dialog.SelectAllFields(false);
        EXPECT_EQ(dialog.GetCountText(), wxS("0 Field(s) Selected"));
        // List positions count from 0 and fields from 1, so positions 11 and 44 are fields 12 and
        // 45, as checked at the end.
        dialog.GetList()->SetSelection(11);
        dialog.GetList()->SetSelection(44);
        // Cancel: the caller's set stays as it was.
        EXPECT_EQ(fields.Count(), 19);
        dialog.TransferDataFromWindow(); // OK
    }
    EXPECT_EQ(fields.Count(), 2);
    EXPECT_TRUE(fields.Contains(12) && fields.Contains(45));
}

} // namespace
} // namespace qx
