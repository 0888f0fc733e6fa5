// The editor's ten colour classes and how token flags choose one. Class 0 is plain text and
// the base of the editor's default character format; the built-in values are those the
// editor settings start from (editor_settings.h).
#pragma once

#include <array>
#include <cstdint>

namespace qx {

inline constexpr int kColourClassCount = 10;
// Runs whose flags hold any of these bits are words whose case the formater may correct.
inline constexpr std::uint16_t kKeywordCaseMask = 0x1F09;

struct KxColorClass {
    std::uint32_t colour = 0; // COLORREF: 0x00BBGGRR
    bool bold = false;
    bool italic = false;
    bool operator==(const KxColorClass&) const = default;
};
using KxColorClasses = std::array<KxColorClass, kColourClassCount>;

// 0 black; 1 blue; 2 green (0,128,0); 3 and 4 magenta; 5 bold black; 6 navy; 7 blue;
// 8 and 9 navy.
const KxColorClasses& KxBuiltInColorClasses();

// The class of a character's token flags: the first matching test of 0 -> 0, 0x1 -> 1,
// 0x2 -> 2, 0x8 -> 5, 0x10 -> 4, 0x20 -> 3, 0x100 -> 6, 0x200 -> 7, 0x400 -> 8, 0x800 -> 9,
// else 0.
int ColourClassOfFlags(std::uint16_t flags);

inline std::uint8_t ColourRed(std::uint32_t c)
{
    return c & 0xFF;
}
inline std::uint8_t ColourGreen(std::uint32_t c)
{
    return (c >> 8) & 0xFF;
}
inline std::uint8_t ColourBlue(std::uint32_t c)
{
    return (c >> 16) & 0xFF;
}
inline std::uint32_t MakeColour(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return r | (std::uint32_t(g) << 8) | (std::uint32_t(b) << 16);
}

} // namespace qx
