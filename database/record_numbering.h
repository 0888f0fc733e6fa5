// Record ID numbering: the next ID for a new record from the largest all-digit ID in use.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qx {

// Adds one to the first `length` characters taken as a decimal number: 0099 -> 0100,
// 999 -> 1000, "" -> "1". Callers pass digits only.
void IncrementDecimalText(std::string& text, std::size_t length);

// Applies IncrementDecimalText to the whole text `increment` times; nothing when it is 0 or less.
void IncrementRecordId(std::string& text, int32_t increment);

// The ID for a new record, given the sort key of the item just before twenty nines in record-ID
// order (none when there is no such item or the key equals the twenty nines): an all-digit key
// without its leading zeros plus the increment; otherwise the starting ID in decimal.
std::string NextRecordIdAfter(std::optional<std::string_view> keyBefore, int32_t startingId,
                              int32_t increment);

} // namespace qx
