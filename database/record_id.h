// Record IDs: the user-visible text of a record (at most 20 characters) and its numeric value.
#pragma once

#include <cstdint>
#include <string_view>

namespace qx {

constexpr std::size_t kMaxRecordIdLength = 20;

// The numeric value of a record ID text: 0 for an empty text or one with any character other
// than '0'-'9'; leading zeros are dropped; a value beyond the signed 32-bit range (more than
// ten digits, or ten that compare above "2147483647") gives 10. Stored in the record archive.
int32_t ParseRecordIdNumber(std::string_view text);

// TRUE when the text has 1 to 20 characters (no other check).
bool CheckRecordId(std::string_view text);

} // namespace qx
