// The bibliography preview in the shipped styles: the marked records previewed in one style,
// then another style chosen on the tool bar, which brings that style's reference list layout.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <wx/app.h>

#include "database/db_index_set.h"
#include "foundation/settings_table.h"
#include "output/bibliography/bibliography_commands_ui.h"
#include "output/bibliography/record_list_preview_ui.h"
#include "output/export_file_dialog_ui.h"
#include "platform/prompt.h"
#include "styles/db_stored_settings.h"
#include "tests/database/db_database_test_access.h"
#include "tests/output/citation_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_drive.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

using test::Pump;

// Takes the style's name without its extension; the folder is fixed when the test is built.
std::filesystem::path Shipped(const std::string& name)
{
    return std::filesystem::path(QX_SHIPPED_STYLES_DIR) / (name + ".qos");
}

struct BibliographyPreviewTest : test::CitationFixture {
    BibliographyPreviewTest()
    {
        // ASSERT macros return from the function and cannot be used in a constructor, so a style
        // that fails to open is reported but does not end the setup.
        EXPECT_TRUE(style.OpenFile(Shipped("APA-7"), kOpenReadOnly));
        // Okafor is added before Brown, so record-number order and author order differ, and the
        // saved file can show which one was used. The third record is never marked: a count of 2
        // below therefore means the marked records and not the whole database.
        const int32_t first = Add("Okafor, Adaeze N.; Lindqvist, Erik",
                                  "Sleep and memory consolidation in adolescents", "2019",
                                  "Journal of Sleep Research");
        const int32_t second =
            Add("Brown, Tom B.; Mann, Benjamin; Ryder, Nick",
                "Language models are few-shot learners", "2020", "Computational Linguistics");
        Add("Harari, Yuval Noah", "Sapiens: A brief history of humankind", "2015");
        db().MarkRecord(first);
        db().MarkRecord(second);
        // A plain pointer: the fixture's document has to stay alive as long as the source is in
        // use.
        source.document = doc.get();
        source.list = &DBDatabaseTestAccess::Indexes(db()).GetSortIndex(0);
        source.listRecords = db().GetAllRecords();
        // The path and the reference list settings come from the same style, so the layout agrees
        // with the style passed to the preview.
        layout.outputStylePath = Shipped("APA-7").string();
        layout.referenceList = style.Style().referenceListSettings;
        settings::PreviewDisplayedRecords.Set(1);
    }

    RecordListSource source;
    BibliographyLayout layout;
};

TEST_F(BibliographyPreviewTest, PreviewsTheMarkedRecordsThenAnotherShippedStyle)
{
    CRecordListPreviewView* frame = ShowRecordListPreview(nullptr, source, &style, layout);
    ASSERT_NE(frame, nullptr);
    Pump();
    // A reference into the frame, so every use of it has to come before the frame is closed.
    CRecordListPrintView& view = frame->GetPrintView();
    EXPECT_EQ(view.GetRecordSet().Count(), 2);
    EXPECT_EQ(frame->GetShowChoice()->GetSelection(), kShowMarkedRecords);
    wxChoice* styles = frame->GetStyleChoice();
    // A fixed count, which has to follow the number of styles offered.
    ASSERT_EQ(styles->GetCount(), 5u);
    EXPECT_EQ(styles->GetStringSelection(), wxS("APA-7"));
    test::TakeScreenshot("bibliography_preview_apa");
    frame->SetZoomState(4);
    test::TakeScreenshot("bibliography_preview_apa_150");
    // Sets the zoom state again before the style changes, so the 150 setting is not carried into
    // the next screenshot.
    frame->SetZoomState(2);

    const int ieee = styles->FindString(wxS("IEEE"));
    ASSERT_NE(ieee, wxNOT_FOUND);
    // SetSelection sends no event in wxWidgets, so the choice has to be passed on by calling
    // ChooseStyle.
    styles->SetSelection(ieee);
    frame->ChooseStyle(ieee);
    Pump();
    EXPECT_EQ(view.GetOutputStylePath(), Shipped("IEEE").string());
    // The new style's own reference list: numbered "[n]" entries.
    const ReferenceListSettings& list = view.GetOutput().layout.referenceList;
    EXPECT_EQ(list.numbered, 1);
    EXPECT_EQ(list.numberPrefix.GetText(), "[");
    EXPECT_EQ(view.GetPageSink().GetPageCount(), 1);
    test::TakeScreenshot("bibliography_preview_ieee");

    // The same style again changes nothing.
    EXPECT_FALSE(view.SetOutputStyle(Shipped("IEEE")));
    frame->Close(true);
    Pump();
}

TEST_F(BibliographyPreviewTest, CommandsUseTheDatabasesSettingsAndSaveTheMarkedRecords)
{
    // ShowBibliographyPreview is given neither a style nor a layout, so the settings must be
    // stored in the document first. A result of 0 means they were.
    ASSERT_EQ(SetBibliographySettings(*doc, layout), 0);
    CRecordListPreviewView* frame = ShowBibliographyPreview(nullptr, source);
    ASSERT_NE(frame, nullptr);
    Pump();
    EXPECT_EQ(frame->GetPrintView().GetRecordSet().Count(), 2);
    EXPECT_TRUE(static_cast<bool>(frame->GetPrintView().configure));
    frame->Close(true);
    Pump();

    // Stays in scope during the save, so that the check for an empty list covers any message it
    // shows.
    ScriptedPrompt prompt;
    test::TempDir dir;
    const std::filesystem::path target = dir.File("refs.txt");
    // The file and format as the save dialog answers them (a GTK chooser that is never shown
    // has no path to give).
    const bool saved = SaveBibliography(
        nullptr, source, [&](wxWindow* parent) { return AcceptExportChoice(parent, target, 4); });
    EXPECT_TRUE(saved);
    EXPECT_TRUE(prompt.Shown().empty());
    // Binary mode keeps the "\r\n" line ends as written, for an exact comparison.
    std::ifstream in(target, std::ios::binary);
    std::stringstream text;
    // Brown was added second but comes first, given names are cut to initials, and the unmarked
    // Harari record is missing.
    text << in.rdbuf();
    // In the style's reference-list order (by author), not the list's record-number order.
    EXPECT_EQ(text.str(), "References\r\n\r\n"
                          "Brown, T. B., Mann, B., & Ryder, N. (2020). Language models are "
                          "few-shot learners. Computational Linguistics.\r\n"
                          "Okafor, A. N., & Lindqvist, E. (2019). Sleep and memory consolidation "
                          "in adolescents. Journal of Sleep Research.\r\n");
}

} // namespace
} // namespace qx
