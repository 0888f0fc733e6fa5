/*
 * Counts upward on the decimal text itself, so an ID longer than a 32-bit number can hold still
 * gets a successor.
 */
#include "database/record_numbering.h"

namespace qx {

void IncrementDecimalText(std::string& text, std::size_t length)
{
    for (std::size_t i = length; i-- > 0;) {
        if (text[i] != '9') {
            ++text[i];
            return;
        }
        text[i] = '0';
    }
    // Reached only with no digits or all nines.
    if (length == 0) {
        text = "1";
        return;
    }
    text.insert(length, 1, '0');
    ++text[0]; // all nines had become zeros: 999 -> 000 -> 1000
}

void IncrementRecordId(std::string& text, int32_t increment)
{
    // The size is read again each round, as the text may grow: 99 plus 2 goes through 100 to 101.
    for (int32_t i = 0; i < increment; ++i)
        IncrementDecimalText(text, text.size());
}

std::string NextRecordIdAfter(std::optional<std::string_view> keyBefore, int32_t startingId,
                              int32_t increment)
{
    // An empty or all-zero key passes this test but has no first nonzero digit, so it falls
    // through to the starting ID.
    if (keyBefore && keyBefore->find_first_not_of("0123456789") == std::string_view::npos) {
        const std::size_t first = keyBefore->find_first_not_of('0');
        if (first != std::string_view::npos) {
            std::string id(keyBefore->substr(first));
            IncrementRecordId(id, increment);
            return id;
        }
    }
    return std::to_string(startingId);
}

} // namespace qx
