/*
 * Compares the code page tables with ICU for the bytes 0x80 to 0xFF, where the pages differ from
 * one another. Decode turns a byte into ICU's character, and Expected turns a table's glyph into
 * the character it describes, so both sides meet as Unicode. The Greek, Cyrillic and Macintosh
 * tables give weights or other bytes instead of glyphs, and those bytes are decoded through ICU
 * before they are compared. The tests keep no state between bytes.
 */
#include "database/collation/code_page_letters.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/unorm2.h>

#include <map>
#include <string>

namespace qx {
namespace {

// The hand-written tables checked against ICU's converters and decompositions, so a typo in
// a table cannot slip into stored keys unnoticed.
UChar32 Decode(const char* codePage, uint8_t byte)
{
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(codePage, &status);
    // This has to be EXPECT, because ASSERT can't be used in a function that returns a value.
    // After a failed open the later ICU call sees the error status and does nothing, so the result
    // is 0.
    EXPECT_TRUE(U_SUCCESS(status)) << codePage;
    UChar out[4] = {};
    const char in[2] = {static_cast<char>(byte), 0};
    // The length of 1 keeps the closing zero of the input out of the conversion.
    ucnv_toUChars(converter, out, 4, in, 1, &status);
    ucnv_close(converter);
    return out[0];
}

// The combining character of each accent (none for the stroke, dotless and Greek accents).
constexpr char16_t kMarks[kAccentCount] = {0,      0x0301, 0x0300, 0x0302, 0x0308, 0x0303, 0x030A,
                                           0,      0x030C, 0x0327, 0x0328, 0x0306, 0x030B, 0x0307,
                                           0x0304, 0x031B, 0x0309, 0x0323, 0,      0};

// Builds the character a glyph stands for. The cases that composition can't produce are settled
// first, and what remains is a base letter plus a combining accent, joined by ICU.
std::u16string Expected(const CodePageGlyph& glyph)
{
    if (glyph.kind == CodePageGlyph::Kind::Mark)
        return std::u16string(1, kMarks[static_cast<int>(glyph.accent)]);
    // Each string holds the capital and then the small form, picked by glyph.small. Sharp s has
    // the same character in both places, so either case gives U+00DF.
    static const std::map<char, std::u16string> specials = {
        {kLetterThorn, u"\u00DE\u00FE"},  {kLetterEth, u"\u00D0\u00F0"},
        {kLetterAE, u"\u00C6\u00E6"},     {kLetterOE, u"\u0152\u0153"},
        {kLetterSharpS, u"\u00DF\u00DF"},
    };
    if (auto special = specials.find(glyph.letter); special != specials.end())
        return std::u16string(1, special->second[glyph.small ? 1 : 0]);
    // Table letters are capitals, so a small glyph is shifted by the ASCII distance: 'E' becomes
    // 'e'.
    const char16_t base =
        static_cast<char16_t>(glyph.small ? glyph.letter - 'A' + 'a' : glyph.letter);
    // Unicode has no canonical decomposition for stroked letters, so normalizing can't build them
    // and they are listed here. A base that is not in the list makes at() throw, which fails the
    // test.
    if (glyph.accent == Accent::Stroke) {
        static const std::map<char16_t, char16_t> strokes = {{u'O', u'\u00D8'}, {u'o', u'\u00F8'},
                                                             {u'L', u'\u0141'}, {u'l', u'\u0142'},
                                                             {u'D', u'\u0110'}, {u'd', u'\u0111'}};
        return std::u16string(1, strokes.at(base));
    }
    if (glyph.accent == Accent::Dotless)
        return glyph.small ? u"\u0131" : u"I";
    std::u16string decomposed(1, base);
    // An entry of 0 in kMarks must not be appended, since it would add a NUL to the string.
    if (glyph.accent != Accent::None)
        decomposed += kMarks[static_cast<int>(glyph.accent)];
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    UChar composed[8] = {};
    // Normalizing to NFC joins the pair: 'e' and U+0301 become U+00E9. A pair with no composed
    // form stays two units long and so can't equal the single character it is compared with.
    const int32_t length =
        unorm2_normalize(nfc, reinterpret_cast<const UChar*>(decomposed.data()),
                         static_cast<int32_t>(decomposed.size()), composed, 8, &status);
    return std::u16string(reinterpret_cast<const char16_t*>(composed), static_cast<size_t>(length));
}

TEST(CodePageLettersTest, LatinTablesMatchTheCodePages)
{
    for (unsigned code = 0x80; code < 0x100; ++code) {
        const auto byte = static_cast<uint8_t>(code);
        const CodePageGlyph glyphs[5] = {Cp1252Glyph(byte), Cp1250Glyph(byte), Cp1254Glyph(byte),
                                         Cp1257Glyph(byte), Cp1258Glyph(byte)};
        // The names must stay in the order of the glyphs array, because p indexes both.
        const char* pages[5] = {"windows-1252", "windows-1250", "windows-1254", "windows-1257",
                                "windows-1258"};
        for (int p = 0; p < 5; ++p) {
            const UChar32 actual = Decode(pages[p], byte);
            if (glyphs[p].kind == CodePageGlyph::Kind::Letter ||
                glyphs[p].kind == CodePageGlyph::Kind::Mark) {
                EXPECT_EQ(Expected(glyphs[p]), std::u16string(1, static_cast<char16_t>(actual)))
                    << pages[p] << " " << std::hex << code;
            } else if (glyphs[p].kind == CodePageGlyph::Kind::Symbol) {
                // Only the micro sign and the florin are cased letters that the tables leave as
                // symbols.
                const bool cased = u_isupper(actual) || u_islower(actual);
                EXPECT_TRUE(!cased || actual == 0xB5 || actual == 0x192)
                    << pages[p] << " " << std::hex << code;
                // A symbol must be the same character as in windows-1252, which is page 0 and
                // needs no comparison with itself.
                if (p > 0) {
                    EXPECT_EQ(actual, Decode("windows-1252", byte)) << std::hex << code;
                }
            }
        }
    }
}

TEST(CodePageLettersTest, GreekAndCyrillicLettersKnowTheirCapitals)
{
    for (unsigned code = 0x80; code < 0x100; ++code) {
        const auto byte = static_cast<uint8_t>(code);
        const UChar32 greek = Decode("windows-1253", byte);
        const AlphabetLetter letter = Cp1253Letter(byte);
        // The range keeps out the micro sign U+00B5, which ICU counts as alphabetic but which lies
        // outside the Greek block.
        const bool isGreekLetter = u_isalpha(greek) && greek >= 0x370 && greek <= 0x3FF;
        EXPECT_EQ(letter.weight != 0, isGreekLetter) << std::hex << code;
        if (letter.weight != 0) {
            // The capital is the base letter of the character, without its accents.
            UErrorCode status = U_ZERO_ERROR;
            const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
            UChar one[2] = {static_cast<UChar>(greek), 0};
            UChar parts[8] = {};
            unorm2_normalize(nfd, one, 1, parts, 8, &status);
            // The first unit of the decomposition is the bare letter: U+03AC splits into U+03B1
            // and an accent, and its capital is U+0391. Final sigma shares the capital U+03A3 with
            // the ordinary sigma.
            const UChar32 base = greek == 0x3C2 ? 0x3A3 : u_toupper(parts[0]);
            // The weight is itself a windows-1253 byte, that of the capital, so it can be decoded
            // like the others.
            EXPECT_EQ(Decode("windows-1253", letter.weight), base) << std::hex << code;
            EXPECT_EQ(letter.small, u_islower(greek) != 0) << std::hex << code;
        }
        const UChar32 cyrillic = Decode("windows-1251", byte);
        EXPECT_EQ(Cp1251Letter(byte).weight != 0, u_isalpha(cyrillic) && cyrillic >= 0x400)
            << std::hex << code;
    }
}

TEST(CodePageLettersTest, MacRomanAndCyrillicMaps)
{
    for (unsigned code = 0x80; code < 0x100; ++code) {
        const auto byte = static_cast<uint8_t>(code);
        const UChar32 mac = Decode("macintosh", byte);
        // Zero means that windows-1252 has no such character, which the other branch proves by
        // trying its whole upper half.
        if (const uint8_t win = MacRomanToCp1252(byte)) {
            EXPECT_EQ(mac, Decode("windows-1252", win)) << std::hex << code;
        } else {
            for (unsigned w = 0x80; w < 0x100; ++w)
                EXPECT_NE(mac, Decode("windows-1252", static_cast<uint8_t>(w))) << std::hex << code;
        }
        const UChar32 cyrillic = Decode("windows-1251", byte);
        // A nonzero result is the windows-1251 byte of the capital. Zero leaves only the question
        // whether the byte is a letter at all.
        if (const uint8_t capital = Cp1251CapitalOf(byte)) {
            EXPECT_EQ(u_toupper(cyrillic), Decode("windows-1251", capital)) << std::hex << code;
        } else if (byte != 0xB5) { // the micro sign
            EXPECT_EQ(Cp1251IsLetter(byte), u_isalpha(cyrillic) != 0) << std::hex << code;
        }
    }
}

} // namespace
} // namespace qx
