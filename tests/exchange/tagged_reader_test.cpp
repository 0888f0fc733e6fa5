#include <gtest/gtest.h>

#include "database/fields/date_value.h"
#include "exchange/tagged/imported_record.h"
#include "exchange/tagged/tagged_dates.h"
#include "exchange/tagged/tagged_names.h"
#include "exchange/tagged/tagged_reader.h"
#include "exchange/tagged/tagged_values.h"
#include "foundation/text/text_edge.h"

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
        text += (entry.broken ? "!" : entry.tag + "=") + entry.value + ";";
    return text;
}

TEST(TaggedReaderTest, RecordBoundariesAndContinuations)
{
    const struct {
        const char* config;
        std::string input;
        std::vector<std::string> records;
    } cases[] = {
        // Start tag ends the record before it; header lines before the first record skipped;
        // a tag line after ER begins a record of its own; continuation lines keep their breaks.
        {"tag-line ris\nrecord-start TY\nrecord-end ER\ncontinuation untagged",
         "Header: x\nTY  - JOUR\nTI  - A \nmore text\nER  -\nstray\nAU  - Z\nTY  - BOOK\nTI  - "
         "B\nTY  - X\n",
         {"TY=JOUR;TI=A\nmore text;", "AU=Z;", "TY=BOOK;TI=B;", "TY=X;"}},
        // With the start tag required, tag lines outside a record are skipped with their
        // continuations.
        {"tag-line ris\nrecord-start TY required\nrecord-end ER\ncontinuation untagged",
         "AU  - Z\nmore\nTY  - JOUR\nTI  - A\nER  - \nTI  - B\nTY  - X\n",
         {"TY=JOUR;TI=A;", "TY=X;"}},
        // RIS tags are exactly two characters, two blanks and a dash: a continuation line such
        // as "NF-kappa B" or "IL - 6" stays with its value.
        {"tag-line ris\nrecord-end ER\ncontinuation untagged",
         "TY  - JOUR\nAB  - Levels of\nNF-kappa B/p65 rose\nIL - 6 too\nKW  -\nER  - \n",
         {"TY=JOUR;AB=Levels of\nNF-kappa B/p65 rose\nIL - 6 too;KW=;"}},
        // MEDLINE: blank lines end records; indented lines continue; a tag line after the
        // blank line begins a record without a PMID.
        {"tag-line medline\nrecord-start PMID\nrecord-end blank",
         "PMID- 1\r\nTI  - Long\r\n      title\r\nFAU - A\r\n\r\n\r\nTI  - No PMID\r\nPMID- 2\r\n",
         {"PMID=1;TI=Long\ntitle;FAU=A;", "TI=No PMID;", "PMID=2;"}},
        // Without continuation an untagged line breaks the layout: it is kept, marked, with
        // its line; lower-case words are no tags.
        {"record-end blank\ncontinuation none",
         "TI  - A\n  more\nResults - no tag\n",
         {"TI=A;!more;!Results - no tag;"}},
        // The dash form wants a blank or the line's end after the dash.
        {"record-end blank\ncontinuation untagged", "TI - A\nNF-kappa B\n", {"TI=A\nNF-kappa B;"}},
        // The space form of MARC lines: three-digit tags; the leader opens the record.
        {"record-end blank\ntag-line space\ntag-width 3\ncontinuation none\nleader LDR",
         "00714cam a22\n001 123\n245 10 $a Title\n24 x\n\n",
         {"LDR=00714cam a22;001=123;245=10 $a Title;!24 x;"}},
        // Web of Science: two-character tags, one blank; indented lines; FN and VR ignored.
        {"tag-line space\ntag-width 2\nrecord-start PT\nrecord-end ER\nignore FN VR EF",
         "FN Clarivate\nVR 1.0\nPT J\nAU Smith, J\n   Jones, K\nPMID- 1\nER\n\nEF\n",
         {"PT=J;AU=Smith, J\nJones, K;!PMID- 1;"}},
        // EndNote's "%A" and the mnemonic MARC form "=245  10$a".
        {"tag-line percent\nrecord-end blank\ncontinuation untagged",
         "%0 Book\n%K one\ntwo\n50% of it\n",
         {"%0=Book;%K=one\ntwo\n50% of it;"}},
        {"tag-line equals\nrecord-start LDR\nrecord-end blank",
         "=LDR  00714cam\n=245  10$aTitle\n=24  x\n=001  1\n",
         {"LDR=00714cam;245=10$aTitle;!=24  x;001=1;"}},
        // Lines end at CR alone too; control characters inside values become blanks.
        {"record-end blank", "TI  - A\rAU  - B\r\rTI  - C", {"TI=A;AU=B;", "TI=C;"}},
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
    EXPECT_TRUE(record[0].cut);
    EXPECT_FALSE(record[1].cut);
}

TEST(TaggedValuesTest, DatesNormaliseAndMerge)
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
        {"20240305", "2024 Mar 5"},
        {"2001/13/40/", "2001"},
        {"2001 Jan-Feb", "2001 Jan-Feb"},
        {"2019 Dec 12", "2019 Dec 12"},
        {"December 15, 2001", "2001 Dec 15"},
        {"15 June 2019", "2019 Jun 15"},
        {"JUN 15", "Jun 15"},
        {"SPR", "Spring"},
        {"c2002.", "2002"},
        {"[1999]", "1999"},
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

    // A leading month keeps the year another tag gives; a month of another year is not taken.
    const auto merge = [](std::vector<const char*> values) {
        std::vector<TaggedDate> dates;
        for (const char* value : values)
            dates.push_back(ParseTaggedDate(value));
        return MergeTaggedDates(dates);
    };
    EXPECT_EQ(merge({"Jun", "2019"}), "2019 Jun");
    EXPECT_EQ(merge({"2019///", "2019/06/15/"}), "2019 Jun 15");
    EXPECT_EQ(merge({"2020", "2019/12/03"}), "2020");
    EXPECT_EQ(merge({"1999 [cited 2020 Jan 5]", "Jun"}), "1999 [cited 2020 Jan 5]");
    EXPECT_EQ(merge({"Spring"}), "Spring");
}

TEST(TaggedValuesTest, NamesAndCapitals)
{
    const struct {
        const char* in;
        const char* out;
    } names[] = {
        {"Smith JA", "Smith, J. A."},
        {"van der Berg J", "van der Berg, J."},
        {"Nowak \xC5\x81", "Nowak, \xC5\x81."},
        {"J. A. Smith", "Smith, J. A."},
        {"J.A. Smith", "Smith, J. A."},
        {"Smith,John", "Smith, John"},
        {"Smith, JA", "Smith, J. A."},
        {"Smith, J.A.", "Smith, J. A."},
        {"M\xC3\xBCller, Anna K", "M\xC3\xBCller, Anna K."},
        {"Smith, John, Jr.", "Smith, John =Jr."},
        {"Dupont, J.-P.", "Dupont, J.-P."},
        {"WHO", "WHO"},
        {"=World Health Organization", "=World Health Organization"},
        {"Centers for Disease Control CDC", "Centers for Disease Control CDC"},
        {"Smith Jr", "Smith Jr"},
        {"John Smith", "John Smith"},
    };
    for (const auto& c : names) {
        EXPECT_EQ(NormalisePersonName(c.in), c.out) << c.in;
    }
    EXPECT_EQ(TitleCaseCapitals("JOURNAL OF CELL BIOLOGY"), "Journal of Cell Biology");
    EXPECT_EQ(TitleCaseCapitals("BMC PUBLIC HEALTH"), "BMC Public Health");
    EXPECT_EQ(TitleCaseCapitals("IEEE TRANSACTIONS ON CELL-CYCLE DATA"),
              "IEEE Transactions on Cell-Cycle Data");
    EXPECT_EQ(TitleCaseCapitals("\xC3\x89TUDES CLINIQUES"), "\xC3\x89tudes Cliniques");
    EXPECT_EQ(TitleCaseCapitals("Nature"), "Nature");
}

TEST(TaggedValuesTest, SubfieldsCitationsAndDois)
{
    EXPECT_EQ(MarcSubfields("10 $a Title : $b sub / $c Me.", "ab"), "Title : sub /");
    EXPECT_EQ(MarcSubfields("1  $aSmith, J., $d1950-", ""), "Smith, J., 1950-");
    EXPECT_EQ(MarcSubfields(" 0 $a Venice $v Fiction.", "av", " -- "), "Venice -- Fiction.");
    EXPECT_EQ(MarcSubfields("10$aCosts {dollar}5 :$bless", "ab", " ", true), "Costs $5 : less");
    EXPECT_EQ(MarcSubfields("10 $a Costs$5", "a"), "Costs$5");
    EXPECT_EQ(MarcSubfields("12345", "a"), "12345");
    EXPECT_EQ(MarcSubfields("$", "a"), "$");

    const char* source = "J Cells. 2003 May 17;12(4):101-10. doi: 10.1/x. Epub 2003 Apr 1.";
    EXPECT_EQ(CitationSourcePart(source, CitationPart::kJournal), "J Cells");
    EXPECT_EQ(CitationSourcePart(source, CitationPart::kDate), "2003 May 17");
    EXPECT_EQ(CitationSourcePart(source, CitationPart::kVolume), "12");
    EXPECT_EQ(CitationSourcePart(source, CitationPart::kIssue), "4");
    EXPECT_EQ(CitationSourcePart(source, CitationPart::kPages), "101-10");
    EXPECT_EQ(CitationSourcePart("Nature. 2019;570:e1.", CitationPart::kIssue), "");
    EXPECT_EQ(CitationSourcePart("Nature. 2019;570:e1.", CitationPart::kPages), "e1");
    EXPECT_EQ(CitationSourcePart("Just a title", CitationPart::kJournal), "");

    EXPECT_EQ(DoiAddress("10.1186/s1 [doi]"), "https://doi.org/10.1186/s1");
    EXPECT_EQ(DoiAddress("https://doi.org/10.1/x"), "https://doi.org/10.1/x");
    EXPECT_EQ(DoiAddress("8012 [pii]"), "");
    EXPECT_EQ(DoiAddress("version 10.5"), "");
}

TEST(TaggedValuesTest, CatalogueMarksFullerNamesDoiLinksAndUnstorableText)
{
    const struct {
        const char* in;
        const char* out;
    } catalogue[] = {
        {"[Wooster, Ohio]", "Wooster, Ohio"},
        {"<1973-c1980 >", "1973-1980"},
        {"[1975?]", "1975?"},
        {"p1999", "1999"},
        {"\xC2\xA9"
         "2001",
         "2001"},
        {"2545 [2002]", "2545 (2002)"},
        {"1980 [i.e. 1981]", "1980 (i.e. 1981)"},
        {"  New   York ", "New York"},
        {"cop. 1990", "cop. 1990"},
        {"Paris", "Paris"},
    };
    for (const auto& c : catalogue) {
        EXPECT_EQ(WithoutCataloguingMarks(c.in), c.out) << c.in;
    }

    const struct {
        const char* name;
        const char* fuller;
        const char* out;
    } fuller[] = {
        {"Lowe, Vincent", "(Vincent D.)", "Lowe, Vincent D."},
        {"Smith, J. A", "(John Adam),", "Smith, John Adam"},
        {"Smith, J.", "(John Adam)", "Smith, John Adam"},
        {"Behbudyan, Sandro", "(Sandro Artashesi)", "Behbudyan, Sandro Artashesi"},
        {"Smith, John", "(Jack)", "Smith, John"},   // not spelled out: the heading stays
        {"Smith, J. A.", "(John)", "Smith, J. A."}, // fewer words than the given names
        {"P\xC4\x81\xE1\xB9\x87ini", "(x)", "P\xC4\x81\xE1\xB9\x87ini"}, // no given names
        {"Lowe, Vincent", "", "Lowe, Vincent"},
    };
    for (const auto& c : fuller) {
        EXPECT_EQ(WithFullerName(c.name, c.fuller), c.out) << c.name;
    }

    EXPECT_EQ(DoiLinkAddress("http://dx.doi.org/10.1000/ABC.1"), "https://doi.org/10.1000/ABC.1");
    EXPECT_EQ(DoiLinkAddress(" https://doi.org/10.2/x "), "https://doi.org/10.2/x");
    EXPECT_EQ(DoiLinkAddress("https://www.doi.org/10.3/y"), "https://doi.org/10.3/y");
    EXPECT_EQ(DoiLinkAddress("http://example.org/10.1/x"), "http://example.org/10.1/x");
    EXPECT_EQ(DoiLinkAddress("http://dx.doi.org/"), "http://dx.doi.org/");
    EXPECT_EQ(DoiLinkAddress("doi.org/10.1/x"), "doi.org/10.1/x");

    // Armenian and Bengali have no code page; Latin with a few such letters, Chinese and Thai
    // are stored.
    EXPECT_TRUE(MostlyUnstorable("\xD5\x84\xD5\xA1\xD5\xB6\xD5\xA1\xD5\xB6 : 1946"));
    EXPECT_TRUE(MostlyUnstorable("\xE0\xA6\x87\xE0\xA6\x82\xE0\xA6\xB0\xE0\xA6\xBE"));
    EXPECT_FALSE(MostlyUnstorable("Smbatyants\xCA\xBB, Artak"));
    EXPECT_FALSE(MostlyUnstorable("\xE5\xAE\x87\xE5\xAE\x99"));
    EXPECT_FALSE(MostlyUnstorable("\xE0\xB8\x9E\xE0\xB8\xA3\xE0\xB8\xB0"));
    EXPECT_FALSE(MostlyUnstorable("plain"));
    EXPECT_FALSE(MostlyUnstorable("\xFF\xFE not UTF-8"));

    EXPECT_EQ(ComparisonKey("Amber"), ComparisonKey("aMBER"));
    EXPECT_EQ(ComparisonKey("\xC3\x84rger"), ComparisonKey("\xC3\xA4rger"));
    EXPECT_EQ(ComparisonKey("Stra\xC3\x9F"
                            "e"),
              ComparisonKey("STRASSE"));
    EXPECT_NE(ComparisonKey("Amber"), ComparisonKey("Ambers"));

    // A subfield the filter refuses is left out and counted.
    int refused = 0;
    EXPECT_EQ(MarcSubfields(
                  "10 $a Title = $b x $c y", "ab", " ", false,
                  [](std::string_view text) { return text != "x"; }, &refused),
              "Title =");
    EXPECT_EQ(refused, 1);
}

TEST(TaggedValuesTest, TextIsConvertedToStoredCodePages)
{
    // Windows-1252 characters become their bytes; others take a run of a set that holds them,
    // which keeps the letters of the same word that it holds too.
    const CStyledString western = ImportedText("M\xC3\xBCller", TaggedCharset::kUtf8);
    EXPECT_EQ(western.GetText(), "M\xFCller");
    ASSERT_EQ(western.GetRuns().GetSize(), 1);

    const CStyledString polish = ImportedText("\xC5\x81ukasz", TaggedCharset::kUtf8);
    EXPECT_EQ(polish.GetText(), "\xA3ukasz");
    ASSERT_EQ(polish.GetRuns().GetSize(), 1);
    EXPECT_EQ(polish.GetRuns()[0].charSet, 238);

    // Not UTF-8 after all: the bytes are taken as Windows-1252, never lost.
    EXPECT_EQ(ImportedText("M\xFCller", TaggedCharset::kUtf8).GetText(), "M\xFCller");
    EXPECT_EQ(ImportedText("\xC3", TaggedCharset::kUtf8).GetText(), "\xC3");
    EXPECT_EQ(ImportedText("\xED\xA0\x80", TaggedCharset::kUtf8).GetText(), "\xED\xA0\x80");
    EXPECT_EQ(ImportedText("M\xC3\xBCller", TaggedCharset::kWindows1252).GetText(),
              "M\xC3\xBCller");
}

// Workform 0 uses fields 1, 4, 10, 20, 25, 38 and 45; workform 1 uses 7, 9, 20, 26 and 32.
bool TestFields(int16_t workform, int field)
{
    static const std::vector<int> journal = {1, 4, 10, 20, 25, 38, 42, 45};
    static const std::vector<int> book = {7, 9, 20, 26, 32, 42, 45};
    const std::vector<int>& used = workform == 1 ? book : journal;
    return std::find(used.begin(), used.end(), field) != used.end();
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
map FAU 1,7 name
map AU 1,7 name unless=FAU,CN
map TI 4,9 once
map T2 10 once types=0
map T2 32 once types=1
map JF 10 once
map JA 10 once unless=JF
map PY 20 date
map DA 20 date
map SP 25,26 once part=1
map EP 25 once part=2 join=-
map UR 38
map DO 38 doi
map KW 45 lines split=;
map MH 45 strip-start=*
map PG 42 prefix="Pages: "
map NT 42 last
)");
    ImportedRecordBuilder builder(config, TestFields);
    const TaggedRecordText journal = {
        {"ID", "  A123456789012345678901234 "},
        {"PT", "Review"},
        {"PT", "Journal Article"},
        {"AU", "Smith JA"},
        {"AU", "Smith JA"},
        {"TI", "  Title  "},
        {"TI", "Second title"},
        {"JA", "Abbrev"},
        {"JF", "Full"},
        {"DA", "Jun"},
        {"PY", "2019///"},
        {"EP", "20"},
        {"SP", "10"},
        {"UR", "http://dx.doi.org/10.1/x"},
        {"DO", "10.1/x"},
        {"KW", "cells; growth\nsignalling"},
        {"MH", "*Humans"},
        {"MH", "humans"},
        {"PG", ""},
        {"NT", "first"},
        {"NT", "second"},
        {"XX", "unmapped"},
    };
    const ImportedRecord record = builder.Build(journal);
    EXPECT_EQ(record.workform, 0);
    EXPECT_EQ(record.recordId, "A1234567890123456789");
    // Two authors of one name stay two; other fields keep a value once.
    EXPECT_EQ(record.Field(1).GetText(), "Smith, J. A.\rSmith, J. A.");
    EXPECT_EQ(record.Field(4).GetText(), "Title");
    EXPECT_EQ(record.Field(10).GetText(), "Full");
    EXPECT_EQ(record.Field(20).GetText(), "2019 Jun");
    EXPECT_EQ(record.Field(25).GetText(), "10-20");
    EXPECT_EQ(record.Field(38).GetText(), "http://dx.doi.org/10.1/x");
    EXPECT_EQ(record.Field(45).GetText(), "cells/growth/signalling/Humans");
    // A tag no line reads is kept in the unplaced field, and listed.
    EXPECT_EQ(record.Field(42).GetText(), "second\rXX: unmapped");
    ASSERT_EQ(record.unplaced.size(), 1u);
    EXPECT_EQ(record.unplaced[0].what, "XX");
    EXPECT_EQ(record.unplaced[0].fault, PlacementFault::kNotMapped);
    EXPECT_TRUE(record.cutFields.empty());

    // A book: its title and authors go where the book workform has them; the start page is its
    // page count; the series from T2; the end page has no field there.
    const ImportedRecord book = builder.Build({{"PT", "Book"},
                                               {"AU", "J. Smith"},
                                               {"TI", "A book"},
                                               {"T2", "Series"},
                                               {"SP", "300"},
                                               {"EP", "310"}});
    EXPECT_EQ(book.workform, 1);
    EXPECT_EQ(book.Field(7).GetText(), "Smith, J.");
    EXPECT_TRUE(book.Field(1).IsEmpty());
    EXPECT_EQ(book.Field(9).GetText(), "A book");
    EXPECT_TRUE(book.Field(4).IsEmpty());
    EXPECT_EQ(book.Field(32).GetText(), "Series");
    EXPECT_EQ(book.Field(26).GetText(), "300");
    EXPECT_TRUE(book.Field(25).IsEmpty());

    // With FAU present AU is skipped; without a matching type the default workform.
    const ImportedRecord other =
        builder.Build({{"PT", "Letter"}, {"FAU", "Smith, John"}, {"AU", "Smith J"}});
    EXPECT_EQ(other.workform, 12);
    EXPECT_EQ(other.Field(1).GetText(), "Smith, John");
}

TEST(ImportedRecordTest, TypesFromTagsPartsOfValuesAndLinkedFields)
{
    const TaggedConfig config = ParseTaggedConfig(R"(record-end blank
type-when 502 9
type-tag LDR 6 2
type am 1
type em 14
map 245 4,9 once part=1 subfields=ab strip-end=" /"
map 880 4,9 once part=2 link=245 subfields=ab join=" = "
map 880 42 link=100 subfields=a prefix="Original script: "
)");
    ImportedRecordBuilder builder(config, TestFields);
    const ImportedRecord book =
        builder.Build({{"LDR", "00714cam a2200205 a 4500"},
                       {"880", "10 $6 245-01/(N $a \xD0\x92\xD0\xBE\xD0\xB9\xD0\xBD\xD0\xB0"},
                       {"245", "10 $6 880-01 $a Voina /"},
                       {"880", "1  $6 100-02/(N $a \xD0\xA2\xD0\xBE\xD0\xBB"}});
    EXPECT_EQ(book.workform, 1);
    EXPECT_EQ(StoredToUtf8(book.Field(9).GetText(), CodePage::kWindows1251),
              "Voina = \xD0\x92\xD0\xBE\xD0\xB9\xD0\xBD\xD0\xB0");
    EXPECT_FALSE(book.Field(42).IsEmpty());
    EXPECT_EQ(builder.Build({{"LDR", "00714cem a2200205 a 4500"}}).workform, 14);
    EXPECT_EQ(builder.Build({{"LDR", "00714cam"}, {"502", "Thesis"}}).workform, 9);
    EXPECT_EQ(builder.Build({{"LDR", "007"}}).workform, 0);
}

TEST(ImportedRecordTest, FieldsAreCutAtTheirLimitAndSaySo)
{
    const TaggedConfig config = ParseTaggedConfig("record-end blank\nmap AB 43\nmap TI 4");
    TaggedRecordText text;
    for (int i = 0; i < 5; ++i)
        text.push_back({"AB", std::string(kMaxTaggedValueLength, 'a')});
    text.push_back({"TI", "short"});
    const ImportedRecord record = BuildImportedRecord(config, text);
    EXPECT_EQ(record.Field(43).GetLength(), kMaxImportedFieldLength);
    EXPECT_EQ(record.cutFields, std::vector<int>{43});

    // A value the reader already cut counts as cut though its field holds it.
    TaggedEntry cut{"TI", "kept", true};
    EXPECT_EQ(BuildImportedRecord(config, {cut}).cutFields, std::vector<int>{4});
}

} // namespace
} // namespace qx
