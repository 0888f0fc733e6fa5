// Shelf marks typed into the call-number field (44) turned into keys that sort in shelf order
// under a plain byte comparison: "QA76" before "QA100", "595.12" before "595.7".
//
// A key is one scheme letter followed by a normalised text in which numbers are padded to
// fixed widths:
//   "C" class-letter scheme   QA76.73 .C58 1999  -> CQA007673000000 C58000000 1999
//   "D" decimal scheme        595.789 B12a 1999  -> D59578900000B12000000A1999
//   "O" anything else         Microfilm 1234     -> OMICROFILM 1234
// Letters are folded to unaccented capitals first (LetterFoldTable). The keys are stored in
// sort and duplicate indexes, so their construction is part of the file formats.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qx {

// At most kMaxCallNumberKey bytes: the scheme letter and at most 254 characters of key
// text. An empty field gives an empty key (no scheme letter).
using CallNumberKey = std::string;
constexpr std::size_t kMaxCallNumberKey = 255;

CallNumberKey MakeCallNumberKey(std::string_view fieldText);

// `text` with `fill` added in front (PadLeft) or behind (PadRight) up to `width`
// characters; unchanged when it is already that long.
std::string PadLeft(std::string_view text, std::size_t width, char fill = '0');
std::string PadRight(std::string_view text, std::size_t width, char fill = '0');

} // namespace qx
