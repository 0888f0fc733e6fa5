// The reference list of the citation link: order, numbering and letters of the entries and
// the citations, the list file in text and RTF against golden files, and what a failure
// leaves behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "output/citations/cited_record.h"
#include "output/citations/reference_list_writer.h"
#include "tests/output/citation_fixture.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

// Runs GenerateCitationsAndReferenceList from start to end and checks its three results: the
// citation texts, the numbers and letters written back into the entries, and the list file. The
// fixture supplies the services, so the style opens from memory and the file lands in a temporary
// folder of the test's own. A test shapes the style, sets the order, adds records and calls Run,
// which fills the path that ListFile then reads.
std::string ReadBytes(const std::filesystem::path& path)
{
    // Binary mode keeps the "\r\n" pairs that the expected texts spell out. A file that cannot be
    // opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct ReferenceListTest : test::CitationFixture {
    ReferenceListTest()
    {
        BibliographyEntryFormat entry;
        entry.templateText = CStyledString(test::StoredTemplate("{A}. {T}. {253}."));
        for (auto& date : entry.dates)
            date.yearFormat = 0;
        style.StoreEntryFormat(kDefaultReferenceType, entry);
        // Whatever path is asked for, the fixture's own style is handed out, and the path is noted
        // so a test can check how often a style was opened.
        services.openOutputStyle = [this](const std::string& path) {
            openedPaths.push_back(path);
            return DocumentRef(&style);
        };
        services.measurer = &measurer;
        services.sortSettings = SortSettings();
        layout.bibliography.outputStylePath = "/styles/test.qos";
        layout.bibliography.fontFace = "Arial";
        layout.bibliography.fontSize = 10;
        ReferenceListSettings& list = layout.bibliography.referenceList;
        list.title = CStyledString("References");
        list.numberPrefix = CStyledString("");
        list.numberSuffix = CStyledString(".");
        list.alignment = 0;
        list.spaceAfter = 0;
    }
    // The file is removed here, while the path and the temporary folder still exist.
    ~ReferenceListTest() override { RemoveListFile(); }

    // The list is changed in place: after the call its entries hold their numbers and letters. The
    // path is set by the same call.
    std::vector<std::string> Run(CitationList& list, int32_t kind = kReferenceListText)
    {
        CStyledStringArray citations;
        GenerateCitationsAndReferenceList(list, layout, kind, citations, path, services);
        std::vector<std::string> texts;
        for (int i = 0; i < citations.GetSize(); ++i)
            texts.push_back(citations[i].GetText());
        return texts;
    }
    std::string ListFile() const { return ReadBytes(path); }
    void RemoveListFile()
    {
        // The path stays empty when no list was written. A file already removed does no harm, as
        // remove then just returns false.
        if (!path.empty())
            std::filesystem::remove(path);
    }
    void SetOrder(int32_t order) { layout.bibliography.referenceList.order = order; }

    test::TempDir folder; // made before the temporary folder moves
    test::ScopedTempFolder temp;
    FixedPitchTextMeasurer measurer;
    // Holds a pointer to the measurer and a lambda using this fixture, so it must not outlive
    // them.
    CitationRunServices services;
    CitationLayout layout;
    std::string path;
    std::vector<std::string> openedPaths;
};

TEST_F(ReferenceListTest, NumberedCitationsInTheOrderOfFirstCitation)
{
    MakeNumberedStyle();
    SetOrder(0);
    const int32_t smith = Add("Smith, John", "On things", "1999");
    const int32_t brown = Add("Brown, Ann", "Later", "2001");
    const int32_t adams = Add("Adams, Bo", "First", "1850");
    // Order 0 numbers works as they are first cited: Brown 1, Smith 2, Adams 3. The second
    // citation groups 2, 3 and 1, which sort into the range 1-3; repeated citations of Brown reuse
    // 1.
    CitationList list = {Cite(brown), Cite(smith), Cite(adams, true), Cite(brown, true),
                         Cite(brown)};
    EXPECT_EQ(Run(list), (std::vector<std::string>{"[1]", "[1-3]", "", "", "[1]"}));
    // One run opens the style once, though both the citations and the list need it.
    EXPECT_EQ(openedPaths, std::vector<std::string>{"/styles/test.qos"});
    for (const CitationEntry& entry : list)
        EXPECT_EQ(entry.disambiguationIndex, 0);
    EXPECT_EQ(ListFile(), "References\r\n\r\n"
                          "1.\tBrown, Ann. Later. 2001.\r\n"
                          "2.\tSmith, John. On things. 1999.\r\n"
                          "3.\tAdams, Bo. First. 1850.\r\n");
}

TEST_F(ReferenceListTest, AuthorDateListsGiveAlikeWorksTheirLetters)
{
    MakeAuthorDateStyle();
    // Order 2 sorts by author, date, title. Brown comes first; the two Smith and Jones works of
    // 1999 differ just by title, so "On things" is 2 with letter a and "Other things" is 3 with
    // letter b.
    SetOrder(2);
    const int32_t things = Add("Smith, John\rJones, Kate", "On things", "1999");
    const int32_t brown = Add("Brown, Ann", "Later", "2001");
    const int32_t other = Add("Smith, John\rJones, Kate", "Other things", "1999");
    CitationList list = {Cite(other), Cite(brown, true), Cite(things), Cite(other)};
    EXPECT_EQ(Run(list),
              (std::vector<std::string>{"(Smith & Jones, 1999b; Brown, 2001)", "",
                                        "(Smith & Jones, 1999a)", "(Smith & Jones, 1999b)"}));
    // The entry cited first has the highest number, since numbers follow the sorted list and not
    // the text.
    EXPECT_EQ(list[0].citationNumber, 3);
    EXPECT_EQ(list[1].citationNumber, 1);
    EXPECT_EQ(list[2].disambiguationIndex, 1);
    EXPECT_EQ(list[3].disambiguationIndex, 2);
    const std::string text = ListFile();
    EXPECT_EQ(text, ReadBytes(test::DataDir() / "citations" / "author_date_list.txt")) << text;

    // The copy takes the numbers and letters of the first run into the second.
    CitationList again = list;
    Run(again, kReferenceListRtf);
    const std::string rtf = ListFile();
    EXPECT_EQ(rtf, ReadBytes(test::DataDir() / "citations" / "author_date_list.rtf")) << rtf;
}

TEST_F(ReferenceListTest, LaterCitationsUseTheSubsequentTemplate)
{
    MakeAuthorDateStyle();
    CitationFormat subsequent;
    // Starting from the first-citation format keeps its name order and separators, so the two
    // formats differ in the template alone.
    style.LoadFirstCitationFormat(kDefaultReferenceType, subsequent);
    subsequent.templateText = CStyledString(test::StoredTemplate("{A}"));
    style.StoreSubsequentCitationFormat(kDefaultReferenceType, subsequent);
    SetOrder(1);
    const int32_t smith = Add("Smith, John", "On things", "1999");
    const int32_t brown = Add("Brown, Ann", "Later", "2001");
    // Smith and Brown each get the full form once. The third citation groups their second
    // mentions, so both shrink to the name: "(Smith; Brown)".
    CitationList list = {Cite(smith), Cite(brown), Cite(smith), Cite(brown, true)};
    EXPECT_EQ(Run(list),
              (std::vector<std::string>{"(Smith, 1999)", "(Brown, 2001)", "(Smith; Brown)", ""}));
}

TEST_F(ReferenceListTest, TheStylesJournalListAndAlternateTextsApply)
{
    MakeAuthorDateStyle();
    BibliographyEntryFormat entry;
    entry.templateText = CStyledString(test::StoredTemplate("{A}. {10}."));
    style.StoreEntryFormat(kDefaultReferenceType, entry);
    const std::filesystem::path journals = folder.File("medical.qjl");
    // One byte is enough, because the titles come from the lambda below and not from this file.
    std::ofstream(journals).put('x');
    style.Style().journalListPath = journals.string();
    services.openJournalList = [&](const std::string& listPath) -> JournalTitleLookup {
        EXPECT_EQ(listPath, journals.string());
        return [](const CStyledString& title) {
            // An empty answer stands for a title the list does not know.
            return title.GetText() == "Nature" ? CStyledString("Nat.") : CStyledString();
        };
    };
    // The alternate texts are put beside the database's data file; the line gives "Smyth" as the
    // text for "Smith".
    std::ofstream(doc->GetDataFilePath().parent_path() / "ALTERNAT.TXT") << "Smith{Smyth}\n";
    layout.bibliography.fieldOptions.alternateText = 1;
    // The bytes AB and BB enclose the word to replace and do not print. A hex escape takes in all
    // hex digits that follow, so a name starting with A to F would need its literal split.
    const int32_t smith = Add("\xABSmith\xBB, John", "On things", "1999", "Nature");
    CitationList list = {Cite(smith)};
    EXPECT_EQ(Run(list)[0], "(Smyth, 1999)");
    // "Nat." ends in a period already, so the template's own period after the journal is not
    // doubled.
    EXPECT_EQ(ListFile(), "References\r\n\r\n1.\tSmyth, John. Nat.\r\n");
}

TEST_F(ReferenceListTest, ANumberedStyleGivesNoLetters)
{
    MakeNumberedStyle();
    SetOrder(2);
    const int32_t a = Add("Smith, John", "On things", "1999");
    const int32_t b = Add("Smith, John", "Other things", "1999");
    // Same author and year would earn letters in an author/date style. Sorted by title, a is 1 and
    // b is 2, so the group cited as 2, 1 prints "[1,2]".
    CitationList list = {Cite(b), Cite(a, true)};
    EXPECT_EQ(Run(list)[0], "[1,2]");
    EXPECT_EQ(list[0].disambiguationIndex, 0);
    EXPECT_EQ(list[1].disambiguationIndex, 0);
    EXPECT_EQ(list[0].citationNumber, 2);
}

TEST_F(ReferenceListTest, EveryFileKindWritesTheEntries)
{
    MakeNumberedStyle();
    const int32_t a = Add("Smith, John", "On things", "1999");
    const struct {
        int32_t kind;
        const char* start;
    } cases[] = {{kReferenceListRtf, "{\\rtf1"},
                 {kReferenceListRtfWordPerfect, "{\\rtf1"},
                 {kReferenceListHtml, "<"},
                 {kReferenceListText, "References"}};
    for (const auto& c : cases) {
        CitationList list = {Cite(a)};
        Run(list, c.kind);
        const std::string file = ListFile();
        // rfind with position 0 matches at the start of the file or not at all.
        EXPECT_EQ(file.rfind(c.start, 0), 0u) << c.kind << file;
        EXPECT_NE(file.find("On things"), std::string::npos) << c.kind << file;
        RemoveListFile();
    }
}

TEST_F(ReferenceListTest, AnEmptyListWritesJustTheTitle)
{
    MakeNumberedStyle();
    // Covers a list in citation order and a sorted one.
    for (const int32_t order : {0, 1}) {
        SetOrder(order);
        CitationList list;
        EXPECT_TRUE(Run(list).empty());
        EXPECT_EQ(ListFile(), "References\r\n\r\n");
        RemoveListFile();
    }
    layout.bibliography.referenceList.title = CStyledString("");
    CitationList list;
    Run(list);
    // The title's line end and the blank line after it are written even when the title is empty.
    EXPECT_EQ(ListFile(), "\r\n\r\n");
}

TEST_F(ReferenceListTest, AStyleWithoutBibliographyLeavesNoFile)
{
    MakeNumberedStyle();
    style.Style().includeBibliography = 0;
    const int32_t a = Add("Smith, John", "On things", "1999");
    CitationList list = {Cite(a)};
    EXPECT_EQ(Run(list)[0], "[1]");
    // The citations are still formatted; just the list is left out, and the empty path tells the
    // caller so.
    EXPECT_TRUE(path.empty());
    EXPECT_EQ(temp.FileCount(), 0u);
}

TEST_F(ReferenceListTest, FailuresLeaveNoFileAndNoPath)
{
    MakeNumberedStyle();
    const int32_t a = Add("Smith, John", "On things", "1999");
    for (const int32_t order : {0, 2}) {
        SetOrder(order);
        // The first record exists and the second does not, so the run fails with one good entry in
        // hand. That entry must keep number 0: a failed run leaves the list unnumbered.
        CitationList list = {Cite(a), Cite(a + 7)};
        EXPECT_THROW(Run(list), CitedRecordException) << order;
        EXPECT_TRUE(path.empty());
        EXPECT_EQ(temp.FileCount(), 0u);
        EXPECT_EQ(list[0].citationNumber, 0);
    }
    CitationList list = {Cite(a)};
    // A file kind outside the supported ones is refused, and no file stays behind.
    EXPECT_THROW(Run(list, 4), CNotSupportedException);
    EXPECT_EQ(temp.FileCount(), 0u);
    // An opener that returns an empty reference ends the run with a user error.
    services.openOutputStyle = [](const std::string&) { return DocumentRef(); };
    EXPECT_THROW(Run(list), CUserException);
    EXPECT_EQ(temp.FileCount(), 0u);
}

} // namespace
} // namespace qx
