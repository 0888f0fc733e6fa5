// In-text citations: numbered citations with groups and ranges, author/date citations with
// their order and options, and the choice between the two.
#include <gtest/gtest.h>

#include "output/citations/citation_list_formatter.h"
#include "output/citations/cited_record.h"
#include "output/citations/text_citation_formatter.h"
#include "tests/output/citation_fixture.h"

namespace qx {
namespace {

// Checks the text that in-text citations print. Numbered tests build entries straight from
// numbers, without a database, and send them through FormatInTextCitations; author/date tests
// store records and drive a TextCitationFormatter themselves. Both depend on the fixture's style
// being made first, and both compare one string per entry: the citation's text stands at its first
// entry, and the grouped entries after it get empty strings.
std::vector<std::string> Texts(const CStyledStringArray& array)
{
    std::vector<std::string> texts;
    for (int i = 0; i < array.GetSize(); ++i)
        texts.push_back(array[i].GetText());
    return texts;
}

CitationEntry Numbered(int32_t number, bool grouped, const char* before = "",
                       const char* after = "")
{
    // With no document behind it, the entry can be formatted by its number, grouping and texts
    // alone; the record number 1 is a filler.
    CitationOptions options;
    options.precedingText = CStyledString(before);
    options.followingText = CStyledString(after);
    return CitationEntry(nullptr, 1, number, grouped, options);
}

struct NumberedCitationTest : test::CitationFixture {
    // The layout is a default one, so delimiters and ranges come from the style, which a test can
    // change between two calls.
    std::vector<std::string> Format(const CitationList& list)
    {
        CStyledStringArray result;
        FormatInTextCitations(list, CitationLayout(), style, result);
        return Texts(result);
    }
};

TEST_F(NumberedCitationTest, GroupsSortTheirNumbersAndJoinRuns)
{
    MakeNumberedStyle();
    // The grouped entries join the 7, giving 7, 2, 3, 4, 9, which sort to 2, 3, 4, 7, 9 and
    // shorten to 2-4, 7, 9. The 5 is not grouped and starts a citation of its own.
    const CitationList list = {Numbered(7, false), Numbered(2, true), Numbered(3, true),
                               Numbered(4, true),  Numbered(9, true), Numbered(5, false)};
    EXPECT_EQ(Format(list), (std::vector<std::string>{"[2-4,7,9]", "", "", "", "", "[5]"}));

    style.Style().inTextSettings.useNumberRanges = 0;
    EXPECT_EQ(Format(list)[0], "[2,3,4,7,9]");
}

TEST_F(NumberedCitationTest, RangesNeedThreeNumbersWithoutTexts)
{
    MakeNumberedStyle();
    // A text before or after a number takes it out of any range: in the fourth case 2 carries " p.
    // 4", so 1 stands alone and the range starts again at 3. In the last case the repeated 2 does
    // not count towards a run, and 2, 3 is too short for one.
    struct Case {
        CitationList list;
        std::string expected;
    } cases[] = {
        {{Numbered(1, false), Numbered(2, true)}, "[1,2]"},
        {{Numbered(1, false), Numbered(2, true), Numbered(3, true)}, "[1-3]"},
        {{Numbered(1, false), Numbered(2, true, "see "), Numbered(3, true)}, "[1,see 2,3]"},
        {{Numbered(3, false), Numbered(1, true), Numbered(2, true, "", " p. 4"), Numbered(4, true),
          Numbered(5, true), Numbered(6, true)},
         "[1,2 p. 4,3-6]"},
        {{Numbered(2, false), Numbered(2, true), Numbered(3, true)}, "[2,2,3]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.list)[0], c.expected);
}

TEST_F(NumberedCitationTest, EqualNumbersKeepDocumentOrder)
{
    // Twenty entries of two numbers: every pair of equal numbers keeps its texts in order.
    std::vector<CitationEntry> entries;
    // Odd i gives number 1 and even i number 2, with i itself as the following text. So entry 11
    // prints as "1" and "11", or "111", and must come after entry 9, "19". An unstable sort would
    // mix these up.
    for (int i = 0; i < 20; ++i) {
        const std::string text = std::to_string(i);
        entries.push_back(Numbered(i % 2 ? 1 : 2, i > 0, "", text.c_str()));
    }
    CitationDelimiters delimiters;
    // Ranges are switched on, yet none may form, since all the numbers carry a text.
    delimiters.Set("", "", CStyledString(","), CStyledString("-"), true);
    EXPECT_EQ(BuildCitationNumbers(entries, delimiters).GetText(),
              "11,13,15,17,19,111,113,115,117,119,20,22,24,26,28,210,212,214,216,218");
}

TEST_F(NumberedCitationTest, DelimitersTakeNoFormatAndNumbersOnlyTheTemplateStyle)
{
    CStyledString superscript;
    const std::string token = TemplateTokenTable::StoredToken(TemplateCode::CitationNumber);
    superscript.AppendRun(token.data(), static_cast<int>(token.size()),
                          FormatRun(FormatRun::kSuperscript, 14, "Arial", 4));
    MakeNumberedStyle(superscript);
    InTextCitationSettings& inText = style.Style().inTextSettings;
    // A delimiter after a number's own period stays; a trailing comma of the last piece goes.
    inText.leftDelimiter = CStyledString("");
    // The number and its text make "12 n."; adding ".," gives "12 n..,", and dropping the last
    // comma leaves "12 n..".
    inText.rightDelimiter = CStyledString(".,");
    CStyledStringArray result;
    FormatInTextCitations({Numbered(12, false, "", " n.")}, CitationLayout(), style, result);
    const CStyledString& text = result[0];
    EXPECT_EQ(text.GetText(), "12 n..");
    ASSERT_FALSE(text.GetRuns().IsEmpty());
    const FormatRun& number = text.GetRuns()[0];
    // The following text shares the number's run, so superscript covers both.
    EXPECT_EQ(number.length, 5); // "12 n."
    EXPECT_EQ(number.styleBits, FormatRun::kSuperscript);
    // Of the template's run just the style bits survive; its 14 points and "Arial" are dropped.
    EXPECT_EQ(number.pointSize, 0);
    EXPECT_EQ(number.GetFaceName(), "");
    // The last run belongs to the right delimiter, which must not inherit the superscript.
    EXPECT_EQ(text.GetRuns()[text.GetRuns().GetSize() - 1].styleBits, 0);
}

TEST_F(NumberedCitationTest, EmptyListsAndGroupsOfOneCitation)
{
    MakeNumberedStyle();
    EXPECT_TRUE(Format({}).empty());
    EXPECT_EQ(Format({Numbered(1, false), Numbered(2, true), Numbered(3, true)}),
              (std::vector<std::string>{"[1-3]", "", ""}));
}

TEST_F(NumberedCitationTest, OnlyABareNumberTemplateMakesANumberedStyle)
{
    // Repeating the number token is allowed, but literal text such as the brackets, or a second
    // field, makes the style a non-numbered one. An empty template is not numbered either.
    const struct {
        const char* shorthand;
        bool numbered;
    } cases[] = {
        {"{N}", true}, {"{N}{N}", true}, {"[{N}]", false}, {"{N}, {253}", false}, {"", false},
    };
    for (const auto& c : cases) {
        MakeNumberedStyle(CStyledString(test::StoredTemplate(c.shorthand)));
        EXPECT_EQ(IsNumberedCitationStyle(style), c.numbered) << c.shorthand;
    }
}

struct AuthorDateCitationTest : test::CitationFixture {
    std::vector<std::string> Format(const CitationList& list, int32_t order = 0)
    {
        CitationLayout layout;
        layout.inText.citationOrder = order;
        TextCitationFormatter formatter(style, layout, SortSettings());
        CStyledStringArray result;
        // FormatList runs between BeginList and EndList on the same formatter.
        formatter.BeginList();
        formatter.FormatList(list, result);
        formatter.EndList();
        return Texts(result);
    }
};

TEST_F(AuthorDateCitationTest, FormatsGroupsWithLettersAndOrders)
{
    MakeAuthorDateStyle();
    const int32_t smith = Add("Smith, John\rJones, Kate", "On things", "1999");
    const int32_t brown = Add("Brown, Ann", "Later", "2001");
    const int32_t early = Add("Adams, Bo", "First", "45 B.C.");
    CitationList list = {Cite(brown), Cite(smith, true), Cite(early, false)};
    // Set by hand here, index 1 prints as the letter a after the year: "1999a".
    list[1].disambiguationIndex = 1;
    EXPECT_EQ(Format(list, 0), (std::vector<std::string>{"(Brown, 2001; Smith & Jones, 1999a)", "",
                                                         "(Adams, 45 B.C.)"}));
    EXPECT_EQ(Format(list, 1)[0], "(Brown, 2001; Smith & Jones, 1999a)");
    // Order 2 sorts by date, so 1999 moves ahead of 2001. Brown before Smith is both the list
    // order and the alphabetical one, so the other codes give the same text here.
    EXPECT_EQ(Format(list, 2)[0], "(Smith & Jones, 1999a; Brown, 2001)");
    EXPECT_EQ(Format(list, 3)[0], "(Brown, 2001; Smith & Jones, 1999a)");
}

TEST_F(AuthorDateCitationTest, OptionsAddTextsAndHideAuthorsOrEntries)
{
    MakeAuthorDateStyle();
    const int32_t smith = Add("Smith, John", "On things", "1999");
    const int32_t brown = Add("Brown, Ann", "Later", "2001");
    CitationOptions texts;
    texts.precedingText = CStyledString("see ");
    texts.followingText = CStyledString(", p. 4");
    CitationOptions hideAuthor;
    hideAuthor.hideAuthor = 1;
    CitationOptions hideAll;
    hideAll.hideAll = 1;
    // The third and fourth entries form a citation with all its entries hidden, which prints
    // nothing, not even "()". The last is hidden beside a visible Brown, so no "; " is left
    // behind. Hiding the author also drops the ", " after it, leaving "(2001)".
    const CitationList list = {Cite(smith, false, texts),   Cite(brown, false, hideAuthor),
                               Cite(smith, false, hideAll), Cite(brown, true, hideAll),
                               Cite(brown, false),          Cite(smith, true, hideAll)};
    EXPECT_EQ(Format(list), (std::vector<std::string>{"(see Smith, 1999, p. 4)", "(2001)", "", "",
                                                      "(Brown, 2001)", ""}));
}

TEST_F(AuthorDateCitationTest, AMissingRecordNamesItsDatabase)
{
    MakeAuthorDateStyle();
    const int32_t smith = Add("Smith, John", "On things", "1999");
    try {
        // No record was added under smith + 40. It is grouped with a record that exists, so the
        // error has to name the right one of the two.
        Format({Cite(smith), Cite(smith + 40, true)});
        FAIL() << "no error";
    } catch (const CitedRecordException& e) {
        EXPECT_EQ(e.m_recordNumber, smith + 40);
        EXPECT_NE(e.GetErrorMessage().find(doc->GetTitle()), std::string::npos)
            << e.GetErrorMessage();
    }
}

} // namespace
} // namespace qx
