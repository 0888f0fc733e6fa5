#include "output/rtf_font_table.h"

#include <array>
#include <string_view>

namespace qx {

std::uint8_t GuessFontFamily(const std::string& face)
{
    std::string lower;
    for (char c : face)
        lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    auto has = [&](std::string_view word) { return lower.find(word) != std::string::npos; };
    struct Rule {
        std::array<std::string_view, 6> words;
        std::uint8_t family;
    };
    // Checked in order: "sans" before "serif" and "mono" before both, since names like
    // "DejaVu Sans Mono" and "Noto Serif" carry several of the words.
    static constexpr std::array<Rule, 5> kRules = {{
        {{"mono", "courier", "console", "fixed", "typewriter", "code"}, FontFamily::kModern},
        {{"symbol", "dingbat", "wingding", "webding", "emoji", "math"}, FontFamily::kDecorative},
        {{"sans", "arial", "helvetica", "verdana", "tahoma", "gothic"}, FontFamily::kSwiss},
        {{"serif", "times", "roman", "georgia", "garamond", "book"}, FontFamily::kRoman},
        {{"script", "hand", "brush", "chancery", "cursive", "comic"}, FontFamily::kScript},
    }};
    for (const Rule& rule : kRules) {
        for (std::string_view word : rule.words) {
            if (has(word))
                return rule.family;
        }
    }
    return FontFamily::kDontCare;
}

// Installed once at start-up and read on the main thread only, like the sinks themselves.
ServiceSlot<RtfFontProvider*>& RtfFontsSlot()
{
    static ServiceSlot<RtfFontProvider*> slot("rtfFonts");
    return slot;
}

RtfFontProvider* DefaultRtfFontProvider()
{
    return RtfFontsSlot().Get();
}

} // namespace qx
