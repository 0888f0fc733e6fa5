/*
 * Checks the byte tables for Windows-1252 text against ICU and against values written out by hand.
 * One converter helper turns a byte of a named code page into Unicode, and a reverse search brings
 * a character back to its Windows-1252 byte, so an expected value is reached by going through
 * Unicode. Case, class and code-page tables are compared that way, while letter folding and the
 * substitutes for DOS characters are compared with literal lists. A further test dumps the tables
 * under two locales and requires identical bytes.
 */
#include "foundation/text/char_tables.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>

#include <clocale>
#include <string>

#include "foundation/text/code_pages.h"
#include "foundation/text/text_spans.h"

namespace qx {
namespace {

// Byte -> Unicode through ICU's converter of the named code page; -1 when the byte is
// undefined there.
int ToUnicode(const char* codepage, unsigned char byte)
{
    UErrorCode status = U_ZERO_ERROR;
    UConverter* cnv = ucnv_open(codepage, &status);
    EXPECT_TRUE(U_SUCCESS(status)) << codepage;
    UChar out[4];
    const char in = static_cast<char>(byte);
    // ICU's default callback would replace an undefined byte with U+FFFD and report success;
    // stopping instead turns it into an error status, which becomes -1 below.
    ucnv_setToUCallBack(cnv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    const int32_t n = ucnv_toUChars(cnv, out, 4, &in, 1, &status);
    ucnv_close(cnv);
    return U_SUCCESS(status) && n == 1 ? out[0] : -1;
}

// Unicode -> Windows-1252 byte; -1 when the set lacks the character.
int To1252(int ch)
{
    // Each step opens a converter again, so one lookup can cost up to 256 of them; that is
    // affordable only for tables this small.
    for (int b = 0; b < 256; ++b)
        if (ToUnicode("windows-1252", static_cast<unsigned char>(b)) == ch)
            return b;
    return -1;
}

struct AnsiChar {
    int byte;
    int unicode;
};

std::vector<AnsiChar> AnsiSet()
{
    std::vector<AnsiChar> set;
    for (int b = 0; b < 256; ++b)
        set.push_back({b, ToUnicode("windows-1252", static_cast<unsigned char>(b))});
    return set;
}

// The case and class tables agree with Unicode's properties of each Windows-1252
// character, for every byte.
TEST(CharTables, CaseAndClassesFollowUnicodeForEveryByte)
{
    for (const AnsiChar& c : AnsiSet()) {
        const char ch = static_cast<char>(c.byte);
        // Control characters, 0x7F to 0x9F and the -1 of an undefined byte are kept out, so the
        // checks below expect such bytes to map to themselves and to belong to no class.
        const bool defined = c.unicode >= 0x20 && !(c.unicode >= 0x7F && c.unicode < 0xA0);
        // A case partner outside Windows-1252 gives -1, and the byte is then expected unchanged:
        // 255 becomes U+0178 and so 159, but the micro sign 181 becomes U+039C, which the set
        // lacks, and stays 181.
        const int upper = defined ? To1252(u_toupper(c.unicode)) : -1;
        const int lower = defined ? To1252(u_tolower(c.unicode)) : -1;
        SCOPED_TRACE(c.byte);
        EXPECT_EQ(static_cast<unsigned char>(CharToUpper(ch)), upper >= 0 ? upper : c.byte);
        EXPECT_EQ(static_cast<unsigned char>(CharToLower(ch)), lower >= 0 ? lower : c.byte);
        EXPECT_EQ(IsLetterChar(ch), defined && u_isalpha(c.unicode));
        EXPECT_EQ(IsUpperCaseChar(ch), defined && u_isupper(c.unicode));
        EXPECT_EQ(IsLetterOrDigitChar(ch),
                  defined && (u_isalpha(c.unicode) || (c.byte >= '0' && c.byte <= '9')));
    }
}

TEST(CharTables, LetterFoldTable)
{
    // Folding cannot be derived from case rules, hence the literal pairs: 140 folds to 'O' and 138
    // to 'S', yet their lower-case forms 156 and 154 stay as they are.
    struct Case {
        int from;
        int to;
    };
    // Every byte 128-255 that folds; all others (and A-Z) must map to themselves.
    const Case folds[] = {
        {140, 'O'}, {138, 'S'}, {159, 'Y'}, {145, '\''}, {146, '\''}, {147, '"'}, {148, '"'},
        {199, 'C'}, {231, 'C'}, {209, 'N'}, {241, 'N'},  {221, 'Y'},  {253, 'Y'}, {255, 'Y'},
    };
    std::array<int, 256> expected;
    for (int c = 0; c < 256; ++c)
        expected[c] = c;
    for (int c = 'a'; c <= 'z'; ++c)
        expected[c] = c - 32;
    // The first entry names std::tuple so that the list's element type can be deduced; the other
    // braces convert to it. The gaps matter: 215 and 216 lie between the O and U ranges and must
    // keep their own values.
    for (auto [first, last, to] : {std::tuple{192, 198, 65},
                                   {224, 230, 'A'},
                                   {200, 203, 'E'},
                                   {232, 235, 'E'},
                                   {204, 207, 'I'},
                                   {236, 239, 'I'},
                                   {210, 214, 'O'},
                                   {242, 246, 'O'},
                                   {217, 220, 'U'},
                                   {249, 252, 'U'}})
        for (int c = first; c <= last; ++c)
            expected[c] = to;
    for (const Case& f : folds)
        expected[f.from] = f.to;
    BuildLetterFoldTable();
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(LetterFoldTable[c], expected[c]) << c;
    // The ones a reader might expect to fold but that stay.
    for (int c : {156, 154, 142, 158, 216, 248, 208, 240, 222, 254, 223, 39, 34})
        EXPECT_EQ(LetterFoldTable[c], c);
}

TEST(CharTables, CaseOfWholeTexts)
{
    // The literal is split because a hex escape takes every hex digit that follows, so "\xDFe"
    // would be read as one escape. The sharp s has no single-character capital and stays.
    std::string text = "\xE9t\xE9 \xFF\x9A stra\xDF"
                       "e";
    UpperCaseString(text);
    EXPECT_EQ(text, "\xC9T\xC9 \x9F\x8A STRA\xDF"
                    "E");
    char buffer[] = "\xC9T\xC9\0ABC";
    // The length is passed explicitly, so the embedded zero does not end the work and "ABC" behind
    // it is lowered too.
    LowerCaseBuffer(buffer, sizeof buffer - 1);
    EXPECT_EQ(std::string(buffer, sizeof buffer - 1), std::string("\xE9t\xE9\0abc", 7));
    char zero[] = "abc";
    UpperCaseString(zero);
    EXPECT_STREQ(zero, "ABC");
}

// Fingerprint of every table that feeds stored keys, under the given locale.
std::string AllTables()
{
    std::string out;
    for (int c = 0; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        out += static_cast<char>(LetterFoldTable[c]);
        out += CharToUpper(ch);
        out += CharToLower(ch);
        // The three class answers share one byte as bits 1, 2 and 4: 'A' gives 7, 'a' gives 3 and
        // '5' gives 2.
        out += static_cast<char>(IsLetterChar(ch) | IsLetterOrDigitChar(ch) << 1 |
                                 IsUpperCaseChar(ch) << 2);
        // A zero would end the conversion at once, so a space stands in for it.
        std::string s(1, ch == 0 ? ' ' : ch);
        ConvertDosToAnsi(s);
        out += s;
        s.assign(1, ch == 0 ? ' ' : ch);
        ConvertMacToAnsi(s);
        out += s;
    }
    return out;
}

TEST(CharTables, SameBytesWhateverTheLocale)
{
    // The name is copied because a later setlocale call may overwrite the string it returned.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
    const std::string utf8 = AllTables();
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    const std::string bytes = AllTables();
    // The locale belongs to the whole process, so it is put back before the comparison for the
    // tests that follow.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(utf8, bytes);
}

// Both code-page tables map every byte that has a Windows-1252 counterpart to it, and the
// rest as the rules say.
TEST(CodePages, EveryHighByteMapsToItsAnsiCounterpart)
{
    for (int b = 128; b < 256; ++b) {
        SCOPED_TRACE(b);
        // ICU reads DOS 230 as the Greek mu, the older set as the micro sign; the
        // no-break space at 255 is deliberately shown as "_".
        const int dos = b == 230   ? 0xB5
                        : b == 255 ? '_'
                                   : To1252(ToUnicode("ibm-437", static_cast<unsigned char>(b)));
        // Without a counterpart, only membership in the set of substitutes is checked here;
        // DosSpecialCases pins down which byte gets which one.
        if (dos >= 0)
            EXPECT_EQ(DosToAnsiTable[b], dos);
        else
            EXPECT_TRUE(
                std::string("\xA6+-_Pn\xB6\x95").find(static_cast<char>(DosToAnsiTable[b])) !=
                std::string::npos);
        // ICU's Mac Roman has the euro sign at 219, the older set the currency sign.
        const int mac =
            b == 219 ? 164 : To1252(ToUnicode("macintosh", static_cast<unsigned char>(b)));
        // Here 128 marks a Mac character without a counterpart, as with 185; byte 173 is the
        // exception and keeps its value.
        if (mac >= 0)
            EXPECT_EQ(MacToAnsiTable[b], mac);
        else
            EXPECT_EQ(MacToAnsiTable[b], b == 173 ? 173 : 128);
    }
    for (int b = 0; b < 128; ++b) {
        // In the lower half only byte 20 changes, becoming a carriage return.
        EXPECT_EQ(DosToAnsiTable[b], b == 20 ? 13 : b);
        EXPECT_EQ(MacToAnsiTable[b], b == 20 ? 13 : b);
    }
}

TEST(CodePages, DosSpecialCases)
{
    struct Case {
        int dos;
        int ansi;
    };
    const Case cases[] = {{158, 'P'}, {179, 166}, {186, 166}, {221, 166}, {201, '+'}, {188, '+'},
                          {197, '+'}, {205, '-'}, {196, '-'}, {227, 182}, {249, 149}, {252, 'n'},
                          {176, '_'}, {169, '_'}, {224, '_'}, {254, '_'}, {255, '_'}};
    for (const Case& c : cases)
        EXPECT_EQ(DosToAnsiTable[c.dos], c.ansi) << c.dos;
}

TEST(CodePages, ConvertStopsAtZeroAndConvertsInPlace)
{
    // Explicit lengths keep the embedded zero in the string. The 0x82 before it becomes 0xE9,
    // while the one after it must remain untouched.
    std::string text("\x82t\xC9\x14", 4);
    text += std::string("\0\x82", 2);
    ConvertDosToAnsi(text);
    EXPECT_EQ(text, std::string("\xE9t+\r\0\x82", 6));
    char mac[] = "\x8E\xD2x\xD3";
    ConvertMacToAnsi(mac);
    EXPECT_STREQ(mac, "\xE9\x93x\x94");
    char buffer[] = "\xA5\xB9!";
    // There is room for the three converted bytes but not for a terminator, so the buffer version
    // must not write one here.
    char out[3] = {'-', '-', '-'};
    ConvertMacToAnsiBuffer(buffer, out);
    EXPECT_EQ(std::string(out, 3), "\x95\x80!");
    // Source and destination are the same buffer, so each byte must be read before it is
    // overwritten.
    ConvertMacToAnsiBuffer(buffer, buffer);
    EXPECT_STREQ(buffer, "\x95\x80!");
}

} // namespace
} // namespace qx
