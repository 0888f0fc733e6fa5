#include "styles/format/text_case.h"

#include <gtest/gtest.h>

#include "foundation/text/stored_text.h"
#include "styles/format/punctuation_composer.h"
#include "tests/styles/recording_composed_sink.h"

namespace qx {
namespace {

struct CaseCase {
    uint8_t code;
    const char* text;
    const char* expected;
};

class TextCaseTest : public ::testing::TestWithParam<CaseCase> {};

TEST_P(TextCaseTest, ConvertsWithoutChangingLength)
{
    const CaseCase& c = GetParam();
    test::RecordingComposedSink sink;
    PunctuationComposer composer(&sink);
    ApplyTextCase(composer, CStyledString(c.text), c.code, nullptr);
    composer.Flush();
    EXPECT_EQ(sink.Text(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, TextCaseTest,
    ::testing::Values(
        CaseCase{kCaseUnchanged, "the USA", "the USA"},
        CaseCase{kCaseUpper, "Caf\xE9 na\xEFve \xDF\xFF", "CAF\xC9 NA\xCFVE \xDF\x9F"},
        CaseCase{kCaseLower, "\x8A\xC0 ABC", "\x9A\xE0 abc"},
        // The first and last words of a title and of its subtitle are raised, stop words too.
        CaseCase{kCaseHeadline, "the history of science and art", "The History of Science and Art"},
        CaseCase{kCaseHeadline, "sapiens: a brief history of humankind",
                 "Sapiens: A Brief History of Humankind"},
        CaseCase{kCaseHeadline, "what memories are made of", "What Memories Are Made Of"},
        CaseCase{kCaseHeadline, "the USA", "The USA"}, CaseCase{kCaseHeadline, "x-ray", "X-Ray"},
        CaseCase{kCaseHeadline, "u.s.", "U.s."},
        CaseCase{kCaseHeadline, "into a b c", "Into a b c"},
        CaseCase{kCaseHeadline, "\xE9t\xE9 in paris", "\xC9t\xE9 in Paris"},
        CaseCase{kCaseSentence, "a study: new results", "A study: New results"},
        CaseCase{kCaseSentence, ": a study", ": A study"},
        CaseCase{kCaseSentence, "3 views: on x: and y", "3 views: On x: and y"},
        CaseCase{kCaseUpper, "=pH values", "pH values"},
        CaseCase{kCaseHeadline, "=pH values", "pH values"}, CaseCase{99, "=pH values", "pH values"},
        CaseCase{kCaseUpper, "=", ""}, CaseCase{5, "anything", ""}));

TEST(TextCaseTest, UpperCaseDropsFieldRunsForTheElementFormat)
{
    CStyledString title;
    title.AppendRun("an ", 3, FormatRun(0, 0, "", 3));
    title.AppendRun("italic", 6, FormatRun(FormatRun::kItalic, 0, "", 6));
    const FormatRun bold(FormatRun::kBold, 0, "", 0);
    test::RecordingComposedSink sink;
    PunctuationComposer composer(&sink);
    ApplyTextCase(composer, title, kCaseUpper, &bold);
    ASSERT_EQ(sink.runs.size(), 1u);
    EXPECT_EQ(sink.runs[0].text, "AN ITALIC");
    EXPECT_EQ(sink.runs[0].format.style, ComposedRunFormat::kBold);
}

// Words are read in their runs' code pages: a Polish word that begins with "Ł" is one word, and
// Chinese characters have no case to change. A title in another language keeps its own capitals
// in headline style, a periodical's name does not; an English title with a word of another
// language is raised as English.
TEST(TextCaseTest, WordsOfOtherCodePages)
{
    CStyledString polish;
    polish.AppendRun("\xB3\xF3"
                     "d\x9F i okolice",
                     14, FormatRun(0, 0, "", 14, 238));
    EXPECT_EQ(ConvertTextCase(polish, kCaseHeadline)->GetText(), polish.GetText());
    EXPECT_EQ(ConvertTextCase(polish, kCaseHeadline, CaseSubject::kPeriodical)->GetText(),
              "\xA3\xF3"
              "d\x9F i Okolice");
    EXPECT_EQ(ConvertTextCase(polish, kCaseSentence)->GetText(), "\xA3\xF3"
                                                                 "d\x9F i okolice");
    const auto upper = ConvertTextCase(polish, kCaseUpper);
    EXPECT_EQ(upper->GetText(), "\xA3\xD3"
                                "D\x8F I OKOLICE");
    EXPECT_EQ(upper->GetRuns()[0].charSet, 238); // the code page stays with the bytes
    CStyledString road;
    road.AppendRun("the road to \xB3\xF3"
                   "d\x9F",
                   16, FormatRun(0, 0, "", 16, 238));
    EXPECT_EQ(ConvertTextCase(road, kCaseHeadline)->GetText(), "The Road to \xA3\xF3"
                                                               "d\x9F");
    CStyledString chinese;
    chinese.AppendRun("\xD0\xA1\xC3\xF7 of ok", 10, FormatRun(0, 0, "", 10, 134));
    EXPECT_EQ(ConvertTextCase(chinese, kCaseUpper)->GetText(), "\xD0\xA1\xC3\xF7 OF OK");
    EXPECT_EQ(ConvertTextCase(chinese, kCaseHeadline)->GetText(), "\xD0\xA1\xC3\xF7 of Ok");
}

// Headline style keeps prepositions of any length in small letters; a Greek letter among Latin
// ones is a symbol, raised neither in headline nor in sentence style.
TEST(TextCaseTest, PrepositionsAndGreekSymbols)
{
    const struct {
        const char* typed;
        uint8_t textCase;
        const char* expected;
    } cases[] = {
        {"letter from Birmingham jail", kCaseHeadline, "Letter from Birmingham Jail"},
        {"life after the flood: living with water over time", kCaseHeadline,
         "Life after the Flood: Living with Water over Time"},
        {"what the storm was about", kCaseHeadline, "What the Storm Was About"},
        {"\xCE\xB2-catenin in development", kCaseSentence, "\xCE\xB2-catenin in development"},
        {"\xCE\xB2-catenin in development", kCaseHeadline, "\xCE\xB2-Catenin in Development"},
        {"\xCE\xB1\xCF\x81\xCF\x87\xCE\xB1\xCE\xAF\xCE\xB1 "
         "\xCE\xBA\xCE\xB5\xCE\xAF\xCE\xBC\xCE\xB5\xCE\xBD\xCE\xB1",
         kCaseSentence,
         "\xCE\x91\xCF\x81\xCF\x87\xCE\xB1\xCE\xAF\xCE\xB1 "
         "\xCE\xBA\xCE\xB5\xCE\xAF\xCE\xBC\xCE\xB5\xCE\xBD\xCE\xB1"},
    };
    for (const auto& c : cases) {
        const auto converted = ConvertTextCase(Utf8ToStyled(c.typed), c.textCase);
        ASSERT_TRUE(converted) << c.typed;
        EXPECT_EQ(StyledToUtf8(*converted), c.expected) << c.typed;
    }
}

TEST(TextCaseTest, HeadlineKeepsFieldRuns)
{
    CStyledString title;
    title.AppendRun("new ", 4, FormatRun(0, 0, "", 4));
    title.AppendRun("worlds", 6, FormatRun(FormatRun::kItalic, 0, "", 6));
    const auto converted = ConvertTextCase(title, kCaseHeadline);
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->GetText(), "New Worlds");
    EXPECT_TRUE(converted->GetRuns().IsEqual(title.GetRuns()));
}

} // namespace
} // namespace qx
