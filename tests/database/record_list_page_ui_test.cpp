/*
 * Tests the page that edits the record list's columns and font, placed in a dialog with an OK
 * button. A layout goes into the controls through ReadLayout and comes back through WriteLayout,
 * while SavePage checks the font size and refuses a bad one with a message. The check boxes decide
 * which controls are enabled and whether OK can be pressed.
 */
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "database/pages/record_list_page_ui.h"
#include "foundation/settings_table.h"
#include "foundation/text/text_edge_ui.h"
#include "platform/prompt.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

// The page in a dialog with an OK button, as the configure sheet shows it.
struct RecordListPage : ::testing::Test {
    RecordListPage()
    {
        dialog = new wxDialog(nullptr, wxID_ANY, wxS("Configure Record List"));
        page = new DBRecordListLayoutDlg(dialog, [this](DBRecordListLayoutDlg&) { ++applied; });
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(page, 1, wxEXPAND);
        // The button is made after the page and is not passed to it, so the page has to reach it
        // through the dialog they share.
        ok = new wxButton(dialog, wxID_OK, wxS("OK"));
        sizer->Add(ok, 0, wxALIGN_RIGHT | wxALL, 8);
        dialog->SetSizerAndFit(sizer);
        dialog->Show();
    }
    // Destroy is the wx way to remove a top-level window: the deletion may wait until pending
    // events are handled.
    ~RecordListPage() override { dialog->Destroy(); }
    void Check(int column, bool on)
    {
        // SetValue changes the box without sending wxEVT_CHECKBOX, so the event is sent by hand;
        // without it the page would not learn of the change.
        page->GetShownBox(column)->SetValue(on);
        wxCommandEvent event(wxEVT_CHECKBOX, page->GetShownBox(column)->GetId());
        event.SetEventObject(page->GetShownBox(column));
        event.SetInt(on ? 1 : 0);
        page->GetShownBox(column)->GetEventHandler()->ProcessEvent(event);
    }

    // Collects the messages the page puts up, for a test to read through Shown().
    ScriptedPrompt prompt;
    wxDialog* dialog;
    DBRecordListLayoutDlg* page;
    wxButton* ok;
    int applied = 0;
};

TEST_F(RecordListPage, ShowsTheLayoutAndEnablesOnlyShownColumns)
{
    RecordListLayout layout;
    layout.Column(0).code = 250; // author or title: no entry in the combo
    page->ReadLayout(layout);
    EXPECT_EQ(page->GetHeadingEdit(1)->GetValue(), wxS("Author"));
    EXPECT_EQ(page->GetFieldChoice(1)->GetStringSelection(), wxS("Author"));
    EXPECT_EQ(page->GetFieldChoice(4)->GetStringSelection().Left(5), wxS("(45) "));
    EXPECT_EQ(page->GetFieldChoice(0)->GetSelection(), wxNOT_FOUND);
    EXPECT_FALSE(page->GetHeadingEdit(0)->IsEnabled());
    EXPECT_TRUE(page->GetHeadingEdit(3)->IsEnabled());
    Check(0, true);
    EXPECT_TRUE(page->GetHeadingEdit(0)->IsEnabled());
    EXPECT_TRUE(page->GetFieldChoice(0)->IsEnabled());
    test::TakeScreenshot("record_list_page");
    // Written back: unchosen field keeps 250; Record ID is 0; field 45 is 45; widths stay.
    page->GetFieldChoice(2)->SetStringSelection(wxS("Record ID"));
    // Four special entries and Record ID come first, at 0 to 4, so field n stands at n + 4: entry
    // 49 is field 45.
    page->GetFieldChoice(3)->SetSelection(49);
    page->GetHeadingEdit(2)->ChangeValue(wxS(""));
    // Changed in the layout after the page has read it, to show that WriteLayout leaves widths
    // alone.
    layout.Column(2).width = 33;
    page->WriteLayout(layout);
    EXPECT_EQ(layout.GetFieldCode(0), 250u);
    EXPECT_TRUE(layout.IsShown(0));
    EXPECT_EQ(layout.GetFieldCode(2), 0u);
    EXPECT_EQ(layout.GetHeading(2), "");
    EXPECT_EQ(layout.GetWidth(2), 33u);
    EXPECT_EQ(layout.GetFieldCode(3), 45u);
}

TEST_F(RecordListPage, OkNeedsAShownColumn)
{
    EXPECT_TRUE(ok->IsEnabled());
    for (int i = 0; i < kLayoutColumns; ++i)
        Check(i, false);
    EXPECT_FALSE(ok->IsEnabled());
    Check(4, true);
    EXPECT_TRUE(ok->IsEnabled());
}

TEST_F(RecordListPage, FontSizeMustBeAWholeNumberFrom6To72)
{
    // 5 and 73 lie just outside the range, and 1e1 would pass as 10 if read as a floating-point
    // number. Spaces around a good number are accepted, as with 14 below.
    for (const char* bad : {"5", "73", "", "ten", "1e1", "-8"}) {
        page->GetSizeCombo()->SetValue(Utf8ToWx(bad));
        EXPECT_FALSE(page->SavePage()) << bad;
    }
    EXPECT_EQ(prompt.Shown().size(), 6u);
    EXPECT_EQ(prompt.Shown()[0].text, "Please enter an integer between 6 and 72.");
    page->GetSizeCombo()->SetValue(wxS(" 14 "));
    page->GetFaceCombo()->SetValue(wxS("DejaVu Serif"));
    EXPECT_TRUE(page->SavePage());
    RecordListLayout layout;
    page->WriteLayout(layout);
    // Face and size are kept in the settings, not in the layout.
    EXPECT_EQ(settings::RecordListFontSize.Get(), 14);
    EXPECT_EQ(settings::RecordListFontName.Get(), "DejaVu Serif");
    page->Apply();
    EXPECT_EQ(applied, 1);
}

} // namespace
} // namespace qx
