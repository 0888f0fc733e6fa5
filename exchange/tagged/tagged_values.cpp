#include "exchange/tagged/tagged_values.h"

#include <array>
#include <vector>

#include "foundation/text/stored_text.h"
#include "foundation/text/text_edge.h"

namespace qx {

namespace {

// The mnemonic form writes the characters that mark its own syntax as names in braces.
std::string UnescapeMnemonics(std::string_view text)
{
    static const std::pair<std::string_view, char> kNames[] = {
        {"{dollar}", '$'}, {"{lcub}", '{'}, {"{rcub}", '}'}, {"{bsol}", '\\'}};
    std::string result;
    for (std::size_t i = 0; i < text.size();) {
        bool named = false;
        if (text[i] == '{')
            for (const auto& [name, c] : kNames)
                if (text.substr(i).starts_with(name)) {
                    result += c;
                    i += name.size();
                    named = true;
                    break;
                }
        if (!named)
            result += text[i++];
    }
    return result;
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

std::string MarcSubfields(std::string_view value, std::string_view codes, std::string_view join,
                          bool anywhere)
{
    auto startsSubfield = [&](std::size_t i) {
        return value[i] == '$' && i + 1 < value.size() && !IsTaggedBlank(value[i + 1]) &&
               (anywhere || i == 0 || IsTaggedBlank(value[i - 1]));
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
                result += join;
            result += anywhere ? UnescapeMnemonics(text) : std::string(text);
        }
        i = end;
    }
    return result;
}

CStyledString ImportedText(std::string_view bytes, TaggedCharset charset, int* replaced)
{
    if (replaced)
        *replaced = 0;
    if (charset == TaggedCharset::kWindows1252 || IsAscii(bytes) || !IsValidUtf8(bytes))
        return CStyledString(std::string(bytes));
    return Utf8ToStyled(bytes, replaced);
}

} // namespace qx
