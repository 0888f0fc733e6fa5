/*
 * Answers font questions from two fixed tables, so the results do not depend on the fonts
 * installed. FindSuffix serves both queries, which keeps the character set and the family name of
 * a suffixed face consistent. The slot holds the resolver that the rest of the program reaches
 * through GetFontCharsetResolver.
 */
#include "foundation/font_charset_resolver.h"

#include <strings.h>

#include <array>

namespace qx {

namespace {

const char* const kSymbolFaces[] = {"Symbol",   "Wingdings", "Wingdings 2", "Wingdings 3",
                                    "Webdings", "Marlett",   "MT Extra"};

struct ScriptSuffix {
    const char* suffix;
    uint8_t charSet;
};
// The leading blank is part of the suffix, so a face that merely ends in the same letters does not
// match.
constexpr ScriptSuffix kScriptSuffixes[] = {
    {" CE", 238}, {" Cyr", 204}, {" Greek", 161}, {" Tur", 162}, {" Baltic", 186},
};

bool EqualNoCase(const std::string& a, const char* b)
{
    return ::strcasecmp(a.c_str(), b) == 0;
}

const ScriptSuffix* FindSuffix(const std::string& face)
{
    for (const ScriptSuffix& s : kScriptSuffixes) {
        const std::string suffix = s.suffix;
        // The face must be longer than the suffix, so a family name is never empty.
        if (face.size() > suffix.size() &&
            ::strcasecmp(face.c_str() + face.size() - suffix.size(), suffix.c_str()) == 0)
            return &s;
    }
    return nullptr;
}

} // namespace

std::optional<uint8_t>
FixedFontCharsetResolver::GetPrinterFontCharset(const std::string& face) const
{
    for (const char* symbol : kSymbolFaces) {
        if (EqualNoCase(face, symbol))
            return uint8_t{2};
    }
    if (const ScriptSuffix* s = FindSuffix(face))
        return s->charSet;
    return std::nullopt;
}

std::optional<std::string> FixedFontCharsetResolver::GetFontFamilyName(const std::string& face,
                                                                       uint8_t charSet) const
{
    const ScriptSuffix* s = FindSuffix(face);
    // "Arial CE" with 238 gives "Arial"; with 204 it gives nothing, as the suffix stands for
    // another set.
    if (s == nullptr || s->charSet != charSet)
        return std::nullopt;
    return face.substr(0, face.size() - std::string(s->suffix).size());
}

ServiceSlot<const FontCharsetResolver*>& FontCharsetsSlot()
{
    static ServiceSlot<const FontCharsetResolver*> slot("fontCharsets");
    return slot;
}

const FontCharsetResolver& GetFontCharsetResolver()
{
    return *FontCharsetsSlot().Get();
}

} // namespace qx
