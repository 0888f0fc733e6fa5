/*
 * Reads a typed length into whole twips and writes twips back as inches. CheckMeasurement ties the
 * two together: it parses the text, tests the range and returns either the value or a message.
 * Character tests and number conversions are written without the C locale.
 */
#include "foundation/views/measurement.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace qx {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Twips per unit of the text after the number; 0 for an unknown unit.
double TwipsPerUnit(std::string_view unit)
{
    // A bare number counts as inches, and whatever follows a double quote is ignored.
    if (unit.empty() || unit[0] == '"')
        return 1440.0;
    if (unit.size() < 2)
        return 0;
    // Only the first two letters decide: "inches" and "picas" are known, while "points" gives "po"
    // and is not.
    const std::string two{Lower(unit[0]), Lower(unit[1])};
    if (two == "in")
        return 1440.0;
    if (two == "cm")
        return 1440.0 / 2.54;
    if (two == "pt")
        return 20.0;
    if (two == "li" || two == "pi")
        return 240.0;
    return 0;
}

std::string Inches(std::int32_t twips)
{
    // The longest value, INT32_MIN, gives "-1491308.089", so 48 characters always suffice and the
    // error needs no handling.
    std::array<char, 48> buffer{};
    // "%.3f" by hand: snprintf would follow LC_NUMERIC.
    const double inches = twips / 1440.0;
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), inches,
                                            std::chars_format::fixed, 3);
    (void)error;
    return std::string(buffer.data(), end);
}

} // namespace

std::optional<std::int32_t> ParseMeasurement(std::string_view text)
{
    // The cut comes before parsing, so a unit beyond the limit is not seen either.
    text = text.substr(0, kMeasurementTextLimit);
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    // from_chars takes no leading '+'.
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // from_chars accepts a minus of its own, so without this test "--5" would read as 5.
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        return std::nullopt;
    double number = 0;
    const char* first = text.data() + i;
    const auto [end, error] =
        std::from_chars(first, text.data() + text.size(), number, std::chars_format::general);
    // Covers both a text without a number and one too large for a double, such as "1e999".
    if (error != std::errc())
        return std::nullopt;
    std::size_t rest = static_cast<std::size_t>(end - text.data());
    while (rest < text.size() && IsSpace(text[rest]))
        ++rest;
    const double perUnit = TwipsPerUnit(text.substr(rest));
    if (perUnit == 0)
        return std::nullopt;
    // "1.25 cm" is 708.66 twips and gives 708; "-1.25 cm" gives -708.
    const double twips = std::trunc((negative ? -number : number) * perUnit);
    // from_chars also reads "inf" and "nan", and a NaN would pass both comparisons. The range must
    // be tested before the cast, which is undefined for values that do not fit.
    if (!std::isfinite(twips) || twips < INT32_MIN || twips > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(twips);
}

std::string FormatMeasurement(std::int32_t twips)
{
    return Inches(twips) + " in";
}

std::string MeasurementRangeMessage(std::int32_t minimum, std::int32_t maximum)
{
    return "The value should be between " + Inches(minimum) + " and " + Inches(maximum) + " in.";
}

std::string UnreadableMeasurementMessage()
{
    return "Enter a length: a number followed by in, \", cm, pt, li or pi.";
}

MeasurementCheck CheckMeasurement(std::string_view text, std::int32_t minimum, std::int32_t maximum)
{
    const std::optional<std::int32_t> twips = ParseMeasurement(text);
    if (!twips)
        return {std::nullopt, UnreadableMeasurementMessage()};
    // Both limits are allowed: with a range of 0 to 1440, "1 in" passes, while "73 pt" is 1460 and
    // gets the range message.
    if (*twips < minimum || *twips > maximum)
        return {std::nullopt, MeasurementRangeMessage(minimum, maximum)};
    return {twips, {}};
}

} // namespace qx
