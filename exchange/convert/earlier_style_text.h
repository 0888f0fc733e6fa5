// The text of earlier-version ".qnc" style files: their two character tables and the style
// toggles hidden in them.
//
// A line is mapped byte by byte through the DOS table or, for a Macintosh file, the Macintosh
// table. Both keep the bytes 0..127, except that the Macintosh table makes byte 20 a CR and
// "_" the underline toggle. After mapping, three bytes are toggles: 0x87 bold, 0x88 italic,
// 0x89 underline (from DOS bytes 204, 186, 192; Macintosh bytes 176 or 224, 164, "_" or 228).
//
// These tables belong to style files alone: the database conversion and the foundation's
// code-page tables map the same bytes differently (Greek letters, 0x14), so they are not shared.
#pragma once

#include <string>

#include "foundation/styled_string.h"

namespace qx {

inline constexpr char kBoldToggle = '\x87';
inline constexpr char kItalicToggle = '\x88';
inline constexpr char kUnderlineToggle = '\x89';

// Maps every byte of `line` through the DOS or the Macintosh table.
void MapEarlierStyleLine(std::string& line, bool macintosh);

// The states of the three toggles, each 0 or 1.
struct StyleToggles {
    int bold = 0;
    int italic = 0;
    int underline = 0;
};

// Rebuilds `text` character by character: each toggle byte flips its state and is dropped;
// every other byte gets the style bits of the states (bold 1, italic 2, underline 4), with no
// face and size 0. The string's runs are replaced; `toggles` keep the states at the end.
void ApplyStyleToggles(CStyledString& text, StyleToggles& toggles);

} // namespace qx
