// The field columns of a delimited record of a built-in workform (ids 0-25, the workforms of
// the letters A to Z): the field each column fills, in order. The import falls back to it
// when a record's columns do not match the workform's own fields.
#pragma once

#include <cstdint>
#include <span>

namespace qx {

// Empty for an id outside 0-25.
std::span<const uint8_t> BuiltInImportFields(int16_t workformId);

} // namespace qx
