// What Unicode text becomes when it is stored, and what stored text is in Unicode: the one
// place that decides, character by character, which character set holds a character.
//
// Stored text keeps each format run in one code page, named by the run's character set. A
// text is cut into runs like this:
//   - outside text (imports, pages, servers) is NFC-normalised first, so decomposed input
//     (library catalogues) is composed;
//   - each character's script names the sets that are its own: Latin 0 (1252), 238 (1250),
//     162 (1254), 186 (1257), 163 (1258, which holds Vietnamese letters as a base letter and
//     combining marks); Greek 161; Cyrillic 204; Hebrew 177; Arabic 178; Thai 222; Chinese 134
//     (GBK) or 136 (Big5, when the text is written in traditional characters), Japanese 128
//     and Korean 129. Digits, blanks, punctuation and signs belong to no script and join the
//     run they stand in;
//   - a run stays in its set while the set holds the characters that follow; where it cannot,
//     the new run takes the set, among the character's own, that holds the longest stretch
//     from there (the first listed on a tie), so runs stay few and whole words stay together;
//   - a character that none of its own sets holds takes any set that does, the symbol font
//     (set 2, face "Symbol") for mathematical signs; one that no set holds is stored as "?"
//     and counted, never dropped silently. Imports may ask for the nearest letter a set holds
//     instead (NearestStoredText), counted apart: romanised catalogue records hold letters and
//     marks no code page has ("Tŭrŏra", "Li tsʻung").
// Stored back to Unicode, each run is read in its own set and the result is NFC.
//
// The tables are ICU's converter data (CharsetCodec) and its script and normalisation data,
// never the process locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/styled_string.h"

namespace qx {

// Appends `text` to `out`, starting in `format` (its length is ignored; its set is kept while
// every character it holds), merged with equal neighbours. Answers the number of characters
// stored as "?". Characters are taken as they are (the styled-text control keeps positions):
// no normalisation. With `widths`, appends each character's byte count (1 or 2) there.
int AppendUnicodeToStored(CStyledString& out, std::u32string_view text,
                          const FormatRun& format = FormatRun(),
                          std::vector<std::uint8_t>* widths = nullptr);

// The same for outside text in UTF-8 (invalid sequences read as U+FFFD, which no set holds):
// NFC first. With `approximated`, a character no set holds is stored as its nearest text
// (NearestStoredText) where it has one, and counted there; the answer counts the rest.
int AppendUtf8ToStored(CStyledString& out, std::string_view utf8,
                       const FormatRun& format = FormatRun(), int* approximated = nullptr);
// UTF-8 as a new stored text in plain runs; `replaced` (when given) gets the count of "?", and
// `approximated` (when given) asks for nearest letters and gets their count.
CStyledString Utf8ToStyled(std::string_view utf8, int* replaced = nullptr,
                           int* approximated = nullptr);

// What some set holds nearest to a character no set holds, or nothing when it has no such
// text: a modifier letter as the quotation mark it stands for ("ʻ" as "‘", "ʼ" as "’"); a
// combining mark alone is dropped (its base letter stays); a letter with marks keeps the
// marks a set holds with it ("ŭ" as "u", "ǖ" kept whole); a compatibility character as its
// compatibility form (a narrow no-break space as a space); other Latin letters as ICU's
// Latin-ASCII transliteration gives them ("ɛ" as "e").
std::u32string NearestStoredText(char32_t c);
// Whether some set holds the character.
bool IsStorableCharacter(char32_t c);

// How many characters of the text no set can hold (what storing it would replace).
int CountUnstorableCharacters(std::u32string_view text);
// How many characters of the text character set `charSet` cannot hold, for texts kept in one
// set (names in Windows-1252, set 0).
int CountCharactersOutsideSet(std::u32string_view text, std::uint8_t charSet);

// Stored text as Unicode: every run read in its own set, then NFC.
std::u32string StyledToUnicode(const CStyledString& text);
std::string StyledToUtf8(const CStyledString& text);
// The bytes of one run in (charSet, sourceSet, face) as UTF-8, NFC.
std::string StoredRunToUtf8(std::string_view bytes, std::uint8_t charSet,
                            std::uint8_t sourceSet = 0, std::string_view face = {});

// The offset where the character that holds byte `offset` of the text begins: `offset` itself
// on a character boundary, one less inside a double-byte character. Offsets outside the text
// come back as they are.
int StoredCharacterStart(const CStyledString& text, int offset);

// UTF-8 <-> UTF-32; invalid UTF-8 reads as U+FFFD.
std::u32string Utf8ToUnicode(std::string_view utf8);
std::string UnicodeToUtf8(std::u32string_view text);
// NFC of the text.
std::u32string NormalizeNfc(std::u32string_view text);
std::string NormalizeNfc(std::string_view utf8);

// "N characters could not be stored" (UTF-8), for import reports and the record window.
std::string UnstorableCharactersMessage(int count);

} // namespace qx
