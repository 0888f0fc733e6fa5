// The record-list print preview and printing: lazy pages, the last page, the tool bar's Show
// list and zoom, and a printed file checked with Ghostscript.
#include "output/print/record_list_preview_ui.h"

#include <gtest/gtest.h>

#include <fstream>
#include <wx/app.h>

#include "database/db_index_set.h"
#include "foundation/settings_table.h"
#include "tests/output/citation_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

void Pump()
{
    for (int i = 0; i < 3; ++i)
        wxTheApp->Yield(true);
}

struct RecordListPreviewTest : test::CitationFixture {
    RecordListPreviewTest()
    {
        BibliographyEntryFormat entry;
        entry.templateText = CStyledString(test::StoredTemplate("{T}."));
        style.StoreEntryFormat(kDefaultReferenceType, entry);
        for (int i = 1; i <= 300; ++i) {
            std::string title = "Record ";
            title += std::to_string(i);
            title += ": on laying out printed pages of a long bibliography, with titles that "
                     "run over more than one line of the page";
            Add("", title, "");
        }
        source.document = doc.get();
        source.list = &db().GetIndexes().GetSortIndex(0);
        source.listRecords = db().GetAllRecords();
        layout.referenceList.title = CStyledString("Works Cited");
        layout.referenceList.numbered = 0;
        layout.referenceList.spaceAfter = 1;
        settings::PreviewDisplayedRecords.Set(0);
    }

    BibliographyOutput Output()
    {
        BibliographyOutput output;
        output.document = doc.get();
        output.records = source.listRecords;
        output.style = &style;
        output.layout = layout;
        return output;
    }

    RecordListSource source;
    BibliographyLayout layout;
};

TEST_F(RecordListPreviewTest, StepsToPageFiveLayingOutOnlyFivePagesThenToTheLastPage)
{
    CRecordListPreviewView* frame = ShowRecordListPreview(nullptr, source, &style, layout);
    ASSERT_NE(frame, nullptr);
    Pump();
    CRecordListPrintView& view = frame->GetPrintView();
    EXPECT_EQ(frame->GetCurrentPage(), 1);
    for (int i = 0; i < 4; ++i) {
        frame->NextPage();
        Pump();
    }
    EXPECT_EQ(frame->GetCurrentPage(), 5);
    EXPECT_EQ(view.GetPageSink().GetPageCount(), 5);
    EXPECT_FALSE(view.GetPageSink().IsComplete());
    test::TakeScreenshot("record_list_preview_page5");

    int last = 0;
    while (frame->GetCurrentPage() != last) {
        last = frame->GetCurrentPage();
        frame->NextPage();
        Pump();
    }
    EXPECT_TRUE(view.GetPageSink().IsComplete());
    EXPECT_EQ(last, view.GetPageSink().GetPageCount());
    EXPECT_GT(last, 8);
    EXPECT_EQ(view.GetMaxPage(), last);
    test::TakeScreenshot("record_list_preview_last");
    frame->Close(true);
    Pump();
}

TEST_F(RecordListPreviewTest, ShowListChoosesRecordsAndTheZoomIsKeptForTheNextPreview)
{
    db().CreateGroup("Bio")->Add(1);
    db().CreateGroup("BIOLOGY")->Add(2);
    db().GetMarkedRecords().Add(3);
    db().GetMarkedRecords().Add(4);
    settings::PreviewZoomState.Set(2);

    CRecordListPreviewView* frame = ShowRecordListPreview(nullptr, source, &style, layout);
    ASSERT_NE(frame, nullptr);
    Pump();
    wxChoice* show = frame->GetShowChoice();
    ASSERT_EQ(show->GetCount(), 5u);
    EXPECT_EQ(show->GetSelection(), kShowAllRecords);
    EXPECT_EQ(frame->GetZoomState(), 2);
    test::TakeScreenshot("record_list_preview_toolbar");

    show->SetSelection(kShowMarkedRecords);
    frame->ShowRecords(kShowMarkedRecords);
    EXPECT_EQ(frame->GetPrintView().GetRecordSet().Count(), 2);
    EXPECT_EQ(settings::PreviewDisplayedRecords.Get(), 1);
    EXPECT_EQ(show->GetSelection(), kShowMarkedRecords);

    // "BIOLOGY" is chosen by its own name, not by the group whose name begins it.
    const int biology = show->FindString("BIOLOGY");
    show->SetSelection(biology);
    frame->ShowRecords(biology);
    EXPECT_EQ(show->GetSelection(), biology);
    EXPECT_TRUE(frame->GetPrintView().GetRecordSet().Contains(2));

    // A group that went away refills the list and changes nothing.
    db().DeleteGroup("Bio");
    const int bio = show->FindString("Bio");
    frame->ShowRecords(bio);
    EXPECT_EQ(show->GetCount(), 4u);
    EXPECT_TRUE(frame->GetPrintView().GetRecordSet().Contains(2));

    frame->SetZoomState(3);
    frame->Close(true);
    Pump();
    EXPECT_EQ(settings::PreviewZoomState.Get(), 3);
    settings::PreviewDisplayedRecords.Set(0);
    CRecordListPreviewView* next = ShowRecordListPreview(nullptr, source, &style, layout);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetZoomState(), 3);
    next->Close(true);
    Pump();
}

TEST_F(RecordListPreviewTest, PrintsEveryPageToAPostScriptFile)
{
    test::TempDir dir;
    const std::filesystem::path file = dir.File("list.ps");
    CRecordListPrintView view(source, Output());
    const int pages = PrintToPostScriptFile(view, file);
    ASSERT_GT(pages, 8);
    EXPECT_EQ(pages, view.GetPageSink().GetPageCount());

    std::ifstream in(file);
    std::string line;
    int pageMarks = 0;
    while (std::getline(in, line))
        pageMarks += line.rfind("%%Page:", 0) == 0;
    EXPECT_EQ(pageMarks, pages);

    if (std::system("gs --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "Ghostscript is not installed";
    const std::filesystem::path text = dir.File("list.txt");
    const std::string command =
        "gs -q -dBATCH -dNOPAUSE -sDEVICE=txtwrite -sOutputFile=" + text.string() + " " +
        file.string() + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream extracted(text);
    std::string first;
    while (std::getline(extracted, first) &&
           first.find_first_not_of(" \t\r") == std::string::npos) {
    }
    EXPECT_NE(first.find("Works Cited"), std::string::npos) << first;
    std::string second;
    while (std::getline(extracted, second) &&
           second.find_first_not_of(" \t\r") == std::string::npos) {
    }
    EXPECT_NE(second.find("Record 1: on laying out"), std::string::npos) << second;
}

} // namespace
} // namespace qx
