/*
 * Resolves generic font names to installed families through fontconfig. Each answer is looked up
 * on first use and kept until the program ends.
 */
#include "foundation/window/desktop_fonts.h"

#include <fontconfig/fontconfig.h>

namespace qx {

namespace {

std::string MatchFamily(const char* generic, const char* fallback)
{
    std::string family;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(generic));
    if (pattern) {
        // Both substitutions have to run before FcFontMatch, which expects a completed pattern.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
            FcChar8* name = nullptr;
            // The name points into the match, so it is copied before the match is destroyed.
            if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && name)
                family = reinterpret_cast<const char*>(name);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    // An overlong name is replaced, not cut, since a cut name would no longer identify the family.
    if (family.empty() || family.size() > 31)
        family = fallback;
    return family;
}

} // namespace

std::string DesktopSerifFace()
{
    static const std::string face = MatchFamily("serif", "Serif");
    return face;
}

std::string DesktopSansFace()
{
    static const std::string face = MatchFamily("sans-serif", "Sans");
    return face;
}

} // namespace qx
