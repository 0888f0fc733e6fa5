// The workform editor's rules without windows: what a field row says, and how the fields
// chosen through Set Fields reach the workform document.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "foundation/field_set.h"

namespace qx {

class CWorkformDoc;

// A workform's title (its name in the files) holds at most this many characters.
inline constexpr std::size_t kMaxWorkformTitle = 63;

// "(07) Author, Monographic: ": the field number in two digits, the field's built-in name.
std::string WorkformRowLabel(int field, std::string_view builtInName);

// Set Fields ended with `chosen`: a set other than the document's is stored, the document
// marked modified and every window on it told (hint 0); answers true. The same set changes
// nothing, the modified flag included, and answers false.
bool TakeWorkformFields(CWorkformDoc& doc, const FieldSet& chosen);

} // namespace qx
