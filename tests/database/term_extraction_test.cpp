/*
 * Checks how record fields are cut into index terms and how a term becomes its sort key. An
 * extractor takes a position in a styled field, writes a key, fills the styled term if one is
 * asked for, and returns the position to go on from. For whole terms the key equals that of the
 * flattened text, in which a marker byte goes before characters of other scripts, with a leading
 * stop word dropped and the rest turned into a key by the language sort.
 */
#include "database/index/term_extractors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/collation/language_sort.h"
#include "tests/database/key_hex.h"

namespace qx {
namespace {

using test::KeyHex;

CStyledString Styled(const std::string& text, uint8_t charSet = 0, const char* face = "",
                     uint16_t style = 0, uint8_t sourceSet = 0)
{
    CStyledString s;
    s.AppendRun(text.data(), static_cast<int>(text.size()),
                FormatRun(style, 0, face, static_cast<int32_t>(text.size()), charSet, sourceSet));
    return s;
}

// Flattens into a buffer four bytes longer than the size it passes on; those guard bytes must
// still be 0x7F afterwards. The result is read up to its terminator, so n has to cover that too.
std::string Flatten(const CStyledString& s, size_t n = kKeyBufferSize)
{
    std::vector<char> buffer(n + 4, '\x7F');
    FlattenStyledTextForKey(s, buffer.data(), n);
    for (size_t i = n; i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], '\x7F') << "flattening wrote past " << n;
    return std::string(buffer.data());
}

class TermExtractionTest : public ::testing::Test {
protected:
    CLanguageSort general{1};
    StopWordList authorStops{"van\nWorld"};
    StopWordList genericStops{"The\nA"};
    // Declared last because it is built from the three members above, and members are initialized
    // in order of declaration.
    TermKeyContext context{general, authorStops, genericStops};

    struct Term {
        std::string text;
        std::string key;
    };
    // Walks the field as an index would: an empty key means this step found no term, yet the
    // returned position still counts. Each call must move forward, or the loop never ends.
    std::vector<Term> Terms(TermExtractor extract, const CStyledString& field)
    {
        std::vector<Term> terms;
        for (int pos = 0; pos < field.GetLength();) {
            char key[kKeyBufferSize];
            CStyledString term;
            pos = extract(context, field, pos, key, &term);
            if (key[0] != '\0')
                terms.push_back({term.GetText(), key});
        }
        return terms;
    }
    std::vector<std::string> TermTexts(TermExtractor extract, const std::string& field)
    {
        std::vector<std::string> texts;
        for (const Term& t : Terms(extract, Styled(field)))
            texts.push_back(t.text);
        return texts;
    }
    std::string TermKey(const std::string& text)
    {
        char key[kKeyBufferSize];
        MakeTermKey(key, text.c_str(), general, genericStops);
        return key;
    }
};

TEST_F(TermExtractionTest, ExtractorsSplitTheirItems)
{
    using Texts = std::vector<std::string>;
    // Authors split at ";", "//" and line ends but not at a single "/", while keywords split at
    // "/" and line ends but not at ";".
    EXPECT_EQ(TermTexts(ExtractAuthorTerm, "Smith, J.;Jones, K.//Brown, A."),
              (Texts{"Smith, J.", "Jones, K.", "Brown, A."}));
    EXPECT_EQ(TermTexts(ExtractAuthorTerm, "Smith/Jones, A.\rLee, B."),
              (Texts{"Smith/Jones, A.", "Lee, B."}));
    EXPECT_EQ(TermTexts(ExtractAuthorTerm, "=World Health Organization"),
              (Texts{"World Health Organization"}));
    EXPECT_EQ(TermTexts(ExtractKeywordTerm, " /genetics/gene expression; dna\n"),
              (Texts{"genetics", "gene expression; dna"}));
    EXPECT_EQ(TermTexts(ExtractWholeFieldTerm, "\r\n  J. Biol. Chem./x"),
              (Texts{"J. Biol. Chem./x"}));
    EXPECT_TRUE(TermTexts(ExtractKeywordTerm, " // \r\n").empty());

    const std::string title(400, 'a');
    const Texts whole = TermTexts(ExtractWholeFieldTerm, title);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0], title.substr(0, 255));
}

TEST_F(TermExtractionTest, TermsKeepTheirStyles)
{
    CStyledString field = Styled("Smith, J.;");
    field += Styled("Jones, K.", 0, "Times", FormatRun::kItalic);
    const auto terms = Terms(ExtractAuthorTerm, field);
    ASSERT_EQ(terms.size(), 2u);
    CStyledString term;
    char key[kKeyBufferSize];
    // "Smith, J.;" is 10 characters long, so position 10 is where the italic name begins.
    ExtractAuthorTerm(context, field, 10, key, &term);
    EXPECT_EQ(term, Styled("Jones, K.", 0, "Times", FormatRun::kItalic));
}

TEST_F(TermExtractionTest, KeysDropALeadingStopWordAndCase)
{
    EXPECT_EQ(TermKey("The cell"), TermKey("CELL"));
    // A stop word is dropped only at the front, so the trailing "the" still makes a difference.
    EXPECT_NE(TermKey("Cell of the"), TermKey("Cell of"));
    EXPECT_EQ(TermKey("J. Biol. Chem."), TermKey("J Biol Chem"));
    EXPECT_NE(TermKey("Caf\x81\xE9"), TermKey("Cafe"));

    // An author's first word is looked up in the author list, a "=" entry's in the generic one.
    const auto authorKey = [&](const std::string& field) {
        return Terms(ExtractAuthorTerm, Styled(field)).at(0).key;
    };
    // "World" is only in the author list, so behind one "=" that list still applies. "The" is only
    // in the generic list: it goes behind "==" but stays in "The Beatles".
    EXPECT_EQ(authorKey("=World Health Organization"), TermKey("Health Organization"));
    EXPECT_EQ(authorKey("van Gogh, V."), TermKey("Gogh V"));
    EXPECT_EQ(authorKey("==The Lancet"), TermKey("Lancet"));
    EXPECT_EQ(authorKey("The Beatles"), general.MakeSortKey("The Beatles", kSortKeyNoLevel3));

    // Without a sort language the key keeps upper and lower case apart.
    CLanguageSort none(kSortLanguageNone);
    char upper[kKeyBufferSize];
    char lower[kKeyBufferSize];
    MakeTermKey(upper, "THE CELL", none, StopWordList());
    MakeTermKey(lower, "the cell", none, StopWordList());
    EXPECT_STRNE(upper, lower);
}

TEST_F(TermExtractionTest, LongTextsAreCut)
{
    std::string words;
    for (int i = 0; i < 100; ++i)
        words += "word" + std::to_string(i) + " ";
    char key[kKeyBufferSize];
    MakeTermKey(key, words.c_str(), CLanguageSort(kSortLanguageNone), genericStops);
    EXPECT_EQ(std::string(key), words.substr(0, 255));

    // Each accented byte becomes two, marker and character. 127 pairs make 254 bytes, and a 255th
    // would be a marker without its character.
    const std::string accents(300, '\xE9');
    const std::string flat = Flatten(Styled(accents));
    EXPECT_EQ(flat.size(), 254u); // whole marker pairs only
    for (size_t n : {1, 2, 3, 4, 5, 6})
        EXPECT_LT(Flatten(Styled(accents), n).size(), n);
}

TEST_F(TermExtractionTest, FlatteningMarksScripts)
{
    // In ordinary text only the accented byte is marked, but in the symbol face plain letters are
    // too, so they cannot share a key with the same Latin letters.
    EXPECT_EQ(KeyHex(Flatten(Styled("c\xF4te"))), "63 81 F4 74 65");
    EXPECT_EQ(KeyHex(Flatten(Styled("ab", 0, "symbol"))), "83 61 83 62");
    EXPECT_EQ(KeyHex(Flatten(Styled("a\xE0", 204))), "61 99 E0");
    EXPECT_EQ(KeyHex(Flatten(Styled("\x8E", 0, "", 0, 1))), "82 8E");
    EXPECT_NE(TermKey(Flatten(Styled("abc", 0, "Symbol"))), TermKey("abc"));

    // The face is matched in any case and wins over the source set: "SYMBOL" with set 1 gives
    // 0x83, not 0x82. In set 1, charSet 1 gives 0xB0 and 31 gives 0xCE (0xAF + 31), while 32 falls
    // back to 0xFF, as do the unknown charSet 77 and source set 2.
    const std::pair<FormatRun, uint8_t> markers[] = {
        {FormatRun(0, 0, "", 1, 1, 0), 0x81},       {FormatRun(0, 0, "", 1, 2, 0), 0x83},
        {FormatRun(0, 0, "", 1, 238, 0), 0x9B},     {FormatRun(0, 0, "", 1, 77, 0), 0xFF},
        {FormatRun(0, 0, "", 1, 0, 1), 0x82},       {FormatRun(0, 0, "", 1, 1, 1), 0xB0},
        {FormatRun(0, 0, "", 1, 31, 1), 0xCE},      {FormatRun(0, 0, "", 1, 32, 1), 0xFF},
        {FormatRun(0, 0, "SYMBOL", 1, 0, 1), 0x83}, {FormatRun(0, 0, "", 1, 0, 2), 0xFF},
    };
    for (const auto& [run, marker] : markers)
        EXPECT_EQ(ScriptMarkerOfRun(run), marker) << int(run.sourceSet) << "/" << int(run.charSet);
}

TEST_F(TermExtractionTest, KeysWithoutTermsMatchKeysWithThem)
{
    // Runs that begin, end and change inside the terms, in scripts that mark the key.
    CStyledString field = Styled("=Caf\xE9 ");
    // The first author runs on from the plain run into this one, up to the ";".
    field += Styled("M\xFCller, J.; ", 0, "Symbol");
    // The literal is split because "b" and "e" are hex digits and would be read as part of the
    // escape.
    field += Styled("\x8E"
                    "ber, K.",
                    0, "", 0, 1);
    field += Styled("//van Gogh, V./x\r\n ", 204);
    field += Styled(std::string(300, 'z'), 0, "Times", FormatRun::kBold);
    enum Kind { author, generic, prefix };
    const std::pair<TermExtractor, Kind> extractors[] = {{ExtractAuthorTerm, author},
                                                         {ExtractKeywordTerm, generic},
                                                         {ExtractWholeFieldTerm, generic},
                                                         {ExtractWordPrefix, prefix}};
    for (const auto& [extract, kind] : extractors) {
        for (int pos = 0; pos < field.GetLength();) {
            char withTerm[kKeyBufferSize];
            char keyOnly[kKeyBufferSize];
            // Starts with other text, so a term that was added to instead of replaced would give a
            // different key below.
            CStyledString term("left over");
            const int next = extract(context, field, pos, withTerm, &term);
            EXPECT_EQ(extract(context, field, pos, keyOnly, nullptr), next);
            EXPECT_STREQ(keyOnly, withTerm) << pos;
            // Word prefixes are left out because their extractor gives a key but no term text to
            // rebuild it from.
            if (withTerm[0] != '\0' && kind != prefix) {
                // The key is the one the styled term itself gives.
                const std::string flat = Flatten(term);
                char expected[kKeyBufferSize];
                if (kind == author)
                    MakeAuthorTermKey(expected, flat.c_str(), general, authorStops, genericStops);
                else
                    MakeTermKey(expected, flat.c_str(), general, genericStops);
                EXPECT_STREQ(withTerm, expected) << pos;
            }
            pos = next;
        }
    }
}

TEST_F(TermExtractionTest, WordBounds)
{
    // Spans are byte offsets with the end excluded, and a marked character takes two bytes. In the
    // first case the word starts at 2 and the comma is at 11. Text without a word gives an empty
    // span at its end, and a marker with nothing after it is not part of the word.
    const std::pair<std::string, TextSpan> cases[] = {
        {"  New\x81\xA0York, NY", {2, 11}}, // the no-break space joins two words
        {"-- \x81\xE9t\x81\xE9", {3, 8}},
        {"\x83\x41\x83\x2C", {0, 2}},
        {"\x99\x2C\x99\xE0", {0, 4}}, // other scripts: every character is a word character
        {"...", {3, 3}},
        {"a\x81", {0, 1}},
    };
    for (const auto& [text, span] : cases)
        EXPECT_EQ(FindWordBounds(text.c_str()), span) << KeyHex(text);
}

TEST_F(TermExtractionTest, WordPrefixes)
{
    const auto prefixes = [&](const std::string& text) {
        std::vector<std::string> keys;
        for (const Term& t : Terms(ExtractWordPrefix, Styled(text))) {
            keys.push_back(t.key);
            EXPECT_TRUE(t.text.empty());
        }
        return keys;
    };
    // Keys hold at most the first four letters, in capitals and without accents. Stop words stay:
    // "THE" is kept although the generic list has it.
    EXPECT_EQ(prefixes("Molecular biology of the cell"),
              (std::vector<std::string>{"MOLE", "BIOL", "OF", "THE", "CELL"}));
    EXPECT_EQ(prefixes("\xDC"
                       "ber, 1998"),
              (std::vector<std::string>{"UBER", "1998"}));
}

} // namespace
} // namespace qx
