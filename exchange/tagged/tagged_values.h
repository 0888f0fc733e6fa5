// The value rules of tagged-file import: DOIs, MARC subfields, and the conversion of the file's
// bytes into stored text (dates: tagged_dates.h; names: tagged_names.h). Each takes any bytes
// and never fails.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "exchange/tagged/tagged_config.h"
#include "foundation/styled_string.h"

namespace qx {

inline bool IsTaggedBlank(char c)
{
    return c == ' ' || c == '\t';
}
// The text without blanks and tabs at either end.
std::string_view TrimTaggedBlanks(std::string_view text);

// The "https://doi.org/" address of the DOI in the text ("10." up to the first blank, as in
// "10.1000/xyz [doi]", "doi:10.1000/xyz" or an address); empty when there is none.
std::string DoiAddress(std::string_view text);

// The "https://doi.org/" address of a link to a DOI ("http://dx.doi.org/10.1000/xyz",
// "https://doi.org/10.1000/xyz"); any other text comes back as it is.
std::string DoiLinkAddress(std::string_view text);

// The text without the marks catalogues put around what they supplied or inferred: angle
// brackets ("<1973-c1980 >" -> "1973-1980"), the square brackets of a value's beginning
// ("[Wooster, Ohio]"; later ones become parentheses: "2545 [2002]" -> "2545 (2002)"), and the
// "c" (copyright), "p" (phonogram) or copyright sign before a year; blanks collapsed and
// trimmed. The catalogue's words for what is unknown ("[s.n.]" no publisher's name, "[S.l.]" no
// place, "[n.d.]" no date) give nothing.
std::string WithoutCataloguingMarks(std::string_view text);

// The spaced colon and semicolon of catalogue (ISBD) punctuation as running text writes them:
// "Bílá nemoc : drama o třech aktech" as "Bílá nemoc: drama o třech aktech". A parallel
// title's " = " stays.
std::string WithIsbdSpacingAsText(std::string_view text);

// Whether the text is only "?" marks among blanks and punctuation: what catalogues write for a
// script they could not romanise ("??? /").
bool IsRomanisationPlaceholder(std::string_view text);

// Whether more than half of the letters, digits and marks of UTF-8 text are characters no code
// page holds: stored, the text would be mostly "?".
bool MostlyUnstorable(std::string_view utf8);

// The text as repeated values compare: letters case-folded (Unicode case folding for UTF-8;
// other bytes as they are).
std::string ComparisonKey(std::string_view text);

// The subfields of a MARC line value ("10 $a Title : $b more /"): the text of each subfield
// whose code is in `codes` (every one when empty), trimmed and joined with `join`. A subfield
// starts at "$" and its code at the value's start or after a blank, or anywhere with
// `anywhere` (the mnemonic form "10$aTitle", where "{dollar}" stands for a "$"). A value
// without subfields (control fields) comes back as it is.
// A subfield that `keep` (when set) refuses is left out and counted in `refused`.
std::string MarcSubfields(std::string_view value, std::string_view codes,
                          std::string_view join = " ", bool anywhere = false,
                          const std::function<bool(std::string_view)>& keep = {},
                          int* refused = nullptr);

// The file's bytes as stored text. Windows-1252 bytes are stored as they are; UTF-8 goes
// through the text edge (stored_text.h: composed, each character in a run of the character set
// that holds it, else its nearest letter that a set holds, counted in `approximated`, else "?",
// counted in `replaced`); bytes that are not valid UTF-8 are taken as Windows-1252.
CStyledString ImportedText(std::string_view bytes, TaggedCharset charset, int* replaced = nullptr,
                           int* approximated = nullptr);

} // namespace qx
