// Font descriptions built from names and point sizes, their settings, and the character
// sets of the printer's fonts.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/service_slot.h"

namespace qx {

constexpr int ANSI_CHARSET = 0;
constexpr int DEFAULT_CHARSET = 1;
constexpr int SYMBOL_CHARSET = 2;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
// A face name holds at most 31 characters.
constexpr std::size_t kMaxFaceName = 31;

// A logical font: height in pixels (negative: the character height, positive: the cell
// height), weight, style bytes, character set and face name.
struct LogFont {
    int lfHeight = 0;
    int lfWeight = 0;
    unsigned char lfItalic = 0;
    unsigned char lfUnderline = 0;
    unsigned char lfCharSet = 0;
    std::string lfFaceName;
    bool operator==(const LogFont&) const = default;
};

// Height -points at the screen's vertical resolution, weight 700 or 400, the style bytes,
// DEFAULT_CHARSET and the face (cut to 31 characters).
LogFont MakeLogFont(const std::string& face, int points, bool bold, bool italic, bool underline);

// Writes "Font Name" (the face) and "Font Size" (the size in points, positive whatever the
// sign of the height) in the section.
void WriteFontSettings(const std::string& section, const LogFont& font);
// Reads both values with the defaults: the face (cut to 31 characters), a positive (cell)
// height for the size at the screen's resolution, DEFAULT_CHARSET. A negative stored size
// (written by earlier versions) counts as its absolute value.
LogFont ReadFontSettings(const std::string& section, const std::string& defaultFace,
                         int defaultSize);

// 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48 and 72.
const std::vector<int>& StandardPointSizes();

// The printer's font families as (face, character set), in the order the system lists them.
using PrinterFontSource = std::function<std::vector<std::pair<std::string, int>>()>;
ServiceSlot<PrinterFontSource>& PrinterFontsSlot();
// The faces read so far are read again from the installed source.
void ForgetPrinterFontCharsets();
// True and the face's character set when the printer has the face (the first character
// set listed for a face wins); false for an empty face or one it lacks. The list is read
// on the first call.
bool GetPrinterFontCharset(const std::string& face, int& charset);

} // namespace qx
