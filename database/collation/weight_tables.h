// Building the weight tables of the built-in sort languages from their letter rules.
//
// General layout (General, French, and the Latin side of Russian): every character weighs its
// own code with no accent and no case; a-z weigh their capitals' codes with tertiary 3;
// accented letters weigh their base letter with the accent as secondary; Þ and Ð follow Z
// (91, 92); Æ, Œ and ß expand into two letters.
//
// Spaced layout (the other languages): A-Z weigh 66, 68, ... 116, so a language's own
// letters fit between them (a letter placed after C weighs 71); letters placed after Z follow
// from 117. Codes up to '@' weigh their own code; the other non-letters follow the last
// letter, in code order.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "database/collation/code_page_letters.h"
#include "database/collation/language_collator.h"

namespace qx {

// A letter of a language's order: a letter id and an accent, written as two characters in
// the notation of the code-page cells ("Cv" is Č, "A " is A, "3 " is Æ).
struct LetterAlias {
    const char* from; // sorts with ...
    const char* to;
    uint8_t secondary; // ... and differs from it at level 2 by this weight
};

struct LanguageRules {
    bool generalLayout = true;
    // Secondary weight of each Accent (index by the enum).
    std::array<uint8_t, kAccentCount> accentWeights{};
    // Spaced layout only: every letter in order, two characters each; A-Z must all appear.
    std::string order;
    std::vector<LetterAlias> aliases;
    // Whether a letter of its own keeps its accent's secondary weight (else 2).
    bool ownLettersKeepAccent = false;
};

// Windows-1252 (lead 0 and 0x81).
WeightTable BuildWindowsLatinTable(const LanguageRules& rules);
// Macintosh Roman (0x82): characters Windows-1252 has weigh as there; Macintosh-only ones in
// the Symbol font weigh 0x83 and their Symbol code, other ones 0x82 and their own code; the
// fi and fl ligatures expand.
WeightTable BuildMacRomanTable(const WeightTable& windows);
// A Latin code page other than Windows-1252 (glyphOf: Cp1250Glyph for marker 0x9B, Cp1254Glyph
// for 0x95, Cp1257Glyph for 0x98, Cp1258Glyph for 0xFF) by the same rules: each letter weighs
// as the language places it (its base letter with the accent as secondary, unless it is a
// letter of the language's own); a combining accent has no primary weight, only its accent;
// symbols Windows-1252 lacks weigh the marker and their code.
WeightTable BuildLatinCodePageTable(const LanguageRules& rules, const WeightTable& windows,
                                    CodePageGlyph (*glyphOf)(uint8_t), uint8_t marker);
// Windows-1251 (0x99), the Russian language's table: А-Я weigh their codes, small letters their
// capitals' with tertiary 3, every other character its own code.
WeightTable BuildCyrillicTable(const WeightTable& windows);
// An alphabet after Latin (Greek: marker 0x94, Cp1253Letter; Cyrillic for every language but
// Russian: 0x99, Cp1251Letter): each letter weighs the marker and its letter's weight, its
// accent as secondary; other characters the marker and their code.
WeightTable BuildAlphabetTable(const LanguageRules& rules, uint8_t marker,
                               AlphabetLetter (*letterOf)(uint8_t));

} // namespace qx
