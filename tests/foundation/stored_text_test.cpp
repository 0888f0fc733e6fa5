// The text edge's choice of character sets for outside text, and the way back to Unicode.
#include "foundation/text/stored_text.h"

#include <gtest/gtest.h>

#include "foundation/text/stored_letters.h"
#include "foundation/text/text_edge.h"

namespace qx {
namespace {

std::vector<int> CharsetsOf(const CStyledString& s)
{
    std::vector<int> sets;
    for (const FormatRun& run : s.GetRuns())
        sets.push_back(run.charSet);
    return sets;
}

TEST(StoredTextTest, EachScriptTakesItsOwnCodePageAndReadsBackIdentical)
{
    struct Case {
        const char* text;
        std::vector<int> charSets;
    };
    const Case cases[] = {
        {"Müller, Zoë", {0}},
        {"Dvořák, Antonín", {238}},
        {"Łódź – Żółć", {238}},
        {"Nguyễn Văn Thiệu, Đặng", {163}},
        {"İstanbul Ğüş", {162}},
        {"Ģirts Ķēniņš", {186}},
        {"Пример: Чехов", {204}},
        {"Ελληνικά ΑΒΓ", {161}},
        {"王小明 北京", {134}},
        {"臺灣大學", {136}},
        {"東京大学の研究", {128}},
        {"한국어 연구", {129}},
        {"שלום", {177}},
        {"مرحبا", {178}},
        {"ภาษาไทย", {222}},
        {"x ≥ 5", {0, 2}},
        {"Dvořák, Øresund", {238, 0}},
        {"Smith and Иванов", {0, 204}},
        {"Tanaka 田中 and Wang 王", {0, 134, 0, 134}},
        {"1999 – Пример", {204}}, // digits and signs join the run they stand in
    };
    for (const Case& c : cases) {
        int replaced = -1;
        const CStyledString stored = Utf8ToStyled(c.text, &replaced);
        EXPECT_EQ(replaced, 0) << c.text;
        EXPECT_EQ(CharsetsOf(stored), c.charSets) << c.text;
        EXPECT_EQ(StyledToUtf8(stored), c.text) << c.text;
    }
}

TEST(StoredTextTest, DecomposedInputIsComposedFirst)
{
    // Library catalogues send base letters followed by combining marks.
    const CStyledString decomposed = Utf8ToStyled("Dvor\xCC\x8C"
                                                  "a\xCC\x81k");
    const CStyledString composed = Utf8ToStyled("Dvořák");
    EXPECT_EQ(decomposed.GetText(), composed.GetText());
    EXPECT_EQ(CharsetsOf(decomposed), std::vector<int>{238});
    // Vietnamese is stored as 1258 holds it: a letter and a tone mark; it reads back composed.
    const CStyledString vietnamese = Utf8ToStyled("ễ");
    EXPECT_EQ(vietnamese.GetText(), "\xEA\xDE");
    EXPECT_EQ(StyledToUtf8(vietnamese), "ễ");
}

TEST(StoredTextTest, WhatNoCodePageHoldsIsReplacedAndCounted)
{
    int replaced = 0;
    const CStyledString stored = Utf8ToStyled("a😀b\xFF"
                                              "c",
                                              &replaced);
    EXPECT_EQ(replaced, 2); // the emoji and the invalid byte
    EXPECT_EQ(stored.GetText(), "a?b?c");
    EXPECT_EQ(CountUnstorableCharacters(U"Łódź 😀 王 ≥ 🎉"), 2);
    // Texts kept in one set: what that set lacks.
    EXPECT_EQ(CountCharactersOutsideSet(U"Łódź 王 é ?", 0), 3);
    EXPECT_EQ(CountCharactersOutsideSet(U"Łódź 王 é ?", 238), 1);
    EXPECT_EQ(UnstorableCharactersMessage(1), "1 character could not be stored");
    EXPECT_EQ(UnstorableCharactersMessage(3), "3 characters could not be stored");
}

// Romanised catalogue text asked to be stored with the nearest letters a code page holds:
// counted apart from the "?" of what has none, and only when asked.
TEST(StoredTextTest, NearestLettersOfRomanisationsWhenAsked)
{
    const struct {
        const char* text;
        const char* stored; // read back
        int approximated;
        int replaced;
    } cases[] = {
        {"Li tsʻung", "Li ts‘ung", 1, 0}, // Wade-Giles aspiration: a turned comma
        {"Tŭrŏra", "Turora", 2, 0},       // McCune-Reischauer breves
        {"Sentā̄", "Sentā", 1, 0},         // a second macron on a letter that has one
        {"Gokuladāsa Saṃskr̥ta", "Gokuladāsa Saṃskrta", 1, 0}, // ring below dropped, ṃ kept
        {"ʻAbd al-Raḥmān", "‘Abd al-Raḥmān", 1, 0},
        {"Sɛa 😀", "Sea ?", 1, 1},             // an emoji has no nearest letter
        {"1\u202F000 ﬁn", "1 000 fin", 2, 0}, // compatibility forms
        {"à\xCC\x84", "à", 1, 0},             // a mark on a letter that is kept
        {"😀\xCC\x84", "??", 0, 2},            // nothing to drop a mark from
    };
    for (const auto& c : cases) {
        int replaced = -1;
        int approximated = -1;
        const CStyledString stored = Utf8ToStyled(c.text, &replaced, &approximated);
        EXPECT_EQ(StyledToUtf8(stored), c.stored) << c.text;
        EXPECT_EQ(approximated, c.approximated) << c.text;
        EXPECT_EQ(replaced, c.replaced) << c.text;
    }
    // Not asked: "?" as before.
    int replaced = 0;
    EXPECT_EQ(StyledToUtf8(Utf8ToStyled("Tŭrŏra", &replaced)), "T?r?ra");
    EXPECT_EQ(replaced, 2);
}

TEST(StoredTextTest, CharacterStartsOfDoubleByteRuns)
{
    CStyledString text("ab");
    text.AppendRun("\xCD\xF5\xCD\xF5", 4, FormatRun(0, 0, "", 0, 134));
    text.AppendRun("c", 1, FormatRun());
    const int starts[] = {0, 1, 2, 2, 4, 4, 6, 7};
    for (int offset = 0; offset < 8; ++offset)
        EXPECT_EQ(StoredCharacterStart(text, offset), starts[offset]) << offset;
}

TEST(StoredTextTest, Utf8DecodingReplacesBrokenSequences)
{
    EXPECT_EQ(Utf8ToUnicode("a\xC3"), U"a\uFFFD");
    EXPECT_EQ(Utf8ToUnicode("\xED\xA0\x80x"), U"\uFFFD\uFFFD\uFFFDx");
    EXPECT_EQ(Utf8ToUnicode("\xF0\x9F\x98\x80"), U"😀");
    EXPECT_EQ(UnicodeToUtf8(U"Łx😀"), "Łx😀");
}

// A mark stored as a byte of its own belongs to the letter before it, wherever text is cut
// into characters (the print preview draws them so).
TEST(StoredTextTest, CombiningMarksOfSingleByteCodePages)
{
    const struct {
        CodePage page;
        unsigned char byte;
        bool mark;
    } cases[] = {
        {CodePage::kWindows1258, 0xDE, true},  // combining tilde
        {CodePage::kWindows1258, 0xF2, true},  // combining dot below
        {CodePage::kWindows1258, 0xEA, false}, // ê
        {CodePage::kWindows874, 0xD4, true},   // Thai sara i
        {CodePage::kWindows1255, 0xC8, true},  // Hebrew qamats
        {CodePage::kWindows1256, 0xF3, true},  // Arabic damma
        {CodePage::kWindows1252, 0xB4, false}, // a spacing acute accent
        {CodePage::kWindows1250, 0xF8, false}, // ř
        {CodePage::kGbk, 0xCD, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsCombiningMarkByte(c.page, c.byte), c.mark)
            << static_cast<int>(c.page) << " " << static_cast<int>(c.byte);
}

} // namespace
} // namespace qx
