// The author and date keyword values of an earlier-version ".qnc" style file and how they
// become the author format sheets and date format pages of an output style.
//
// Values that no line has set yet are 0 and empty texts.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "foundation/styled_string.h"
#include "styles/records/field_formats.h"

namespace qx {

// "$AUTHOR", "$DASH" and "$SEPS" values.
struct EarlierAuthorSettings {
    std::array<std::int32_t, 9> options{}; // o1..o9 (index 0 is o1)
    std::int32_t dashFlag = 0;
    CStyledString dashText;
    CStyledString separatorA; // between authors
    CStyledString separatorB; // before the last author
    CStyledString separatorC; // the abbreviation text

    std::int32_t Option(int n) const { return options[static_cast<std::size_t>(n - 1)]; }
};

// Sets the sheet from the values: abbreviation (o1, separator c), repeated authors (dash),
// separators a and b, upper-casing (o2), name order (o3, o9) and initials (o4, o7, o8); o5
// and o6 are not used. Texts go in with their style toggles applied, all starting off.
void ApplyEarlierAuthorSettings(const EarlierAuthorSettings& settings, AuthorFormatSheet& sheet);

// "$DATE" values.
struct EarlierDateSettings {
    std::int32_t layout = 0;            // D1
    std::int32_t dayFormat = 0;         // D2
    std::int32_t monthFormat = 0;       // D3
    std::int32_t yearFormat = 0;        // D4
    std::array<CStyledString, 6> texts; // T1..T6: before/after day, month, year
    std::int32_t disable = 0;           // D5: 0 turns date formatting on
};

// What a date field prints around itself under a known layout.
struct DateLayoutTexts {
    CStyledString before; // before the first component
    CStyledString after;  // after the last component
};

// Sets the page from the values: the enable switch, the components and separators of layouts
// 1..15 (a separator the layout does not name keeps its value), the day, month and year
// formats (leading zeros are only ever turned on). Answers the texts around the field for a
// known layout; nullopt, with the components unchanged, for any other.
std::optional<DateLayoutTexts> ApplyEarlierDateSettings(const EarlierDateSettings& settings,
                                                        DateFormatPage& page);

} // namespace qx
