// LayoutLine: one output line being filled with styled text: its tab stops, the blocks it
// holds, where the pen is, and the line-filling algorithm (word wrap at spaces and slashes,
// tabs, alignment, line spacing and space after).
//
// A line is started (Start), filled by one or more Fill calls (text arrives cut at tabs, line
// breaks and paragraph ends), ended by Fill itself, and then copied into a page; the object is
// started again for the next line. Coordinates are twips of the page.
//
// Archive form (little-endian): start kind, end kind (i32); blocks (text_block.h list form);
// x, y, right limit, bottom limit (i32); current block; line bounds (4 x i32); baseline,
// leading, extra, tab count (i32); 20 tab positions; 20 tab kinds (i32). Overflow, the
// current tab and the tab start are not archived.
#pragma once

#include <array>

#include "output/print/text_block.h"
#include "output/styled_format.h"

namespace qx {

// How a line began or ended.
inline constexpr std::int32_t kLineContinues = 1;   // wrapped, or broken by a line break
inline constexpr std::int32_t kParagraphStarts = 2; // a paragraph ended / the line starts one
inline constexpr std::int32_t kTabEndedBlock = 3;   // a tab ended the block; the line goes on

// What Fill answers.
inline constexpr int kFillOpen = 0;      // text used up, line still open
inline constexpr int kFillLineEnd = 1;   // the line ended by wrapping or a line break
inline constexpr int kFillParagraph = 2; // the paragraph ended
inline constexpr int kFillTab = 3;       // a tab ended the current block
inline constexpr int kFillPageFull = 4;  // the page is full, or a page break was met

class LayoutLine {
public:
    static constexpr int kMaxTabs = ParagraphFormat::kMaxTabStops;
    static constexpr std::int32_t kDefaultTabInterval = 720;

    // Empties the line and places the pen at (x, y); the kind is kept when it is 1 or 2; the
    // right limit is `right` minus the paragraph's right indent, the bottom limit `bottom`.
    void Start(std::int32_t x, std::int32_t y, std::int32_t right, std::int32_t bottom,
               const ParagraphFormat& format, std::int32_t kind);
    // Consumes text from the front of `text` into the line (kind 1 or 2 for a new line, 3
    // after a tab) and answers one of the kFill values; the text not consumed stays in `text`.
    int Fill(CStyledString& text, const ParagraphFormat& format, std::int32_t kind,
             const TwipsRect& area, DrawContext& context, FontCache& fonts);

    std::int32_t Height() const { return bounds.Height(); }
    // Moves the line bounds, the baseline and every block down by dy.
    void ShiftY(std::int32_t dy);
    void Draw(DrawContext& context, FontCache& fonts) const;
    bool HasBlocks() const { return !blocks.empty(); }
    void Serialize(CArchive& ar);

    std::int32_t startKind = kParagraphStarts;
    std::int32_t endKind = 0;
    TextBlockList blocks;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t rightLimit = 0;
    std::int32_t bottomLimit = 0;
    TextBlock current;
    TwipsRect bounds;
    std::int32_t baseline = 0;
    std::int32_t leading = 0;
    std::int32_t extra = 0;
    std::int32_t tabCount = 0;
    std::array<std::int32_t, kMaxTabs> tabPositions{};
    std::array<std::int32_t, kMaxTabs> tabKinds{};
    bool overflow = false;
    std::int32_t currentTab = -1;
    std::int32_t tabStart = 0;

private:
    void SetUpTabStops(const ParagraphFormat& format, const TwipsRect& area);
    void TakeFontOf(const FontCache::Entry& base);
    void AddToBlock(const CStyledString& piece, std::int32_t width);
    // Ends the block at a tab (a right stop pulls it against the stop); answers kFillTab.
    int EndBlockAtTab();
    // Aligns and closes the line, moves the pen below it; kFillPageFull at the area bottom.
    int EndLine(std::int32_t kind, const ParagraphFormat& format, const TwipsRect& area);
};

using LayoutLineList = std::vector<LayoutLine>;

void SerializeLines(CArchive& ar, LayoutLineList& lines);

// Width of a styled text, each run in its font (superscript and subscript reduced).
std::int32_t MeasureStyledText(const CStyledString& text, DrawContext& context, FontCache& fonts);

} // namespace qx
