// Date formatting: the element that prints the date fields (12, 20, 21). The field text is read
// into a DateValue and up to three components (month, day, year) print in the order, formats
// and separators of the style's Dates page. A range prints "start-end", or its start alone when
// the end would print the same. Texts that are no date, and literal texts ("=..."), print as
// typed. In a workform that keeps the built-in label of field 12 ("Reprint Status"), field 12
// is a status, optionally followed by a date: "In File, 1999" or "Requested (March 1999)".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "database/fields/date_value.h"
#include "styles/format/format_elements.h"
#include "styles/records/field_formats.h"

namespace qx {

enum DateComponent : uint8_t {
    kComponentMonth = 0,
    kComponentDay = 1,
    kComponentYear = 2,
    kComponentNone = 3
};
enum MonthFormat : uint8_t {
    kMonthFull = 0,
    kMonthAbbreviated = 1,
    kMonthThreeLetters = 2,
    kMonthNumeric = 3,
    kMonthRoman = 4
};
enum DayFormat : uint8_t { kDayNumeric = 0, kDayRoman = 1 };
enum YearFormat : uint8_t { kYearFourDigits = 0, kYearTwoDigits = 1, kYearRoman = 2 };

using DateComponents = std::array<uint8_t, 3>;

// Upper-case Roman numeral. Only the number's last four digits count, and thousands from 4 on
// are written as a digit: 1999 "MCMXCIX", 4021 "4XXI", 0 "".
std::string ToRomanNumeral(uint32_t number);

// The letters that tell apart works whose citations read alike: index 1 "a" ... 26 "z", 27
// "a1"; empty for 0.
std::string YearSuffixLetters(int32_t index);

// The year of a part: digits (two of them only for 1900-1999 without era or unknown digits) or
// a Roman numeral, then unknown digits as "?", the part's letter, the year suffix of the
// entry (1 "a" ... 26 "z", 27 "a1") and the era.
std::string FormatDateYear(uint8_t yearFormat, const DatePart& part, bool pad,
                           int32_t yearSuffixIndex);

// The text of one component of a part; empty when there is nothing to print.
std::string DateComponentText(uint8_t component, const DatePart& part, uint8_t dayFormat,
                              uint8_t monthFormat, uint8_t yearFormat, bool pad,
                              int32_t yearSuffixIndex);

// True when a range's end part would add nothing in these components: a year-only style and a
// range within one year, a month-and-year style and a range within one month.
bool DateRangeCollapses(const DateValue& value, const DateComponents& components);

class DateElement : public FieldElement {
public:
    DateElement(uint8_t field, CStyledString leading, CStyledString trailing,
                const FormatRun& runFormat);

    FormatElementKind GetKind() const override { return FormatElementKind::kDate; }
    // `later`: a later appearance of the field in its template, which takes the page's format
    // for one when it has one.
    void SetOptions(const DateFormatPage& page, bool later = false);
    // An empty field with a no-date text is not empty; an access date meant for undated works
    // is empty beside a date of publication; a later appearance with a format of its own is
    // empty for a date without a month.
    bool IsEmpty(const FormattableRecord& record, const FormatterState& state) const override;
    void Format(FormatterState& state, const FormattableRecord& record) const override;

private:
    // A component that prints for a part, and the separator before it (null for the first).
    struct PlacedComponent {
        uint8_t component;
        const CStyledString* separator;
    };
    std::vector<PlacedComponent> Placed(const DatePart& part) const;
    // `suffix`: the index of the letter that tells apart works whose citations read alike, 0
    // for none; it follows a year of the date of publication, or of a date in its place.
    void WriteComponent(FormatterState& state, uint8_t component, const DatePart& part,
                        int32_t suffix) const;
    // Writes the present components of a part with the separators between them.
    void WriteComponents(FormatterState& state, const DatePart& part, int32_t suffix) const;
    // A range: the start, the dash and the end; short ranges print what both share once.
    void WriteRange(FormatterState& state, const DateValue& value, int32_t suffix) const;

    uint8_t m_enable = 1;
    DateComponents m_components{kComponentYear, kComponentNone, kComponentNone};
    CStyledString m_firstSeparator;
    CStyledString m_secondSeparator;
    uint8_t m_dayFormat = kDayNumeric;
    uint8_t m_monthFormat = kMonthNumeric;
    uint8_t m_yearFormat = kYearTwoDigits;
    int32_t m_pad = 0;
    CStyledString m_noDateText;
    bool m_onlyWithoutPublicationDate = false;
    bool m_monthPeriods = false;
    bool m_laterAppearance = false; // with a format of its own
    CStyledString m_inPressText;
    CStyledString m_missingMiddleSeparator;
    bool m_shortRanges = false;
    CStyledString m_rangeDash{"-"};
};

} // namespace qx
