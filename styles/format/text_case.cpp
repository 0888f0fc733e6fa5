#include "styles/format/text_case.h"

#include <string>

#include "foundation/text/char_tables.h"
#include "foundation/text/text_spans.h"
#include "styles/format/punctuation_composer.h"

namespace qx {

namespace {

std::string MapBytes(const std::string& text, char (*convert)(char))
{
    std::string result(text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i)
        result[i] = convert(text[i]);
    return result;
}

void RaiseHeadlineWords(std::string& text)
{
    const std::string stopWords = kHeadlineStopWords;
    const int length = static_cast<int>(text.size());
    int position = 0;
    for (;;) {
        int first = -1;
        int last = -1;
        FindNextWordSpan(text.data(), length, position, first, last);
        if (first < 0)
            break;
        bool counts = true;
        if (first == last) {
            // A one-letter word counts only when it starts a word-like unit: "x-ray", not "u.s."
            // after the period, and not a lone letter between blanks.
            counts = (first == 0 || text[static_cast<size_t>(first - 1)] == ' ') &&
                     first != length - 1 && text[static_cast<size_t>(first + 1)] != ' ';
        }
        if (counts) {
            std::string key =
                " " +
                text.substr(static_cast<size_t>(first), static_cast<size_t>(last - first + 1)) +
                " ";
            LowerCaseBuffer(key.data(), key.size());
            if (stopWords.find(key) == std::string::npos) {
                text[static_cast<size_t>(first)] = CharToUpper(text[static_cast<size_t>(first)]);
            }
        }
        position = last + 1;
    }
}

// Raises the first letter or digit at or after `from`; returns its offset or npos.
size_t RaiseFirstLetterOrDigit(std::string& text, size_t from)
{
    for (size_t i = from; i < text.size(); ++i) {
        if (IsLetterOrDigitChar(text[i])) {
            text[i] = CharToUpper(text[i]);
            return i;
        }
    }
    return std::string::npos;
}

} // namespace

std::optional<CStyledString> ConvertTextCase(const CStyledString& text, uint8_t caseCode)
{
    if (!text.IsEmpty() && text.GetText()[0] == '=')
        return text.Mid(1);
    switch (caseCode) {
    case kCaseUnchanged:
        return text;
    case kCaseUpper:
        return CStyledString(MapBytes(text.GetText(), CharToUpper));
    case kCaseLower:
        return CStyledString(MapBytes(text.GetText(), CharToLower));
    case kCaseHeadline: {
        CStyledString copy = text;
        RaiseHeadlineWords(copy.Text());
        return copy;
    }
    case kCaseSentence: {
        CStyledString copy = text;
        std::string& s = copy.Text();
        const size_t first = RaiseFirstLetterOrDigit(s, 0);
        if (first != std::string::npos) {
            const size_t colon = s.find(':', first + 1);
            if (colon != std::string::npos)
                RaiseFirstLetterOrDigit(s, colon + 1);
        }
        return copy;
    }
    default:
        return std::nullopt;
    }
}

void ApplyTextCase(PunctuationComposer& composer, const CStyledString& text, uint8_t caseCode,
                   const FormatRun* runFormat)
{
    if (auto converted = ConvertTextCase(text, caseCode))
        composer.WriteFormatted(*converted, runFormat);
}

} // namespace qx
