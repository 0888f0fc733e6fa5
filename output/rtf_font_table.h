// The font families an RTF document lists in its font table, and where they come from. The
// program installs a provider that asks the system's fonts (fontconfig through the toolkit);
// tests install a fixed table. Without a provider the table is empty and RTF output names no
// fonts, as on a machine without a printer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/service_slot.h"

namespace qx {

// One font family: its face and the pitch-and-family byte whose bits 4 to 6 give the family
// (0 don't care, 1 roman, 2 swiss, 3 modern, 4 script, 5 decorative).
struct RtfFontRecord {
    std::string face;
    std::uint8_t pitchAndFamily = 0;
};

// Family codes of the pitch-and-family byte (already shifted into bits 4 to 6).
namespace FontFamily {
inline constexpr std::uint8_t kDontCare = 0x00;
inline constexpr std::uint8_t kRoman = 0x10;
inline constexpr std::uint8_t kSwiss = 0x20;
inline constexpr std::uint8_t kModern = 0x30;
inline constexpr std::uint8_t kScript = 0x40;
inline constexpr std::uint8_t kDecorative = 0x50;
} // namespace FontFamily

class RtfFontProvider {
public:
    virtual ~RtfFontProvider() = default;
    // The font families in the order the system reports them, one record per family.
    virtual std::vector<RtfFontRecord> FontFamilies() = 0;
};
ServiceSlot<RtfFontProvider*>& RtfFontsSlot();

// A provider over a fixed list.
class FixedRtfFontProvider : public RtfFontProvider {
public:
    explicit FixedRtfFontProvider(std::vector<RtfFontRecord> fonts) : m_fonts(std::move(fonts)) {}
    std::vector<RtfFontRecord> FontFamilies() override { return m_fonts; }

private:
    std::vector<RtfFontRecord> m_fonts;
};

// The family of a face from its name, for systems that do not report one (fontconfig): fixed-
// pitch names are modern, sans-serif names swiss, serif names roman, script names script,
// symbol and dingbat faces decorative; anything else don't care. Case is ignored.
std::uint8_t GuessFontFamily(const std::string& face);

// The provider that RTF writers made without one of their own use, the installed one
// (output_services.h): the system's fonts in the program, an empty table in tools.
RtfFontProvider* DefaultRtfFontProvider();

} // namespace qx
