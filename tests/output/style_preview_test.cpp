// The style editor's previews of a sample record, compared as marked-up text.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "output/style_editor/style_preview.h"
#include "output/style_editor/styled_markup.h"
#include "styles/output_style_doc.h"
#include "tests/styles/stored_template.h"

namespace qx {
namespace {

using test::StoredTemplate;

// Each test gets a fresh fixture with a new style document. The Set helpers write templates into
// that document, and Entry and Citations render it again on every call, so a test can change a
// setting between two calls and compare the results.
struct PreviewFixture : testing::Test {
    PreviewFixture()
    {
        // An MFC document with this flag set deletes itself on closing. This one is a member of
        // the fixture and is destroyed with it, so the flag must be off before anything else is
        // done with the document.
        style.m_bAutoDelete = false;
        EXPECT_TRUE(style.OnNewDocument());
    }

    // Loads the type's current format, replaces only the template text and stores it back, so the
    // format's other settings survive.
    void SetEntry(ReferenceType type, const std::string& shorthand)
    {
        BibliographyEntryFormat format;
        style.LoadEntryFormat(type, format);
        format.templateText = CStyledString(StoredTemplate(shorthand));
        style.StoreEntryFormat(type, format);
    }

    // Starts from a default CitationFormat instead of the stored one, so everything but the
    // template is reset to defaults. The format is stored under the default reference type, as the
    // first or the subsequent citation.
    void SetCitation(bool first, const std::string& shorthand)
    {
        CitationFormat format;
        format.templateText = CStyledString(StoredTemplate(shorthand));
        if (first)
            style.StoreFirstCitationFormat(kDefaultReferenceType, format);
        else
            style.StoreSubsequentCitationFormat(kDefaultReferenceType, format);
    }

    // Returns the bibliography preview as markup, with the paragraph end shown as a newline. That
    // is why the expected entries end in "\n", while the expected citations do not.
    std::string Entry(ReferenceType type = kDefaultReferenceType)
    {
        return StyledToMarkup(BibliographyPreviewText(style, type));
    }
    std::string Citations(ReferenceType type = kDefaultReferenceType)
    {
        return StyledToMarkup(InTextPreviewText(style, type));
    }

    COutputStyleDoc style;
};

TEST(SampleRecord, FillsEveryFieldAndCarriesTheType)
{
    const auto record = BuildSampleRecord(12);
    EXPECT_EQ(record->GetWorkform(), 12);
    EXPECT_TRUE(record->GetRecordIdText().empty());
    // Field numbers start at 1 and run up to and including kRecordFieldCount.
    for (int field = 1; field <= kRecordFieldCount; ++field) {
        const CStyledString& value = record->GetField(field);
        EXPECT_FALSE(value.GetText().empty()) << field;
        // This has to be an ASSERT, because the next line reads run 0 and must not be reached when
        // the list of runs is empty.
        ASSERT_EQ(value.GetRuns().GetSize(), 1) << field;
        EXPECT_TRUE(value.GetRuns()[0].IsPlain()) << field;
    }
    EXPECT_EQ(record->GetField(12).GetText(), "On Request, 10/01/1999");
    EXPECT_EQ(record->GetField(25).GetText(), "204-212");
    EXPECT_EQ(record->GetField(45).GetText(), "fantasy/history/U.S. Presidency");
    // Personal names: "surname,given names" separated by "//".
    EXPECT_EQ(
        std::count(record->GetField(1).GetText().begin(), record->GetField(1).GetText().end(), ','),
        4);
    EXPECT_EQ(record->GetField(23).GetText(), "WHITCOMBE76a");

    // The type given to the constructor, 9, ends up in the record that is read. Nothing here sets
    // up a record 1234, yet the read still yields the sample record.
    SampleRecordDocument sample(9);
    DBRecord read;
    sample.ReadRecord(read, 1234);
    EXPECT_EQ(read.GetWorkform(), 9);
    EXPECT_EQ(read.GetField(4).GetText(), "An imaginary conversation");
}

TEST_F(PreviewFixture, BibliographyEntryShowsNoTitleAndEveryOptionalField)
{
    // The title is set on purpose: the expected text begins directly with the entry, so a preview
    // that printed "References" would fail.
    style.Style().referenceListSettings.title = CStyledString("References");
    style.Style().referenceListSettings.numbered = 0;
    // Reprint status, notes, abstract, call number and keywords: fields the database's own
    // layout hides by default. (The reprint date prints in the style's date format.)
    SetEntry(kDefaultReferenceType, "{12}. {42} {43} {44} {45}");
    // Field 12 holds "On Request, 10/01/1999", and only its date part is reformatted: it prints as
    // "On Request, 99", followed by the template's own full stop.
    EXPECT_EQ(Entry(), "On Request, 99. This is the first in a planned series of "
                       "imaginary occurrences involving U.S. Presidents. Four U.S. Presidents "
                       "from different eras hash over old times. A1976a fantasy/history/U.S. "
                       "Presidency\n");
}

TEST_F(PreviewFixture, BibliographyEntryUsesTheTypesOwnTemplate)
{
    style.Style().referenceListSettings.numbered = 0;
    // Type 3 gets a template of its own, while type 5 gets none and is expected to print with the
    // default type's "{4}.", giving only the title.
    SetEntry(kDefaultReferenceType, "{4}.");
    SetEntry(3, "{10}, {22}({24}):{25}.");
    EXPECT_EQ(Entry(3), "Journal of Historical Fantasy, 76(11):204-212.\n");
    EXPECT_EQ(Entry(5), "An imaginary conversation.\n");
}

// The expected numbers are the first number plus 0, 2, 3 and 4. The gap after the first keeps it
// out of the range, so starting at 1 gives 1 and 3-5, and starting at 10 gives 10 and 12-14.
TEST_F(PreviewFixture, NumberedCitationsShowOneCitationWithARange)
{
    SetCitation(true, "{N}");
    InTextCitationSettings& inText = style.Style().inTextSettings;
    inText.leftDelimiter = CStyledString("[");
    inText.rightDelimiter = CStyledString("]");
    inText.citationSeparator = CStyledString(",");
    inText.rangeSeparator = CStyledString("-");
    // Lets the consecutive numbers 3, 4 and 5 collapse into "3-5", joined by the range separator;
    // the citation separator stays between 1 and the range.
    inText.useNumberRanges = 1;
    style.Style().referenceListSettings.firstNumber = 1;
    EXPECT_EQ(Citations(), "[1,3-5]");
    style.Style().referenceListSettings.firstNumber = 10;
    EXPECT_EQ(Citations(), "[10,12-14]");
}

// With only the first citation's template set, the preview is one line. Once a different
// subsequent template is stored, its citation follows on a second line, in the same delimiters.
TEST_F(PreviewFixture, TextCitationsShowTheSubsequentCitationOnlyWhenItDiffers)
{
    InTextCitationSettings& inText = style.Style().inTextSettings;
    inText.leftDelimiter = CStyledString("(");
    inText.rightDelimiter = CStyledString(")");
    SetCitation(true, "{4}, {20}");
    EXPECT_EQ(Citations(), "(An imaginary conversation, 76)");
    SetCitation(false, "{4}");
    EXPECT_EQ(Citations(), "(An imaginary conversation, 76)\n(An imaginary conversation)");
}

// Each AppendRun gets the byte count twice, as the length of the text and as the length in its
// FormatRun, and the two must agree. The second run has six bytes: a space, "caf", E9 and the
// carriage return. E9 becomes the two UTF-8 bytes C3 A9, the carriage return becomes a newline,
// and italic tags enclose superscript tags.
TEST(StyledMarkup, MarksStyleBitsAndConvertsToUtf8)
{
    CStyledString text;
    text.AppendRun("Bold", 4, FormatRun(FormatRun::kBold, 0, "", 4));
    text.AppendRun(" caf\xE9\r", 6, FormatRun(0, 0, "", 6));
    text.AppendRun("2", 1, FormatRun(FormatRun::kSuperscript | FormatRun::kItalic, 0, "", 1));
    EXPECT_EQ(StyledToMarkup(text), "<b>Bold</b> caf\xC3\xA9\n<i><sup>2</sup></i>");
}

// The shipped styles as the style editor previews them: the sample record as a journal article,
// a whole book and a book chapter, and the in-text citations.
TEST(ShippedStylePreview, EntriesAndCitationsOfEachStyle)
{
    // The author list is the same for all three APA cases, as the type only changes what comes
    // after the year.
    const std::string authorsApa =
        "Whitcombe, H., de la Vargas, T., Okonkwo, A. R., & Lindqvist, P. (1976). ";
    const std::string address = "http://www.historicalfantasy.example/conversations/imaginary.html";
    // The doubled backslash is intended: the markup shows a tab as the two characters backslash
    // and t, not as a tab byte.
    const std::string ieeeAuthors =
        "[1]\\tH. Whitcombe, T. de la Vargas, A. R. Okonkwo, and P. Lindqvist, ";
    // The same sample pages, 204-212, come out differently by style: "204–212" with an en dash in
    // APA-7 and IEEE, "204-12" in Vancouver and "204–12" in Chicago-Author-Date. The entry is a
    // std::string because it is joined from shared parts.
    const struct {
        const char* style;
        ReferenceType type;
        std::string entry;
        const char* citations;
    } cases[] = {
        {"APA-7", 0,
         authorsApa +
             "An imaginary conversation. <i>Journal of Historical Fantasy</i>, <i>76</i>"
             "(11), 204–212. " +
             address + "\n",
         "(Whitcombe et al., 1976)"},
        {"APA-7", 1,
         authorsApa +
             "<i>An imaginary conversation</i> (1st ed.). Historical Fantasy Publishing. " +
             address + "\n",
         "(Whitcombe et al., 1976)"},
        {"APA-7", 6,
         authorsApa +
             "An imaginary conversation. In L. Marchetti & C. Brennan (Eds.), <i>Collected "
             "Imaginary Conversations</i> (1st ed., pp. 204–212). Historical Fantasy Publishing. " +
             address + "\n",
         "(Whitcombe et al., 1976)"},
        {"IEEE", 0,
         ieeeAuthors +
             "\"An imaginary conversation,\" <i>Journal of Historical Fantasy</i>, vol. "
             "76, no. 11, pp. 204–212, Nov. 1976. [Online]. Available: " +
             address + ".\n",
         "[1], [3]–[5]"},
        {"IEEE", 1,
         ieeeAuthors +
             "Journal Eds., <i>An Imaginary Conversation</i>, vol. 76, 1st ed. Philadelphia,PA: "
             "Historical Fantasy Publishing, 1976. [Online]. Available: " +
             address + ".\n",
         "[1], [3]–[5]"},
        {"Vancouver", 0,
         "1. \\tWhitcombe H, de la Vargas T, Okonkwo AR, Lindqvist P. An imaginary conversation. "
         "Journal of Historical Fantasy [Internet]. 1976 Nov 5;76(11):204-12. Available from: " +
             address + "\n",
         "(1,3-5)"},
        {"Chicago-Author-Date", 6,
         "Whitcombe, Harriet, Tomas de la Vargas, Adaeze R Okonkwo, and Per Lindqvist. 1976. \"An "
         "Imaginary Conversation.\" In <i>Collected Imaginary Conversations</i>, 1st ed., vol. "
         "76, edited by Lucia Marchetti and Colm Brennan, 204–12. Speculative Occurrences in U.S. "
         "History. Philadelphia,PA: Historical Fantasy Publishing. " +
             address + ".\n",
         "(Whitcombe et al. 1976)"},
        {"Harvard", 1,
         "Whitcombe, H. et al. (1976) <i>An imaginary conversation</i>. 1st edn. Philadelphia,PA: "
         "Historical Fantasy Publishing. Available at: " +
             address + ".\n",
         "(Whitcombe et al., 1976)"},
    };
    // Every case opens its style in a new document, so no setting carries over from the case
    // before.
    for (const auto& c : cases) {
        COutputStyleDoc style;
        style.m_bAutoDelete = false;
        // If a style cannot be opened, the whole test ends here, since comparing previews of an
        // unloaded document would only add misleading failures.
        ASSERT_TRUE(style.OpenFile(std::filesystem::path(QX_SHIPPED_STYLES_DIR) /
                                       (std::string(c.style) + ".qos"),
                                   kOpenReadOnly))
            << c.style;
        EXPECT_EQ(StyledToMarkup(BibliographyPreviewText(style, c.type)), c.entry)
            << c.style << " " << c.type;
        EXPECT_EQ(StyledToMarkup(InTextPreviewText(style, c.type)), c.citations) << c.style;
    }
}

} // namespace
} // namespace qx
