/*
 * Guesses the delimited format of a text by letting its first lines vote for comma, tab or the
 * custom separator. Blank lines and workform definition lines do not vote, but a definition line
 * is enough to return the remembered type when no separator wins.
 */
#include "exchange/delimited/delimited_recognition.h"

#include <algorithm>
#include <array>

namespace qx {

namespace {

bool HoldsTwice(std::string_view line, char separator)
{
    return std::count(line.begin(), line.end(), separator) >= 2;
}

bool IsCommaLine(std::string_view line)
{
    return HoldsTwice(line, ',') && (line.find("\",\"") != std::string_view::npos ||
                                     line.find(", ") == std::string_view::npos);
}

} // namespace

std::optional<int> RecogniseDelimitedFormatType(std::string_view text, int rememberedType,
                                                const DelimitedFormat& custom)
{
    if (text.starts_with(kUtf8ByteOrderMark))
        text.remove_prefix(kUtf8ByteOrderMark.size());
    // Zero switches the third count off, so a custom comma or tab is not counted twice.
    const char own = custom.fieldSeparator != ',' && custom.fieldSeparator != '\t'
                         ? custom.fieldSeparator
                         : '\0';
    // Lines of each separator: comma, tab, the custom one.
    std::array<std::size_t, 3> counts{};
    std::size_t lines = 0;
    bool definitions = false;
    std::size_t start = 0;
    while (start < text.size() && lines < kDelimitedRecognitionLines) {
        std::size_t end = text.find_first_of("\r\n", start);
        end = end == std::string_view::npos ? text.size() : end;
        const std::string_view line = text.substr(start, end - start);
        // After CR LF the next line found is empty and is skipped as blank below.
        start = end + 1;
        if (line.find_first_not_of(" \t") == std::string_view::npos)
            continue;
        if (line.starts_with(kWorkformDefinitionTag)) {
            definitions = true;
            continue;
        }
        ++lines;
        counts[0] += IsCommaLine(line) ? 1 : 0;
        counts[1] += HoldsTwice(line, '\t') ? 1 : 0;
        counts[2] += own && HoldsTwice(line, own) ? 1 : 0;
    }
    // On a tie the first is taken: comma before tab, tab before custom.
    const auto most = std::max_element(counts.begin(), counts.end());
    // Three in five in whole numbers: of 4 lines, 3 are enough (15 against 12) and 2 are not (10
    // against 12). Passing it means at least one vote, so the separator chosen below is never the
    // zero.
    if (lines == 0 || *most * 5 < lines * 3)
        return definitions ? std::optional<int>(rememberedType) : std::nullopt;
    const char separators[] = {',', '\t', own};
    const char separator = separators[most - counts.begin()];
    if (FormatOfType(rememberedType, custom).fieldSeparator == separator)
        return rememberedType;
    switch (separator) {
    case ',':
        return static_cast<int>(DelimitedFormatType::Comma);
    case '\t':
        return static_cast<int>(DelimitedFormatType::Tab);
    default:
        return static_cast<int>(DelimitedFormatType::Custom);
    }
}

} // namespace qx
