/*
 * Converts file bytes to editor text and back, and checks that nothing is lost on the way. Reading
 * turns each break into \n and reports the form the file used, and writing needs that form to
 * restore the bytes. Text behind a zero byte is not in the result, so cutAtZero must be looked at
 * before writing back.
 */
#include "foundation/editor/editor_file_text.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

using namespace std::string_literals;

TEST(EditorFileText, LineBreaksRoundTripInTheFormTheFileHad)
{
    struct Case {
        std::string bytes;
        LineBreakForm form;
        std::string text;
    };
    // A text without breaks reports kLf, so breaks added to it later are written as \n.
    const Case cases[] = {
        {"a\r\nb\r\n", LineBreakForm::kCrLf, "a\nb\n"},
        {"a\nb", LineBreakForm::kLf, "a\nb"},
        {"a\rb\r", LineBreakForm::kCr, "a\nb\n"},
        {"no break", LineBreakForm::kLf, "no break"},
        {"", LineBreakForm::kLf, ""},
        {"\r\n\r\n", LineBreakForm::kCrLf, "\n\n"},
    };
    for (const Case& c : cases) {
        const EditorFileText read = ReadEditorFileText(c.bytes);
        EXPECT_EQ(read.lineBreaks, c.form) << c.bytes;
        EXPECT_EQ(read.text, c.text) << c.bytes;
        EXPECT_FALSE(read.cutAtZero);
        EXPECT_EQ(WriteEditorFileText(read.text, read.lineBreaks), c.bytes);
    }
}

TEST(EditorFileText, MixedBreaksTakeTheMostFrequentForm)
{
    // A \r\n pair counts once, as kCrLf. Counting its \n as well would give kLf three against two
    // here.
    EXPECT_EQ(FindLineBreakForm("a\r\nb\r\nc\nd"), LineBreakForm::kCrLf);
    EXPECT_EQ(FindLineBreakForm("a\nb\nc\r\nd"), LineBreakForm::kLf);
    EXPECT_EQ(FindLineBreakForm("a\rb\rc\nd"), LineBreakForm::kCr);
    // A break typed or pasted in another form is written in the file's form.
    EXPECT_EQ(WriteEditorFileText("a\r\nb\rc\nd", LineBreakForm::kCrLf), "a\r\nb\r\nc\r\nd");
}

TEST(EditorFileText, ZeroByteEndsTheTextAndIsFlagged)
{
    // The s suffix keeps the bytes behind the zero; a plain literal would end at "sec".
    const EditorFileText read = ReadEditorFileText("first\r\nsec\0ond\r\n"s);
    EXPECT_TRUE(read.cutAtZero);
    EXPECT_EQ(read.text, "first\nsec");
    EXPECT_EQ(read.lineBreaks, LineBreakForm::kCrLf);
    EXPECT_TRUE(ReadEditorFileText("\0"s).cutAtZero);
}

TEST(EditorFileText, HighBytesPassUnchanged)
{
    const std::string bytes = "caf\xe9\r\n\xff\xfe\r\n";
    const EditorFileText read = ReadEditorFileText(bytes);
    EXPECT_EQ(WriteEditorFileText(read.text, read.lineBreaks), bytes);
}

} // namespace
} // namespace qx
