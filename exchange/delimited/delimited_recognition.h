// Whether a text is delimited records, and in which of the Import File window's formats, from
// its first lines (as the tagged formats are recognised from theirs).
//
// Up to kRecognitionLines non-empty lines are looked at; a workform definition line
// ("<Workform Definition>") is delimited text whatever follows. A record line is of a format
// when it holds its field separator at least twice, and, for a comma, either quoted columns
// (",\"") or no comma followed by a blank (prose has those); a custom separator counts only when it
// is neither a comma nor a tab. The separator of most record lines wins when it is on at least
// three lines in five. The format type is then the remembered one when its format has that
// separator (a custom comma format stays custom), else Comma, Tab or Custom by the separator.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "exchange/delimited/delimited_format.h"

namespace qx {

inline constexpr std::size_t kDelimitedRecognitionLines = 50;

// The format type (DelimitedFormatType as int) of UTF-8 (or 8-bit) text; none when it does not
// look delimited.
std::optional<int> RecogniseDelimitedFormatType(std::string_view text, int rememberedType,
                                                const DelimitedFormat& custom);

} // namespace qx
