// What the Insert Symbol dialog shows without drawing it: the 28 x 8 grid of the codes
// 32-255, the character each code shows in a face and character set, and the character-set
// subsets a face offers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qx {

inline constexpr int kSymbolGridColumns = 28;
inline constexpr int kSymbolGridRows = 8;
inline constexpr int kSymbolGridFirstCode = 32;

// The code of the cell: row r reads 28 consecutive codes (row 0: 32-59, ..., row 7: 228-255).
constexpr int SymbolGridCode(int row, int column)
{
    return row * kSymbolGridColumns + column + kSymbolGridFirstCode;
}

// The character the code shows in the face and set; 0 when the set leaves it undefined (such
// a cell is drawn empty and cannot be inserted). Symbol faces without Unicode characters
// (Wingdings and the like) show their private-use characters U+F020-U+F0FF.
char32_t SymbolGridCharacter(const std::string& face, std::uint8_t charSet, int code);

struct SymbolSubset {
    std::string name;
    std::uint8_t charSet;
};

// The subsets a face offers: "Symbol" alone for a symbol face; otherwise the single-byte
// Windows sets, "Western" first (fonts here reach every script through Unicode).
std::vector<SymbolSubset> SymbolSubsetsForFace(const std::string& face);

} // namespace qx
