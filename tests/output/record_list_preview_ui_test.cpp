// The record-list print preview and printing: lazy pages, the last page, the tool bar's Show
// list and zoom, a printed file checked with Ghostscript, and the preview drawing what printing
// prints where it prints it.
#include "output/bibliography/record_list_preview_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <wx/app.h>

#include "database/db_index_set.h"
#include "foundation/settings_table.h"
#include "foundation/text/stored_text.h"
#include "foundation/views/print_setup_ui.h"
#include "output/print/wx_draw_context_ui.h"
#include "tests/database/db_database_test_access.h"
#include "tests/output/citation_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_drive.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

using test::Pump;

// Fills the database with 300 records whose titles wrap, enough for a list of well over eight
// pages, so that a preview which laid out everything at once would be noticed. The tests open it
// either through the record list source or, without a window, through Output().
struct RecordListPreviewTest : test::CitationFixture {
    RecordListPreviewTest()
    {
        BibliographyEntryFormat entry;
        // Only the title and a full stop are printed, so each entry's text is known from its
        // record number.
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
        source.list = &DBDatabaseTestAccess::Indexes(db()).GetSortIndex(0);
        source.listRecords = db().GetAllRecords();
        layout.referenceList.title = CStyledString("Works Cited");
        layout.referenceList.numbered = 0;
        layout.referenceList.spaceAfter = 1;
        // Settings outlive a single test, and one below changes this one, so each starts from the
        // whole list.
        settings::PreviewDisplayedRecords.Set(0);
    }

    // Describes the same list for a view made directly, without the preview window. The result
    // points at the fixture's document and style, so it must not outlive the fixture.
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
    // Four steps from page 1 lead to page 5.
    for (int i = 0; i < 4; ++i) {
        frame->NextPage();
        Pump();
    }
    EXPECT_EQ(frame->GetCurrentPage(), 5);
    // The count is of pages laid out so far, not of the whole list. It equals the page shown, and
    // the sink is not complete, which proves that nothing was laid out ahead.
    EXPECT_EQ(view.GetPageSink().GetPageCount(), 5);
    EXPECT_FALSE(view.GetPageSink().IsComplete());
    test::TakeScreenshot("record_list_preview_page5");

    int last = 0;
    // At the last page NextPage leaves the number as it is, and that ends the loop. Starting from
    // 0, which is no page number, makes sure it runs at least once.
    while (frame->GetCurrentPage() != last) {
        last = frame->GetCurrentPage();
        frame->NextPage();
        Pump();
    }
    EXPECT_TRUE(view.GetPageSink().IsComplete());
    EXPECT_EQ(last, view.GetPageSink().GetPageCount());
    EXPECT_GT(last, 8);
    // Once all pages are laid out, the view's highest page is the real last one.
    EXPECT_EQ(view.GetMaxPage(), last);
    test::TakeScreenshot("record_list_preview_last");
    frame->Close(true);
    Pump();
}

TEST_F(RecordListPreviewTest, ShowListChoosesRecordsAndTheZoomIsKeptForTheNextPreview)
{
    // Two names that begin alike when case is ignored, each group with a different record, so that
    // a mix-up shows in the records printed.
    db().CreateGroup("Bio")->Add(1);
    db().CreateGroup("BIOLOGY")->Add(2);
    db().MarkRecord(3);
    db().MarkRecord(4);
    settings::PreviewZoomState.Set(2);

    CRecordListPreviewView* frame = ShowRecordListPreview(nullptr, source, &style, layout);
    ASSERT_NE(frame, nullptr);
    Pump();
    wxChoice* show = frame->GetShowChoice();
    // The three fixed items (all, marked and highlighted records) and the two groups.
    ASSERT_EQ(show->GetCount(), 5u);
    EXPECT_EQ(show->GetSelection(), kShowAllRecords);
    EXPECT_EQ(frame->GetZoomState(), 2);
    test::TakeScreenshot("record_list_preview_toolbar");

    // In wx, setting the selection from code sends no event, so the test calls ShowRecords itself,
    // as a choice made by the user would.
    show->SetSelection(kShowMarkedRecords);
    frame->ShowRecords(kShowMarkedRecords);
    EXPECT_EQ(frame->GetPrintView().GetRecordSet().Count(), 2);
    EXPECT_EQ(settings::PreviewDisplayedRecords.Get(), 1);
    EXPECT_EQ(show->GetSelection(), kShowMarkedRecords);

    // "BIOLOGY" is chosen by its own name, not by the group whose name begins it.
    const int biology = show->FindString(wxS("BIOLOGY"));
    show->SetSelection(biology);
    frame->ShowRecords(biology);
    EXPECT_EQ(show->GetSelection(), biology);
    EXPECT_TRUE(frame->GetPrintView().GetRecordSet().Contains(2));

    // A group that went away refills the list and changes nothing.
    db().DeleteGroup("Bio");
    // The group is gone from the database, but the choice still lists it. ShowRecords gets this
    // stale index and has to find out for itself; record 2 of "BIOLOGY" stays on show.
    const int bio = show->FindString(wxS("Bio"));
    frame->ShowRecords(bio);
    EXPECT_EQ(show->GetCount(), 4u);
    EXPECT_TRUE(frame->GetPrintView().GetRecordSet().Contains(2));

    frame->SetZoomState(3);
    frame->Close(true);
    Pump();
    // Read only after the window has closed, and then confirmed by a second preview that opens
    // with the same zoom.
    EXPECT_EQ(settings::PreviewZoomState.Get(), 3);
    settings::PreviewDisplayedRecords.Set(0);
    CRecordListPreviewView* next = ShowRecordListPreview(nullptr, source, &style, layout);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetZoomState(), 3);
    next->Close(true);
    Pump();
}

TEST_F(RecordListPreviewTest, PrintsEveryPageToAPdfFile)
{
    test::TempDir dir;
    const std::filesystem::path file = dir.File("list.pdf");
    // No preview window is involved: the view is a local object and is printed directly.
    CRecordListPrintView view(source, Output());
    const int pages = PrintToPdfFile(view, file);
    ASSERT_GT(pages, 8);
    EXPECT_EQ(pages, view.GetPageSink().GetPageCount());

    // Without Ghostscript the page count above has still been checked; only the look into the file
    // is skipped.
    if (std::system("gs --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "Ghostscript is not installed";
    // One bounding box a page.
    const std::filesystem::path boxes = dir.File("boxes.txt");
    // The bbox device writes its boxes to the error stream, hence the redirection of stream 2.
    ASSERT_EQ(std::system(("gs -q -dBATCH -dNOPAUSE -sDEVICE=bbox " + file.string() + " 2> " +
                           boxes.string())
                              .c_str()),
              0);
    std::ifstream boxLines(boxes);
    int pageMarks = 0;
    // Only lines that start with the mark are counted. Ghostscript also writes a
    // "%%HiResBoundingBox:" line for each page, which does not match, so every page counts once.
    for (std::string line; std::getline(boxLines, line);)
        pageMarks += line.rfind("%%BoundingBox:", 0) == 0;
    EXPECT_EQ(pageMarks, pages);

    const std::filesystem::path text = dir.File("list.txt");
    const std::string command =
        "gs -q -dBATCH -dNOPAUSE -sDEVICE=txtwrite -sOutputFile=" + text.string() + " " +
        file.string() + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream extracted(text);
    std::string first;
    // Skips blank lines: the loop stops at the first line with anything but spaces, tabs and
    // returns. The same loop below goes on from there to the second such line.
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

// A bibliography of mixed formats (APA: italic journals and volumes, a bold title, hanging
// indents, double spacing) over wrapped entries.
struct MixedBibliographyTest : test::CitationFixture {
    MixedBibliographyTest()
    {
        const std::filesystem::path path =
            std::filesystem::path(QX_SHIPPED_STYLES_DIR) / "APA-7.qos";
        // The document is a member of the fixture, so it must not delete itself when it closes.
        apa.m_bAutoDelete = false;
        EXPECT_TRUE(apa.OpenFile(path, kOpenReadOnly));
        static const char* const kAuthors[] = {"Okafor, Adaeze N.; Lindqvist, Erik",
                                               "Tanaka, Yuki; Moreau, Claire M.; Schmidt, Jonas",
                                               "Lee, Ji-Hoon", "Kowalski, Piotr; Haddad, Layla"};
        // Authors repeat every four records, while title, year and volume change with i: the first
        // entry has 3 schools, 1990 and volume 10. No two entries read the same, so a piece drawn
        // for the wrong entry would differ.
        for (int i = 0; i < 40; ++i) {
            DBRecord record;
            record.SetRecordIdText(std::to_string(i + 1));
            record.SetField(1, CStyledString(kAuthors[i % 4]));
            record.SetField(4, CStyledString("Sleep, memory and attention in adolescents: a "
                                             "longitudinal study of " +
                                             std::to_string(i + 3) + " schools"));
            record.SetField(10, CStyledString("Journal of Sleep Research"));
            record.SetField(20, CStyledString(std::to_string(1990 + i)));
            record.SetField(22, CStyledString(std::to_string(10 + i)));
            record.SetField(24, CStyledString("3"));
            record.SetField(25, CStyledString("245-257"));
            db().AddRecord(record, db().NextFreeRecordNumber());
        }
        db().FlushHeader();
        source.document = doc.get();
        source.list = &DBDatabaseTestAccess::Indexes(db()).GetSortIndex(0);
        source.listRecords = db().GetAllRecords();
        output.document = doc.get();
        output.records = source.listRecords;
        output.style = &apa;
        output.layout.outputStylePath = path.string();
        output.layout.referenceList = apa.Style().referenceListSettings;
        // Comes after the copy of the style's settings, which would otherwise overwrite it.
        output.layout.referenceList.order = 0;
        // A fixed paper size keeps line and page breaks from depending on the machine's default
        // printer setup.
        ProgramPrintData().SetPaperId(wxPAPER_LETTER);
    }

    COutputStyleDoc apa;
    RecordListSource source;
    // Holds pointers to the document and to apa, so views built from it are for use while the
    // fixture lives.
    BibliographyOutput output;
};

// Pieces of one line in order, each ending where the next begins at the latest, and every line
// below the one before: nothing drawn over anything else. The page has more than `leastLines`
// lines.
void ExpectNothingOverlaps(const std::vector<DrawnText>& drawn, const std::string& where,
                           size_t leastLines = 10)
{
    // The map sorts by baseline, so the loop below goes down the page. Text with a baseline of its
    // own forms a separate line here. The pointers refer to `drawn`, which must stay unchanged
    // meanwhile.
    std::map<std::int32_t, std::vector<const DrawnText*>> lines;
    for (const DrawnText& piece : drawn)
        lines[piece.baseline].push_back(&piece);
    // Without a least number of lines an empty page would pass every check below. A failed
    // assertion leaves only this function, not the test that called it.
    ASSERT_GT(lines.size(), leastLines) << where;
    int previousBottom = -1;
    for (auto& [baseline, pieces] : lines) {
        // Pieces may have been drawn in any order; the comparison of neighbours needs them from
        // left to right.
        std::sort(pieces.begin(), pieces.end(),
                  [](const DrawnText* a, const DrawnText* b) { return a->x < b->x; });
        int top = pieces.front()->deviceTop;
        int bottom = pieces.front()->deviceBottom;
        for (const DrawnText* piece : pieces)
            EXPECT_FALSE(piece->overlapsWithin) << where << ": \"" << piece->text << "\"";
        for (size_t i = 0; i + 1 < pieces.size(); ++i) {
            // One device pixel of overlap is allowed for rounding: a piece ending at 101 may be
            // followed by one starting at 100, but not by one at 99.
            EXPECT_LE(pieces[i]->deviceRight, pieces[i + 1]->deviceLeft + 1)
                << where << ": \"" << pieces[i]->text << "\" runs into \"" << pieces[i + 1]->text
                << "\"";
            top = std::min(top, pieces[i + 1]->deviceTop);
            bottom = std::max(bottom, pieces[i + 1]->deviceBottom);
        }
        // The line's highest top is held against the lowest bottom of the line before, again with
        // one pixel to spare. The first line is compared with -1 and so passes.
        EXPECT_GE(top + 1, previousBottom) << where << ": line at " << baseline;
        previousBottom = bottom;
    }
}

TEST_F(MixedBibliographyTest, PreviewDrawsTheRunsPrintingPrintsWhereItPrintsThem)
{
    std::map<int, std::vector<DrawnText>> shown;
    auto* view = new CRecordListPrintView(source, output);
    // Asked for before the window opens, so that the very first drawing of page 1 is kept. The map
    // is filled by page number, from 1, and has to outlive the drawing.
    view->GetPrintSink().KeepDrawnPages(&shown);
    settings::PreviewZoomState.Set(1); // 50 %: small text is where fonts go astray
    CRecordListPreviewView* frame = ShowPrintViewPreview(nullptr, view);
    ASSERT_NE(frame, nullptr);
    Pump();
    test::TakeScreenshot("print_preview_mixed_page1");
    ASSERT_FALSE(shown[1].empty());
    ExpectNothingOverlaps(shown[1], "page 1 at 50 %");
    const std::vector<DrawnText> firstPage = shown[1];
    frame->NextPage();
    Pump();
    ASSERT_FALSE(shown[2].empty());
    // Copied before the zoom changes, because page 2 is then drawn again. The copies at 50 % are
    // what the printed pages are compared with.
    const std::vector<DrawnText> secondPage = shown[2];
    frame->SetZoomState(4); // 150 %
    Pump();
    ExpectNothingOverlaps(shown[2], "page 2 at 150 %");
    test::TakeScreenshot("print_preview_mixed_page2_zoomed");

    // Italic and bold runs and double-spaced wrapped entries are on the page.
    bool italic = false, bold = false;
    // Without both styles on the page the comparison with the printed one would say little about
    // fonts.
    for (const DrawnText& piece : firstPage) {
        italic = italic || piece.font.italic;
        bold = bold || piece.font.bold;
    }
    EXPECT_TRUE(italic);
    EXPECT_TRUE(bold);

    // The same output printed as the print command prints it (with Cairo, here into a PDF
    // file): every run at the same place in the same font, and nothing drawn over anything.
    test::TempDir dir;
    std::map<int, std::vector<DrawnText>> printed;
    CRecordListPrintView copy(source, output);
    copy.GetPrintSink().KeepDrawnPages(&printed);
    // More than two pages, so both pages compared below exist in the printed output.
    ASSERT_GT(PrintToPdfFile(copy, dir.File("mixed.pdf")), 2);
    EXPECT_EQ(firstPage, printed[1]);
    EXPECT_EQ(secondPage, printed[2]);
    ExpectNothingOverlaps(printed[1], "printed page 1");
    // The file is kept for viewing only when the variable is set and not empty; the temporary
    // directory holds it otherwise.
    if (const char* shots = std::getenv("QX_SHOT_DIR"); shots && *shots)
        std::filesystem::copy_file(dir.File("mixed.pdf"),
                                   std::filesystem::path(shots) / "print_preview_mixed.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
    frame->Close(true);
    Pump();
}

// A Vietnamese and Polish reference list: Windows-1258 keeps "ễ" as "ê" and a combining tilde,
// which the preview, placing small letters one by one, once drew apart on a dotted circle.
struct ScriptsBibliographyTest : MixedBibliographyTest {
    // The base constructor has already added its 40 records and opened the style. They stay in the
    // database, but ListOnly leaves them out of the printed set.
    ScriptsBibliographyTest()
    {
        static const char* const kReferences[][3] = {
            {"Nguy\u1EC5n, V\u0103n Thi\u1EC7u",
             "L\u1ECBch s\u1EED Vi\u1EC7t Nam hi\u1EC7n \u0111\u1EA1i",
             "T\u1EA1p ch\u00ED Nghi\u00EAn c\u1EE9u L\u1ECBch s\u1EED"},
            {"\u0141ukasiewicz, Jan", "O zasadzie sprzeczno\u015Bci u Arystotelesa",
             "Przegl\u0105d Filozoficzny"},
            {"Tr\u1EA7n, Th\u1ECB Ng\u1ECDc",
             "Ng\u01B0\u1EDDi Vi\u1EC7t \u1EDF \u0111\u1ED3ng b\u1EB1ng",
             "Nghi\u00EAn c\u1EE9u Kinh t\u1EBF"},
            {"\u017B\u00F3\u0142kiewski, Stanis\u0142aw",
             "Pocz\u0105tek i koniec wojny moskiewskiej", "Kwartalnik Historyczny"},
        };
        ListOnly(kReferences);
    }

    // Lists and outputs only these references (author, title and journal, UTF-8), added.
    template <size_t N> void ListOnly(const char* const (&references)[N][3])
    {
        // Starts from an empty set, so a derived fixture that calls this again replaces the list
        // and does not add to it.
        output.records = RecordSet();
        for (const auto& reference : references) {
            DBRecord record;
            // The set grows at the end of each round, so the count plus one numbers the references
            // V1, V2 and so on.
            record.SetRecordIdText("V" + std::to_string(output.records.Count() + 1));
            record.SetField(1, Utf8ToStyled(reference[0]));
            record.SetField(4, Utf8ToStyled(reference[1]));
            record.SetField(10, Utf8ToStyled(reference[2]));
            record.SetField(20, CStyledString("2019"));
            record.SetField(22, CStyledString("7"));
            // The number is fetched once and used both to store the record and to list it.
            const int32_t number = db().NextFreeRecordNumber();
            db().AddRecord(record, number);
            output.records.Add(number);
        }
        db().FlushHeader();
        // The source gets the same records as the output, so the preview's list and the printed
        // set agree.
        source.listRecords = output.records;
    }
};

TEST_F(ScriptsBibliographyTest, PreviewDrawsALetterWithItsMarksAsPrintingDoes)
{
    // "Nguyễn" in Windows-1258: the tilde (0xDE) is a character of its own in the code page,
    // but one letter with the "ê" before it on the page.
    WxMeasureContext measure;
    FontSpec vietnamese;
    vietnamese.face = "DejaVu Serif";
    vietnamese.charset = 163;
    std::vector<std::string> pieces;
    // Seven bytes but six letters: the bytes EA and DE must come back as one piece of length 2.
    const std::string nguyen = "Nguy\xEA\xDEn";
    measure.ForEachCharacter(vietnamese, nguyen, [&](size_t offset, size_t length, std::int32_t) {
        pieces.push_back(nguyen.substr(offset, length));
    });
    EXPECT_EQ(pieces, (std::vector<std::string>{"N", "g", "u", "y", "\xEA\xDE", "n"}));
    std::int32_t sum = 0;
    measure.ForEachCharacter(vietnamese, nguyen,
                             [&](size_t, size_t, std::int32_t width) { sum += width; });
    // The widths given letter by letter must add up to the width of the whole text. If they did
    // not, text placed one letter at a time would drift away from the place the layout gave it.
    EXPECT_EQ(sum, measure.GetTextWidth(vietnamese, nguyen));

    std::map<int, std::vector<DrawnText>> shown;
    auto* view = new CRecordListPrintView(source, output);
    view->GetPrintSink().KeepDrawnPages(&shown);
    settings::PreviewZoomState.Set(3); // 100 %: letters are placed one by one
    CRecordListPreviewView* frame = ShowPrintViewPreview(nullptr, view);
    ASSERT_NE(frame, nullptr);
    Pump();
    test::TakeScreenshot("print_preview_vietnamese_polish");
    ASSERT_FALSE(shown[1].empty());
    // Four references fill far fewer lines than the default minimum expects, so it is lowered to
    // 4.
    ExpectNothingOverlaps(shown[1], "Vietnamese and Polish at 100 %", 4);

    test::TempDir dir;
    std::map<int, std::vector<DrawnText>> printed;
    CRecordListPrintView copy(source, output);
    copy.GetPrintSink().KeepDrawnPages(&printed);
    // Exactly one page, so comparing page 1 compares the whole output.
    ASSERT_EQ(PrintToPdfFile(copy, dir.File("scripts.pdf")), 1);
    EXPECT_EQ(shown[1], printed[1]);
    if (const char* shots = std::getenv("QX_SHOT_DIR"); shots && *shots)
        std::filesystem::copy_file(dir.File("scripts.pdf"),
                                   std::filesystem::path(shots) /
                                       "print_preview_vietnamese_polish.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
    frame->Close(true);
    Pump();
}

// Czech, Greek, Russian and Chinese references, each script in its own character set.
struct WorldScriptsBibliographyTest : ScriptsBibliographyTest {
    WorldScriptsBibliographyTest()
    {
        static const char* const kReferences[][3] = {
            {"\u010Capek, Karel", "V\u00E1lka s mloky: \u017Elu\u0165ou\u010Dk\u00FD k\u016F\u0148",
             "\u010Cesk\u00E1 literatura"},
            {"\u039A\u03B1\u03B6\u03B1\u03BD\u03C4\u03B6\u03AC\u03BA\u03B7\u03C2, "
             "\u039D\u03AF\u03BA\u03BF\u03C2",
             "\u0392\u03AF\u03BF\u03C2 \u03BA\u03B1\u03B9 \u03C0\u03BF\u03BB\u03B9\u03C4"
             "\u03B5\u03AF\u03B1 \u03C4\u03BF\u03C5 \u0391\u03BB\u03AD\u03BE\u03B7",
             "\u039D\u03AD\u03B1 \u0395\u03C3\u03C4\u03AF\u03B1"},
            {"\u0422\u043E\u043B\u0441\u0442\u043E\u0439, \u041B\u0435\u0432",
             "\u0412\u043E\u0439\u043D\u0430 \u0438 \u043C\u0438\u0440: \u0451\u043B\u043A"
             "\u0430 \u0438 \u0449\u0435\u0434\u0440\u043E\u0441\u0442\u044C",
             "\u0420\u0443\u0441\u0441\u043A\u0438\u0439 \u0432\u0435\u0441\u0442\u043D"
             "\u0438\u043A"},
            {"\u9C81\u8FC5", "\u5450\u558A\uFF1A\u4E2D\u56FD\u5C0F\u8BF4\u53F2\u7565",
             "\u65B0\u9752\u5E74"},
        };
        ListOnly(kReferences);
    }
};

TEST_F(WorldScriptsBibliographyTest, PreviewDrawsEveryScriptWithoutOverlaps)
{
    // Each zoom gets a new map, view and window, so nothing drawn at 100 % can stand in for a page
    // missing at 50 %.
    for (const int zoomState : {3, 1}) { // 100 % and 50 %: letters placed one by one
        // Adds the zoom state to any failure message, since both rounds run the same checks.
        SCOPED_TRACE(zoomState);
        std::map<int, std::vector<DrawnText>> shown;
        auto* view = new CRecordListPrintView(source, output);
        view->GetPrintSink().KeepDrawnPages(&shown);
        settings::PreviewZoomState.Set(zoomState);
        CRecordListPreviewView* frame = ShowPrintViewPreview(nullptr, view);
        ASSERT_NE(frame, nullptr);
        Pump();
        test::TakeScreenshot("print_preview_world_scripts_" + std::to_string(zoomState));
        ASSERT_FALSE(shown[1].empty());
        ExpectNothingOverlaps(shown[1], "Czech, Greek, Russian and Chinese", 4);
        // Closed within the round because the sink writes into `shown`, which ends with it.
        frame->Close(true);
        Pump();
    }
}

} // namespace
} // namespace qx
