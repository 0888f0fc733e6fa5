/*
 * Checks how PunctuationComposer joins values and template texts, and which format each piece has
 * when it reaches the sink. The composer holds back the punctuation and blanks at the end of a
 * value until the next piece or a Flush settles what happens to them, so the text is complete only
 * after a final Flush. RecordingComposedSink keeps one entry per call, which lets the tests look
 * at the joined text as well as at single runs.
 */
#include "styles/format/punctuation_composer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/styles/recording_composed_sink.h"

namespace qx {
namespace {

// A step: 'V' writes a value (WriteFormatted), 'T' a template text (Write), 'F' flushes.
struct Step {
    char kind;
    const char* text;
};

struct ComposeCase {
    std::vector<Step> steps;
    const char* expected; // everything written, after a final flush
};

class ComposeTest : public ::testing::TestWithParam<ComposeCase> {};

TEST_P(ComposeTest, ResolvesPunctuation)
{
    // The sink comes first because the composer is given a pointer to it and must not outlive it.
    test::RecordingComposedSink sink;
    PunctuationComposer composer(&sink);
    for (const Step& step : GetParam().steps) {
        if (step.kind == 'V')
            composer.WriteFormatted(CStyledString(step.text), nullptr);
        if (step.kind == 'T')
            composer.Write(CStyledString(step.text));
        if (step.kind == 'F')
            composer.Flush();
    }
    // Without this a mark at the end would still be held and missing from the text.
    composer.Flush();
    EXPECT_EQ(sink.Text(), GetParam().expected);
}

// After "Smith," a period replaces the held comma, while the question mark of "Why?" swallows the
// period. For "J." and "., " the doubled period is cut and the comma stays. Blanks are not merged:
// "Smith. " followed by ", " loses the comma but keeps both blanks.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ComposeTest,
    ::testing::Values(
        ComposeCase{{{'V', "J."}, {'T', ". "}}, "J. "},
        ComposeCase{{{'V', "Why?"}, {'T', "."}}, "Why?"},
        ComposeCase{{{'V', "et al."}, {'T', ", "}, {'V', "X"}}, "et al., X"},
        ComposeCase{{{'V', "Smith. "}, {'T', ", "}, {'V', "X"}}, "Smith.  X"},
        ComposeCase{{{'V', "Smith,"}, {'T', "."}}, "Smith."},
        ComposeCase{{{'V', "Smith,"}, {'T', ", "}, {'V', "X"}}, "Smith, X"},
        ComposeCase{{{'V', "Smith, "}, {'T', ", "}, {'V', "X"}}, "Smith,  X"},
        ComposeCase{{{'V', "Smith."}, {'T', " (ed.)"}}, "Smith. (ed.)"},
        ComposeCase{{{'T', "."}, {'T', " "}, {'T', "."}}, ". "},
        ComposeCase{{{'V', "J."}, {'T', "., "}}, "J., "},
        ComposeCase{{{'V', "Smith;"}, {'T', "; "}, {'V', "X"}}, "Smith; X"},
        ComposeCase{{{'V', "Smith, "}, {'T', "."}}, "Smith."},
        // Values are never trimmed or resolved, only preceded by a held tail.
        ComposeCase{{{'V', "Smith,"}, {'V', ".Jr"}}, "Smith,.Jr"},
        ComposeCase{{{'V', "J."}, {'V', ". x"}}, "J.. x"},
        // Text before the template text ends in a letter: nothing is cut.
        ComposeCase{{{'V', "Smith"}, {'T', ". "}}, "Smith. "},
        // Flush ends the entry: no resolution across it, and a held mark is written once.
        ComposeCase{{{'V', "A,"}, {'F', ""}, {'F', ""}, {'T', ", b"}}, "A,, b"},
        ComposeCase{{{'V', "A."}, {'F', ""}, {'T', ". b"}}, "A.. b"},
        // Empty texts change nothing, the tail included.
        ComposeCase{{{'V', "A,"}, {'V', ""}, {'T', ""}, {'T', "."}}, "A."}));

TEST(PunctuationComposerTest, HeldMarkIsNotWrittenUntilTheNextPiece)
{
    test::RecordingComposedSink sink;
    PunctuationComposer composer(&sink);
    composer.WriteFormatted(CStyledString("Smith, "), nullptr);
    // The blank after the comma is held along with it.
    EXPECT_EQ(sink.Text(), "Smith");
    EXPECT_TRUE(composer.IsHolding());
    composer.Flush();
    EXPECT_EQ(sink.Text(), "Smith, ");
}

// An empty face or a size of 0 means unset: the value then comes from the format passed along, or
// without one from the sink's defaults.
struct RunCase {
    uint16_t runStyle;
    std::string runFace;
    uint16_t runSize;
    bool withFormat;
    ComposedRunFormat expected;
};

class RunFormatTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(RunFormatTest, MapsRunToSinkFormat)
{
    const RunCase& c = GetParam();
    CStyledString text;
    // The 204 given here has to reappear as the last member of each expected format, whichever
    // face is chosen.
    text.AppendRun("ab", 2, FormatRun(c.runStyle, c.runSize, c.runFace, 2, 204));
    const FormatRun format(FormatRun::kUnderline, 9, "Format Face", 0);
    test::RecordingComposedSink sink;
    PunctuationComposer composer(&sink);
    composer.WriteFormatted(text, c.withFormat ? &format : nullptr);
    ASSERT_EQ(sink.runs.size(), 1u);
    EXPECT_EQ(sink.runs[0].format, c.expected);
}

// Style bits are joined: bold 0x01 with the format's underline 0x04 gives 0x05. With both
// superscript and subscript set, superscript alone gets through, as 0x20.
INSTANTIATE_TEST_SUITE_P(
    Faces, RunFormatTest,
    ::testing::Values(RunCase{FormatRun::kBold, "Arial", 10, true, {0x05, "Arial", 10, 204}},
                      RunCase{FormatRun::kItalic, "", 0, true, {0x06, "Format Face", 9, 204}},
                      RunCase{0, "", 0, false, {0, "Default Face", 12, 204}},
                      RunCase{
                          FormatRun::kSuperscript, "", 0, false, {0x20, "Default Face", 12, 204}},
                      RunCase{FormatRun::kSubscript, "", 0, false, {0x40, "Default Face", 12, 204}},
                      RunCase{FormatRun::kSuperscript | FormatRun::kSubscript,
                              "",
                              0,
                              false,
                              {0x20, "Default Face", 12, 204}}));

TEST(PunctuationComposerTest, HeldTailKeepsTheValueFormat)
{
    test::RecordingComposedSink sink;
    PunctuationComposer composer(&sink);
    const FormatRun italic(FormatRun::kItalic, 0, "Arial", 0);
    composer.WriteFormatted(CStyledString("Title,"), &italic);
    composer.Write(CStyledString(", vol"));
    // The value's own comma is kept and the template's is cut, so the runs are the title, the held
    // comma and the rest of the template text.
    ASSERT_EQ(sink.runs.size(), 3u);
    EXPECT_EQ(sink.runs[0].text, "Title");
    EXPECT_EQ(sink.runs[1].text, ",");
    EXPECT_EQ(sink.runs[1].format, (ComposedRunFormat{0x02, "Arial", 12, 0}));
    EXPECT_EQ(sink.runs[2].text, " vol");
    EXPECT_EQ(sink.runs[2].format.style, 0u);
}

TEST(PunctuationComposerTest, EachRunIsOneSinkCall)
{
    CStyledString text;
    text.AppendRun("ab", 2, FormatRun(FormatRun::kBold, 0, "", 2));
    text.AppendRun("cd;", 3, FormatRun(0, 0, "", 3));
    test::RecordingComposedSink sink;
    PunctuationComposer composer(&sink);
    composer.WriteFormatted(text, nullptr);
    // The semicolon is held and nothing flushes it, so no third run appears.
    ASSERT_EQ(sink.runs.size(), 2u);
    EXPECT_EQ(sink.runs[0].text, "ab");
    EXPECT_EQ(sink.runs[1].text, "cd");
}

} // namespace
} // namespace qx
