#include "exchange/tagged/tagged_values.h"

#include <array>
#include <vector>

#include "foundation/styled_text/styled_text_bridge.h"
#include "foundation/text/text_edge.h"

namespace qx {

namespace {

constexpr std::array<const char*, 12> kMonthAbbreviations = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool AllDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (const char c : text)
        if (!IsDigit(c))
            return false;
    return true;
}

int SmallNumber(std::string_view digits)
{
    int value = 0;
    for (const char c : digits.substr(0, 4))
        value = value * 10 + (c - '0');
    return value;
}

// Splits "2001/05/15/other" or "2001-05-15" into at most four parts.
std::vector<std::string_view> DateParts(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (parts.size() < 3) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos)
            break;
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

// Strict UTF-8 (no overlong forms, no surrogates); false at the first invalid sequence.
bool DecodeUtf8(std::string_view bytes, std::u32string& out)
{
    out.clear();
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        int extra = 0;
        char32_t c = 0;
        char32_t minimum = 0;
        if (b < 0x80) {
            c = b;
        } else if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
            c = b & 0x1F;
            minimum = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            c = b & 0x0F;
            minimum = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            c = b & 0x07;
            minimum = 0x10000;
        } else {
            return false;
        }
        if (bytes.size() - i <= static_cast<std::size_t>(extra))
            return false;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (next & 0x3F);
        }
        if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        out.push_back(c);
        i += 1 + extra;
    }
    return true;
}

} // namespace

std::string_view TrimTaggedBlanks(std::string_view text)
{
    while (!text.empty() && IsTaggedBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsTaggedBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string NormaliseTaggedDate(std::string_view text)
{
    text = TrimTaggedBlanks(text);
    const char separator = text.find('/') != std::string_view::npos ? '/' : '-';
    const std::vector<std::string_view> parts = DateParts(text, separator);
    const bool numericForm =
        parts.size() >= 2 && parts[0].size() == 4 && AllDigits(parts[0]) &&
        (parts[1].empty() || (parts[1].size() <= 2 && AllDigits(parts[1]))) &&
        (parts.size() < 3 || parts[2].empty() || (parts[2].size() <= 2 && AllDigits(parts[2])));
    if (!numericForm || (separator == '-' && parts.size() < 3)) {
        // "2001-2003" and free text are left to the date fields' own reading.
        while (!text.empty() && text.back() == '/')
            text.remove_suffix(1);
        return std::string(TrimTaggedBlanks(text));
    }
    std::string date(parts[0]);
    const int month = parts[1].empty() ? 0 : SmallNumber(parts[1]);
    if (month >= 1 && month <= 12) {
        date += ' ';
        date += kMonthAbbreviations[month - 1];
        const int day = parts.size() >= 3 && !parts[2].empty() ? SmallNumber(parts[2]) : 0;
        if (day >= 1 && day <= 31)
            date += ' ' + std::to_string(day);
    }
    if (parts.size() == 4 && separator == '/') {
        const std::string_view other = TrimTaggedBlanks(parts[3]);
        if (!other.empty())
            date += ' ' + std::string(other);
    }
    return date;
}

std::string DoiAddress(std::string_view text)
{
    const std::size_t start = text.find("10.");
    if (start == std::string_view::npos)
        return {};
    std::string_view doi = text.substr(start);
    doi = doi.substr(0, doi.find_first_of(" \t"));
    // "10." alone, or a number such as "10.5" in other text, is no DOI.
    if (doi.find('/') == std::string_view::npos)
        return {};
    return "https://doi.org/" + std::string(doi);
}

std::string ExpandInitials(std::string_view name)
{
    name = TrimTaggedBlanks(name);
    if (name.find(',') != std::string_view::npos)
        return std::string(name);
    const std::size_t blank = name.find_last_of(" \t");
    if (blank == std::string_view::npos)
        return std::string(name);
    const std::string_view initials = name.substr(blank + 1);
    if (initials.empty() || initials.size() > 4)
        return std::string(name);
    for (const char c : initials)
        if (c < 'A' || c > 'Z')
            return std::string(name);
    std::string result(TrimTaggedBlanks(name.substr(0, blank)));
    result += ',';
    for (const char c : initials) {
        result += ' ';
        result += c;
        result += '.';
    }
    return result;
}

std::string MarcSubfields(std::string_view value, std::string_view codes)
{
    // A subfield starts at "$" plus its code, at the start or after a blank.
    auto startsSubfield = [&](std::size_t i) {
        return value[i] == '$' && i + 1 < value.size() && !IsTaggedBlank(value[i + 1]) &&
               (i == 0 || IsTaggedBlank(value[i - 1]));
    };
    std::size_t i = 0;
    while (i < value.size() && !startsSubfield(i))
        ++i;
    if (i >= value.size())
        return std::string(TrimTaggedBlanks(value));
    std::string result;
    while (i < value.size()) {
        const char code = value[i + 1];
        std::size_t end = i + 2;
        while (end < value.size() && !startsSubfield(end))
            ++end;
        const std::string_view text = TrimTaggedBlanks(value.substr(i + 2, end - i - 2));
        if (!text.empty() && (codes.empty() || codes.find(code) != std::string_view::npos)) {
            if (!result.empty())
                result += ' ';
            result += text;
        }
        i = end;
    }
    return result;
}

CStyledString ImportedText(std::string_view bytes, TaggedCharset charset)
{
    if (charset == TaggedCharset::kWindows1252 || IsAscii(bytes))
        return CStyledString(std::string(bytes));
    std::u32string characters;
    if (!DecodeUtf8(bytes, characters))
        return CStyledString(std::string(bytes));
    CStyledString text;
    AppendEncodedText(text, characters, FormatRun());
    return text;
}

} // namespace qx
