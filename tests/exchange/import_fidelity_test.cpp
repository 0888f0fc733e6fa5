// The shipped import formats on the shapes real exports take that are easy to get wrong: tags
// before a record's type line, documents in book series, lines that break the tag layout, full
// journal titles after abbreviations, DOIs given only as links, catalogue punctuation, values
// no field of the workform takes. One table a format, each case a few hand-written lines, and
// what the import report must say about values it could not place.
#include <gtest/gtest.h>

#include <fstream>

#include "exchange/tagged/import_record_sink.h"
#include "exchange/tagged/tagged_transfer_engine.h"
#include "foundation/settings_table.h"
#include "foundation/text/stored_text.h"
#include "tests/exchange/import_test_support.h"
#include "tests/support/shipped_config.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

using test::kConfigDir;

// Only the fields listed are compared. To demand that a field is empty, list it with an empty
// text, as the RIS cases do for fields 1 and 38.
struct WantedRecord {
    int16_t workform;
    std::vector<std::pair<int, std::string>> fields; // UTF-8, paragraphs joined by CR
};

// One input and what must come of it. An empty report list checks nothing about the report; it
// does not demand that the report is silent.
struct FidelityCase {
    const char* name;
    std::string text;
    std::vector<WantedRecord> records;
    std::vector<std::string> report; // lines the import report holds
};

// Cases share one database and reuse titles and names, so duplicates are kept; each case must add
// exactly its own records.
struct ImportFidelityTest : test::ImportFixture {
    ImportFidelityTest() { settings::DiscardDuplicates.Set(0); }

    // Imports the text of each case with the named shipped format and compares the report and the
    // records added. The fatal checks return from this method only: the remaining cases of the
    // table are not run, but the calling test goes on.
    void Check(const char* format, const std::vector<FidelityCase>& cases)
    {
        int file = 0;
        for (const FidelityCase& c : cases) {
            SCOPED_TRACE(c.name);
            // The counter gives each case its own file, such as EndNote.cfg1.txt and
            // EndNote.cfg2.txt. This name hides the fixture's member of the same name, the target
            // database, which is therefore written as this->path below.
            const auto path = dir.File(std::string(format) + std::to_string(++file) + ".txt");
            // The stream is a temporary, closed at the end of the statement, so the text is on
            // disk before the engine opens it.
            std::ofstream(path, std::ios::binary) << c.text;
            const std::size_t before = StoredRecords().size();
            TaggedTransferEngine engine([this] { return MakeDocumentImportSink(doc.get()); });
            ASSERT_TRUE(engine.Initialize() && engine.SetImportFile(path) &&
                        engine.SetImportFormat(kConfigDir / format) &&
                        engine.SetTargetDatabase(this->path) && engine.BeginImport())
                << engine.GetLastError();
            while (engine.ProcessFile()) {
            }
            engine.EndImport();
            ASSERT_FALSE(engine.HasFailed()) << engine.GetLastError();
            const std::string report = ImportReportText(engine.GetReport());
            // A line may stand anywhere in the report. These checks do not stop the case, so the
            // records are compared as well.
            for (const std::string& line : c.report)
                EXPECT_NE(report.find(line), std::string::npos) << line << "\nin:\n" << report;

            const auto stored = StoredRecords();
            // Checks the exact number, so a record split in two or two run together fails here,
            // before the indexing below.
            ASSERT_EQ(stored.size(), before + c.records.size()) << report;
            for (std::size_t i = 0; i < c.records.size(); ++i) {
                SCOPED_TRACE("record " + std::to_string(i + 1));
                const DBRecord& record = *stored[before + i];
                EXPECT_EQ(record.GetWorkform(), c.records[i].workform);
                // Values are compared exactly, with repeated ones in file order and CR between
                // them.
                for (const auto& [n, text] : c.records[i].fields)
                    EXPECT_EQ(StyledToUtf8(record.GetField(n)), text) << "field " << n;
            }
        }
    }
};

// The type line can come after values already read, yet it decides where they go: %T is stored in
// field 4 of workform 0 but in field 9 of workform 1. Values must therefore wait until the type is
// known.
TEST_F(ImportFidelityTest, EndNoteRecordsBeginAtTheirFirstTagWhicheverItIs)
{
    // In the first case %0 is the fifth line, and the blank line ends the record, so "%A Kim, Jae"
    // opens the next. In the second no blank line helps, and the second %0 does the dividing. In
    // the third %P comes before %Z in the file, yet the notes read "Seen\r%P: 3-4": the format's
    // own note stands first and the unplaced value is added after it.
    Check("EndNote.cfg",
          {
              {"tags before the type line, a blank line between records",
               "%T Sakura no kenkyu\n%J Nihon Shokubutsu\n%A Sato, Taro\n%A Suzuki, Hanako\n"
               "%0 Journal Article\n%D 2001\n%V 12\n%P 1-10\n\n"
               "%A Kim, Jae\n%T Second\n%0 Book\n%I Press\n",
               {{0,
                 {{4, "Sakura no kenkyu"},
                  {10, "Nihon Shokubutsu"},
                  {1, "Sato, Taro\rSuzuki, Hanako"},
                  {20, "2001"},
                  {22, "12"},
                  {25, "1-10"}}},
                {1, {{7, "Kim, Jae"}, {9, "Second"}, {19, "Press"}}}},
               {}},
              {"no blank line between records: a second type line begins the next",
               "%0 Journal Article\n%T One\n%0 Book\n%T Two\n",
               {{0, {{4, "One"}}}, {1, {{9, "Two"}}}},
               {}},
              {"a value the workform has no field for goes to the notes with its tag",
               "%0 Web Page\n%T Site\n%P 3-4\n%Z Seen\n",
               {{19, {{4, "Site"}, {42, "Seen\r%P: 3-4"}}}},
               {"record 1: %P: no field in the workform, kept in Notes"}},
          });
}

// The workform depends on the publication type (PT) and the document type (DT) together. A
// proceedings paper gives workform 2 under PT S, where volume and issue have fields, but workform
// 10 under PT B, where the source becomes the book title in field 9.
TEST_F(ImportFidelityTest, WebOfScienceSerialsKeepJournalVolumeAndIssue)
{
    // The cases also fix how values are reshaped. Titles in capitals become "Journal of Testing",
    // with the small word left in lower case. The initials in "Smith, J" gain a full stop. An
    // indented line adds a second author, while "Smith, J; Jones, K; Lee, M" on one line is split
    // into three. BP 45 and EP 46 join as "45-46", and a PS span is taken as it stands.
    Check("WebOfScience.cfg",
          {
              {"a meeting abstract in a journal",
               "FN Clarivate Analytics Web of Science\nVR 1.0\nPT J\nAU Smith, J\n   Jones, K\n"
               "TI Abstract title\nSO JOURNAL OF TESTING\nDT Meeting Abstract\nPY 2010\nVL 12\n"
               "IS 3\nBP 45\nEP 46\nER\n\nEF\n",
               {{2,
                 {{10, "Journal of Testing"},
                  {22, "12"},
                  {24, "3"},
                  {25, "45-46"},
                  {35, "Meeting Abstract"},
                  {1, "Smith, J.\rJones, K."}}}},
               {}},
              {"a proceedings paper in a book series",
               "PT S\nAU Lee, M\nTI Paper\nSO LECTURE NOTES IN TESTING\nSE Lecture Notes in "
               "Testing\nDT Proceedings Paper\nPY 2005\nVL 3456\nIS 2\nBP 1\nEP 12\nER\n",
               {{2, {{4, "Paper"}, {10, "Lecture Notes in Testing"}, {22, "3456"}, {24, "2"}}}},
               {}},
              {"a book series record without a document type",
               "PT S\nTI Series part\nSO SERIES OF TESTS\nVL 7\nIS 1\nER\n",
               {{2, {{10, "Series of Tests"}, {22, "7"}, {24, "1"}}}},
               {}},
              {"a proceedings paper in a book stays a conference paper",
               "PT B\nTI Talk\nSO PROCEEDINGS OF TESTS\nDT Proceedings Paper\nBP 1\nEP 2\nER\n",
               {{10, {{4, "Talk"}, {9, "Proceedings of Tests"}, {25, "1-2"}}}},
               {}},
              {"older layout: all authors on one line, the page span in PS",
               "PT J\nAU Smith, J; Jones, K; Lee, M\nTI Old\nSO J OLD\nPY 1998\nVL 3\n"
               "PS 123-145\nER\n",
               {{0, {{1, "Smith, J.\rJones, K.\rLee, M."}, {25, "123-145"}, {22, "3"}}}},
               {}},
          });
}

// Lines off the usual layout take one of two ways: where the tag and hyphen can still be made out,
// the line is read as a tag line; otherwise its whole text goes to the notes in field 42 and the
// report gives its number.
TEST_F(ImportFidelityTest, MedlineLinesThatBreakTheLayoutAreReadOrReported)
{
    // In the second case "SO- Other journal" is accepted as a tag line and does not displace the
    // JT title, while "SO  invalid line", the fourth line of the input, has no hyphen and is kept
    // whole. In the third case PMID comes second and must not begin a record of its own; the blank
    // line divides the two records, and the last one ends with the file.
    Check("Pubmed.cfg",
          {
              {"no blank after the hyphen",
               "PMID- 1\nTI  -Title without a blank\nJT  - Journal\n\n",
               {{0, {{4, "Title without a blank"}, {10, "Journal"}}}},
               {}},
              {"a tag a column short is read; a line without a hyphen is kept in the notes",
               "PMID- 2\nTI  - T\nSO- Other journal\nSO  invalid line\nJT  - Journal\n\n",
               {{0, {{4, "T"}, {10, "Journal"}, {42, "PMID: 2\rSO  invalid line"}}}},
               {"record 1: line 4: breaks the tag layout, kept in Notes"}},
              {"a record whose PMID is not its first line",
               "TI  - First\nPMID- 3\nJT  - Journal\n\nTI  - Second\nPMID- 4\n",
               {{0, {{4, "First"}, {42, "PMID: 3"}}}, {0, {{4, "Second"}, {42, "PMID: 4"}}}},
               {}},
          });
}

// Where several tags compete for one field, the fuller journal title must win although T2 comes
// first in the file. Values that fit no field, or not the form expected, must end up in the notes
// with their tag.
TEST_F(ImportFidelityTest, RisFullJournalTitlesDoiLinksAndUnplacedValues)
{
    Check("RIS.cfg",
          {
              {"T2 before JF",
               "TY  - JOUR\nT2  - J Abbr\nJF  - Journal of Full Names\nTI  - A\nER  - \n",
               {{0, {{10, "Journal of Full Names"}, {4, "A"}}}},
               {}},
              {"T2 before JO",
               "TY  - JOUR\nT2  - Abbr\nJO  - Full\nER  - \n",
               {{0, {{10, "Full"}}}},
               {}},
              {"DOIs given only as links are stored as the DOI",
               "TY  - JOUR\nTI  - L\nUR  - http://dx.doi.org/10.1000/ABC.1\n"
               "L2  - https://doi.org/10.1000/xyz\nUR  - http://example.org/page\nER  - \n",
               {{0,
                 {{38, "https://doi.org/10.1000/ABC.1\rhttps://doi.org/10.1000/xyz\r"
                       "http://example.org/page"}}}},
               {}},
              {"pages of an electronic record go to the notes",
               "TY  - ELEC\nTI  - Page\nSP  - 12\nEP  - 15\nUR  - http://e.org\nER  - \n",
               {{19, {{4, "Page"}, {42, "SP: 12\rEP: 15"}, {38, "http://e.org"}}}},
               {"record 1: SP, EP: no field in the workform, kept in Notes"}},
              {"keywords that differ in letter case or repeat are kept once and counted",
               "TY  - JOUR\nTI  - K\nKW  - Amber\nKW  - amber\nKW  - Resin\nKW  - Amber\n"
               "KW  - \xC3\x84rger\nKW  - \xC3\xA4rger\nER  - \n",
               {{0, {{45, "Amber\rResin\r\xC3\x84rger"}}}},
               {"Repeated keywords kept once: 3 (record 1)"}},
              {"a DOI tag without a DOI is kept in the notes",
               "TY  - JOUR\nTI  - D\nDO  - DOI\nER  - \n",
               {{0, {{42, "DO: DOI"}, {38, ""}}}},
               {"record 1: DO: not in the form the format reads, kept in Notes"}},
              {"tag lines before any record are reported",
               "AU  - Stray, A.\nTY  - JOUR\nTI  - X\nER  - \nUK  - Unknown\n",
               {{0, {{4, "X"}, {1, ""}}}},
               {"Tag lines outside any record, not read: 2 (lines 1, 5)"}},
          });
}

// Both MARC forms: the line form catalogues give and the mnemonic ".mrk" form.
TEST_F(ImportFidelityTest, MarcNamesDatesPlacesAndOriginalScript)
{
    // Shared by both calls of Check below, so the two written forms must give the very same
    // record. The fuller name in $q replaces the shorter forename: "Smith, J. A." with "(John
    // Adam)" becomes "Smith, John Adam", and the dates in $d are dropped. Brackets, the "c" before
    // a year and closing punctuation go as well, so "<1973-c1980 >" becomes "1973-1980".
    const std::vector<WantedRecord> named = {{1,
                                              {{7, "Lowe, Vincent D.\rSmith, John Adam"},
                                               {9, "Title"},
                                               {18, "Wooster, Ohio"},
                                               {19, "Pub"},
                                               {20, "1973-1980"}}}};
    // Armenian has no code page: its original-script title would be all "?".
    const std::string armenian = "\xD5\x84\xD5\xA1\xD5\xB6\xD5\xA1\xD5\xB6\xD5\xA1\xD5\xB5";
    // The counterpart to the Armenian title: code pages do hold these characters, so this one must
    // reach the notes.
    const std::string chinese = "\xE5\xAE\x87\xE5\xAE\x99";
    // The second case holds two records in one file. Each 880 field carries the title in its own
    // script and is linked to the 245 field through $6. The Armenian one is left out and named in
    // the report as belonging to record 1; the Chinese one is kept in field 42 of the second
    // record, without its final full stop. The romanised title goes to field 9 in both.
    Check("MARC.cfg",
          {
              {"fuller forms, cataloguing punctuation",
               "00714cam a2200205 a 4500\n001 1\n100 1  $a Lowe, Vincent $q (Vincent D.)\n"
               "245 10 $a Title.\n260    $a [Wooster, Ohio] : $b Pub, $c <1973-c1980 >\n"
               "700 1  $a Smith, J. A. $q (John Adam), $d 1900-\n\n",
               named,
               {}},
              {"an original-script title: left out and counted when no code page holds it, else "
               "noted beside the romanised title",
               "00714cam a2200205 a 4500\n001 2\n245 10 $6 880-01 $a Mananay : $b taregrk.\n"
               "880 10 $6 245-01 $a " +
                   armenian + " : $b " + armenian +
                   "\n\n00714cam a2200205 a 4500\n001 3\n245 10 $6 880-01 $a Yu zhou.\n"
                   "880 10 $6 245-01 $a " +
                   chinese + ".\n\n",
               {{1, {{9, "Mananay: taregrk"}}},
                {1, {{9, "Yu zhou"}, {42, "Original script: " + chinese}}}},
               {"record 1: 880: mostly characters no code page holds, not stored"}},
          });
    // The doubled backslashes are C++ escapes: the file holds single ones, which mark a blank
    // indicator in this form. Subfields follow each other without blanks here, so "$aLowe,
    // Vincent$q(Vincent D.)" must still give "Lowe, Vincent D.".
    Check("MARC-mrk.cfg", {
                              {"the same in the mnemonic form",
                               "=LDR  00714cam a2200205 a 4500\n=001  1\n"
                               "=100  1\\$aLowe, Vincent$q(Vincent D.)\n=245  10$aTitle.\n"
                               "=260  \\\\$a[Wooster, Ohio] :$bPub,$c<1973-c1980 >\n"
                               "=700  1\\$aSmith, J. A.$q(John Adam),$d1900-\n\n",
                               named,
                               {}},
                          });
}

// The report groups a record's values by why they were not placed, and lists the first records.
TEST(ImportReportTest, UnplacedValuesAreListedRecordByRecordUpToALimit)
{
    ImportReport report;
    report.AddUnplaced(1, "SP", "no field in the workform, kept in Notes");
    report.AddUnplaced(1, "line 3", "breaks the tag layout, kept in Notes");
    report.AddUnplaced(1, "EP", "no field in the workform, kept in Notes");
    report.AddUnplaced(1, "EP", "no field in the workform, kept in Notes");
    // Adds 24 more records with one value each, which makes 4 + 24 = 28 values in 25 records, past
    // the number of records the report lists.
    for (int32_t record = 2; record <= 25; ++record)
        report.AddUnplaced(record, "880", "mostly characters no code page holds, not stored");
    report.AddRepeatedKeywords(4, 2);
    // A count of zero must leave no trace: the expected line names record 4 alone.
    report.AddRepeatedKeywords(5, 0);
    // The count is larger than the list of numbers, as 7 lines with only 5 numbers kept. The
    // report must show the difference with "..." after the fifth.
    report.outsideLines = 7;
    report.outsideLineNumbers = {1, 2, 3, 4, 5};
    const std::string text = ImportReportDetails(report);
    // The third text runs past the end of its line on purpose: "..." must follow record 20
    // directly, which fixes where the list stops.
    for (const char* line :
         {"Values not placed where the format puts them: 28, in 25 records\n",
          "  record 1: SP, EP: no field in the workform, kept in Notes; line 3: breaks the tag "
          "layout, kept in Notes\n",
          "  record 20: 880: mostly characters no code page holds, not stored\n  ...\n",
          "Repeated keywords kept once: 2 (record 4)\n",
          "Tag lines outside any record, not read: 7 (lines 1, 2, 3, 4, 5, ...)\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\nin:\n" << text;
    }
    // The totals still include records 21 to 25, but none of them may be listed.
    EXPECT_EQ(text.find("record 21:"), std::string::npos) << text;
}

} // namespace
} // namespace qx
