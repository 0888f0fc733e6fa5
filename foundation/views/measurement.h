// Lengths typed into setup pages and style sheets: a number with an optional unit, in twips.
//
//   unit                      twips per unit
//   none, "in" or a double quote   1440
//   "cm"                      1440 / 2.54 (about 566.93)
//   "pt"                      20
//   "li" (lines), "pi" (picas)     240
//
// Units compare without letter case; white space may stand before the number and between the
// number and its unit; the product is cut toward zero. Reading and writing never depend on the
// process locale, so "0.5" reads the same in a comma-decimal locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qx {

// The characters of a field that are read; the rest is ignored.
inline constexpr std::size_t kMeasurementTextLimit = 63;

// The twips of `text`; nullopt when it does not begin with a number or its unit is unknown.
std::optional<std::int32_t> ParseMeasurement(std::string_view text);

// "%.3f in" of the twips in inches (1800 gives "1.250 in").
std::string FormatMeasurement(std::int32_t twips);

// "The value should be between %.3f and %.3f in." for a range in twips.
std::string MeasurementRangeMessage(std::int32_t minimum, std::int32_t maximum);

// The message shown for a text that is no measurement.
std::string UnreadableMeasurementMessage();

// Checks a typed measurement against a range: the twips, or the message to show.
struct MeasurementCheck {
    std::optional<std::int32_t> twips;
    std::string message; // empty when twips holds a value
};
MeasurementCheck CheckMeasurement(std::string_view text, std::int32_t minimum,
                                  std::int32_t maximum);

} // namespace qx
