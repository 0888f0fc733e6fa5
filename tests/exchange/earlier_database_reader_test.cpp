/*
 * Checks the reading of earlier databases piece by piece, from raw bytes to a filled record. The
 * header tells the format, character set and underline delimiter; the block file joins a record's
 * blocks into a stream; the stream is split into tagged fields, whose text is converted and given
 * its style runs. Settings blocks supply the fields of user workforms, which style runs need
 * because their positions count through the workform's fields. The tests feed built bytes to each
 * step alone, then to the record decoder that joins them.
 */
#include <gtest/gtest.h>

#include "database/record.h"
#include "exchange/convert/earlier_database_characters.h"
#include "exchange/convert/earlier_database_file.h"
#include "exchange/convert/earlier_record_reader.h"
#include "exchange/convert/earlier_settings.h"
#include "exchange/convert/earlier_style_runs.h"
#include "foundation/styled_string.h"
#include "platform/exceptions.h"
#include "tests/database/file_bytes.h"
#include "tests/exchange/earlier_database_bytes.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::Concat;
using test::RunEntry;
using test::RunTable;
using test::TaggedFields;

// The runs of a field as (length, style bits) pairs.
std::vector<std::pair<int, int>> Runs(const CStyledString& s)
{
    // Compares lengths and style bits alone, so a wrong typeface would not show here.
    std::vector<std::pair<int, int>> runs;
    for (const FormatRun& run : s.GetRuns())
        runs.emplace_back(run.length, run.styleBits);
    return runs;
}

TEST(EarlierHeader, RecognisesBothFamiliesAndTheirFlags)
{
    // Each case lists just the bytes that differ from a zero-filled header. The format 12 case
    // also sets bytes 49 and 250, which must be ignored there: the delimiter comes from 129 and
    // the Macintosh flag stays off.
    struct Case {
        const char* name;
        std::vector<std::pair<size_t, uint8_t>> bytes;
        int format; // 0: not recognised
        bool macintosh;
        int delimiter; // -1: none
    } cases[] = {
        {"format 20", {{0, 0x80}, {1, 20}}, 20, false, -1},
        {"format 20 Macintosh", {{0, 0x80}, {1, 20}, {10, 1}}, 20, true, -1},
        {"format 20 without its mark", {{1, 20}}, 0, false, -1},
        {"format 13", {{249, 13}, {49, '_'}}, 13, false, '_'},
        {"format 14 Macintosh: no delimiter", {{249, 14}, {250, 1}, {49, '_'}}, 14, true, -1},
        {"format 12", {{120, 7}, {129, '~'}, {49, '_'}, {250, 1}}, 12, false, '~'},
        {"format 12 needs byte 221 zero", {{120, 7}, {221, 1}}, 0, false, -1},
        {"byte 249 other than 13 or 14", {{249, 15}}, 0, false, -1},
    };
    for (const Case& c : cases) {
        // 728 bytes is the least the check accepts; one byte fewer is refused at the end of the
        // test.
        Bytes bytes(728, 0);
        for (const auto& [at, value] : c.bytes)
            bytes[at] = value;
        const auto header = DetectEarlierDatabaseHeader(bytes);
        ASSERT_EQ(header.has_value(), c.format != 0) << c.name;
        if (!header)
            continue;
        EXPECT_EQ(header->format, c.format) << c.name;
        EXPECT_EQ(header->macintosh, c.macintosh) << c.name;
        // No byte value is -1, so it can stand for a missing delimiter without hiding a real one.
        EXPECT_EQ(header->underlineDelimiter ? *header->underlineDelimiter : -1, c.delimiter)
            << c.name;
    }
    EXPECT_FALSE(DetectEarlierDatabaseHeader(Bytes(727, 0x80)).has_value());
}

TEST(EarlierHeader, FileCheckLooksAtTheNameAndTheFirstBytes)
{
    test::TempDir dir;
    // Three header blocks without records are enough to be recognised.
    const Bytes good = test::Format20File().bytes;
    // Good bytes pass with the DAT extension in either case or with no extension, but not under
    // .qdt. The last two cases have a fitting name and fail on length or content.
    const struct {
        const char* name;
        Bytes bytes;
        bool expected;
    } cases[] = {
        {"REFS.DAT", good, true},
        {"refs.dat", good, true},
        {"REFS", good, true},
        {"refs.qdt", good, false},
        {"short.dat", Bytes(good.begin(), good.begin() + 700), false},
        {"text.dat", Bytes(800, 'a'), false},
    };
    for (const auto& c : cases) {
        test::WriteBytes(dir.File(c.name), c.bytes);
        EXPECT_EQ(IsEarlierDatabaseFile(dir.File(c.name)), c.expected) << c.name;
    }
    // A missing file is an error when its name fits. With .qdt the name settles the answer before
    // the file is opened, so nothing is thrown.
    EXPECT_THROW(IsEarlierDatabaseFile(dir.File("missing.dat")), CFileException);
    EXPECT_FALSE(IsEarlierDatabaseFile(dir.File("missing.qdt")));
}

TEST(EarlierTaggedFields, ItemsCodesAndTerminators)
{
    // A code is the field number plus 3, so 7 means field 4, and 3 and 49 would be fields 0 and
    // 46. The expected end is the position just past the terminator: in the first case the
    // terminator code is at 8 and the answer is 9, leaving the last byte unread.
    const struct {
        const char* name;
        Bytes stream;
        std::vector<std::pair<int, std::string>> fields;
        size_t end;
    } cases[] = {
        {"two fields, 0xFF ends",
         Bytes{0xFE, 7, 'a', 'b', 0xFE, 5, 'c', 0xFE, 0xFF, 9},
         {{4, "ab"}, {2, "c"}},
         9},
        {"0x5C ends", Bytes{0xFE, 48, 'k', 0xFE, 0x5C, 0xFE, 7, 'x'}, {{45, "k"}}, 5},
        {"codes outside 1-45 are passed over",
         Bytes{0xFE, 3, 'h', 0xFE, 49, 'z', 0xFE, 4, 'f'},
         {{1, "f"}},
         9},
        {"an item of the same field appends",
         Bytes{0xFE, 7, 'a', 0xFE, 7, 'b', 0xFE, 0xFF},
         {{4, "ab"}},
         8},
        {"no terminator: the stream's end", Bytes{0xFE, 7, 'a'}, {{4, "a"}}, 3},
    };
    for (const auto& c : cases) {
        EarlierFieldTexts texts;
        EXPECT_EQ(ParseEarlierTaggedFields(c.stream, 0, texts), c.end) << c.name;
        // Fields the case does not list keep their initial value here, so text that went to a
        // wrong field fails the comparison as well.
        EarlierFieldTexts expected;
        for (const auto& [field, text] : c.fields)
            expected[static_cast<size_t>(field - 1)] = text;
        EXPECT_EQ(texts, expected) << c.name;
    }
}

TEST(EarlierUnderline, DelimitersAlternatePlainAndUnderlined)
{
    const int u = FormatRun::kUnderline;
    // A delimiter is dropped and switches between plain and underlined, so "_one_two" begins
    // underlined. A lone delimiter in front leaves the text as it is, while a lone one at the end
    // is removed and adds no empty run.
    const struct {
        const char* text;
        bool replaced;
        const char* result;
        std::vector<std::pair<int, int>> runs;
    } cases[] = {
        {"ab_cd_ef", true, "abcdef", {{2, 0}, {2, u}, {2, 0}}},
        {"plain", false, "plain", {{5, 0}}},
        {"_lead", false, "_lead", {{5, 0}}},
        {"_one_two", true, "onetwo", {{3, u}, {3, 0}}},
        {"ab_", true, "ab", {{2, 0}}},
    };
    for (const auto& c : cases) {
        CStyledString field(c.text);
        // The answer tells whether the text was changed; an unchanged field keeps its delimiter
        // and its single plain run.
        EXPECT_EQ(ApplyUnderlineDelimiter(field, '_'), c.replaced) << c.text;
        EXPECT_EQ(field.GetText(), c.result) << c.text;
        EXPECT_EQ(Runs(field), c.runs) << c.text;
    }
}

TEST(EarlierCharacters, DosTableAndSymbolFace)
{
    // Byte 20 becomes a carriage return, which is why \x14 in the field below turns into \r.
    EXPECT_EQ(EarlierDosToAnsiTable[20], 13);
    EXPECT_EQ(EarlierDosToAnsiTable['A'], 'A');
    EXPECT_EQ(EarlierDosToAnsiTable[0x81], 0xFC); // u umlaut
    EXPECT_EQ(EarlierDosToAnsiTable[0xE1], 0x62); // beta: "b" in the Symbol face
    EXPECT_EQ(EarlierDosToAnsiTable[0xFF], 0x5F);

    CStyledString field(std::string("a\x14\xE1\x82"));
    ConvertDosFieldText(field);
    EXPECT_EQ(field.GetText(), "a\rb\xE9");
    // The four characters fall into runs of 2, 1 and 1: "a" with the carriage return, the beta as
    // "b" in Symbol, and the last letter plain again. Without its own run the beta would read as a
    // Latin b.
    ASSERT_EQ(field.GetRuns().GetSize(), 3);
    EXPECT_EQ(field.GetRuns()[0].length, 2);
    EXPECT_EQ(field.GetRuns()[1].GetFaceName(), "Symbol");
    EXPECT_EQ(field.GetRuns()[1].length, 1);
    EXPECT_TRUE(field.GetRuns()[2].IsPlain());

    // The Symbol bytes are not one unbroken range: 241, 246, 248 and 250 lie between bytes that
    // are in it.
    for (int b : {159, 224, 240, 242, 245, 247, 249, 251})
        EXPECT_TRUE(IsEarlierSymbolByte(static_cast<uint8_t>(b))) << b;
    for (int b : {158, 241, 246, 248, 250, 252})
        EXPECT_FALSE(IsEarlierSymbolByte(static_cast<uint8_t>(b))) << b;
}

TEST(EarlierCharacters, BuiltInMasksMatchTheirFieldLists)
{
    EXPECT_TRUE(EarlierBuiltInUsesField(1, 7));
    EXPECT_TRUE(EarlierBuiltInUsesField(1, 45));
    EXPECT_FALSE(EarlierBuiltInUsesField(1, 8));
    EXPECT_TRUE(EarlierBuiltInUsesField(19, 33));
    EXPECT_FALSE(EarlierBuiltInUsesField(19, 34));
    // 20 is the first user workform, whose fields come from a settings block and not from the
    // built-in masks.
    EXPECT_FALSE(EarlierBuiltInUsesField(20, 4));
    // Adds the yes answers for workform 0; the groups listed below give 2 + 6 + 8 + 4 + 4 + 5 =
    // 29.
    int count = 0;
    for (int n = 1; n <= 45; ++n)
        count += EarlierBuiltInUsesField(0, n);
    EXPECT_EQ(count, 29); // 1-2, 4-9, 15-22, 24-27, 30-33, 41-45
}

TEST(EarlierSettings, BlocksNamesLabelsAndMasks)
{
    test::SettingsFile file;
    // The trailing spaces of the name and of the label "Writer  " must be cut off when they are
    // read.
    file.AddWorkform("Letters   ", {{4, "Writer  "}, {45, "Topics"}});
    file.AddWorkform("     ", {{1, "One"}});
    Bytes bytes = file.bytes;
    // Block 1 starts at 1226 and field 3's slot at 21 * 2 in it. The length 200 must be held to
    // the 20 characters of the slot, as the size check below shows.
    bytes[1226 + 21 * 2] = 200;           // field 3's length byte past its field
    bytes.insert(bytes.end(), 1000, 'x'); // an incomplete third block
    bytes[1226 + 1196] = 60;              // a name length past the name
    // Fills the name area behind "Letters" up to the mask at 1219. That is 15 letters, so 7 + 15 =
    // 22 characters are there to be read despite the length of 60.
    std::fill(bytes.begin() + 1226 + 1197 + 7, bytes.begin() + 1226 + 1219, 'Q');

    EarlierSettingsDocument settings;
    settings.ReadBytes(bytes);
    // The header block and the incomplete tail do not count.
    EXPECT_EQ(settings.GetBlockCount(), 2);
    EXPECT_EQ(settings.GetWorkformName(0), "LettersQQQQQQQQQQQQQQQ"); // cut at 22 characters
    EXPECT_EQ(settings.GetWorkformName(1), "");
    EXPECT_EQ(settings.GetFieldLabel(0, 4), "Writer");
    EXPECT_EQ(settings.GetFieldLabel(0, 45), "Topics");
    EXPECT_EQ(settings.GetFieldLabel(0, 3).size(), 20u);
    // Workform 20 reads block 0 and 21 reads block 1. 22 has no block and so uses no field.
    EXPECT_TRUE(settings.UsesField(20, 4));
    EXPECT_TRUE(settings.UsesField(20, 45));
    EXPECT_FALSE(settings.UsesField(20, 5));
    EXPECT_TRUE(settings.UsesField(21, 1));
    EXPECT_FALSE(settings.UsesField(22, 1));
    EXPECT_TRUE(settings.UsesField(1, 7)); // built-in

    // One byte less than the header block is an error, not an empty settings file.
    EXPECT_THROW(settings.ReadBytes(Bytes(1225, 0)), CArchiveException);
    // Seven blocks follow the header but just six are taken, for the workforms 20 to 25. The
    // second read also replaces the count left by the first.
    settings.ReadBytes(Bytes(1226 * 8, 0));
    EXPECT_EQ(settings.GetBlockCount(), 6);
}

// Workform 1 uses fields 7, 9, 18-20 and 41-45.
struct StyleRunTest : ::testing::Test {
    // Both texts have five characters and no style, so a change in the runs of either can come
    // from the table alone.
    void SetUp() override
    {
        record.SetWorkform(1);
        record.SetField(7, CStyledString("Smith"));
        record.SetField(9, CStyledString("Title"));
    }
    // Starts with a fresh run table each time. The settings stay empty, which is enough for a
    // built-in workform.
    bool Apply(const Bytes& table)
    {
        EarlierStyleRunTable runs;
        return runs.ApplyToRecord(table, 0, record, settings);
    }
    DBRecord record;
    EarlierSettingsDocument settings;
};

TEST_F(StyleRunTest, RunsCountThroughTheWorkformFieldsAndSeparators)
{
    // Field 7 holds 0-4, its separator 5; field 9 holds 6-10. Bold from 3, italic from 7,
    // condensed (superscript) from 9.
    ASSERT_TRUE(
        Apply(RunTable({RunEntry(0, 0), RunEntry(3, 1), RunEntry(7, 2), RunEntry(9, 0x20)})));
    // The bold run covers 3-6, so it is split: two characters end field 7, position 5 is the
    // separator, and one character begins field 9. Italic then holds 7-8 and superscript 9-10.
    EXPECT_EQ(Runs(record.GetField(7)), (std::vector<std::pair<int, int>>{{3, 0}, {2, 1}}));
    EXPECT_EQ(Runs(record.GetField(9)),
              (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {2, FormatRun::kSuperscript}}));
}

TEST_F(StyleRunTest, LateFirstRunGetsADefaultRunInFront)
{
    // The first run starts at 2, so positions 0-1 need a run of their own, and the underline gets
    // the other three characters of field 7.
    ASSERT_TRUE(Apply(RunTable({RunEntry(2, 4)})));
    EXPECT_EQ(Runs(record.GetField(7)),
              (std::vector<std::pair<int, int>>{{2, 0}, {3, FormatRun::kUnderline}}));
    EarlierStyleRunTable runs;
    // Reads the table without applying it, so that the entry put in front can be looked at: one
    // entry goes in and two are kept.
    const Bytes table = RunTable({RunEntry(10, 0x40)});
    ASSERT_TRUE(runs.Read(table, 0, record, settings));
    ASSERT_EQ(runs.GetEntries().size(), 2u);
    EXPECT_EQ(runs.GetEntries()[0].height, 14);
    EXPECT_EQ(runs.GetEntries()[0].font, 256);
    // 0x60 is 0x20 and 0x40 together, and superscript wins; 0x40 alone is subscript.
    EXPECT_EQ(EarlierStyleRunTable::StyleBitsOfFace(0x60), FormatRun::kSuperscript);
    EXPECT_EQ(EarlierStyleRunTable::StyleBitsOfFace(0x40), FormatRun::kSubscript);
}

TEST_F(StyleRunTest, EmptyWorkformFieldStillTakesASeparator)
{
    record.SetField(7, CStyledString());
    // Field 7 empty: its separator is 0, field 9 starts at 1.
    ASSERT_TRUE(Apply(RunTable({RunEntry(0, 0), RunEntry(2, 1)})));
    // Field 9 holds positions 1-5. Bold from 2 leaves its first character plain; without the
    // separator of the empty field it would leave two.
    EXPECT_EQ(Runs(record.GetField(9)), (std::vector<std::pair<int, int>>{{1, 0}, {4, 1}}));
}

TEST_F(StyleRunTest, UnsoundTablesAreRefused)
{
    // Takes one byte off, so the count still promises a whole entry but just 19 bytes follow.
    auto Cut = [](Bytes b) {
        b.pop_back();
        return b;
    };
    // Several tables open with a sound bold entry at 0. If such a table were applied up to its bad
    // part, field 7 would turn bold, so refusing means leaving the record untouched.
    const struct {
        const char* name;
        Bytes table;
    } cases[] = {
        {"no-table marker", Concat(Bytes{0xFE, 0xFE, 0xFE, 0xFE}, RunTable({RunEntry(0, 1)}))},
        {"short marker", Bytes{0, 0}},
        {"count 0", RunTable({})},
        {"entries cut short", Cut(RunTable({RunEntry(0, 1)}))},
        {"start above 0x7FFFFFFF", RunTable({RunEntry(0, 1), RunEntry(0x80000000, 0)})},
        {"starts going down", RunTable({RunEntry(0, 1), RunEntry(8, 0), RunEntry(4, 2)})},
        {"ascent above height", RunTable({RunEntry(0, 1, 10, 11)})},
        {"outline face", RunTable({RunEntry(0, 0x08)})},
        {"filler set", RunTable({RunEntry(0, 1, 14, 12, 12, 1)})},
        {"point size 256", RunTable({RunEntry(0, 1, 14, 12, 256)})},
    };
    // The cases share one record, so a run left by one of them would also fail those after it.
    for (const auto& c : cases) {
        EXPECT_FALSE(Apply(c.table)) << c.name;
        EXPECT_EQ(Runs(record.GetField(7)), (std::vector<std::pair<int, int>>{{5, 0}})) << c.name;
    }
}

TEST_F(StyleRunTest, FieldOutsideTheWorkformMeansNoRuns)
{
    record.SetField(4, CStyledString("Other")); // workform 1 does not use field 4
    // Text in a field the workform does not count would leave the positions without a sure
    // meaning, so the table as a whole is refused, even for field 7.
    EXPECT_FALSE(Apply(RunTable({RunEntry(0, 1)})));
    EXPECT_EQ(Runs(record.GetField(7)), (std::vector<std::pair<int, int>>{{5, 0}}));
    // Clearing field 4 takes the first reason away, so the next refusal comes from the workform
    // alone.
    record.SetField(4, CStyledString());
    record.SetWorkform(20); // a user workform without a settings block
    EXPECT_FALSE(Apply(RunTable({RunEntry(0, 1)})));
}

TEST(EarlierRecord, DecodesBothStreamLayouts)
{
    EarlierSettingsDocument settings;
    {
        DBRecord record;
        EarlierDatabaseHeader header{20, false, std::nullopt};
        // The table follows directly on the field terminator. "M\x81ller" takes 0-5 and its
        // separator 6, so bold from 6 covers the five characters of field 9 and none of field 7.
        const Bytes stream =
            test::Format20File::Stream(1, 0x01020304,
                                       Concat(TaggedFields({{7, "M\x81ller"}, {9, "A_b_c"}}),
                                              RunTable({RunEntry(0, 0), RunEntry(6, 1)})));
        DecodeEarlierRecord(header, stream, settings, record);
        EXPECT_EQ(record.GetWorkform(), 1);
        EXPECT_EQ(record.GetRecordIdNumber(), 0x01020304);
        EXPECT_EQ(record.GetField(7).GetText(), "M\xFCller"); // DOS table, flag off
        EXPECT_EQ(record.GetField(9).GetText(), "A_b_c");     // no delimiter in format 20
        EXPECT_EQ(Runs(record.GetField(9)), (std::vector<std::pair<int, int>>{{5, 1}}));
    }
    {
        DBRecord record;
        EarlierDatabaseHeader header{20, true, std::nullopt};
        // No style table follows the fields here, and the text is decoded all the same.
        const Bytes stream = test::Format20File::Stream(1, 1, TaggedFields({{7, "Caf\x8E"}}));
        DecodeEarlierRecord(header, stream, settings, record);
        EXPECT_EQ(record.GetField(7).GetText(), "Caf\xE9"); // Macintosh set
    }
    {
        DBRecord record;
        EarlierDatabaseHeader header{13, false, uint8_t('_')};
        // This layout has a 40-byte head, the number with its high byte first, and 0x5C as
        // terminator. The header's delimiter splits "x_y_z" into three runs of one character.
        const Bytes stream = test::DosFile::Stream(2, 0x0102, TaggedFields({{4, "x_y_z"}}, 0x5C));
        DecodeEarlierRecord(header, stream, settings, record);
        EXPECT_EQ(record.GetWorkform(), 2);
        EXPECT_EQ(record.GetRecordIdNumber(), 0x0102);
        EXPECT_EQ(record.GetField(4).GetText(), "xyz");
        EXPECT_EQ(Runs(record.GetField(4)),
                  (std::vector<std::pair<int, int>>{{1, 0}, {1, FormatRun::kUnderline}, {1, 0}}));
    }
    DBRecord record;
    // Seven bytes cannot hold the 40-byte head of this layout, so decoding throws instead of
    // giving an empty record.
    EXPECT_THROW(DecodeEarlierRecord({12, false, std::nullopt}, Bytes(7, 0), settings, record),
                 CFileException);
}

struct EarlierFileTest : ::testing::Test {
    // Writes the bytes to the same path each time, so a test closes the file before it calls this
    // again.
    EarlierDatabaseFile& Open(const Bytes& bytes)
    {
        test::WriteBytes(path, bytes);
        file.SetPath(path);
        EXPECT_TRUE(file.Open());
        return file;
    }
    std::vector<uint32_t> RecordBlocks()
    {
        std::vector<uint32_t> blocks;
        // Block 0 is a header block and cannot start a record, so 0 can mean that there are no
        // more.
        for (uint32_t b = file.FindFirstRecordBlock(); b != 0; b = file.FindNextRecordBlock(b))
            blocks.push_back(b);
        return blocks;
    }
    test::TempDir dir;
    fs::path path = dir.File("OLD.DAT");
    EarlierDatabaseFile file;
};

TEST_F(EarlierFileTest, Format20ChainsAcrossBlocksAndStopsAtAWrongType)
{
    test::Format20File dat;
    // A field text that runs over the block edge and the 256-byte chunk edge.
    const std::string longText(400, 'q');
    // The stream is 10 + 2 + 400 + 2 = 414 bytes and takes blocks 3 and 4, so the second record
    // starts at block 5.
    const uint32_t first = dat.Add(test::Format20File::Stream(1, 7, TaggedFields({{7, longText}})));
    const uint32_t second = dat.Add(test::Format20File::Stream(1, 8, TaggedFields({{9, "b"}})));
    Open(dat.bytes);
    EXPECT_EQ(RecordBlocks(), (std::vector<uint32_t>{first, second}));
    const auto stream = file.ReadRecordStream(first);
    // The stream is made of whole data areas, including the zeros behind the text; the terminator
    // marks where the fields end.
    EXPECT_EQ(stream.size(), 2 * 251u);
    EarlierFieldTexts texts;
    // Parsing starts at 10, behind the workform, number and zero bytes of the head.
    ParseEarlierTaggedFields(stream, 10, texts);
    EXPECT_EQ(texts[6], longText);
    file.Close();

    // The continuation typed as a first block: the chain ends before it (and it is scanned as
    // a record of its own).
    Bytes broken = dat.bytes;
    // Block 4 is now type 1, so the chain from block 3 yields its first 251 bytes and no error.
    broken[(first + 1) * 256] = 1;
    Open(broken);
    EXPECT_EQ(file.ReadRecordStream(first).size(), 251u);
    file.Close();

    // A chain that comes back to its first block stops there.
    Bytes looped = dat.bytes;
    // Block 4 now points back to block 3. Both are read once, giving 502 bytes, rather than
    // looping.
    looped[(first + 1) * 256 + 252] = static_cast<uint8_t>(first);
    looped[(first + 1) * 256] = 2;
    Open(looped);
    EXPECT_EQ(file.ReadRecordStream(first).size(), 2 * 251u);
    file.Close();

    // A next block past the end of the file.
    Bytes cut = dat.bytes;
    cut[first * 256 + 252] = 200;
    Open(cut);
    // A next number outside the file is an error, unlike a wrong type or a loop, which just end
    // the chain.
    EXPECT_THROW(file.ReadRecordStream(first), CFileException);
}

TEST_F(EarlierFileTest, DosFormatSkipsFreeBlocksAndLoopingFreeLists)
{
    test::DosFile dat(14, false, '_');
    // The header is block 0, so the three records take blocks 1, 2 and 3.
    const uint32_t a = dat.Add(test::DosFile::Stream(1, 1, TaggedFields({{7, "kept"}})));
    const uint32_t b = dat.Add(test::DosFile::Stream(1, 2, TaggedFields({{7, "deleted"}})));
    const uint32_t c = dat.Add(test::DosFile::Stream(1, 3, TaggedFields({{7, "kept too"}})));
    Bytes bytes = dat.Finished();
    bytes[254] = static_cast<uint8_t>(b); // free list: block 0 -> b -> b (a loop)
    bytes[b * 256 + 254] = static_cast<uint8_t>(b);
    Open(bytes);
    // The list is read before the scan, which then passes over the blocks in it. Reading must also
    // come to an end although b points to itself.
    file.ReadFreeBlockList();
    EXPECT_TRUE(file.IsFreeBlock(b));
    EXPECT_FALSE(file.IsFreeBlock(a));
    EXPECT_EQ(RecordBlocks(), (std::vector<uint32_t>{a, c}));

    // Byte 42 of the block is byte 41 of the stream, behind the block mark: the code of the first
    // field, normally 10 for field 7. With 0x32 there the block no longer counts as the start of a
    // record.
    bytes[a * 256 + 42] = 0x32; // first field code above the pattern's limit
    file.Close();
    Open(bytes);
    file.ReadFreeBlockList();
    EXPECT_EQ(RecordBlocks(), (std::vector<uint32_t>{c}));
}

TEST_F(EarlierFileTest, UnreadableFilesDoNotOpen)
{
    // The file is long enough for the header check, so it is refused for its content.
    test::WriteBytes(path, Bytes(1000, 'z'));
    file.SetPath(path);
    EXPECT_FALSE(file.Open());
    file.SetPath(dir.File("none.dat"));
    // Open answers false for a missing file, where IsEarlierDatabaseFile throws.
    EXPECT_FALSE(file.Open());
}

} // namespace
} // namespace qx
