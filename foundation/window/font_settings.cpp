/*
 * Converts between point sizes and pixel heights for font descriptions, and stores just the face
 * and size of a font in the settings. Separately, it keeps a table of the printer's faces and
 * their character sets, filled from the installed source on the first query and dropped on
 * request.
 */
#include "foundation/window/font_settings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>

#include "foundation/window/screen_metrics.h"
#include "platform/profile.h"

namespace qx {
namespace {

std::string CutFace(const std::string& face)
{
    return face.substr(0, std::min(face.size(), kMaxFaceName));
}

// Face names compare without regard to ASCII case, as the system's font look-ups do.
struct FaceLess {
    bool operator()(const std::string& a, const std::string& b) const
    {
        // Makes "Arial" and "ARIAL" the same key. The cast is needed because tolower is undefined
        // for negative char values.
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) {
                                                return std::tolower(static_cast<unsigned char>(x)) <
                                                       std::tolower(static_cast<unsigned char>(y));
                                            });
    }
};

using CharsetMap = std::map<std::string, int, FaceLess>;

// No value means the printer's fonts have not been read; an empty map means they were read and
// there were none, so they are not asked for again.
std::optional<CharsetMap>& Charsets()
{
    static std::optional<CharsetMap> charsets;
    return charsets;
}

} // namespace

LogFont MakeLogFont(const std::string& face, int points, bool bold, bool italic, bool underline)
{
    LogFont font;
    // At 96 pixels per inch, 12 points give 12 * 96 / 72 = 16, stored as -16.
    font.lfHeight = -MulDiv(points, ScreenPixelsPerInchY(), 72);
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfItalic = italic;
    font.lfUnderline = underline;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfFaceName = CutFace(face);
    return font;
}

void WriteFontSettings(const std::string& section, const LogFont& font)
{
    WriteProfileString(section, "Font Name", font.lfFaceName);
    // The conversion back: a height of -16 at 96 pixels per inch gives -12, written as 12.
    WriteProfileInt(section, "Font Size",
                    std::abs(MulDiv(font.lfHeight, 72, ScreenPixelsPerInchY())));
}

LogFont ReadFontSettings(const std::string& section, const std::string& defaultFace,
                         int defaultSize)
{
    // Weight, italic and underline stay 0, as the section holds no values for them.
    LogFont font;
    font.lfFaceName = CutFace(GetProfileString(section, "Font Name", defaultFace));
    const int size = std::abs(GetProfileInt(section, "Font Size", defaultSize));
    // Positive, unlike in MakeLogFont: 12 points at 96 pixels per inch give 16 here, so the two
    // results differ for the same face and size.
    font.lfHeight = MulDiv(size, ScreenPixelsPerInchY(), 72);
    font.lfCharSet = DEFAULT_CHARSET;
    return font;
}

const std::vector<int>& StandardPointSizes()
{
    static const std::vector<int> sizes = {8,  9,  10, 11, 12, 14, 16, 18,
                                           20, 22, 24, 26, 28, 36, 48, 72};
    return sizes;
}

ServiceSlot<PrinterFontSource>& PrinterFontsSlot()
{
    static ServiceSlot<PrinterFontSource> slot("printerFonts");
    return slot;
}

void ForgetPrinterFontCharsets()
{
    Charsets().reset();
}

bool GetPrinterFontCharset(const std::string& face, int& charset)
{
    if (face.empty())
        return false;
    if (!Charsets()) {
        const PrinterFontSource& source = PrinterFontsSlot().Get();
        Charsets().emplace();
        for (const auto& [name, set] : source())
            Charsets()->emplace(name, set);
    }
    const auto it = Charsets()->find(face);
    // The caller's charset is left untouched when the face is not found.
    if (it == Charsets()->end())
        return false;
    charset = it->second;
    return true;
}

} // namespace qx
