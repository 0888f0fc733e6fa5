/*
 * Checks the conversions between stored 8-bit text, file names and UTF-8. Stored bytes are read by
 * a code page, which a run's two numbers select, and go back through the same code page; what
 * cannot be expressed becomes U+FFFD on the way in and a question mark on the way out. The UTF-8
 * validity check is held against the repairing conversion, and message formatting is tested last
 * because it combines these conversions, one per argument.
 */
#include "foundation/text/text_edge.h"

#include <gtest/gtest.h>

#include "foundation/messages/message_text.h"

namespace qx {
namespace {

TEST(TextEdge, StoredTextInEachCodePage)
{
    struct Case {
        CodePage codePage;
        std::string bytes;
        std::string utf8;
    };
    const Case cases[] = {
        {CodePage::kWindows1252, "Caf\xE9 \x80 \x93q\x94",
         "Caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D"},
        {CodePage::kWindows1252, "\x81", "\xC2\x81"}, // undefined, kept as its control
        {CodePage::kWindows1250,
         "\xA3\xF3"
         "d\x9F",
         "\xC5\x81\xC3\xB3"
         "d\xC5\xBA"},                                                         // Łódź
        {CodePage::kWindows1251, "\xCF\xF0\xE8", "\xD0\x9F\xD1\x80\xD0\xB8"},  // При
        {CodePage::kWindows1253, "\xE1\xE2", "\xCE\xB1\xCE\xB2"},              // αβ
        {CodePage::kMacRoman, "\x8A\xA5", "\xC3\xA4\xE2\x80\xA2"},             // ä•
        {CodePage::kSymbol, "a\xA5=p", "\xCE\xB1\xE2\x88\x9E=\xCF\x80"},       // α∞=π
        {CodePage::kSymbol, "\x80", "\xEF\xBF\xBD"},                           // none
        {CodePage::kShiftJis, "\x93\xFA\x96\x7B", "\xE6\x97\xA5\xE6\x9C\xAC"}, // 日本
        {CodePage::kWindows1252, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StoredToUtf8(c.bytes, c.codePage), c.utf8) << c.bytes;
        // U+FFFD no longer says which byte it came from, so that row cannot return to its input
        // and expects a question mark.
        EXPECT_EQ(Utf8ToStored(c.utf8, c.codePage),
                  c.utf8 == "\xEF\xBF\xBD" ? std::string("?") : c.bytes)
            << c.utf8;
    }
}

TEST(TextEdge, WayBackWritesQuestionMarkForWhatTheCodePageLacks)
{
    // The literal is split before the d, which would otherwise be read as a further digit of the
    // hex escape.
    const std::string lodz = "\xC5\x81\xC3\xB3"
                             "d\xC5\xBA"; // Łódź
    // Without a code page argument Windows-1252 is used. It has ó but neither Ł nor ź.
    EXPECT_EQ(Utf8ToStored(lodz), "?\xF3"
                                  "d?");
    EXPECT_EQ(Utf8ToStored("\xE6\x97\xA5 1x", CodePage::kSymbol), "? 1?"); // no Latin letters
    EXPECT_EQ(Utf8ToStored("a\xFF"
                           "b"),
              "a?b"); // invalid UTF-8 reads as U+FFFD
}

TEST(TextEdge, CodePageOfRun)
{
    // A first argument of 1 decides for Mac Roman whatever the charset: 204 with 0 gives
    // Windows-1251 further down.
    EXPECT_EQ(CodePageOfRun(1, 204), CodePage::kMacRoman);
    EXPECT_EQ(CodePageOfRun(0, 0), CodePage::kWindows1252);
    EXPECT_EQ(CodePageOfRun(0, 1), CodePage::kWindows1252);
    EXPECT_EQ(CodePageOfRun(0, 2), CodePage::kSymbol);
    EXPECT_EQ(CodePageOfRun(0, 161), CodePage::kWindows1253);
    EXPECT_EQ(CodePageOfRun(0, 204), CodePage::kWindows1251);
    EXPECT_EQ(CodePageOfRun(0, 238), CodePage::kWindows1250);
    // An unknown charset falls back to Windows-1252 instead of failing.
    EXPECT_EQ(CodePageOfRun(0, 99), CodePage::kWindows1252);
}

TEST(TextEdge, FileNamesAndDisplayTextAreValidUtf8)
{
    EXPECT_EQ(FileNameToUtf8("/data/M\xC3\xBCller.qdt"), "/data/M\xC3\xBCller.qdt");
    EXPECT_EQ(FileNameToUtf8("M\xFCller.qdt"), "M\xEF\xBF\xBDller.qdt");
    EXPECT_EQ(Utf8ToFileName("M\xC3\xBCller.qdt"), std::filesystem::path("M\xC3\xBCller.qdt"));
    EXPECT_EQ(ValidUtf8("ok \xE2\x82\xAC"), "ok \xE2\x82\xAC");
    // The two bytes left of a three-byte character give one replacement character, not two.
    EXPECT_EQ(ValidUtf8("cut \xE2\x82"), "cut \xEF\xBF\xBD");
    EXPECT_EQ(StringTableToUtf8("\xAB%1\xBB"), "\xC2\xAB%1\xC2\xBB");
}

TEST(TextEdge, IsValidUtf8AgreesWithTheConversion)
{
    // Every two-byte text, and three- and four-byte texts around each lead byte's limits,
    // after ASCII runs that cross the eight-byte steps.
    const std::string runs[] = {"", "abc", "abcdefgh", "abcdefghijklm"};
    const unsigned char edges[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F,
                                   0xA0, 0xBF, 0xC0, 0xC2, 0xE0, 0xF4, 0xFF};
    // Text is valid exactly when the repairing conversion leaves it unchanged, so the two
    // functions cannot drift apart unnoticed.
    auto agrees = [](const std::string& text) {
        return IsValidUtf8(text) == (ValidUtf8(text) == text);
    };
    for (const std::string& run : runs) {
        for (int a = 0; a < 256; ++a)
            for (int b = 0; b < 256; ++b) {
                // The bytes are appended as single characters, so that a zero byte becomes part of
                // the text and does not end it.
                const std::string text = run + static_cast<char>(a) + static_cast<char>(b);
                ASSERT_TRUE(agrees(text)) << run.size() << ' ' << a << ' ' << b;
            }
        for (int lead = 0xC0; lead < 256; ++lead)
            for (const unsigned char second : edges)
                for (const unsigned char third : edges)
                    for (const unsigned char fourth : edges) {
                        const std::string text =
                            run + static_cast<char>(lead) + static_cast<char>(second) +
                            static_cast<char>(third) + static_cast<char>(fourth) + "z";
                        ASSERT_TRUE(agrees(text)) << run.size() << ' ' << lead;
                        // Dropping the "z" and the fourth byte tests three-byte sequences, and
                        // four-byte ones cut short, at the very end of the text.
                        ASSERT_TRUE(agrees(text.substr(0, text.size() - 2)));
                    }
    }
    // The explicit length carries the text past the inner NUL; 18 also takes in the literal's
    // closing NUL, which is valid UTF-8 as well.
    EXPECT_TRUE(IsValidUtf8(std::string("nul \0 inside \xF0\x9F\x98\x80", 18)));
}

TEST(MessageText, EachArgumentIsConvertedByItsKind)
{
    // The table text is Windows-1252, as is the stored name; the file name is the file
    // system's UTF-8; the display text is UTF-8 already.
    const std::string text = FormatMessageText(
        "\xAB%1\xBB in %2 (%3) %4%%",
        {StoredArg("Caf\xE9"), FileNameArg("M\xC3\xBCller.qdt"), TextArg("\xE2\x82\xAC 5")});
    // %4 has no argument and leaves nothing behind, while %% comes through as two signs.
    EXPECT_EQ(text, "\xC2\xAB"
                    "Caf\xC3\xA9\xC2\xBB in M\xC3\xBCller.qdt (\xE2\x82\xAC 5) %%");
    // A stored argument may name its own code page, independent of the one the table text uses.
    EXPECT_EQ(FormatMessageText("%1", {StoredArg("\xE1", CodePage::kWindows1253)}), "\xCE\xB1");
}

} // namespace
} // namespace qx
