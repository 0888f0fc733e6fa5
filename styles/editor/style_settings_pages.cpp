#include "styles/editor/style_settings_pages.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "styles/records/style_settings.h"

namespace qx {

namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr std::size_t kMaxMeasurementText = 63;

bool StartsWithNoCase(const std::string& text, std::size_t at, const char* unit)
{
    for (std::size_t i = 0; unit[i] != '\0'; ++i) {
        if (at + i >= text.size() ||
            std::tolower(static_cast<unsigned char>(text[at + i])) != unit[i])
            return false;
    }
    return true;
}

} // namespace

void ReferenceListPage::CopyIn(const ReferenceListSettings& settings)
{
    title = settings.title;
    order = settings.order;
    descending = settings.ascending ? 0 : 1;
    firstLineIndent = settings.firstLineIndent;
    hangingIndent = settings.hangingIndent;
    lineSpacing = settings.lineSpacing;
    spaceAfter = settings.spaceAfter;
    numbered = settings.numbered;
    firstNumber = settings.firstNumber;
    numberFormat = settings.numberFormat;
    numberPrefix = settings.numberPrefix;
    numberSuffix = settings.numberSuffix;
    alignment = settings.alignment;
}

void ReferenceListPage::CopyOut(ReferenceListSettings& settings) const
{
    settings.title = title;
    settings.order = order;
    settings.ascending = descending ? 0 : 1;
    settings.firstLineIndent = firstLineIndent;
    settings.hangingIndent = hangingIndent;
    settings.lineSpacing = lineSpacing;
    settings.spaceAfter = spaceAfter;
    settings.numbered = numbered;
    settings.firstNumber = firstNumber;
    settings.numberFormat = numberFormat;
    settings.numberPrefix = numberPrefix;
    settings.numberSuffix = numberSuffix;
    settings.alignment = alignment;
}

void InTextCitationsPage::CopyIn(const InTextCitationSettings& settings)
{
    citationOrder = settings.citationOrder;
    leftDelimiter = settings.leftDelimiter;
    rightDelimiter = settings.rightDelimiter;
    citationSeparator = settings.citationSeparator;
    useNumberRanges = settings.useNumberRanges;
    rangeSeparator = settings.rangeSeparator;
}

void InTextCitationsPage::CopyOut(InTextCitationSettings& settings) const
{
    settings.citationOrder = citationOrder;
    settings.leftDelimiter = leftDelimiter;
    settings.rightDelimiter = rightDelimiter;
    settings.citationSeparator = citationSeparator;
    settings.useNumberRanges = useNumberRanges;
    settings.rangeSeparator = rangeSeparator;
}

std::string FormatMeasurement(std::int32_t twips)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f %s", twips / kTwipsPerInch, "in");
    return text;
}

std::optional<std::int32_t> ParseMeasurement(const std::string& typed)
{
    const std::string text = typed.substr(0, kMaxMeasurementText);
    const char* start = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(start, &end);
    if (end == start || !std::isfinite(value))
        return std::nullopt;
    std::size_t at = static_cast<std::size_t>(end - start);
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    double factor = 0;
    if (at == text.size() || StartsWithNoCase(text, at, "in") || text[at] == '"')
        factor = kTwipsPerInch;
    else if (StartsWithNoCase(text, at, "li") || StartsWithNoCase(text, at, "pi"))
        factor = 240.0;
    else if (StartsWithNoCase(text, at, "cm"))
        factor = kTwipsPerInch / 2.54;
    else if (StartsWithNoCase(text, at, "pt"))
        factor = 20.0;
    else
        return std::nullopt;
    const double twips = value * factor;
    // Far outside every range the sheets allow: kept outside them rather than overflowing.
    if (twips > 1e9 || twips < -1e9)
        return twips > 0 ? 1000000000 : -1000000000;
    return static_cast<std::int32_t>(twips);
}

std::optional<std::string> MeasurementRangeError(std::int32_t twips, std::int32_t minimum,
                                                 std::int32_t maximum)
{
    if (twips >= minimum && twips <= maximum)
        return std::nullopt;
    char text[128];
    std::snprintf(text, sizeof text, "The value should be between %.3f and %.3f %s.",
                  minimum / kTwipsPerInch, maximum / kTwipsPerInch, "in");
    return std::string(text);
}

} // namespace qx
