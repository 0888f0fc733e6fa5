/*
 * Translates between script-suffixed face names, character set numbers and code-page bits by
 * scanning two small constant tables, where the first match wins. The functions keep no state of
 * their own; only FaceHasCharset asks elsewhere, through the font charset resolver.
 */
#include "foundation/styled_text/font_scripts.h"

#include <strings.h>

#include "foundation/font_charset_resolver.h"

namespace qx {
namespace {

struct ScriptSuffix {
    std::uint8_t charSet;
    const char* suffix;
};

// In the order the system holds them.
constexpr ScriptSuffix kSuffixes[] = {
    {177, "(Hebrew)"}, {178, "(Arabic)"}, {161, "Greek"},  {162, "Tur"},  {238, "CE"},
    {204, "Cyr"},      {77, "Mac"},       {186, "Baltic"}, {128, "JIS"},  {129, "Hangul"},
    {134, "GB2312"},   {136, "Chinese"},  {130, "Korean"}, {163, "Viet"}, {222, "Thai"},
};

struct CodePageBit {
    int bit;
    std::uint8_t charSet;
};

constexpr CodePageBit kCodePageBits[] = {
    {0, 0},   {1, 238},  {2, 204},  {3, 161},  {4, 162},  {5, 177},  {6, 178},  {7, 186},
    {8, 163}, {16, 222}, {17, 128}, {18, 134}, {19, 129}, {20, 136}, {21, 130}, {31, 2},
};

} // namespace

bool GetScriptFace(std::string& /*name*/, const std::string& /*face*/, std::uint8_t /*charSet*/)
{
    // The screen lists no script-suffixed families here, so there is never such a name.
    return false;
}

bool GetPlainFace(std::string& face, const std::string& name, std::uint8_t* charSet)
{
    for (const ScriptSuffix& s : kSuffixes) {
        const std::size_t length = std::char_traits<char>::length(s.suffix);
        // Case is ignored, and at least one character must precede the blank: "Arial CE" has 8
        // characters and its suffix 2, so the blank is at index 5 and the face is the first 5,
        // while " CE" alone stays as it is.
        if (name.size() > length + 1 && name[name.size() - length - 1] == ' ' &&
            ::strcasecmp(name.c_str() + name.size() - length, s.suffix) == 0) {
            face = name.substr(0, name.size() - length - 1);
            if (charSet)
                *charSet = s.charSet;
            return true;
        }
    }
    face = name;
    return false;
}

bool FaceHasCharset(const std::string& face, std::uint8_t charSet)
{
    if (charSet == 1)
        return true;
    const std::optional<std::uint8_t> own = GetFontCharsetResolver().GetPrinterFontCharset(face);
    // A face for which the resolver has no answer counts as an ordinary one: refused for set 2,
    // accepted for the others.
    const bool symbolFace = own && *own == 2;
    return (charSet == 2) == symbolFace;
}

std::optional<std::uint8_t> CharsetFromCodePageBits(std::uint32_t bits)
{
    for (const CodePageBit& entry : kCodePageBits) {
        // Bits 0x6 give 238, since bit 1 is tested before bit 2.
        if (bits & (std::uint32_t{1} << entry.bit))
            return entry.charSet;
    }
    return std::nullopt;
}

bool GetKeyboardCharset(std::uint8_t& /*charSet*/)
{
    return false;
}

} // namespace qx
