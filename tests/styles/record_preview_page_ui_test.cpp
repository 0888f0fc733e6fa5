// The Preview Pane page on a real display: what is chosen lands in the preview layout, and a
// style whose file is gone is refused.
#include <gtest/gtest.h>

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/sizer.h>

#include <fstream>

#include "database/pages/database_sheets_ui.h"
#include "foundation/file_kind_folders.h"
#include "foundation/files/file_title_combo_ui.h"
#include "platform/prompt.h"
#include "styles/record_preview_page_ui.h"
#include "styles/records/bibliography_layout.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// Makes a temporary folder with two style files the only output-style folder. The folder list is
// shared by the whole process, so it is cleared before, to keep other styles out of the combo, and
// again after, so that no later test looks into the temporary folder.
struct PreviewPageTest : ::testing::Test {
    PreviewPageTest()
    {
        fs::create_directories(folder);
        for (const char* name : {"Harvard.qos", "The Vancouver.qos"})
            std::ofstream(folder / name) << "style";
        Folders().ClearFolders();
        Folders().AddFolder(folder);
    }
    ~PreviewPageTest() override { Folders().ClearFolders(); }
    static FileKindFolders& Folders() { return GetFileKindFolders(FileKind::OutputStyle); }
    // The combo's order need not be that in which the files were made, so items are found by path;
    // -1 means the file is not listed.
    int IndexOf(CFileTitleComboBox* combo, const fs::path& path)
    {
        for (unsigned i = 0; i < combo->GetCount(); ++i)
            if (combo->GetItemPath(static_cast<int>(i)) == path)
                return static_cast<int>(i);
        return -1;
    }

    test::TempDir dir;
    // Built from dir, so dir has to be declared before it.
    fs::path folder = dir.File("styles");
    ScriptedPrompt prompt;
};

TEST_F(PreviewPageTest, ChoicesLandInTheLayoutAndAMissingStyleIsRefused)
{
    wxDialog host(nullptr, wxID_ANY, wxS("Preview Pane"));
    int applied = 0;
    CRecordPreviewPage page(&host, [&](CRecordPreviewPage&) { ++applied; });
    BibliographyLayout layout;
    layout.outputStylePath = (folder / "Harvard.qos").string();
    layout.fieldOptions.showNotes = 1;
    // Field 12 is the one behind the reprint box; field 3 has no box in this test and must come
    // through unchanged.
    layout.fieldOptions.shortFormFields.Set(12);
    layout.fieldOptions.shortFormFields.Set(3);
    page.ReadLayout(layout);
    page.SetShowPane(true);
    page.SetPosition(1);
    EXPECT_EQ(page.GetStyleCombo()->GetCount(), 2u);
    EXPECT_TRUE(
        static_cast<wxCheckBox*>(page.FindWindow(CRecordPreviewPage::kShowReprintId))->GetValue());

    page.GetStyleCombo()->SetSelection(IndexOf(page.GetStyleCombo(), folder / "The Vancouver.qos"));
    // SetValue sends no wx event, so the new states must be read from the boxes themselves.
    static_cast<wxCheckBox*>(page.FindWindow(CRecordPreviewPage::kShowNotesId))->SetValue(false);
    static_cast<wxCheckBox*>(page.FindWindow(CRecordPreviewPage::kShowKeywordsId))->SetValue(true);
    static_cast<wxCheckBox*>(page.FindWindow(CRecordPreviewPage::kShowReprintId))->SetValue(false);
    ASSERT_TRUE(page.SavePage());
    page.Apply();
    EXPECT_EQ(applied, 1);
    // Starting from a copy of the layout lets the checks see what WriteLayout changes and what it
    // leaves alone.
    BibliographyLayout written = layout;
    page.WriteLayout(written);
    EXPECT_EQ(fs::path(written.outputStylePath).filename(), "The Vancouver.qos");
    EXPECT_EQ(written.fieldOptions.showNotes, 0);
    EXPECT_EQ(written.fieldOptions.showKeywords, 1);
    EXPECT_FALSE(written.fieldOptions.shortFormFields.Contains(12));
    EXPECT_TRUE(written.fieldOptions.shortFormFields.Contains(3)); // only the reprint bit moves
    EXPECT_TRUE(page.GetShowPane());
    EXPECT_EQ(page.GetPosition(), 1);

    // The style vanishes after it was chosen, so the combo still has it selected; SavePage has to
    // notice and name the file in one prompt.
    fs::remove(folder / "The Vancouver.qos");
    EXPECT_FALSE(page.SavePage());
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_NE(prompt.Shown()[0].text.find("The Vancouver.qos"), std::string::npos);

    // Runs only when the variable is set: it takes a picture of the page in a sheet and checks
    // nothing.
    if (std::getenv("QX_SHOT_DIR")) {
        CDatabaseSettingsSheet sheet(nullptr, 5258);
        sheet.SetTitle(wxS("Preview Pane"));
        auto* shown = sheet.AddSettingsPage<CRecordPreviewPage>();
        shown->ReadLayout(layout);
        shown->SetShowPane(true);
        sheet.FinishSheet();
        sheet.Show();
        test::TakeScreenshot("preview-pane-page");
    }
}

} // namespace
} // namespace qx
