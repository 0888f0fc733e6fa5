// Delimited export: whole files of a fixture database in each preset against golden files,
// the column rules of single lines, the settings' archive forms and the warning.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "exchange/delimited/delimited_export.h"
#include "platform/archive.h"
#include "platform/file.h"
#include "resources/strings_delimited.h"
#include "tests/exchange/delimited_test_support.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

using test::DelimitedFixture;

// Reads in binary mode so that the "\r\n" record ends stay as they are in the file and the
// comparison is byte for byte. A file that can't be opened gives an empty string, so a missing
// golden file shows up as a mismatch with any non-empty export.
std::string ReadGolden(const std::string& name)
{
    const std::filesystem::path path = qx::test::DataDir() / "delimited" / name;
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Starts from the Custom preset, so whatever isn't set here keeps that preset's value. A delimiter
// of 0 also turns quoting off, and a replacement of 0 stands for none. The record separator '\r'
// comes out as "\r\n" in the cases below, while '|' comes out alone.
DelimitedFormat Custom(char fieldSeparator, char recordSeparator, char delimiter = 0,
                       char replacement = 0)
{
    DelimitedFormat format = DelimitedPreset(DelimitedFormatType::Custom);
    format.fieldSeparator = fieldSeparator;
    format.recordSeparator = recordSeparator;
    format.delimitFields = delimiter != 0;
    format.delimiter = delimiter;
    format.replacement = replacement;
    return format;
}

struct DelimitedExportTest : DelimitedFixture {
    // Three records: a built-in workform with a quote in a field, a workform of id 30 with a
    // paragraph and a tab in its title, and a twelve-field workform.
    void AddFixtureRecords()
    {
        Add(0, "12", {{1, "Smith, \"J\""}, {4, "Cancer"}});
        Add(30, "13", {{1, "Doe"}, {4, "Line one\rLine two\tTabbed"}, {10, "J Med"}, {38, "n"}});
        Add(31, "14", {{1, "Roe"}, {12, "last"}});
    }
};

TEST_F(DelimitedExportTest, PresetsWriteTheGoldenFiles)
{
    // The same three records serve each case, since exporting doesn't consume them; what differs
    // between cases is the format and the options.
    AddFixtureRecords();
    DelimitedExportOptions noDefinitions;
    noDefinitions.exportWorkformDefinitions = false;
    const struct {
        const char* golden;
        DelimitedFormat format;
        DelimitedExportOptions options;
    } cases[] = {
        {"comma.txt", DelimitedPreset(DelimitedFormatType::Comma), {}},
        {"tab.txt", DelimitedPreset(DelimitedFormatType::Tab), noDefinitions},
        {"custom.txt", Custom(';', '|', '\'', '`'), noDefinitions},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        const std::string written = Export(c.format, c.options);
        const std::string golden = ReadGolden(c.golden);
        // On a mismatch the bytes produced are kept, for instance in /tmp/qx-delimited-comma.txt,
        // so they can be compared with the golden file by a tool that shows control characters.
        // EXPECT_EQ then records the failure and the loop goes on to the next case.
        if (written != golden)
            std::ofstream(std::string("/tmp/qx-delimited-") + c.golden, std::ios::binary)
                << written;
        EXPECT_EQ(written, golden);
    }
}

TEST_F(DelimitedExportTest, LinesFollowTheColumnRules)
{
    const DelimitedFormat comma = DelimitedPreset(DelimitedFormatType::Comma);
    DelimitedExportOptions selected;
    // Fields 1 and 4 are chosen. In the case that uses this, field 2 holds "1999", which is
    // missing from the expected line, yet its three field columns remain: "a", an empty one and
    // "t". Dropping unselected columns would shift the later values under the wrong heading.
    selected.selectedFieldsOnly = true;
    selected.fields.Set(1);
    selected.fields.Set(4);
    DelimitedFormat idsOnly = DelimitedPreset(DelimitedFormatType::Tab);
    // Removes the leading workform column, so the line begins with the record ID: "7" and three
    // empty fields.
    idsOnly.workformIndicators = false;
    // A, the ID, then fields 1-45 with Cancer in the fourth: every column quoted.
    std::string commaLine = "\"A\",\"12\",\"\",\"\",\"\",\"Cancer\"";
    // Adds the 41 empty quoted columns for fields 5 to 45, which makes 47 columns with the
    // workform and the ID.
    for (int n = 5; n <= 45; ++n)
        commaLine += ",\"\"";
    commaLine += "\r\n";
    // Without quoting, each separator or line break becomes one character: "a\tb\rc\nd|e" gives
    // "a~b~c~d~e", and "\r\n" gives two spaces when no replacement is set. The ID gets the same
    // treatment, "1\t0" becoming "1~0". With quoting and no replacement, a delimiter directly
    // before a separator turns into a space, so in say "x", "y" the quote after x goes and the
    // others stay.
    const struct {
        const char* name;
        int16_t workform;
        std::string id;
        test::FieldTexts fields;
        DelimitedFormat format;
        DelimitedExportOptions options;
        std::string line;
    } cases[] = {
        {"comma: 45 quoted columns after A and the ID",
         0,
         "12",
         {{4, "Cancer"}},
         comma,
         {},
         commaLine},
        {"selected fields keep every column",
         0,
         "5",
         {{1, "a"}, {2, "1999"}, {4, "t"}},
         DelimitedPreset(DelimitedFormatType::Tab),
         selected,
         "A\t5\ta\t\tt\r\n"},
        {"other record separator ends with it alone",
         0,
         "5",
         {{4, "t"}},
         Custom('\t', '|'),
         {},
         "A\t5\t\t\tt|"},
        {"id 20 and more: the comma name",
         30,
         "6",
         {{4, "t"}},
         Custom('\t', '|'),
         {},
         "Journal, Article\t6\t\tt\t\t|"},
        {"no workform column", 0, "7", {}, idsOnly, {}, "7\t\t\t\r\n"},
        {"replacement equal to the delimiter keeps the text",
         0,
         "8",
         {{4, "a\"b"}},
         Custom(',', '\r', '"', '"'),
         {},
         "\"A\",\"8\",\"\",\"\",\"a\"b\"\r\n"},
        {"no replacement: only a delimiter before a separator goes",
         0,
         "9",
         {{4, "say \"x\", \"y\""}},
         Custom(',', '\r', '"'),
         {},
         "\"A\",\"9\",\"\",\"\",\"say \"x , \"y\"\"\r\n"},
        {"unquoted: separators and line breaks become the replacement",
         0,
         "1\t0",
         {{4, "a\tb\rc\nd|e"}},
         Custom('\t', '|', 0, '~'),
         {},
         "A\t1~0\t\t\ta~b~c~d~e|"},
        {"unquoted without replacement: a space",
         0,
         "3",
         {{1, "x\r\ny"}},
         DelimitedPreset(DelimitedFormatType::Tab),
         {},
         "A\t3\tx  y\t\t\r\n"},
    };
    // Builds each record in memory and formats it directly, without a database or a writer. The
    // column order comes from the workform: field 4 is the third field column for workform 0 and
    // the second for workform 30.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DBRecord record;
        record.SetWorkform(c.workform);
        record.SetRecordIdText(c.id);
        for (const auto& [n, text] : c.fields)
            record.SetField(n, CStyledString(text));
        EXPECT_EQ(DelimitedExportLine(record, services.workforms, c.format, c.options), c.line);
    }
}

TEST_F(DelimitedExportTest, StopEndsAfterTheCurrentRecordKeepingTheLinesWritten)
{
    AddFixtureRecords();
    test::ScriptedProgressFactory progress;
    // The factory isn't handed to the writer; that it recorded a range after Run shows that the
    // export reached it. The stop comes at the second update, with a third record still to go.
    progress.stopAtUpdate = 2;
    std::ostringstream out;
    DelimitedExportWriter writer(doc.get(), &db().GetMarkedRecords(), out, services.workforms);
    DelimitedExportOptions options;
    // With the definitions left out, the text starts with the first record, and the count of '\n'
    // below is the count of records written.
    options.exportWorkformDefinitions = false;
    writer.SetFormat(DelimitedPreset(DelimitedFormatType::Tab), options);
    // Run reports false for a stopped export even though its two finished lines stay in the
    // stream, so the result alone doesn't tell whether there is output.
    EXPECT_FALSE(writer.Run(true));
    EXPECT_EQ(progress.ranges.at(0).titleId, IDS_EXPORTING_MARKED_RECORDS);
    const std::string text = out.str();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
    EXPECT_TRUE(text.starts_with("A\t12\t"));
}

TEST(DelimitedFormatArchive, FormatsAndOptionsKeepTheirByteImages)
{
    DelimitedFormat comma = DelimitedPreset(DelimitedFormatType::Comma);
    const std::vector<uint8_t> image = ArchiveToBytes(comma);
    // Two separators, a four-byte flag, the delimiter and its replacement, then three more
    // four-byte flags, 20 bytes in all. Flags are stored low byte first, so true is 1, 0, 0, 0.
    // Reordering or resizing a member changes this image and makes settings already stored
    // unreadable.
    EXPECT_EQ(image, (std::vector<uint8_t>{',', '\r', 1, 0, 0, 0, '"', '\'', 1, 0,
                                           0,   0,    1, 0, 0, 0, 1,   0,    0, 0}));
    DelimitedFormat loaded;
    ASSERT_TRUE(LoadFromBytes(image, loaded));
    EXPECT_EQ(loaded, comma);

    DelimitedExportOptions options;
    options.selectedFieldsOnly = true;
    options.fields.Set(4);
    const std::vector<uint8_t> optionImage = ArchiveToBytes(options);
    // Bytes 4 to 9 hold the field set with the field number as bit number: field 4 is 1 << 4, or
    // 0x10, in the first of them. The last flag is one this test leaves at its default.
    EXPECT_EQ(optionImage, (std::vector<uint8_t>{1, 0, 0, 0, 0x10, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
    // A short image is refused and leaves the value as it was.
    DelimitedExportOptions kept;
    EXPECT_FALSE(
        LoadFromBytes(std::vector<uint8_t>(optionImage.begin(), optionImage.end() - 5), kept));
    // The nine bytes left end inside the field set, after the flag that is 1 in the image. Finding
    // it still false shows that loading doesn't leave a half-read value behind.
    EXPECT_FALSE(kept.selectedFieldsOnly);
}

TEST(DelimitedExportWarning, SaysWhatTheFormatReplaces)
{
    const std::string styles =
        "All Styles, including superscript and subscript, are removed from the exported text.";
    // The presets are compared as whole texts. Comma has a replacement for its delimiter and needs
    // no second paragraph, while Tab has none and has to announce the space.
    EXPECT_EQ(ExportWarningText(DelimitedPreset(DelimitedFormatType::Comma)), styles);
    EXPECT_EQ(ExportWarningText(DelimitedPreset(DelimitedFormatType::Tab)),
              styles + "\n\nSeparator characters and line breaks inside the exported text are "
                       "replaced by a space, so that each record stays on one line.");
    // For custom formats a telling fragment is enough: the first must name the replacement
    // character, the second must warn about quoted text that has no replacement.
    EXPECT_NE(ExportWarningText(Custom('\t', '\r', 0, '~')).find("replaced by \"~\""),
              std::string::npos);
    EXPECT_NE(ExportWarningText(Custom(',', '\r', '"')).find("would end its field early"),
              std::string::npos);
}

} // namespace
} // namespace qx
