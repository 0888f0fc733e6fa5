/*
 * Keeps the default font of styled-text exchange and converts strings for controls that show
 * breaks as escapes or hold a number. The font lives in one static object that the setter writes
 * and the getters read, so a change affects every later exchange. The escape functions walk the
 * same table in opposite directions and edit the string in place.
 */
#include "foundation/styled_text/styled_exchange.h"

#include <limits>

namespace qx {
namespace {

struct ExchangeDefaults {
    std::string face = kDefaultExchangeFace;
    int pointSize = kDefaultExchangePointSize;
};

ExchangeDefaults& Defaults()
{
    static ExchangeDefaults defaults;
    return defaults;
}

// No replacement contains anything a later pass searches for, in either direction, so the passes
// do not disturb each other.
const std::pair<const char*, const char*> kEscapes[] = {{"\t", "^t"}, {"\n", "^l"}, {"\r", "^p"}};

} // namespace

void SetStyledTextDefaultFont(const char* face, int pointSize)
{
    std::string name = face ? face : kDefaultExchangeFace;
    // Leaves room for the terminating zero of a run's face field.
    if (name.size() > FormatRun::kFaceSize - 1)
        name.resize(FormatRun::kFaceSize - 1);
    Defaults().face = name;
    Defaults().pointSize = pointSize != 0 ? pointSize : kDefaultExchangePointSize;
}

void ResetStyledTextDefaultFont()
{
    SetStyledTextDefaultFont(nullptr, 0);
}

const std::string& GetStyledTextDefaultFace()
{
    return Defaults().face;
}

int GetStyledTextDefaultPointSize()
{
    return Defaults().pointSize;
}

void EscapeLineBreaks(CStyledString& string)
{
    for (const auto& [character, escape] : kEscapes)
        ReplaceAllStyled(string, character, escape);
}

void UnescapeLineBreaks(CStyledString& string)
{
    for (const auto& [character, escape] : kEscapes)
        ReplaceAllStyled(string, escape, character);
}

unsigned ParseLeadingNumber(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    unsigned long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
        // Checking after each digit keeps the 64-bit value from overflowing: "4294967296" stops
        // here and gives 4294967295. Text such as "12 pt" ends the loop at the blank and gives 12.
        if (value > std::numeric_limits<unsigned>::max())
            return std::numeric_limits<unsigned>::max();
    }
    return static_cast<unsigned>(value);
}

CStyledString MakeStyledNumber(unsigned number, const FormatRun& run)
{
    CStyledString result;
    const std::string digits = std::to_string(number);
    result.AppendRun(digits.data(), static_cast<int>(digits.size()), run);
    return result;
}

FormatRun StyledNumberFormat(const CStyledString& string)
{
    if (!string.GetRuns().IsEmpty())
        return string.GetRuns()[0];
    // Without runs there is no format to take, so a plain one spans the text's whole byte length.
    return FormatRun(0, 0, "", string.GetLength());
}

} // namespace qx
