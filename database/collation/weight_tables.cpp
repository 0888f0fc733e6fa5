/*
 * Builds 256-entry weight tables, indexed by character code, from a language's letter rules.
 * LetterWeights first gives the letters their primary weights; the Latin builders then ask it for
 * the entry of each letter and weigh the other characters themselves. The Windows Latin table has
 * to be built first, because the Macintosh, other Latin and Cyrillic builders start from a copy of
 * it. Letters out of sequence or too many symbols raise std::logic_error.
 */
#include "database/collation/weight_tables.h"

#include <cctype>
#include <cstring>
#include <map>
#include <stdexcept>
#include <utility>

namespace qx {
namespace {

constexpr uint8_t kSmallTertiary = 3;
// Equal to the neutral weight 2, so the case level of all-capital text is left empty in the key.
constexpr uint8_t kCapitalTertiary = 2;
constexpr uint8_t kSpacedFirstLetter = 66;
constexpr uint8_t kGeneralThorn = 91;
constexpr uint8_t kGeneralEth = 92;

using LetterKey = std::pair<char, Accent>;

LetterKey KeyOfCell(const char* cell)
{
    // The cell notation's accents; a cell always names a capital.
    static constexpr char kMarks[] = " '`^:~o/v,ku\"._hqdiw";
    // The position in kMarks is the Accent value, so the string must keep the order of the enum:
    // "Cv" finds 'v' at 8. strchr also finds the terminating NUL, hence the separate test for it.
    const char* mark = std::strchr(kMarks, cell[1]);
    if (!mark || cell[1] == '\0')
        throw std::logic_error("bad letter cell");
    return {cell[0], static_cast<Accent>(mark - kMarks)};
}

bool IsExpansionLetter(char letter)
{
    return letter == kLetterAE || letter == kLetterOE || letter == kLetterSharpS;
}

// Primary weights of a language's letters.
class LetterWeights {
public:
    // Keeps a reference to the rules, which must outlive this object. In the general layout m_own
    // stays empty, so Æ, Œ and ß reach the expansion step of Entry.
    explicit LetterWeights(const LanguageRules& rules) : m_rules(rules)
    {
        if (rules.generalLayout) {
            for (char c = 'A'; c <= 'Z'; ++c)
                m_weights[{c, Accent::None}] = static_cast<uint8_t>(c);
            m_weights[{kLetterThorn, Accent::None}] = kGeneralThorn;
            m_weights[{kLetterEth, Accent::None}] = kGeneralEth;
            m_last = kGeneralEth;
            return;
        }
        uint8_t previous = 0;
        for (size_t i = 0; i + 1 < rules.order.size(); i += 2) {
            const LetterKey key = KeyOfCell(rules.order.c_str() + i);
            const bool base = key.second == Accent::None && key.first >= 'A' && key.first <= 'Z';
            // A to Z have fixed weights two apart, so one letter fits between neighbours. After C
            // (70) a letter gets 71; a second would get 72, and D, also 72, would then throw.
            const uint8_t weight =
                base ? static_cast<uint8_t>(kSpacedFirstLetter + 2 * (key.first - 'A'))
                     : static_cast<uint8_t>(previous + 1);
            if (weight <= previous)
                throw std::logic_error("letter order out of sequence");
            m_weights[key] = weight;
            if (!base)
                m_own[key] = true;
            previous = weight;
        }
        m_last = previous;
    }

    // The entry of a letter; expansions name lead kMarkerWindowsLatin.
    WeightEntry Entry(const CodePageGlyph& glyph) const
    {
        WeightEntry entry;
        entry.tertiary = glyph.small ? kSmallTertiary : kCapitalTertiary;
        const LetterKey key{glyph.letter, glyph.accent};
        const uint8_t accentWeight = m_rules.accentWeights[static_cast<int>(glyph.accent)];
        // Unaccented letters are left to the later steps, since A to Z are in m_weights too and
        // are not letters of the language's own.
        if (auto own = m_weights.find(key);
            own != m_weights.end() && glyph.accent != Accent::None) {
            entry.primary = own->second;
            entry.secondary = m_rules.ownLettersKeepAccent ? accentWeight : kNoAccentWeight;
            return entry;
        }
        if (auto own = m_own.find(key); own != m_own.end()) { // Æ and the like as letters
            entry.primary = m_weights.at(key);
            return entry;
        }
        // Own letters and aliases are tried before the expansion, so a language that places Æ
        // itself, or sorts it with another letter, does not get "AE".
        for (const LetterAlias& alias : m_rules.aliases) {
            if (KeyOfCell(alias.from) == key) {
                entry.primary = m_weights.at(KeyOfCell(alias.to));
                entry.secondary = alias.secondary;
                return entry;
            }
        }
        if (IsExpansionLetter(glyph.letter)) {
            const char* pair = glyph.letter == kLetterAE   ? "AE"
                               : glyph.letter == kLetterOE ? "OE"
                                                           : "ss";
            const bool small = glyph.small || glyph.letter == kLetterSharpS;
            // The fields now carry character codes: small æ stores 'a' and 'e', whose entries are
            // looked up when the key is written. ß has no capital form here and stores 's' twice.
            entry.prefix = kMarkerWindowsLatin;
            entry.primary = static_cast<uint8_t>(small ? std::tolower(pair[0]) : pair[0]);
            entry.secondary = static_cast<uint8_t>(small ? std::tolower(pair[1]) : pair[1]);
            entry.tertiary = kExpansionMark;
            return entry;
        }
        // at() throws std::out_of_range if the bare letter has no weight, so a spaced order must
        // cover the base of each letter that reaches this step.
        entry.primary = m_weights.at({glyph.letter, Accent::None});
        entry.secondary = accentWeight;
        return entry;
    }

    uint8_t Last() const { return m_last; }

private:
    const LanguageRules& m_rules;
    std::map<LetterKey, uint8_t> m_weights;
    std::map<LetterKey, bool> m_own;
    uint8_t m_last = 0;
};

WeightEntry Plain(uint8_t prefix, uint8_t primary)
{
    return WeightEntry{prefix, primary, kNoAccentWeight, kCapitalTertiary};
}

CodePageGlyph AsciiGlyph(uint8_t c)
{
    CodePageGlyph glyph;
    if (std::isalpha(c)) {
        glyph.kind = CodePageGlyph::Kind::Letter;
        glyph.letter = static_cast<char>(std::toupper(c));
        glyph.small = std::islower(c) != 0;
    }
    return glyph;
}

} // namespace

WeightTable BuildWindowsLatinTable(const LanguageRules& rules)
{
    const LetterWeights letters(rules);
    WeightTable table;
    // In the spaced layout symbols above '@' start after the last letter: if that is Z (116), '['
    // gets 117 and the backslash 118. Codes up to '@' (64) stay below A (66).
    unsigned nextSymbol = letters.Last() + 1u;
    for (unsigned c = 0; c < 256; ++c) {
        const auto code = static_cast<uint8_t>(c);
        const CodePageGlyph glyph = c < 0x80 ? AsciiGlyph(code) : Cp1252Glyph(code);
        if (glyph.kind == CodePageGlyph::Kind::Letter)
            table[c] = letters.Entry(glyph);
        else if (rules.generalLayout || c <= '@')
            table[c] = Plain(0, code);
        else
            table[c] = Plain(0, static_cast<uint8_t>(nextSymbol++));
    }
    // The counter is wider than a byte, so running past 255 shows here instead of wrapping
    // unnoticed. A value of exactly 256 means 255 was the last weight given.
    if (nextSymbol > 256)
        throw std::logic_error("symbol weights overflow");
    return table;
}

WeightTable BuildMacRomanTable(const WeightTable& windows)
{
    WeightTable table = windows;
    for (unsigned c = 0x80; c < 256; ++c) {
        const auto code = static_cast<uint8_t>(c);
        // A result of 0 means no counterpart, and the next kind of match is tried. The fi ligature
        // ends up as an expansion into 'f' and 'i'.
        if (const uint8_t win = MacRomanToCp1252(code))
            table[c] = windows[win];
        else if (const uint8_t symbol = MacRomanToSymbol(code))
            table[c] = Plain(kMarkerSymbol, symbol);
        else if (code == kMacLigatureFi || code == kMacLigatureFl)
            table[c] = WeightEntry{kMarkerWindowsLatin, 'f',
                                   static_cast<uint8_t>(code == kMacLigatureFi ? 'i' : 'l'),
                                   kExpansionMark};
        else
            table[c] = Plain(kMarkerMacRoman, code);
    }
    return table;
}

WeightTable BuildLatinCodePageTable(const LanguageRules& rules, const WeightTable& windows,
                                    CodePageGlyph (*glyphOf)(uint8_t), uint8_t marker)
{
    // These weights must come from the same rules as the windows table, since symbols and the
    // lower half are copied from it and have to fit around the letters.
    const LetterWeights letters(rules);
    WeightTable table = windows;
    for (unsigned c = 0x80; c < 256; ++c) {
        const auto code = static_cast<uint8_t>(c);
        const CodePageGlyph glyph = glyphOf(code);
        if (glyph.kind == CodePageGlyph::Kind::Letter)
            table[c] = letters.Entry(glyph);
        else if (glyph.kind == CodePageGlyph::Kind::Mark)
            table[c] =
                WeightEntry{0, kIgnorablePrimary,
                            rules.accentWeights[static_cast<int>(glyph.accent)], kCapitalTertiary};
        else if (glyph.kind == CodePageGlyph::Kind::OwnSymbol)
            table[c] = Plain(marker, code);
        // else: the same symbol as Windows-1252 at this code keeps its weight
    }
    return table;
}

WeightTable BuildCyrillicTable(const WeightTable& windows)
{
    WeightTable table = windows;
    for (unsigned c = 0x80; c < 256; ++c) {
        const auto code = static_cast<uint8_t>(c);
        // Prefix 0 makes each letter a single byte at level 1, with no marker. Small а (0xE0) gets
        // primary 0xC0, its capital's code, and differs only at level 3.
        if (const uint8_t capital = Cp1251CapitalOf(code))
            table[c] = WeightEntry{0, capital, kNoAccentWeight, kSmallTertiary};
        else
            table[c] = Plain(0, code);
    }
    return table;
}

WeightTable BuildAlphabetTable(const LanguageRules& rules, uint8_t marker,
                               AlphabetLetter (*letterOf)(uint8_t))
{
    WeightTable table;
    for (unsigned c = 0; c < 256; ++c) {
        const auto code = static_cast<uint8_t>(c);
        const AlphabetLetter letter = letterOf(code);
        // Weight 0 means the code is not a letter. Codes below 0x80 get the marker as well, so
        // letterOf must accept all 256 values.
        table[c] = letter.weight == 0
                       ? Plain(marker, code)
                       : WeightEntry{marker, letter.weight,
                                     rules.accentWeights[static_cast<int>(letter.accent)],
                                     letter.small ? kSmallTertiary : kCapitalTertiary};
    }
    return table;
}

} // namespace qx
