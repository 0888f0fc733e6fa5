// Sibling-product output styles (".os"): reading every file version, and their conversion into
// output styles of this system.
#include <gtest/gtest.h>

#include "foundation/file_header.h"
#include "platform/archive.h"
#include "platform/file.h"
#include "styles/output_style_doc.h"
#include "styles/sibling/vk_output_style_doc.h"
#include "styles/sibling/vk_style_converter.h"
#include "tests/styles/style_fixtures.h"

namespace qx {
namespace {

using namespace test;

// A sibling token of the stored form.
std::string VKTok(unsigned char code)
{
    // Four bytes in all: "<", 0x01, the code and ">". The code is appended as a single char, so
    // code 0 becomes a real NUL inside the string instead of ending it.
    return std::string("<\x01") + static_cast<char>(code) + ">";
}
// A stored token of this system.
std::string Tok(unsigned char code)
{
    // The bytes are built exactly as in VKTok; only the numbering of the codes differs, so
    // VKTok(6) is expected to turn into Tok(42).
    return std::string("<\x01") + static_cast<char>(code) + ">";
}

Bytes Bytes8(std::initializer_list<std::uint8_t> values)
{
    return Bytes(values);
}

// The field pages in the form of file version v: title cases 1, 2, 3; journal case 2 with a
// stored text and last flag 0 (v >= 4) or a non-zero byte (v 2, 3); date pages with
// separators "-" and ".", the second enabled; keyword separator "; ".
Bytes FieldPages(std::uint16_t v)
{
    // The text written here is "Stored", yet ReadsEveryVersion expects "None" after loading, so
    // the stored text must be consumed but not kept.
    Bytes journal = Concat({Bytes8({1, 2}), String("Stored"), Bytes8({0, 1})});
    // Versions 0 and 1 get no extra byte, and the flag is then expected to read as 1. The 7 for
    // versions 2 and 3 shows that a non-zero byte is reduced to 1 and not copied.
    if (v >= 4)
        journal.push_back(0);
    else if (v >= 2)
        journal.push_back(7);
    // A date page has no length of its own, so a reader that misses the version 5 tail would take
    // its bytes for the start of the next page.
    auto date = [v](std::uint8_t enable) {
        Bytes page = Concat({Bytes8({enable, 2}), PlainStyled("-"), Bytes8({0}), PlainStyled("."),
                             Bytes8({1, 0, 0, 0, 1})});
        if (v >= 5)
            page = Concat({page, Bytes8({1}), PlainStyled("extra")});
        return page;
    };
    // The order is fixed: three title cases, journal, two dates, keyword separator, four page
    // number texts, then the range format. "pp. " is the third text, which the tests read back as
    // texts[2].
    return Concat({Bytes8({1, 2, 3}), journal, date(0), date(1), PlainStyled("; "),
                   PlainStyled("p. "), PlainStyled(""), PlainStyled("pp. "), PlainStyled(""),
                   Bytes8({2})});
}

Bytes AuthorSheets()
{
    AuthorFormatSheet sheet;
    sheet.separators.separator = "; ";
    // The sheet's own Serialize makes the bytes, so they follow any change to its stored form. An
    // entry format holds three such sheets in a row.
    const Bytes one = StoreBytes([&](CArchive& ar) { sheet.Serialize(ar); });
    return Concat({one, one, one});
}

Bytes LegacySheets()
{
    // The style-wide citation part carries three sheets of this older type, where entry formats
    // carry AuthorFormatSheet; the two are not interchangeable in the stream.
    LegacyCitationAuthorFormatSheet sheet;
    const Bytes one = StoreBytes([&](CArchive& ar) { sheet.Serialize(ar); });
    return Concat({one, one, one});
}

Bytes InTextRecord(std::uint16_t schema = 0)
{
    // Schema 0 is the accepted one; DamagedFilesRaiseArchiveExceptions passes 1 and expects a
    // CArchiveException. The first Int, 1, is what the tests read back as citationOrder.
    return Concat({Word(schema), Word(3), Int(1), Int(9), PlainStyled("["), PlainStyled("]"),
                   PlainStyled(", "), Int(0), PlainStyled("--")});
}

// A whole ".os" file of version v with one entry format (type 8, template "T8") and the
// style-wide template "CT".
Bytes SiblingFile(std::uint16_t v, std::uint16_t inTextSchema = 0)
{
    // Version 2 has no style-wide template, so the template is expected to load empty. Versions 0
    // and 1 store the delimiters loose, with a one-byte flag and no citation order, which is why
    // the order is expected to be 0 there.
    Bytes citation;
    if (v >= 3)
        citation = Concat({PlainStyled("CT"), InTextRecord(inTextSchema)});
    else if (v == 2)
        citation = InTextRecord(inTextSchema);
    else
        citation = Concat({PlainStyled("CT"), PlainStyled("["), PlainStyled("]"), PlainStyled(", "),
                           Bytes8({0}), PlainStyled("--")});
    citation = Concat({citation, LegacySheets(), FieldPages(v)});
    const Bytes entry = Concat({PlainStyled("T8"), AuthorSheets(), FieldPages(v)});
    // Version 0 has no list part at all and leaves the loaded document with its defaults: indent
    // 720, start number 1. Version 1 stores words and no title; from version 2 on the title is
    // stored and the numbers after it are ints.
    Bytes list;
    if (v == 1)
        list = Concat({Word(2), Word(99), Word(0), Word(360), Word(2), Word(0), Word(0), Word(5),
                       PlainStyled("("), PlainStyled(")"), Word(0)});
    else if (v >= 2)
        list =
            Concat({Word(0), Word(0), PlainStyled("Works Cited"), Int(2), Int(0), Int(5),
                    PlainStyled("("), PlainStyled(")"), Int(0), Int(0), Int(360), Int(2), Int(0)});
    // Eight fixed bytes and four words make a header of 16 bytes.
    // DamagedFilesRaiseArchiveExceptions copies just these 16, so a change of their size must be
    // made there too.
    return Concat({Bytes8({0xB4, 0xF4, 0x5C, 0x00, 0x0C, 0xC1, 0x9A, 0x00}), Word(0xFFFF),
                   Word(0xFFFF), Word(kSiblingOutputStyleFileKind), Word(v), String("Title"),
                   String("Comment"), String("dropped"), citation, Map({{8, entry}}), list});
}

void Load(CVKOutputStyleDoc& doc, const Bytes& bytes)
{
    // The archive is tied to the document by hand, as no framework code opens the file here.
    // Exceptions from Serialize pass straight to the caller, which the damaged-file test depends
    // on.
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    ar.m_pDocument = &doc;
    doc.Serialize(ar);
}

Bytes Save(CVKOutputStyleDoc& doc)
{
    // Together with Load this gives a full round trip in memory, without touching the disk.
    return StoreBytes([&](CArchive& ar) {
        ar.m_pDocument = &doc;
        doc.Serialize(ar);
    });
}

TEST(VKOutputStyleDoc, ReadsEveryVersion)
{
    for (std::uint16_t v : {0, 1, 2, 3, 4, 5}) {
        SCOPED_TRACE(v);
        CVKOutputStyleDoc doc;
        Load(doc, SiblingFile(v));
        EXPECT_EQ(doc.GetTitleString(), "Title");
        // GetVersion gives the current style version whatever file was loaded; the number found in
        // the file is asked for with GetStoredFileVersion.
        EXPECT_EQ(doc.GetVersion(), kVKStyleVersion);

        const VKCitationFormat& citation = doc.GetCitationFormat();
        EXPECT_EQ(citation.templateText.GetText(), v == 2 ? "" : "CT");
        EXPECT_EQ(citation.inText.leftDelimiter.GetText(), "[");
        EXPECT_EQ(citation.inText.citationSeparator.GetText(), ", ");
        EXPECT_EQ(citation.inText.useNumberRanges, 0);
        EXPECT_EQ(citation.inText.citationOrder, v <= 1 ? 0 : 1);
        EXPECT_EQ(citation.pages.journal.titleCase, 2);
        EXPECT_EQ(citation.pages.journal.text, "None");
        // Last flag: its own byte from version 4; any non-zero byte sets it in 2 and 3.
        EXPECT_EQ(citation.pages.journal.lastFlag, v >= 4 ? 0 : 1);
        EXPECT_EQ(citation.pages.dates[1].enable, 1);
        EXPECT_EQ(citation.pages.dates[1].firstSeparator.GetText(), "-");
        EXPECT_EQ(citation.pages.dates[1].text.GetText(), v >= 5 ? "extra" : "");

        const VKReferenceListSettings& list = doc.GetReferenceListSettings();
        EXPECT_EQ(list.hangingIndent, v == 0 ? 720 : 360);
        // Version 1 has a list part but no title in it, so the default title shows there as well
        // as in version 0, while the indent already comes from the file.
        EXPECT_EQ(list.title.GetText(), v >= 2 ? "Works Cited" : "Reference List");
        EXPECT_EQ(list.startNumber, v == 0 ? 1 : 5);

        ASSERT_TRUE(doc.HasTypeFormat(8));
        // The map in the file holds type 8 alone, so a neighbouring type must be reported as
        // absent.
        EXPECT_FALSE(doc.HasTypeFormat(9));
        VKEntryFormat entry;
        EXPECT_TRUE(doc.LoadTypeFormat(8, entry));
        EXPECT_EQ(entry.templateText.GetText(), "T8");
        // The last of three equal sheets is checked: it reads correctly only if the two before it
        // were consumed to their exact length.
        EXPECT_EQ(entry.authors[2].separators.separator.GetText(), "; ");
        EXPECT_EQ(entry.pages.keywords.separator.GetText(), "; ");
        EXPECT_EQ(entry.pages.pageNumbers.texts[2].GetText(), "pp. ");
        EXPECT_EQ(entry.pages.dates[0].text.GetText(), v >= 5 ? "extra" : "");
    }
}

TEST(VKOutputStyleDoc, AnOlderFileIsWrittenInTheCurrentForm)
{
    CVKOutputStyleDoc doc;
    Load(doc, SiblingFile(4));
    CVKOutputStyleDoc again;
    // Version 4 lacks the date text of version 5, so saving has to add it. Reading the result back
    // proves that the added parts keep the stream in step up to the list settings at its end.
    Load(again, Save(doc));
    EXPECT_EQ(again.GetStoredFileVersion(), kSiblingOutputStyleFileVersion);
    VKEntryFormat entry;
    EXPECT_TRUE(again.LoadTypeFormat(8, entry));
    EXPECT_EQ(entry.templateText.GetText(), "T8");
    EXPECT_EQ(entry.pages.dates[1].firstSeparator.GetText(), "-");
    EXPECT_EQ(again.GetReferenceListSettings().hangingIndent, 360);
}

TEST(VKOutputStyleDoc, DamagedFilesRaiseArchiveExceptions)
{
    CVKOutputStyleDoc badSchema;
    // Everything except the schema word is valid, so the exception can only come from the check of
    // that word.
    EXPECT_THROW(Load(badSchema, SiblingFile(5, 1)), CArchiveException);

    const Bytes whole = SiblingFile(5);
    // The cuts fall at 0, 7, 14 and so on, from an empty file to one that ends within the last
    // bytes. The wider CException is accepted, since the kind may depend on where the data ends.
    for (std::size_t cut = 0; cut < whole.size(); cut += 7) {
        CVKOutputStyleDoc doc;
        EXPECT_THROW(Load(doc, Bytes(whole.begin(), whole.begin() + cut)), CException) << cut;
    }
    // A damaged format inside a whole file is read as far as it goes.
    Bytes damaged = Concat({PlainStyled("T8"), Bytes8({1, 2})});
    CVKOutputStyleDoc doc;
    // With the header of a version 5 file in front, the parts below must keep to the order and
    // widths that SiblingFile writes for version 5. Loading must succeed although the entry of
    // type 3 is damaged.
    Load(doc, Concat({Bytes(whole.begin(), whole.begin() + 16),
                      String("t"),
                      String("c"),
                      String(""),
                      PlainStyled(""),
                      InTextRecord(),
                      LegacySheets(),
                      FieldPages(5),
                      Map({{3, damaged}}),
                      Word(0),
                      Word(0),
                      PlainStyled("L"),
                      Int(0),
                      Int(0),
                      Int(1),
                      PlainStyled(""),
                      PlainStyled(""),
                      Int(0),
                      Int(0),
                      Int(0),
                      Int(0),
                      Int(0)}));
    VKEntryFormat entry;
    // False reports the damage, but the entry is not reset: the template read before the break
    // stays in it. A caller that needs a whole format must look at the result.
    EXPECT_FALSE(doc.LoadTypeFormat(3, entry));
    EXPECT_EQ(entry.templateText.GetText(), "T8");
}

// A sibling style held in memory, with entry formats of the given types whose templates are
// the texts given.
class VKConverterTest : public ::testing::Test {
protected:
    // The target needs its new-document state before a conversion; the source is used as
    // constructed. The test framework builds a fresh fixture for each test, so formats added in
    // one do not reach another.
    void SetUp() override { target.OnNewDocument(); }

    void AddFormat(std::uint16_t type, const std::string& templateText)
    {
        // The type is a number of the sibling product, whereas Template takes a number of this
        // system.
        VKEntryFormat format;
        format.templateText = templateText;
        source.StoreTypeFormat(type, format);
    }
    std::string Template(std::uint16_t type)
    {
        BibliographyEntryFormat format;
        // EXPECT is used because ASSERT macros return without a value and cannot stand in a
        // function that returns a string.
        EXPECT_TRUE(target.HasEntryFormat(type)) << type;
        target.LoadEntryFormat(type, format);
        return format.templateText.GetText();
    }
    std::string Rewritten(const std::string& text, int row)
    {
        CStyledString styled(text);
        // The text is rewritten in place. The row picks the field mapping: code 12 becomes 22 in
        // row 33 but 23 in row 24.
        converter.RewriteTemplateTokens(styled, row);
        return styled.GetText();
    }

    CVKOutputStyleDoc source;
    COutputStyleDoc target;
    VKStyleConverter converter;
};

TEST_F(VKConverterTest, TemplateTokensBecomeStoredTokens)
{
    struct Case {
        std::string text;
        int row;
        std::string expected;
    };
    // A code with no field turns into visible text that names it, while a token behind a
    // backslash, and the codes 0x22 and 0, stay as they are. The bars and guillemets around a
    // token are kept too.
    const std::vector<Case> cases = {
        {VKTok(6), 33, Tok(42)},
        {VKTok(6), 5, Tok(42)},
        {VKTok(6), 0, Tok(42)},
        {VKTok(18), 7, "***UNMAPPED VELMRK FIELD #18***"},
        {VKTok(12), 33, Tok(22)},
        {VKTok(12), 5, Tok(22)}, // no field in row 5: the generic row's
        {VKTok(12), 24, Tok(23)},
        {VKTok(2), 9, Tok(0xFF)}, // the sibling's record ID field
        {VKTok(0xFE) + VKTok(0xFD) + VKTok(0xFC) + VKTok(0xFB) + VKTok(0xFA), 1,
         Tok(0xFE) + Tok(0xFD) + Tok(0xFC) + Tok(0xFB) + Tok(0xFA)},
        {VKTok(0xF9), 1, Tok(25)},
        {VKTok(0xDE), 1, Tok(0xFE)}, // letter case does not count
        {"\xAB(|" + VKTok(4) + "|)\xBB, " + VKTok(3), 2, "\xAB(|" + Tok(7) + "|)\xBB, " + Tok(9)},
        {"a \\" + VKTok(4) + " b", 33, "a \\" + VKTok(4) + " b"},
        {"<x> " + VKTok(0x22) + VKTok(0), 33, "<x> " + VKTok(0x22) + VKTok(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " " << c.expected);
        EXPECT_EQ(Rewritten(c.text, c.row), c.expected);
    }

    // Runs follow the token's first character.
    CStyledString bold;
    bold.AppendRun("x", 1, FormatRun(0, 0, "", 1));
    bold.AppendRun(VKTok(18).data(), 4, FormatRun(FormatRun::kBold, 0, "", 4));
    converter.RewriteTemplateTokens(bold, 33);
    ASSERT_EQ(bold.GetRuns().GetSize(), 2);
    // The replacement need not be four bytes long like the token. The second run has to cover all
    // of it, which is the whole length less the one plain "x".
    EXPECT_EQ(bold.GetRuns()[1].length, bold.GetLength() - 1);
    EXPECT_EQ(bold.GetRuns()[1].styleBits, FormatRun::kBold);
}

TEST_F(VKConverterTest, EntryFormatsGoToTheirMappedTypes)
{
    // Types 8 and 26 both lead to 15, and 8 wins although 26 is stored after it. Type 2 fills 23
    // and 1, type 1 fills 3 and 24, and 0xFFFF fills itself and 6965.
    AddFormat(8, "eight");
    AddFormat(26, "twenty-six");
    AddFormat(0xFFFF, "default " + VKTok(6));
    AddFormat(2, "two");
    AddFormat(1, "one");
    AddFormat(36, "out of range");
    // The format of type 36 does not make the conversion fail; the result is still 0.
    ASSERT_EQ(converter.Convert(source, target), 0);

    EXPECT_EQ(Template(15), "eight");
    EXPECT_EQ(Template(6965), "default " + Tok(42));
    EXPECT_EQ(Template(0xFFFF), "default " + Tok(42));
    EXPECT_EQ(Template(23), "two");
    EXPECT_EQ(Template(1), "two");
    EXPECT_EQ(Template(3), "one");
    EXPECT_EQ(Template(24), "one");
    // The complete list is compared, so a format made from type 36, or any other extra one, would
    // show up here.
    EXPECT_EQ(target.Style().EntryFormatTypes(),
              (std::vector<ReferenceType>{1, 3, 15, 23, 24, 6965, 0xFFFF}));

    // Without type 8, type 26 takes 15.
    CVKOutputStyleDoc only26;
    VKEntryFormat format;
    format.templateText = "twenty-six";
    only26.StoreTypeFormat(26, format);
    COutputStyleDoc other;
    other.OnNewDocument();
    converter.Convert(only26, other);
    BibliographyEntryFormat converted;
    other.LoadEntryFormat(15, converted);
    EXPECT_EQ(converted.templateText.GetText(), "twenty-six");
}

TEST_F(VKConverterTest, FieldPagesMoveToTheFieldsTheyMapTo)
{
    VKEntryFormat format;
    // Each position gets its own value, "sep0" with title case 1 up to "sep2" with 3, so a swap
    // between two positions is seen in the results.
    for (std::size_t k = 0; k < 3; ++k) {
        format.authors[k].separators.separator = "sep" + std::to_string(k);
        format.pages.titles[k].titleCase = static_cast<std::int32_t>(k + 1);
    }
    format.pages.dates[0].firstSeparator = "date0";
    format.pages.dates[0].enable = 1;
    format.pages.dates[1].firstSeparator = "date1";
    format.pages.journal.titleCase = 3;
    format.pages.keywords.separator = "kw";
    format.pages.pageNumbers.texts = {"a", "b", "c", "d"};
    format.pages.pageNumbers.format = 2;
    // The same format is stored under both types, so differences between the two results come from
    // the mapping rows alone.
    source.StoreTypeFormat(0xFFFF, format); // generic row
    source.StoreTypeFormat(1, format);      // row 1: indices 14, 13, 23, 24 have no field
    converter.Convert(source, target);

    BibliographyEntryFormat generic;
    target.LoadEntryFormat(0xFFFF, generic);
    // The three author sheets go to fields 1, 7 and 30, the titles to 4, 9 and 32, and the dates
    // to 20 and 21.
    EXPECT_EQ(generic.AuthorFormat(1).separators.separator.GetText(), "sep0");
    EXPECT_EQ(generic.AuthorFormat(7).separators.separator.GetText(), "sep1");
    EXPECT_EQ(generic.AuthorFormat(30).separators.separator.GetText(), "sep2");
    EXPECT_EQ(generic.TitleFormat(4).titleCase, 1);
    EXPECT_EQ(generic.TitleFormat(9).titleCase, 2);
    EXPECT_EQ(generic.TitleFormat(32).titleCase, 3);
    EXPECT_EQ(generic.DateFormat(20).firstSeparator.GetText(), "date0");
    EXPECT_EQ(generic.DateFormat(20).enable, 1);
    EXPECT_EQ(generic.DateFormat(21).firstSeparator.GetText(), "date1");
    EXPECT_EQ(generic.journal.titleCase, 3);
    EXPECT_EQ(generic.keywords.separator.GetText(), "kw");
    EXPECT_EQ(generic.pageNumbers.rangeFollowing.GetText(), "d");
    EXPECT_EQ(generic.pageNumbers.rangeFormat, 2);

    BibliographyEntryFormat row1;
    // Type 3 is one of the two types that sibling type 1 is converted to.
    target.LoadEntryFormat(3, row1);
    // Where the row has no field, the sibling's settings are dropped and the field keeps the
    // values of a newly built format.
    const BibliographyEntryFormat defaults;
    EXPECT_EQ(row1.AuthorFormat(1).separators.separator.GetText(), "sep0");
    EXPECT_EQ(row1.AuthorFormat(7).separators.separator.GetText(),
              defaults.AuthorFormat(7).separators.separator.GetText());
    EXPECT_EQ(row1.AuthorFormat(30).separators.separator.GetText(),
              defaults.AuthorFormat(30).separators.separator.GetText());
    EXPECT_EQ(row1.TitleFormat(9).titleCase, 0);
    EXPECT_EQ(row1.DateFormat(21).firstSeparator.GetText(), "/");
}

TEST_F(VKConverterTest, StyleWideSettingsAreCarriedOver)
{
    CVKOutputStyleDoc loaded;
    Load(loaded, SiblingFile(5));
    // Replaces the "CT" from the file by a template with tokens, to show that the style-wide
    // template is rewritten too: 0xFE keeps its code and 5 becomes 20.
    loaded.GetCitationFormat().templateText = "(" + VKTok(0xFE) + " " + VKTok(5) + ")";
    ASSERT_EQ(converter.Convert(loaded, target), 0);

    EXPECT_EQ(target.GetTitleString(), "Title");
    EXPECT_EQ(target.GetCommentString(), "Comment");
    const InTextCitationSettings& inText = target.Style().inTextSettings;
    EXPECT_EQ(inText.citationOrder, 1);
    EXPECT_EQ(inText.reserved, 0);
    EXPECT_EQ(inText.leftDelimiter.GetText(), "[");
    EXPECT_EQ(inText.rightDelimiter.GetText(), "]");
    EXPECT_EQ(inText.citationSeparator.GetText(), ", ");
    EXPECT_EQ(inText.useNumberRanges, 0);
    EXPECT_EQ(inText.rangeSeparator.GetText(), "--");

    CitationFormat citation;
    // The style-wide template becomes the first citation format of the default reference type. The
    // load that follows needs it, hence the ASSERT.
    ASSERT_TRUE(target.HasFirstCitationFormat(kDefaultReferenceType));
    target.LoadFirstCitationFormat(kDefaultReferenceType, citation);
    EXPECT_EQ(citation.templateText.GetText(), "(" + Tok(0xFE) + " " + Tok(20) + ")");
    EXPECT_EQ(citation.journal.titleCase, 2);

    const ReferenceListSettings& list = target.Style().referenceListSettings;
    EXPECT_EQ(list.title.GetText(), "Works Cited");
    EXPECT_EQ(list.order, 2);
    EXPECT_EQ(list.numbered, 0);
    EXPECT_EQ(list.firstNumber, 5);
    EXPECT_EQ(list.numberPrefix.GetText(), "(");
    EXPECT_EQ(list.hangingIndent, 360);
    EXPECT_EQ(list.lineSpacing, 2);
    // The sort direction is not taken from the sibling style; it stays at the default of this
    // system.
    EXPECT_EQ(list.ascending, ReferenceListSettings().ascending);

    EXPECT_EQ(Template(15), "T8");
}

} // namespace
} // namespace qx
