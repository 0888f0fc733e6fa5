// Export Marked Records driven as a user would: the format sheet, the warning, the save
// dialog; and the rules of the format page.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <fstream>
#include <iterator>

#include "database/pages/database_sheets_ui.h"
#include "exchange/delimited/delimited_export.h"
#include "exchange/delimited/delimited_pages_ui.h"
#include "exchange/delimited/export_marked_records_ui.h"
#include "tests/database/db_document_fixture.h"
#include "tests/support/ui_drive.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

using test::Drive;
using test::PickItem;
using test::Tick;

// Binary mode keeps the separators as written. A missing file reads as empty, which the searches
// for expected text then report.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct DelimitedExportUiTest : test::DocumentFixture {};

TEST_F(DelimitedExportUiTest, ExportMarkedRecordsWritesTheChosenFormatAndRemembersIt)
{
    const auto numbers = AddRecords(3);
    // Marks the first and third records and leaves the second out, so that "Title 2" in the file
    // would mean that unmarked records are exported too.
    db().MarkRecord(numbers[0]);
    db().MarkRecord(numbers[2]);
    const std::filesystem::path target = dir.File("export.txt");

    // The hook runs in place of the sheet's modal loop, and what it returns becomes the result of
    // ShowModal. Since no OK button is pressed, it has to save the pages itself, and it answers
    // Cancel if a page refuses.
    Drive<CDatabaseSettingsSheet> sheet([](CDatabaseSettingsSheet* s) {
        auto* page = s->FindPage<CDelimitedFormatPage>();
        PickItem(page->GetTypeChoice(), wxS("Tab Delimited"));
        EXPECT_FALSE(page->GetDelimitCheck()->GetValue());
        // Typing a record separator makes the format Custom and picks "Other".
        page->GetOtherRecordEdit()->SetValue(wxS("|"));
        // SetValue sends a text event, which ChangeValue would not, so the page sees the edit as
        // if it had been typed.
        EXPECT_EQ(page->GetType(), static_cast<int>(DelimitedFormatType::Custom));
        // Under wxTEST_DIALOG the sheet isn't shown by itself, so it is shown here for the
        // screenshots and hidden again before the hook returns.
        s->Show();
        test::TakeScreenshot("delimited-export-format");
        s->GetBookCtrl()->SetSelection(1);
        test::TakeScreenshot("delimited-export-data");
        s->Hide();
        return s->SavePages() ? wxID_OK : wxID_CANCEL;
    });
    // The answer must be queued before the run, because the warning comes up inside
    // RunExportMarkedRecords. The lambda passed there stands in for the save dialog and supplies
    // the target path.
    prompt.Answer({IDOK});
    bool exported = false;
    wxTEST_DIALOG(
        exported = RunExportMarkedRecords(nullptr, *doc, [&](wxWindow*) { return target; }), sheet);
    EXPECT_TRUE(exported);
    // An assertion, since the next line indexes the list and must not run when no text was shown.
    ASSERT_EQ(ShownTexts().size(), 1u) << testing::PrintToString(ShownTexts());
    EXPECT_TRUE(ShownTexts()[0].starts_with("All Styles, including superscript"));
    const std::string text = ReadFile(target);
    // The fixture's records have no workform of the list: "<Default>" stands for it.
    EXPECT_TRUE(text.find("|<Default>\t3\t") != std::string::npos) << text;
    EXPECT_TRUE(text.find("Title 3") != std::string::npos);
    EXPECT_TRUE(text.find("Title 2") == std::string::npos);
    // One separator ends each of the two marked records, and none appears elsewhere in the file.
    EXPECT_EQ(std::count(text.begin(), text.end(), '|'), 2);

    const DelimitedExportSettings stored = ReadDelimitedExportSettings();
    EXPECT_EQ(stored.type, static_cast<int>(DelimitedFormatType::Custom));
    // The stored custom format combines both steps in the sheet: '|' was typed, and the tab field
    // separator was carried over from the Tab preset that was picked first.
    EXPECT_EQ(stored.custom.recordSeparator, '|');
    EXPECT_EQ(stored.custom.fieldSeparator, '\t');

    // Cancel at the warning: nothing is written.
    std::filesystem::remove(target);
    Drive<CDatabaseSettingsSheet> ok([](CDatabaseSettingsSheet*) { return wxID_OK; });
    // The sheet is accepted this time, so the warning is what stops the export. The variable is
    // still true from the first run, and the file was removed, so both checks below depend on this
    // run.
    prompt.Answer({IDCANCEL});
    wxTEST_DIALOG(
        exported = RunExportMarkedRecords(nullptr, *doc, [&](wxWindow*) { return target; }), ok);
    EXPECT_FALSE(exported);
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(DelimitedExportUiTest, TheSaveDialogAnsweringWithoutANameExportsNothing)
{
    db().MarkRecord(AddRecords(1)[0]);
    Drive<CDatabaseSettingsSheet> ok([](CDatabaseSettingsSheet*) { return wxID_OK; });
    prompt.Answer({IDOK});
    // Starts as true so that the false expected below has to come from the call.
    bool exported = true;
    // Without a path function the real wxFileDialog is used. The expectations are met in order,
    // the sheet first and then the file dialog, which is answered with an empty path.
    wxTEST_DIALOG(exported = RunExportMarkedRecords(nullptr, *doc), ok,
                  wxExpectModal<wxFileDialog>(wxString()));
    EXPECT_FALSE(exported);
    EXPECT_EQ(ShownTexts().size(), 1u); // the warning only
}

TEST_F(DelimitedExportUiTest, FormatPageSwitchesToCustomAndChecksItsCharacters)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("Format"));
    DelimitedFormat custom = DelimitedPreset(DelimitedFormatType::Custom);
    // The page is a child of the frame, which deletes it. The type 0 chooses what is displayed at
    // first, while the custom format is handed over separately for later use.
    auto* page = new CDelimitedFormatPage(frame, CDelimitedFormatPage::kImportDialogId, 0, custom);
    EXPECT_TRUE(page->GetAll45Check()->GetValue()); // the Comma preset
    EXPECT_EQ(page->GetDelimiterEdit()->GetValue(), wxS("\""));

    // Emptying the delimiter clears its check; checking it again with no character is refused.
    page->GetDelimiterEdit()->SetValue(wxS(""));
    EXPECT_FALSE(page->GetDelimitCheck()->GetValue());
    EXPECT_EQ(page->GetType(), static_cast<int>(DelimitedFormatType::Custom));
    Tick(page->GetDelimitCheck(), true);
    // Saving is where the character is checked: ticking the box with an empty delimiter was
    // accepted, but the page can't be saved in that state.
    EXPECT_FALSE(page->SavePage());
    EXPECT_EQ(ShownTexts().back(), "Please enter exactly one character.");
    // Nor can another preset be chosen until it is mended.
    PickItem(page->GetTypeChoice(), wxS("Tab Delimited"));
    EXPECT_EQ(page->GetType(), static_cast<int>(DelimitedFormatType::Custom));

    // A valid delimiter lifts the block, so the preset picked below is accepted. Typing the field
    // separator also selects its "Other" button.
    page->GetDelimiterEdit()->SetValue(wxS("'"));
    page->GetOtherFieldEdit()->SetValue(wxS(";"));
    EXPECT_TRUE(page->GetOtherFieldRadio()->GetValue());
    PickItem(page->GetTypeChoice(), wxS("Tab Delimited"));
    EXPECT_EQ(page->GetFormat(), DelimitedPreset(DelimitedFormatType::Tab));
    // The custom format was kept when leaving it, and comes back.
    PickItem(page->GetTypeChoice(), wxS("Custom"));
    // The three values checked are those entered before the switch to Tab, so showing a preset
    // must not overwrite the custom format.
    const DelimitedFormat kept = page->GetFormat();
    EXPECT_EQ(kept.fieldSeparator, ';');
    EXPECT_EQ(kept.delimiter, '\'');
    EXPECT_TRUE(kept.delimitFields);
    EXPECT_TRUE(page->SavePage());
    EXPECT_EQ(page->GetCustomFormat(), kept);
    // Destroy puts off deleting a top-level window until idle time, so an idle pass is run to free
    // the frame and its page before the next test.
    frame->Destroy();
    wxTheApp->ProcessIdle();
}

} // namespace
} // namespace qx
