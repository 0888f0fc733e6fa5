/*
 * Checks how a style's body is read and written, below the level of documents and file headers,
 * and how journal list paths are stored and found. Bodies are put together as byte arrays, read
 * into a style under a stated version, and written back for comparison. Older versions must come
 * out converted to the current form, and damaged or oversized entries must not spoil the rest. One
 * fixture supplies the environment, whose rules steer the moving of field tokens and whose folders
 * steer the search for lists. The program folder it sets is global and has to be reset after each
 * test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "foundation/files/paths.h"
#include "styles/journal_list_path.h"
#include "styles/output_style.h"
#include "styles/templates/template_conversion.h"
#include "tests/styles/archive_bytes.h"
#include "tests/styles/default_labels.h"
#include "tests/styles/style_fixtures.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

using namespace test;

// Takes the token from the program's own table, so the expected texts below follow the table
// instead of repeating its bytes.
std::string StoredToken(int field)
{
    return TemplateTokenTable::StoredToken(FieldTemplateCode(field));
}

class OutputStyleTest : public ::testing::Test {
protected:
    OutputStyleTest()
    {
        // Relative journal list paths are resolved against this folder, so it points into a
        // temporary directory with known content.
        SetProgramFolder(program.Path());
        // Two folders separated by a semicolon, in search order: Lists comes before More.
        environment.listFolders =
            (program.Path() / "Lists").string() + ";" + (program.Path() / "More").string();
        // Workform 3 has field 10 and not 9; workform 8 also moves field 10 to 7.
        environment.needsField9To10Move = [](ReferenceType type) { return type == 3 || type == 8; };
        environment.needsField10Move = [](ReferenceType type) { return type == 8; };
    }

    // The style is not const because SerializeBody serves both directions, and the archive decides
    // which one runs.
    Bytes Body(OutputStyle& style)
    {
        return StoreBytes([&](CArchive& ar) { style.SerializeBody(ar, environment); });
    }

    // The body does not contain its version, so storedVersion has to be set before reading. With
    // the wrong version the bytes would be taken for another layout.
    OutputStyle Read(const Bytes& body, StyleVersion version)
    {
        OutputStyle style;
        style.storedVersion = version;
        // A fatal assertion cannot be used in a function that returns a value, so a failure is
        // noted here and the style is returned regardless.
        EXPECT_EQ(LoadBytes(body, [&](CArchive& ar) { style.SerializeBody(ar, environment); }), 0u);
        return style;
    }

    // The destructor body runs before the members are destroyed, so the program folder is reset
    // while its temporary directory still exists.
    ~OutputStyleTest() override { SetProgramFolder({}); }

    test::TempDir program;
    OutputStyleEnvironment environment;
};

TEST_F(OutputStyleTest, NewStyleRoundTripsByteForByte)
{
    OutputStyle style;
    style.InitNewStyle(test::DefaultLabel);
    const Bytes body = Body(style);
    // The nine bytes are one for the empty path, four for the bibliography flag, and two for the
    // zero count of each of the two citation maps.
    EXPECT_EQ(Bytes(body.begin(), body.begin() + 9),
              Concat({String(""), Int(1), Word(0), Word(0)}));

    OutputStyle read = Read(body, kCurrentStyleVersion);
    EXPECT_EQ(Body(read), body);
    EXPECT_EQ(read.EntryFormatTypes(), std::vector<ReferenceType>{kDefaultReferenceType});
    EXPECT_TRUE(read.FirstCitationTypes().empty());
    EXPECT_TRUE(read.SubsequentCitationTypes().empty());
    EXPECT_EQ(read.includeBibliography, 1);
    // Comparing the stored bytes covers each setting that gets saved without listing them one by
    // one.
    EXPECT_EQ(RecordBytes(read.referenceListSettings), RecordBytes(ReferenceListSettings{}));
    EXPECT_EQ(RecordBytes(read.inTextSettings), RecordBytes(InTextCitationSettings{}));

    BibliographyEntryFormat entry;
    read.LoadEntryFormat(kDefaultReferenceType, entry);
    EXPECT_EQ(entry.templateText.GetText().substr(0, 13), "|Rec# <\x01\xFF>. |");
    EXPECT_EQ(entry.templateText.GetRuns().GetSize(), 1);
    // The expected format has default settings and takes over just the template, so equal bytes
    // mean that a new style changes nothing else in the entry.
    EXPECT_EQ(FormatBytes(entry), FormatBytes([&] {
                  BibliographyEntryFormat expected;
                  expected.templateText = entry.templateText;
                  return expected;
              }()));
}

TEST_F(OutputStyleTest, Version0500FileWithDuplicateKeys)
{
    CitationFormat first;
    first.templateText = "<\x01\xFB>";
    BibliographyEntryFormat early;
    early.templateText = "early";
    BibliographyEntryFormat late;
    late.templateText = "late";
    InTextCitationSettings inText;
    inText.leftDelimiter = "[";
    ReferenceListSettings list;
    list.numbered = 0;
    // The order is fixed by the format: list path, bibliography flag, first and subsequent
    // citation maps, in-text settings, entries, list settings. Type 7 occurs twice among the
    // entries, and the later one must win.
    const Bytes body =
        Concat({String("Lists/None.qjl"), Int(0), Map({{5, FormatBytes(first)}}), Map({}),
                RecordBytes(inText), Map({{7, FormatBytes(early)}, {7, FormatBytes(late)}}),
                RecordBytes(list)});
    OutputStyle style = Read(body, kCurrentStyleVersion);
    EXPECT_EQ(style.includeBibliography, 0);
    // No such list was created, and the relative path is still joined to the program folder.
    EXPECT_EQ(style.journalListPath, (program.Path() / "Lists/None.qjl").string());
    EXPECT_EQ(style.FirstCitationTypes(), std::vector<ReferenceType>{5});
    EXPECT_EQ(style.inTextSettings.leftDelimiter.GetText(), "[");
    EXPECT_EQ(style.referenceListSettings.numbered, 0);
    BibliographyEntryFormat entry;
    style.LoadEntryFormat(7, entry);
    EXPECT_EQ(entry.templateText.GetText(), "late");
}

struct LegacyCase {
    const char* name;
    StyleVersion version;
    // Whether the legacy author list has a different abbreviation for subsequent citations. Just
    // then should a separate subsequent format come out of the conversion.
    bool subsequentDiffers;
};

TEST_F(OutputStyleTest, LegacyCitationFormatsBecomeDefaultCitationFormats)
{
    const LegacyCase cases[] = {
        {"0x0400 same abbreviations", 0x0400, false},
        {"0x0401 subsequent list differs", 0x0401, true},
        {"0x0300 subsequent list differs", 0x0300, true},
    };
    for (const LegacyCase& c : cases) {
        SCOPED_TRACE(c.name);
        LegacyCitationFormat legacy;
        legacy.templateText = "<\x01\xFE>, <\x01\xFA>";
        legacy.leftDelimiter = "[";
        legacy.citationSortOrder = 1;
        legacy.titles[2].titleCase = 2;
        legacy.dates[1].monthFormat = 0;
        // The legacy format keeps the abbreviations for first and subsequent citations side by
        // side, whereas the current one has a single abbreviation per format. A difference
        // therefore needs two formats: the first keeps a count of 1 and the subsequent one gets 3.
        auto& list = legacy.authors[2].authorList;
        list.first.abbreviate = 1;
        list.subsequent.abbreviate = 1;
        if (c.subsequentDiffers)
            list.subsequent.listFirstCount = 3;
        ReferenceListSettings refList;
        refList.firstNumber = 9;
        BibliographyEntryFormat entry;
        entry.templateText = "e";
        Bytes body = Concat(
            {String(""), LegacyBytes(legacy, c.version), Map({{2, EntryBytes(entry, c.version)}})});
        // A 0x0300 body ends with the entries, so appending the settings there would leave bytes
        // that do not belong to the layout.
        if (c.version >= kStyleVersion0400)
            body = Concat({body, RecordBytes(refList)});

        OutputStyle style = Read(body, c.version);
        // Reading raises the version to the current one, so the next write uses the current
        // layout.
        EXPECT_EQ(style.storedVersion, kCurrentStyleVersion);
        EXPECT_EQ(style.inTextSettings.leftDelimiter.GetText(), "[");
        // The sort order of 1 carries over from 0x0401 alone; 0x0300 and 0x0400 end up with 0.
        EXPECT_EQ(style.inTextSettings.citationOrder, c.version > 0x0400 ? 1 : 0);
        // The 9 comes from the settings in the file. A 0x0300 file has none, so the default of 1
        // stays.
        EXPECT_EQ(style.referenceListSettings.firstNumber, c.version >= 0x0400 ? 9 : 1);
        EXPECT_EQ(style.FirstCitationTypes(), std::vector<ReferenceType>{kDefaultReferenceType});
        EXPECT_EQ(style.HasSubsequentCitationFormat(kDefaultReferenceType), c.subsequentDiffers);

        CitationFormat first;
        style.LoadFirstCitationFormat(kDefaultReferenceType, first);
        EXPECT_EQ(first.templateText.GetText(), legacy.templateText.GetText());
        EXPECT_EQ(first.titles[2].titleCase, 2);
        EXPECT_EQ(first.dates[1].monthFormat, 0);
        EXPECT_EQ(first.authors[2].authorList.abbreviation.listFirstCount, 1);
        if (c.subsequentDiffers) {
            CitationFormat subsequent;
            style.LoadSubsequentCitationFormat(kDefaultReferenceType, subsequent);
            EXPECT_EQ(subsequent.authors[2].authorList.abbreviation.listFirstCount, 3);
        }

        // Saved in the current form and read back as such.
        const Bytes saved = Body(style);
        OutputStyle again = Read(saved, kCurrentStyleVersion);
        // A second pass must change nothing, which shows that the conversion is complete after the
        // first read.
        EXPECT_EQ(Body(again), saved);
        EXPECT_EQ(again.HasSubsequentCitationFormat(kDefaultReferenceType), c.subsequentDiffers);
    }
}

TEST_F(OutputStyleTest, Version0300EntriesMoveJournalTokens)
{
    // Field 9 stands on both sides of field 10, so a move that stops at the first match, or that
    // also touches its neighbour, would show.
    const std::string text = "a" + StoredToken(9) + "b" + StoredToken(10) + "c" + StoredToken(9);
    BibliographyEntryFormat entry;
    entry.templateText = text;
    // A token has four characters, so the text has 3 + 3 * 4 = 15. The runs cover 2 and 13 of
    // them, and their border falls inside the first token.
    entry.templateText.Runs()[0].length = 2; // two runs: the tokens keep their formats
    entry.templateText.Runs().Add(
        FormatRun(FormatRun::kBold, 0, "", static_cast<int>(text.size()) - 2));
    entry.journal.titleCase = 1;
    const Bytes body = Concat({String(""), LegacyBytes(LegacyCitationFormat{}, 0x0300),
                               Map({{3, EntryBytes(entry, 0x0300)},
                                    {4, EntryBytes(entry, 0x0300)},
                                    {8, EntryBytes(entry, 0x0300)}})});
    OutputStyle style = Read(body, 0x0300);
    // Type 3 moves field 9 to 10, so its three tokens end up as 10. Type 4 matches no rule and
    // keeps its text. Type 8 matches both rules: 9 goes to 10 first, then 10 goes to 7, which
    // gives 7 three times. In the opposite order the outer tokens would stop at 10.
    const struct {
        ReferenceType type;
        std::string text;
    } expected[] = {
        {3, "a" + StoredToken(10) + "b" + StoredToken(10) + "c" + StoredToken(10)},
        {4, text},
        {8, "a" + StoredToken(7) + "b" + StoredToken(7) + "c" + StoredToken(7)},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.type);
        BibliographyEntryFormat read;
        style.LoadEntryFormat(e.type, read);
        EXPECT_EQ(read.templateText.GetText(), e.text);
        EXPECT_EQ(read.templateText.GetRuns().GetSize(), 2);
        // The journal settings stay reachable under field 9 for the three types, whether their
        // tokens moved or not.
        EXPECT_EQ(read.TitleFormat(9).titleCase, 1);
    }
    EXPECT_EQ(RecordBytes(style.referenceListSettings), RecordBytes(ReferenceListSettings{}));
}

TEST_F(OutputStyleTest, EntryRunningPastTheEndRejectsTheFile)
{
    // The entry map announces one format of 500 bytes for type 7, and just 20 bytes follow.
    Bytes body =
        Concat({String(""), Int(1), Map({}), Map({}), RecordBytes(InTextCitationSettings{}),
                Word(1), Word(7), Word(500), Bytes(20, 0)});
    OutputStyle style;
    style.storedVersion = kCurrentStyleVersion;
    try {
        LoadBytes(body, [&](CArchive& ar) { style.SerializeBody(ar, environment); });
        FAIL() << "no exception";
    } catch (const CArchiveException& e) {
        // The cause matters as well as the type: the reader must report the end of the file, not
        // some other archive error.
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
}

TEST_F(OutputStyleTest, DamagedEntryIsNeverWrittenBackUnlessChanged)
{
    BibliographyEntryFormat entry;
    entry.templateText = "kept template";
    Bytes damaged = FormatBytes(entry);
    // The entry is cut in half, but the map around it records the shortened length. The reader
    // therefore stays in step and the file as a whole still loads, unlike one whose entry runs
    // past the end.
    damaged.resize(damaged.size() / 2);
    const Bytes body =
        Concat({String(""), Int(1), Map({}), Map({}), RecordBytes(InTextCitationSettings{}),
                Map({{2, damaged}}), RecordBytes(ReferenceListSettings{})});
    OutputStyle style = Read(body, kCurrentStyleVersion);

    BibliographyEntryFormat loaded;
    style.LoadEntryFormat(2, loaded);
    EXPECT_EQ(loaded.templateText.GetText(), "kept template");
    // Storing a format that equals the loaded one must not count as a change. The damaged bytes
    // are then written back as they came, and nothing in them is replaced by defaults.
    style.StoreEntryFormat(2, loaded);
    EXPECT_EQ(Body(style), body);

    // A real change makes the entry be written anew from the loaded values.
    loaded.keywords.separator = "; ";
    style.StoreEntryFormat(2, loaded);
    BibliographyEntryFormat changed;
    style.LoadEntryFormat(2, changed);
    EXPECT_EQ(changed.keywords.separator.GetText(), "; ");
    EXPECT_EQ(changed.pageNumbers.rangeFormat, 0);
}

TEST_F(OutputStyleTest, OversizedEntryRefusesTheSave)
{
    OutputStyle style;
    BibliographyEntryFormat entry;
    // 70000 characters do not fit a length limited to 65535.
    entry.templateText = std::string(70000, 'x');
    style.StoreEntryFormat(4, entry);
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    try {
        style.SerializeBody(ar, environment);
        FAIL() << "no exception";
    } catch (const StyleFormatTooLargeException& e) {
        EXPECT_EQ(e.m_type, 4);
        EXPECT_NE(e.GetErrorMessage().find("65535"), std::string::npos);
    }
    // Closing flushes what the archive has buffered, so the length check also catches bytes
    // written before the exception. Zero means the sizes are checked before the first byte goes
    // out.
    ar.Close();
    EXPECT_EQ(file.GetLength(), 0u);
}

TEST_F(OutputStyleTest, RemoveAndStoreFormats)
{
    OutputStyle style;
    CitationFormat citation;
    citation.templateText = "x";
    style.StoreSubsequentCitationFormat(9, citation);
    EXPECT_TRUE(style.HasSubsequentCitationFormat(9));
    EXPECT_FALSE(style.HasFirstCitationFormat(9));
    CitationFormat untouched;
    untouched.templateText = "untouched";
    // Type 9 has a subsequent format but no first one. Loading a format that does not exist leaves
    // the caller's object as it was, so callers can fill in their defaults beforehand.
    style.LoadFirstCitationFormat(9, untouched);
    EXPECT_EQ(untouched.templateText.GetText(), "untouched");
    style.RemoveSubsequentCitationFormat(9);
    EXPECT_FALSE(style.HasSubsequentCitationFormat(9));
}

// Creates the file along with its missing parent folders. The search goes by names, so the content
// does not matter.
void Touch(const std::filesystem::path& path)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "list";
}

TEST_F(OutputStyleTest, JournalListPathsAreStoredRelativeAndFoundAgain)
{
    const auto lists = program.Path() / "Lists";
    const std::string inside = (lists / "Chemistry.qjl").string();
    Touch(inside);
    // A path inside the program folder is stored relative to it and with forward slashes. One
    // outside it, such as /elsewhere/X.qjl below, is stored unchanged.
    EXPECT_EQ(MakeStoredJournalListPath(inside), "Lists/Chemistry.qjl");
    EXPECT_EQ(ResolveJournalListPath("Lists/Chemistry.qjl", environment), inside);
    // Stored paths with backslashes must resolve to the same file.
    EXPECT_EQ(ResolveJournalListPath("Lists\\Chemistry.qjl", environment), inside);
    EXPECT_EQ(MakeStoredJournalListPath("/elsewhere/X.qjl"), "/elsewhere/X.qjl");

    // A moved list is found by name, whatever the folder and letter case.
    Touch(lists / "deep" / "MEDICAL - FULL.QJL");
    // Medical.qjl finds the list with " - FULL" in its name as its counterpart. This has to run
    // before medical.qjl is created below, because that exact name would then be found instead.
    EXPECT_EQ(ResolveJournalListPath("C:\\Old\\Medical.qjl", environment),
              (lists / "deep" / "MEDICAL - FULL.QJL").string());
    EXPECT_EQ(ResolveJournalListPath("/gone/Medical - Full.qjl", environment),
              (lists / "deep" / "MEDICAL - FULL.QJL").string());
    // An exact name wins over a counterpart met earlier in the walk, in any listed folder.
    Touch(program.Path() / "More" / "sub" / "medical.qjl");
    // Lists is searched before More and still holds the counterpart, so the search cannot stop at
    // the first counterpart it meets. Letter case does not count against an exact name.
    EXPECT_EQ(ResolveJournalListPath("/gone/Medical.qjl", environment),
              (program.Path() / "More" / "sub" / "medical.qjl").string());
    // When nothing matches, the stored path comes back unchanged, so the reference to the list is
    // not lost.
    EXPECT_EQ(ResolveJournalListPath("/gone/Unknown.qjl", environment), "/gone/Unknown.qjl");
    EXPECT_EQ(ResolveJournalListPath("", environment), "");
}

} // namespace
} // namespace qx
