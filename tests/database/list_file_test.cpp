// The list file: keys, entries, the replace question, the journal lookup, the file's bytes,
// and the text import and export.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "database/lists/list_file.h"
#include "database/lists/list_text.h"
#include "database/storage/btree_cursor.h"
#include "foundation/text/stored_text.h"
#include "foundation/text/text_file_charsets.h"
#include "platform/exceptions.h"
#include "platform/prompt.h"
#include "tests/database/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

using test::ReadBytes;

// Drives ListFile through real files in a temporary directory: most tests create a file with the
// fixture, add ListEntry values and check them by lookup, by position, with a cursor or in the raw
// bytes after Close. Entries lie in a tree ordered by a key made from their first part, so the
// positions, collisions and lookups expected later all rest on the key rules tested first. The
// import and export tests pass plain text through the same files. Replace questions go to the
// fixture's scripted prompt, so an answer must be queued before the add that asks.
CStyledString Bold(const std::string& text)
{
    CStyledString s;
    // The run length counts bytes, so one run covers the whole text: 21 for "Journal of
    // Physiology".
    s.AppendRun(text.data(), static_cast<int>(text.size()),
                FormatRun(FormatRun::kBold, 12, "Times New Roman", 0));
    return s;
}

class ListFileTest : public ::testing::Test {
protected:
    // A new list file at `name`, open read-write.
    void Create(ListFile& file, const std::string& name, const std::string& title = "Journals")
    {
        file.SetPath(dir.File(name));
        // The default title's eight letters are part of the tree offset worked out in the header
        // test, so another default would move that offset.
        file.SetTitle(title);
        file.Create();
        Open(file, name);
    }
    // Answers what OpenFile answers and drops the error detail. A refused header does not come
    // back as false but as a CArchiveException, which passes through here to the caller.
    bool Open(ListFile& file, const std::string& name,
              unsigned flags = CFile::modeReadWrite | CFile::shareExclusive)
    {
        file.SetPath(dir.File(name));
        CFileException error;
        return file.OpenFile(flags, &error);
    }
    // Entries come in key order, not in the order they were added; an empty tree gives an empty
    // vector. A failed read is reported but still adds an entry, so the size stays the number of
    // cursor steps.
    std::vector<ListEntry> AllEntries(ListFile& file)
    {
        std::vector<ListEntry> entries;
        BTreeCursor cursor(&file.Entries());
        for (bool more = cursor.MoveFirst(); more; more = cursor.MoveNext()) {
            ListEntry entry;
            EXPECT_TRUE(cursor.ReadObject(entry));
            entries.push_back(entry);
        }
        return entries;
    }
    void WriteText(const std::string& name, const std::string& text)
    {
        // Binary mode keeps the line ends and high bytes exactly as given. The stream is a
        // temporary, closed at the end of the statement, so an import that follows finds the
        // complete text.
        std::ofstream(dir.File(name), std::ios::binary) << text;
    }
    std::string ReadText(const std::string& name)
    {
        const auto bytes = ReadBytes(dir.File(name));
        return {bytes.begin(), bytes.end()};
    }

    // A ListFile that a test leaves open is local to the test body, so it is destroyed before this
    // directory object.
    test::TempDir dir;
    // Not handed to any ListFile: being alive in the fixture is enough for the questions of
    // AddListEntry to arrive here.
    ScriptedPrompt prompt;
};

// Leading articles are dropped one after another, so "The La Revue" is keyed as "Revue", but one
// inside a title counts: "of the Society" and "of Society" differ. Case and punctuation do not
// count, and a hyphen equals a space.
TEST(ListKey, TitlesThatShareAKeyAndTitlesThatDoNot)
{
    const CLanguageSort general(kSortLanguageGeneral);
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"The Journal of Physiology", "journal of physiology", true},
        {"Journal of Physiology", "JOURNAL OF PHYSIOLOGY", true},
        {"Journal of Physiology", "Journal of Physiolog\xE9", false},
        {"A Journal", "Journal", true},
        {"An A Journal", "Journal", true},
        {"The La Revue", "Revue", true},
        {"Journal of the Society", "Journal of Society", false},
        {"The", "", true},
        {"The", "A An", true},
        {"J. Biol. Chem.", "J Biol Chem", true},
        {"L'Anthropologie", "Anthropologie", true},
        {"Cell-Press", "Cell Press", true},
        {"Nature", "Nature Genetics", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        // Checks both ways: pairs marked false must get different keys, so a key that dropped too
        // much would fail as well.
        EXPECT_EQ(MakeListKey(c.a, general) == MakeListKey(c.b, general), c.same);
    }
    // The empty key is a valid one, and it makes "The" and "A" collide in the replace test.
    EXPECT_EQ(MakeListKey("The", general), "");
}

TEST(ListKey, LongTitlesKeyWithinTheKeyBuffer)
{
    const CLanguageSort general(kSortLanguageGeneral);
    std::string title;
    for (int i = 0; i < 200; ++i)
        title += "Word" + std::to_string(i) + " ";
    // The title is 1490 characters long (10 words of 6, 90 of 7 and 100 of 8, spaces included),
    // far more than a key of 255 bytes can hold, so "Extra" at its end falls past the cut.
    const std::string key = MakeListKey(title, general);
    EXPECT_LE(key.size(), 255u);
    // Without this, a key left empty because the title is too long would pass both other checks.
    EXPECT_FALSE(key.empty());
    // Titles that differ only past what the key holds share it.
    EXPECT_EQ(MakeListKey(title + "Extra", general), key);
}

TEST_F(ListFileTest, HeaderCarriesKindVersionAndTheEntryTree)
{
    {
        ListFile file(kJournalListFileKind);
        Create(file, "j.qjl");
        file.AddListEntry(ListEntry("Nature", "Nat"));
        file.Close();
    }
    const auto bytes = ReadBytes(dir.File("j.qjl"));
    // Fatal, because the reads below index straight into the vector.
    ASSERT_GE(bytes.size(), 1024u + 2048u);
    const std::vector<uint8_t> fixed(bytes.begin(), bytes.begin() + 16);
    // Numbers are stored low byte first: the final 02 03 is version 0x0302. The kind stands before
    // it at offset 12 and the reserved word at 8, the offsets the foreign header test patches.
    EXPECT_EQ(fixed, (std::vector<uint8_t>{0xB4, 0xF4, 0x5C, 0x00, 0x0C, 0xC1, 0x9A, 0x00, 0, 0, 0,
                                           0, 0x07, 0x80, 0x02, 0x03}));
    // Title "Journals", empty comment, no free pages, then the tree: one leaf, one object.
    const size_t tree = 16 + 1 + 8 + 1 + 8;
    // The tree starts at 34, so its item count is at 46, its object count at 50 and its height at
    // 54. The top byte is widened before the shift because a byte of 0x80 or more, promoted to
    // int, would run into the sign bit.
    const auto u32 = [&](size_t at) {
        return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t{bytes[at + 3]} << 24;
    };
    EXPECT_EQ(u32(tree), 1024u);     // root
    // Items are the stored chunks and objects the whole entries; the two counts agree here because
    // this short entry fits in one chunk.
    EXPECT_EQ(u32(tree + 12), 1u);   // items
    EXPECT_EQ(u32(tree + 16), 1u);   // objects
    EXPECT_EQ(bytes[tree + 20], 1u); // height
}

TEST_F(ListFileTest, FilesRoundTripByteForByte)
{
    // Covers formatting in the first part and in the second, an entry too long for one chunk, and
    // an empty second part before a filled third.
    const std::vector<ListEntry> entries = {
        {Bold("Journal of Physiology"), "J Physiol", "monthly"},
        {"Nature", Bold("Nat")},
        {std::string(450, 'x'), "long entries take several chunks"},
        {"Cell", "", "no abbreviation"},
    };
    {
        ListFile file(kJournalListFileKind);
        Create(file, "a.qjl");
        for (const auto& entry : entries)
            ASSERT_TRUE(file.AddListEntry(entry));
        file.Close();
    }
    const auto written = ReadBytes(dir.File("a.qjl"));

    // Read back: the same entries in key order, and a close without changes writes nothing.
    ListFile reread(kJournalListFileKind);
    ASSERT_TRUE(Open(reread, "a.qjl"));
    EXPECT_EQ(reread.GetTitle(), "Journals");
    const auto read = AllEntries(reread);
    ASSERT_EQ(read.size(), entries.size());
    // Looked up by title, since the tree's order (Cell, Journal, Nature, the x's) is not the order
    // of this vector.
    for (const auto& entry : entries) {
        ListEntry found;
        ASSERT_TRUE(reread.FindListEntry(entry.first, found));
        EXPECT_EQ(found, entry);
    }
    reread.Close();
    EXPECT_EQ(ReadBytes(dir.File("a.qjl")), written);

    // The entries read, stored into a new file in the same order, give the same bytes.
    ListFile copy(kJournalListFileKind);
    Create(copy, "b.qjl");
    // The source entries stand in for the ones read, which the lookups above showed to be equal.
    for (const auto& entry : entries)
        ASSERT_TRUE(copy.AddListEntry(entry));
    copy.Close();
    // Only the file names differ, so neither the path nor anything else that varies between two
    // runs, such as a time, may get into the bytes.
    EXPECT_EQ(ReadBytes(dir.File("b.qjl")), written);
}

TEST_F(ListFileTest, ForeignHeadersAreRefused)
{
    {
        ListFile file(kTermListFileKind);
        Create(file, "t.qjl");
        file.Close();
    }
    const auto good = ReadBytes(dir.File("t.qjl"));
    const struct {
        const char* what;
        size_t at;
        std::vector<uint8_t> bytes;
    } damages[] = {
        {"magic", 0, {0xB5}},
        {"reserved word", 8, {1}},
        {"newer version", 14, {0x03, 0x03}},
        {"journal kind", 12, {0x07, 0x80}},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.what);
        // Starts again from the intact bytes, so each case carries its own damage only.
        test::WriteBytes(dir.File("t.qjl"), good);
        test::Patch(dir.File("t.qjl"), damage.at, damage.bytes);
        ListFile file(kTermListFileKind);
        try {
            Open(file, "t.qjl");
            // Reached whether Open answers true or false: the refusal has to be an exception.
            ADD_FAILURE() << "opened";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
        }
    }
}

TEST_F(ListFileTest, ASecondEntryWithTheKeyAsksBeforeReplacing)
{
    ListFile file(kJournalListFileKind);
    Create(file, "j.qjl");
    ASSERT_TRUE(file.AddListEntry(ListEntry("Journal of Physiology", "J Physiol")));
    // The yes case must stay last: it replaces the stored entry, and the question expected in each
    // round still names the old title.
    const struct {
        int answer;
        bool goOn;
        const char* abbreviation;
    } cases[] = {
        {IDNO, true, "J Physiol"},
        {IDCANCEL, false, "J Physiol"},
        {IDYES, true, "J. Physiol."},
    };
    for (const auto& c : cases) {
        prompt.Clear();
        prompt.Answer({c.answer});
        // The result says whether to go on, not whether the entry was stored: after "no" it is
        // true although the old abbreviation stays.
        EXPECT_EQ(file.AddListEntry(ListEntry("The journal of physiology", "J. Physiol.")), c.goOn);
        ASSERT_EQ(prompt.Shown().size(), 1u);
        EXPECT_EQ(prompt.Shown()[0].text,
                  "Replace existing \"Journal of Physiology\" with \"The journal of physiology\"?");
        EXPECT_EQ(prompt.Shown()[0].Buttons(), MB_YESNOCANCEL);
        EXPECT_EQ(file.EntryCount(), 1u);
        ListEntry stored;
        ASSERT_TRUE(file.ReadListEntryAt(stored, 0));
        EXPECT_EQ(stored.second.GetText(), c.abbreviation);
    }
    // Only titles made of stop words share the empty key.
    prompt.Clear();
    EXPECT_TRUE(file.AddListEntry(ListEntry("The", "")));
    EXPECT_TRUE(file.AddListEntry(ListEntry("A", "")));
    // "The" finds the empty key free and is stored silently; "A" then meets it and causes the one
    // question.
    EXPECT_EQ(prompt.Shown().size(), 1u);
}

TEST_F(ListFileTest, DeleteAndReadByPosition)
{
    ListFile file(kTermListFileKind);
    Create(file, "t.qjl");
    for (const char* term : {"Zebra", "apple", "Mango"})
        file.AddListEntry(ListEntry(term, "note"));
    ListEntry entry;
    ASSERT_TRUE(file.ReadListEntryAt(entry, 0));
    EXPECT_EQ(entry.first.GetText(), "apple");
    ASSERT_TRUE(file.ReadListEntryAt(entry, 2));
    EXPECT_EQ(entry.first.GetText(), "Zebra");
    // Positions count from 0, so with three entries 3 is the first one past the end and answers
    // false.
    EXPECT_FALSE(file.ReadListEntryAt(entry, 3));
    // Deleting goes by key: neither the capitals nor the missing note keeps this from removing
    // "Mango".
    EXPECT_TRUE(file.DeleteListEntry(ListEntry("MANGO", "")));
    EXPECT_FALSE(file.DeleteListEntry(ListEntry("Mango", "")));
    EXPECT_EQ(file.EntryCount(), 2u);
}

TEST_F(ListFileTest, AnOlderFileIsKeyedAgainByTheCurrentTablesWhenOpenedForWriting)
{
    // "Żak" in code page 1250 as an older file keyed it (its raw bytes after the marker).
    CStyledString polish;
    // The literal is split because a hex escape takes in every hex digit that follows, and "a" is
    // one. 238 is the Windows character set for Central European text, which makes the byte AF a
    // Ż.
    polish.AppendRun("\xAF"
                     "ak",
                     3, FormatRun(0, 0, "", 0, 238));
    {
        ListFile file(kTermListFileKind);
        Create(file, "old.qjl");
        file.AddListEntry(ListEntry("Zawada", "a"));
        ListEntry entry(polish, "b");
        // Stored under an explicit key instead of one from MakeListKey, so the entry sits where
        // the current tables would not look for it.
        file.Entries().StoreObject(entry, "\x9B\xAF"
                                          "AK");
        file.Close();
    }
    test::Patch(dir.File("old.qjl"), 14, {0x01, 0x03}); // version 0x0301
    {
        ListFile file(kTermListFileKind);
        ASSERT_TRUE(Open(file, "old.qjl", CFile::modeRead | CFile::shareDenyWrite));
        ListEntry found;
        // The lookup makes a current key while the tree still holds the old one, so the entry is
        // there but not found.
        EXPECT_FALSE(file.FindListEntry(polish, found)); // read only: left as it is
        file.Close();
    }
    ListFile file(kTermListFileKind);
    ASSERT_TRUE(Open(file, "old.qjl"));
    EXPECT_EQ(file.GetVersion(), kListFileVersion);
    ListEntry found;
    ASSERT_TRUE(file.FindListEntry(polish, found));
    EXPECT_EQ(found.second.GetText(), "b");
    // Ż sorts with Z now: "Żak" before "Zawada".
    const std::vector<ListEntry> entries = AllEntries(file);
    // Keying again must move the entry, neither losing it nor leaving a second copy under the old
    // key.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].second.GetText(), "b");
    file.Close();
    EXPECT_EQ(test::Slice(ReadBytes(dir.File("old.qjl")), 14, 2),
              (std::vector<uint8_t>{0x02, 0x03}));
}

TEST_F(ListFileTest, JournalLookupMatchesOnTheKeyAndKeepsTheRuns)
{
    ListFile file(kJournalListFileKind);
    Create(file, "j.qjl");
    file.AddListEntry(ListEntry("Journal of Physiology", Bold("J Physiol")));
    const struct {
        CStyledString title;
        CStyledString expected;
    } cases[] = {
        {"journal of physiology", Bold("J Physiol")},
        {Bold("The Journal of  Physiology."), Bold("J Physiol")},
        {"Journal of Physiologie", "Journal of Physiologie"},
        {Bold("Nature"), Bold("Nature")},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.GetText());
        // Filled beforehand so that a lookup which leaves its output alone fails, even for the
        // empty title. A title without a match must come back itself, with its runs.
        CStyledString out = "stale";
        file.LookupListEntry(c.title, out);
        EXPECT_EQ(out, c.expected);
    }
}

TEST_F(ListFileTest, StoredRunsThatDoNotFitTheirTextAreRepairedOnReading)
{
    ListFile file(kTermListFileKind);
    Create(file, "t.qjl");
    ListEntry damaged("Term", "Note");
    damaged.second.Runs()[0].length = 4000; // runs beyond the text
    const std::string key = file.MakeListKey(damaged);
    // Added straight to the tree under the proper key, so that the run of 4000 is stored beside a
    // text of 4 bytes. Reading must cut it back to 4.
    ASSERT_TRUE(file.Entries().AddObject(damaged, key));
    ListEntry read;
    ASSERT_TRUE(file.ReadListEntryAt(read, 0));
    EXPECT_EQ(read.second.GetText(), "Note");
    ASSERT_EQ(read.second.GetRuns().GetSize(), 1);
    EXPECT_EQ(read.second.GetRuns()[0].length, 4);
}

TEST(ListImportLines, TermAndJournalRules)
{
    const struct {
        const char* line;
        bool journal;
        const char* first;
        const char* second;
        const char* third;
    } cases[] = {
        {"Nature\tNat\tweekly", true, "Nature", "Nat", "weekly"},
        {"Nature\tNat", true, "Nature", "Nat", ""},
        {"Nature\tNat\tweekly\tmore", true, "Nature", "Nat", "weekly\tmore"},
        {"Cell{Cell Press} extra", true, "Cell", "Cell Press", ""},
        {"Cell}{Press", true, "Cell}{Press", "", ""},
        {"Plain Title", true, "Plain Title", "", ""},
        {"Tab{first}\tafter", true, "Tab{first}", "after", ""},
        {"term\tnote\tthird column", false, "term", "note", ""},
        {"term{note} ignored", false, "term", "note", ""},
        {"just a term", false, "just a term", "", ""},
        {"}{", false, "}{", "", ""},
        {"\tnote only", false, "", "note only", ""},
    };
    // A tab takes precedence over braces: "Tab{first}" keeps them because a tab follows. Without a
    // tab, "Cell{Cell Press} extra" splits at the braces and loses what comes after. A journal's
    // third part keeps further tabs, while a term line drops its third column.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ListEntry entry;
        (c.journal ? ParseJournalImportLine : ParseTermImportLine)(entry, c.line);
        EXPECT_EQ(entry.first.GetText(), c.first);
        EXPECT_EQ(entry.second.GetText(), c.second);
        EXPECT_EQ(entry.third.GetText(), c.third);
        for (const CStyledString* part : {&entry.first, &entry.second, &entry.third}) {
            // An empty part has no run at all, a filled one exactly one; the assertion also guards
            // the access to run 0 below.
            ASSERT_EQ(part->GetRuns().GetSize(), part->IsEmpty() ? 0 : 1);
            if (!part->IsEmpty()) {
                EXPECT_TRUE(part->GetRuns()[0].IsPlain());
            }
        }
    }
}

TEST_F(ListFileTest, ImportReadsWholeLinesAndSkipsEmptyOnes)
{
    const std::string longLine(3000, 'w');
    WriteText("list.txt", "Nature\tNat\tweekly\r\n\r\n\n" + longLine +
                              "\nJ. Biol. Chem.\tJBC\r\nLast line without newline");
    ListFile file(kJournalListFileKind);
    Create(file, "j.qjl");
    const ListImportResult result =
        ImportListText(file, dir.File("list.txt"), ParseJournalImportLine, false, nullptr);
    // Six lines are in the text, two of them empty; the last counts although no newline ends it.
    EXPECT_EQ(result.lines, 4u);
    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(file.EntryCount(), 4u);
    CStyledString out;
    file.LookupListEntry("J Biol Chem", out);
    EXPECT_EQ(out.GetText(), "JBC");
    ListEntry entry;
    ASSERT_TRUE(file.FindListEntry(longLine, entry));
    // The key holds at most 255 bytes, but the entry must keep all 3000 characters.
    EXPECT_EQ(entry.first.GetText(), longLine);
    ASSERT_TRUE(file.FindListEntry("Nature", entry));
    EXPECT_EQ(entry.third.GetText(), "weekly");
}

TEST_F(ListFileTest, ImportTranslatesDosCharactersWhenAsked)
{
    WriteText("dos.txt", "Caf\x82\tA\x14"
                         "B\n");
    for (const bool translate : {false, true}) {
        ListFile file(kTermListFileKind);
        // A new file for each pass, so that position 0 is the entry just imported.
        Create(file, translate ? "on.qjl" : "off.qjl");
        ImportListText(file, dir.File("dos.txt"), ParseTermImportLine, translate, nullptr);
        ListEntry entry;
        ASSERT_TRUE(file.ReadListEntryAt(entry, 0));
        // Without translation the DOS bytes stay as they are; with it 82 becomes é and 14 a
        // carriage return inside the entry, which does not end the line.
        EXPECT_EQ(entry.first.GetText(), translate ? "Caf\xE9" : "Caf\x82");
        EXPECT_EQ(entry.second.GetText(), translate ? "A\rB"
                                                    : "A\x14"
                                                      "B");
    }
}

// A list text in Windows-1250, UTF-8 with or without its mark, or UTF-16: each text in the code
// pages that hold its letters.
TEST_F(ListFileTest, ImportReadsTheTextInTheCharacterSetItShows)
{
    const std::string line = "J\xC4\x99zyk Polski\tJ\xC4\x99z. Pol.\nPrzegl\xC4\x85"
                             "d\n";
    std::string utf16 = "\xFF\xFE";
    // Writes the low byte first, to match the FF FE mark: ę, U+0119, becomes 19 01. Two bytes per
    // character are enough only while the sample has nothing above U+FFFF.
    for (const char32_t c : Utf8ToUnicode(line))
        utf16 += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    std::string cp1250;
    ASSERT_TRUE(EncodeTextInCharset(line, "windows-1250", cp1250));
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"windows-1250", cp1250},
        {"UTF-8", line},
        {"UTF-8 marked", "\xEF\xBB\xBF" + line},
        {"UTF-16", utf16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteText("journals.txt", c.bytes);
        ListFile file(kJournalListFileKind);
        Create(file, std::string(c.name) + ".qjl");
        const ListImportResult result =
            ImportListText(file, dir.File("journals.txt"), ParseJournalImportLine, false, nullptr);
        EXPECT_EQ(result.lines, 2u);
        const std::vector<ListEntry> entries = AllEntries(file);
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(StyledToUtf8(entries[0].first), "J\xC4\x99zyk Polski");
        EXPECT_EQ(StyledToUtf8(entries[0].second), "J\xC4\x99z. Pol.");
        EXPECT_EQ(StyledToUtf8(entries[1].first), "Przegl\xC4\x85"
                                                  "d");
        // Must hold before the charset is dereferenced below.
        ASSERT_TRUE(result.charset);
        EXPECT_EQ(result.charset->set, c.name == std::string("UTF-16")         ? "UTF-16LE"
                                       : c.name == std::string("windows-1250") ? "windows-1250"
                                                                               : "UTF-8");
    }
}

TEST_F(ListFileTest, ImportStopsAtCancelAndKeepsWhatWasStored)
{
    WriteText("list.txt", "Alpha\nBeta\nalpha\nGamma\n");
    ListFile file(kTermListFileKind);
    Create(file, "t.qjl");
    // Meant for the third line: "alpha" has the key of "Alpha" and raises the question. The cancel
    // ends the import there, so Gamma is not stored and two entries remain.
    prompt.Answer({IDCANCEL});
    const auto result =
        ImportListText(file, dir.File("list.txt"), ParseTermImportLine, false, nullptr);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(file.EntryCount(), 2u);
    // A file that cannot be opened is an exception, not an import of zero lines.
    EXPECT_THROW(ImportListText(file, dir.File("missing.txt"), ParseTermImportLine, false, nullptr),
                 CFileException);
}

TEST_F(ListFileTest, ExportWritesOneLinePerEntryThatImportsBack)
{
    ListFile file(kTermListFileKind);
    Create(file, "t.qjl");
    // An empty list still produces a file, with nothing in it.
    EXPECT_EQ(ExportListText(file, dir.File("empty.txt"), nullptr), 0u);
    EXPECT_EQ(ReadText("empty.txt"), "");

    file.AddListEntry(ListEntry("beta", "second"));
    file.AddListEntry(ListEntry("Alpha", Bold("first")));
    file.AddListEntry(ListEntry("Line\nbreak", "tab\there"));
    EXPECT_EQ(ExportListText(file, dir.File("out.txt"), nullptr), 3u);
    // Each line has three columns, so an empty third part leaves a tab at the end. Line breaks and
    // tabs inside a part become spaces, as they would otherwise split the line or column on
    // import; bold is lost.
    EXPECT_EQ(ReadText("out.txt"),
              "Alpha\tfirst\t\r\nbeta\tsecond\t\r\nLine break\ttab here\t\r\n");

    ListFile again(kTermListFileKind);
    Create(again, "again.qjl");
    ImportListText(again, dir.File("out.txt"), ParseTermImportLine, false, nullptr);
    ASSERT_EQ(again.EntryCount(), 3u);
    ListEntry entry;
    // The entry comes back under the title as exported, with a space where the line break was.
    ASSERT_TRUE(again.FindListEntry("Line break", entry));
    EXPECT_EQ(entry.second.GetText(), "tab here");
}

} // namespace
} // namespace qx
