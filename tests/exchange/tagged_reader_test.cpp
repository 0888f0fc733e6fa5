#include <gtest/gtest.h>

#include "database/fields/date_value.h"
#include "exchange/tagged/imported_record.h"
#include "exchange/tagged/tagged_reader.h"
#include "exchange/tagged/tagged_values.h"

namespace qx {
namespace {

std::vector<TaggedRecordText> ReadAll(const TaggedConfig& config, const std::string& text)
{
    TaggedRecordReader reader(config);
    std::vector<TaggedRecordText> records;
    reader.ReadText(text, [&](TaggedRecordText record) {
        records.push_back(std::move(record));
        return true;
    });
    return records;
}

std::string Describe(const TaggedRecordText& record)
{
    std::string text;
    for (const TaggedEntry& entry : record)
        text += entry.tag + "=" + entry.value + ";";
    return text;
}

TEST(TaggedReaderTest, RecordBoundariesAndContinuations)
{
    const struct {
        const char* config;
        std::string input;
        std::vector<std::string> records;
    } cases[] = {
        // Start tag ends the record before it; header lines before the first record skipped.
        {"record-start TY\nrecord-end ER\ncontinuation untagged",
         "Header: x\nTY  - JOUR\nTI  - A\nmore text\nER  -\nstray\nTY  - BOOK\nTI  - B\nTY  - X\n",
         {"TY=JOUR;TI=A more text;", "TY=BOOK;TI=B;", "TY=X;"}},
        // Blank lines end records; indented lines continue; CR LF line ends.
        {"record-end blank",
         "PMID- 1\r\nTI  - Long\r\n      title\r\n\r\n\r\nPMID- 2\r\n",
         {"PMID=1;TI=Long title;", "PMID=2;"}},
        // Without continuation an untagged line is dropped; lower-case words are no tags.
        {"record-end blank\ncontinuation none", "TI  - A\n  more\nResults - no tag\n", {"TI=A;"}},
        // The space form: three-digit tags, the leader line is no tag line.
        {"record-end blank\ntag-line space\ncontinuation none",
         "00714cam a22\n001 123\n245 10 $a Title\n\n",
         {"001=123;245=10 $a Title;"}},
        // Control characters inside values become blanks.
        {"record-end blank",
         std::string("TI  - a\x01"
                     "b\tc\n"),
         {"TI=a b\tc;"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const TaggedConfig config = ParseTaggedConfig(c.config);
        std::vector<std::string> got;
        for (const auto& record : ReadAll(config, c.input))
            got.push_back(Describe(record));
        EXPECT_EQ(got, c.records);
    }
}

TEST(TaggedReaderTest, HugeValuesAndRecordsAreCapped)
{
    const TaggedConfig config = ParseTaggedConfig("record-end blank");
    TaggedRecordReader reader(config);
    const std::string chunk(1000, 'x');
    reader.AddLine("AB  - " + chunk);
    for (int i = 0; i < 200; ++i)
        reader.AddLine("      " + chunk);
    for (std::size_t i = 0; i < kMaxTaggedEntries + 10; ++i)
        reader.AddLine("KW  - k");
    ASSERT_TRUE(reader.Finish());
    const TaggedRecordText record = reader.TakeRecord();
    EXPECT_EQ(record.size(), kMaxTaggedEntries);
    EXPECT_EQ(record[0].value.size(), kMaxTaggedValueLength);
}

TEST(TaggedValuesTest, DatesNormalise)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"2003/05/17/", "2003 May 17"},
        {"1999///", "1999"},
        {"1999/02/03", "1999 Feb 3"},
        {"2015///Spring", "2015 Spring"},
        {"2001-05-15", "2001 May 15"},
        {"2001/13/40/", "2001"},
        {"2001 Jan-Feb", "2001 Jan-Feb"},
        {"1995-1997", "1995-1997"},
        {" 2010 ", "2010"},
        {"In press/", "In press"},
        {"", ""},
        {"/", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NormaliseTaggedDate(c.in), c.out) << c.in;
    }
    // The normalised form is what the date fields read.
    const DateValue date("2003 May 17");
    EXPECT_EQ(date.start.year, 2003);
    EXPECT_EQ(date.start.month, 5);
    EXPECT_EQ(date.start.day, 17);
}

TEST(TaggedValuesTest, InitialsSubfieldsAndDois)
{
    EXPECT_EQ(ExpandInitials("Smith JA"), "Smith, J. A.");
    EXPECT_EQ(ExpandInitials("van der Berg J"), "van der Berg, J.");
    EXPECT_EQ(ExpandInitials("Smith, John"), "Smith, John");
    EXPECT_EQ(ExpandInitials("WHO"), "WHO");
    EXPECT_EQ(ExpandInitials("Smith Jr"), "Smith Jr");

    EXPECT_EQ(MarcSubfields("10 $a Title : $b sub / $c Me.", "ab"), "Title : sub /");
    EXPECT_EQ(MarcSubfields("1  $aSmith, J., $d1950-", ""), "Smith, J., 1950-");
    EXPECT_EQ(MarcSubfields("12345", "a"), "12345");
    EXPECT_EQ(MarcSubfields("$", "a"), "$");

    EXPECT_EQ(DoiAddress("10.1186/s1 [doi]"), "https://doi.org/10.1186/s1");
    EXPECT_EQ(DoiAddress("https://doi.org/10.1/x"), "https://doi.org/10.1/x");
    EXPECT_EQ(DoiAddress("8012 [pii]"), "");
    EXPECT_EQ(DoiAddress("version 10.5"), "");
}

TEST(TaggedValuesTest, TextIsConvertedToStoredCodePages)
{
    // Windows-1252 characters become their bytes; others take a run of a set that holds them.
    const CStyledString western = ImportedText("M\xC3\xBCller", TaggedCharset::kUtf8);
    EXPECT_EQ(western.GetText(), "M\xFCller");
    ASSERT_EQ(western.GetRuns().GetSize(), 1);

    const CStyledString polish = ImportedText("\xC5\x81ukasz", TaggedCharset::kUtf8);
    EXPECT_EQ(polish.GetText(), "\xA3ukasz");
    ASSERT_EQ(polish.GetRuns().GetSize(), 2);
    EXPECT_EQ(polish.GetRuns()[0].charSet, 238);

    // Not UTF-8 after all: the bytes are taken as Windows-1252, never lost.
    EXPECT_EQ(ImportedText("M\xFCller", TaggedCharset::kUtf8).GetText(), "M\xFCller");
    EXPECT_EQ(ImportedText("\xC3", TaggedCharset::kUtf8).GetText(), "\xC3");
    EXPECT_EQ(ImportedText("\xED\xA0\x80", TaggedCharset::kUtf8).GetText(), "\xED\xA0\x80");
    EXPECT_EQ(ImportedText("M\xC3\xBCller", TaggedCharset::kWindows1252).GetText(),
              "M\xC3\xBCller");
}

TEST(ImportedRecordTest, BuildsFieldsByTheMappings)
{
    const TaggedConfig config = ParseTaggedConfig(R"(record-end blank
type-tag PT
type "Journal Article" 0
type Book 1
default-type 12
join keywords /
map ID id
map FAU 1
map AU 1 initials unless=FAU
map TI 4
map BT 9 types=1
map JT 10 once
map TA 10 once
map SP 25 once
map EP 25 join=-
map MH 45 strip-start=*
map PG 42 prefix="Pages: "
)");
    const TaggedRecordText text = {
        {"ID", "  A123456789012345678901234 "},
        {"PT", "Review"},
        {"PT", "Book"},
        {"AU", "Smith JA"},
        {"TI", "  Title  "},
        {"BT", "Book title"},
        {"TA", "Abbrev"},
        {"JT", "Full"},
        {"SP", "10"},
        {"EP", "20"},
        {"MH", "*Humans"},
        {"MH", "Cats/physiology"},
        {"MH", "   "},
        {"PG", ""},
        {"XX", "unmapped"},
    };
    const ImportedRecord record = BuildImportedRecord(config, text);
    EXPECT_EQ(record.workform, 1);
    EXPECT_EQ(record.recordId, "A1234567890123456789");
    EXPECT_EQ(record.Field(1).GetText(), "Smith, J. A.");
    EXPECT_EQ(record.Field(4).GetText(), "Title");
    EXPECT_EQ(record.Field(9).GetText(), "Book title");
    EXPECT_EQ(record.Field(10).GetText(), "Abbrev");
    EXPECT_EQ(record.Field(25).GetText(), "10-20");
    EXPECT_EQ(record.Field(45).GetText(), "Humans/Cats/physiology");
    EXPECT_TRUE(record.Field(42).IsEmpty());

    // With FAU present AU is skipped; without a matching type the default workform.
    const ImportedRecord other = BuildImportedRecord(
        config, {{"PT", "Letter"}, {"FAU", "Smith, John"}, {"AU", "Smith J"}, {"BT", "x"}});
    EXPECT_EQ(other.workform, 12);
    EXPECT_EQ(other.Field(1).GetText(), "Smith, John");
    EXPECT_TRUE(other.Field(9).IsEmpty());
}

TEST(ImportedRecordTest, FieldsAreCutAtTheirLimit)
{
    const TaggedConfig config = ParseTaggedConfig("record-end blank\nmap AB 43");
    TaggedRecordText text;
    for (int i = 0; i < 5; ++i)
        text.push_back({"AB", std::string(kMaxTaggedValueLength, 'a')});
    const ImportedRecord record = BuildImportedRecord(config, text);
    EXPECT_EQ(record.Field(43).GetLength(), kMaxImportedFieldLength);
}

} // namespace
} // namespace qx
