// Configure Edit Record and Font... on a real display: the sheets changed as a user would, their
// values in the settings file, the database and the text, and every open record window showing
// them.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/modalhook.h>
#include <wx/radiobut.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include "database/pages/database_sheets_ui.h"
#include "editing/configure_edit_record_page_ui.h"
#include "foundation/format_run.h"
#include "foundation/profile_items.h"
#include "foundation/styled_text/paige_format_ui.h"
#include "foundation/text/text_edge_ui.h"
#include "platform/profile.h"
#include "platform/settings.h"
#include "resources/command_ids.h"
#include "resources/strings_options.h"
#include "resources/strings_style_editor.h"
#include "styles/editor/font_page_ui.h"
#include "tests/editing/record_edit_window_fixture.h"
#include "tests/support/ui_drive.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

using DriveSheet = test::Drive<CDatabaseSettingsSheet>;

// The profile items are made to forget on both sides of each test, so settings from one cannot
// show up in another. The base fixture is built before the first call and still exists during the
// second.
struct ConfigureEditRecordUiTest : test::RecordWindowFixture {
    ConfigureEditRecordUiTest() { ProfileItem::ForgetAll(); }
    ~ConfigureEditRecordUiTest() override { ProfileItem::ForgetAll(); }
    static CConfigureEditRecordPage* Page(CDatabaseSettingsSheet* sheet)
    {
        return sheet->FindPage<CConfigureEditRecordPage>();
    }
    // Opens the settings file anew on each call, so the answer is what was written there and not
    // what a ProfileItem holds. An empty optional means the value was never stored, which differs
    // from a stored 0.
    std::optional<uint32_t> StoredInt(const char* section, const char* name)
    {
        return SettingsStore(SettingsStore::DefaultPath())
            .GetDword(ProfileSectionKey(section), name);
    }
};

// Two record windows are open on one database, and the command is given to the first only. The
// checks then go from the settings file to the database and on to both windows, so a change that
// reached just the calling window would fail.
TEST_F(ConfigureEditRecordUiTest, ChangedOptionsLandInTheSettingsAndEveryRecordWindow)
{
    const int32_t first = AddFilled(0, "1", {{4, "First title"}});
    const int32_t second = AddFilled(0, "2", {{4, "Second title"}});
    RecordEditFrame* one = Open(first);
    RecordEditFrame* two = Open(second);
    ASSERT_TRUE(one && two && one != two);
    ASSERT_TRUE(View(one).GetFieldEditor(3)); // an empty field has its row
    // Typed but not saved in the other window: the rebuild keeps it.
    CPaigeEdit* typed = View(two).GetFieldEditor(4);
    // WriteText inserts at the caret, so the caret goes to the end first to give "Second title
    // (draft)".
    typed->SetInsertionPointEnd();
    typed->WriteText(wxS(" (draft)"));

    // The callback plays the user: it receives the sheet that the command below opens, and the id
    // it returns ends the dialog.
    DriveSheet drive([&](CDatabaseSettingsSheet* sheet) {
        EXPECT_EQ(sheet->GetTitle(), wxS("Configure Edit Record"));
        CConfigureEditRecordPage* page = Page(sheet);
        // The starting values are checked first, so the 14 and 5 entered below are known to be
        // real changes.
        EXPECT_EQ(page->GetSizeCombo()->GetValue(), wxS("10"));
        EXPECT_EQ(page->GetIncrementEdit()->GetValue(), wxS("10"));
        EXPECT_TRUE(page->GetCheck(CConfigureEditRecordPage::kShowFieldNumbersId)->GetValue());
        page->GetSizeCombo()->SetValue(wxS("14"));
        page->GetFontCombo()->SetValue(wxS("DejaVu Sans Mono"));
        test::Tick(page->GetCheck(CConfigureEditRecordPage::kShowFieldNumbersId), false);
        test::Tick(page->GetCheck(CConfigureEditRecordPage::kShowEmptyFieldsId), false);
        test::Tick(page->GetCheck(CConfigureEditRecordPage::kShowRecordToolbarId), false);
        page->GetIncrementEdit()->SetValue(wxS("5"));
        // The pages are saved here by the callback itself, and a refused value would end the
        // dialog as Cancel.
        return sheet->SavePages() ? wxID_OK : wxID_CANCEL;
    });
    wxTEST_DIALOG(one->RunCommand(ID_CONFIGURE_EDIT_RECORD), drive);
    Pump();

    EXPECT_EQ(StoredInt("Edit Record Options", "Font Size"), 14u);
    EXPECT_EQ(StoredInt("Edit Record Options", "Show Field Numbers"), 0u);
    EXPECT_EQ(StoredInt("Edit Record Options", "Show Empty Fields"), 0u);
    EXPECT_EQ(StoredInt("Edit Record Options", "Show Record Toolbar"), 0u);
    // The increment sits on the same page but is stored in another section, and the open database
    // must take it over without being reopened.
    EXPECT_EQ(StoredInt("Database Settings", "Record ID Increment"), 5u);
    EXPECT_EQ(SettingsStore(SettingsStore::DefaultPath())
                  .GetString(ProfileSectionKey("Edit Record Options"), "Font Name"),
              "DejaVu Sans Mono");
    EXPECT_EQ(doc->Renumber().GetRenumberSettings().increment, 5);

    for (RecordEditFrame* frame : {one, two}) {
        RecordEditView& view = View(frame);
        // Field 3 had a row before the change; with empty fields hidden it has no editor any more.
        EXPECT_FALSE(view.GetFieldEditor(3));
        ASSERT_TRUE(view.GetFieldLabel(4));
        // With field numbers off, the label is just the name and a colon.
        EXPECT_EQ(view.GetFieldLabel(4)->GetLabel(), wxS("Article Title:"));
        EXPECT_FALSE(frame->GetRecordToolBar()->IsShown());
    }
    EXPECT_EQ(View(two).GetFieldEditor(4)->GetValue(), wxS("Second title (draft)"));
    // Rebuilding the window with the unsaved draft must not ask the user anything.
    EXPECT_TRUE(prompt.Shown().empty());
}

// Each case breaks one value and keeps the other valid, so the single message and the focus can be
// tied to one field. The numbers lie one step outside the limits: 5 and 73 for 6 to 72, 0 and
// 10001 for 1 to 10000. An empty field is refused like a number out of range.
TEST_F(ConfigureEditRecordUiTest, OutOfRangeValuesKeepTheSheetOpenAtTheirField)
{
    const int32_t n = AddFilled(0, "1", {{4, "A title"}});
    RecordEditFrame* frame = Open(n);
    ASSERT_TRUE(frame);
    struct Case {
        const char* size;
        const char* increment;
        const char* message;
        // Tells which control must have the focus after the refusal: the size combo or the
        // increment edit.
        bool atSize;
    };
    const Case cases[] = {
        {"5", "10", "Please enter an integer between 6 and 72.", true},
        {"73", "10", "Please enter an integer between 6 and 72.", true},
        {"", "10", "Please enter an integer between 6 and 72.", true},
        {"12", "0", "Please enter an integer between 1 and 10000.", false},
        {"12", "10001", "Please enter an integer between 1 and 10000.", false},
        {"12", "", "Please enter an integer between 1 and 10000.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.size) + " / " + c.increment);
        // Emptied for each case, since the count of one message below is per case.
        prompt.Clear();
        DriveSheet drive([&](CDatabaseSettingsSheet* sheet) {
            CConfigureEditRecordPage* page = Page(sheet);
            page->GetSizeCombo()->SetValue(Utf8ToWx(c.size));
            page->GetIncrementEdit()->SetValue(Utf8ToWx(c.increment));
            EXPECT_FALSE(sheet->SavePages());
            wxWindow* field =
                c.atSize ? static_cast<wxWindow*>(page->GetSizeCombo()) : page->GetIncrementEdit();
            // The focus may sit in a child of the control, such as the text part of a combo box,
            // so a descendant counts too.
            EXPECT_TRUE(wxWindow::FindFocus() == field ||
                        (field && field->IsDescendant(wxWindow::FindFocus())));
            return wxID_CANCEL;
        });
        wxTEST_DIALOG(frame->RunCommand(ID_CONFIGURE_EDIT_RECORD), drive);
        // An assertion that stops the test, because the next line indexes the first message.
        ASSERT_EQ(prompt.Shown().size(), 1u);
        EXPECT_EQ(prompt.Shown()[0].text, c.message);
    }
    // Cancel stored nothing.
    EXPECT_EQ(StoredInt("Edit Record Options", "Font Size"), std::nullopt);
    EXPECT_EQ(doc->Renumber().GetRenumberSettings().increment, 10);
}

// Runs the font sheet twice. The first pass formats a selection whose bold is mixed, the second
// changes only the default font and must leave the selection alone.
TEST_F(ConfigureEditRecordUiTest, FontPageFormatsTheSelectionAndANewDefaultReachesEveryWindow)
{
    const int32_t n = AddFilled(0, "1", {{4, "Plain title words"}});
    const int32_t other = AddFilled(0, "2", {{4, "Other"}});
    RecordEditFrame* frame = Open(n);
    ASSERT_TRUE(frame && Open(other));
    CPaigeEdit* title = View(frame).GetFieldEditor(4);
    Focus(title);
    // "Plain" bold, then a selection over "Plain title": bold is mixed there.
    title->SetSel(0, 5, false);
    PaigeSetStyleBits(title, FormatRun::kBold, FormatRun::kBold, nullptr, true);
    title->SetSel(0, 11, true);

    using DriveFont = test::Drive<CDatabaseSettingsSheet>;
    DriveFont leave([&](CDatabaseSettingsSheet* sheet) {
        EXPECT_EQ(sheet->GetTitle(), wxS("Font Properties"));
        auto* page = sheet->FindPage<CFontDlg>();
        // The selection covers bold "Plain" and the plain " title", so the bold box shows its
        // third state. It is saved untouched, which must leave each part's bold as it was.
        EXPECT_EQ(page->GetBoldBox()->Get3StateValue(), wxCHK_UNDETERMINED);
        EXPECT_EQ(page->GetItalicBox()->Get3StateValue(), wxCHK_UNCHECKED);
        // Button 0 is on for text in normal position; choosing button 1 below produces the
        // superscript found in the stored runs.
        EXPECT_TRUE(page->GetPositionButton(0)->GetValue());
        EXPECT_EQ(page->GetDefaultSizeCombo()->GetValue(), wxS("10"));
        page->GetDefaultSizeCombo()->SetValue(wxS("0")); // no size: refused
        // A refusal leaves the sheet usable, so the same callback corrects the size and saves
        // again. This accounts for the one prompt expected after the dialog.
        EXPECT_FALSE(sheet->SavePages());
        page->GetDefaultSizeCombo()->SetValue(wxS("10"));
        test::Tick(page->GetItalicBox(), true);
        page->GetPositionButton(1)->SetValue(true);
        return sheet->SavePages() ? wxID_OK : wxID_CANCEL;
    });
    wxTEST_DIALOG(frame->RunCommand(ID_FONT_DIALOG), leave);
    EXPECT_EQ(prompt.Shown().size(), 1u);

    // Mixed bold was left alone; italic and superscript cover the selection.
    EXPECT_TRUE(frame->RunCommand(ID_RECORD_SAVE));
    // The runs are read from the saved record, not from the editor, so the formatting has to
    // survive the save as well.
    const auto record = Stored(n);
    const CStyledString& stored = record->GetField(4);
    // Two runs at least: "Plain", then " title". The exact count is left open because the
    // unformatted " words" follows them.
    ASSERT_GE(stored.GetRuns().GetSize(), 2);
    const FormatRun& first = stored.GetRuns()[0];
    EXPECT_EQ(first.length, 5);
    EXPECT_EQ(first.styleBits & (FormatRun::kBold | FormatRun::kItalic | FormatRun::kSuperscript),
              FormatRun::kBold | FormatRun::kItalic | FormatRun::kSuperscript);
    const FormatRun& second = stored.GetRuns()[1];
    // Italic without bold shows that the mixed box did not spread bold over the rest of the
    // selection.
    EXPECT_EQ(second.styleBits & (FormatRun::kBold | FormatRun::kItalic), FormatRun::kItalic);

    // A new default font goes to the settings; the selection stays where it was.
    title->SetSel(6, 11, true);
    DriveFont bigger([](CDatabaseSettingsSheet* sheet) {
        auto* page = sheet->FindPage<CFontDlg>();
        page->GetDefaultFaceCombo()->SetValue(wxS("DejaVu Sans"));
        page->GetDefaultSizeCombo()->SetValue(wxS("12"));
        return sheet->SavePages() ? wxID_OK : wxID_CANCEL;
    });
    wxTEST_DIALOG(frame->RunCommand(ID_FONT_DIALOG), bigger);
    EXPECT_EQ(StoredInt("Edit Record Options", "Font Size"), 12u);
    EXPECT_EQ(settings::EditRecordFontName.Get(), "DejaVu Sans");
    // The labels follow the default font, in bold.
    const wxFont label = View(frame).GetFieldLabel(4)->GetFont();
    EXPECT_EQ(label.GetFaceName(), wxS("DejaVu Sans"));
    EXPECT_EQ(label.GetPointSize(), 12);
    EXPECT_EQ(label.GetWeight(), wxFONTWEIGHT_BOLD);
    // The editor is asked for again instead of reusing title, so the check does not depend on the
    // old control outliving the font change.
    CPaigeEdit* current = View(frame).GetCurrentEditor();
    ASSERT_TRUE(current);
    int start = 0, end = 0;
    current->GetSel(start, end);
    // Positions 6 to 11 are the word "title", as selected before the second dialog.
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(6, 11));
}

// With QX_SHOT_DIR set: the pages as the user sees them.
TEST_F(ConfigureEditRecordUiTest, Screenshot)
{
    if (!std::getenv("QX_SHOT_DIR"))
        GTEST_SKIP() << "QX_SHOT_DIR not set";
    const int32_t n = AddFilled(0, "1", {{4, "A title"}});
    RecordEditFrame* frame = Open(n);
    ASSERT_TRUE(frame);
    // Built directly and shown without a modal loop, so the test can take the picture and go on.
    // Pages are added before FinishSheet, and the sheet is shown after it.
    CDatabaseSettingsSheet sheet(frame, IDS_CONFIGURE_EDIT_RECORD);
    sheet.AddSettingsPage<CConfigureEditRecordPage>(EditRecordOptions::FromSettings(10));
    sheet.FinishSheet();
    sheet.Show();
    test::TakeScreenshot("configure-edit-record");
    sheet.Hide();
    FontSheetData font;
    font.defaultFace = "Times New Roman";
    // Mixed bold puts the box's third state in the picture.
    font.choices.bold = TriState::Mixed;
    CDatabaseSettingsSheet fontSheet(frame, IDS_FONT_PROPERTIES);
    fontSheet.AddSettingsPage<CFontDlg>(font);
    fontSheet.FinishSheet();
    fontSheet.Show();
    test::TakeScreenshot("font-and-size");
}

} // namespace
} // namespace qx
