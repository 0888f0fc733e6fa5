// CStyledPage: the laid-out lines of one printed page, with the line being filled and the line
// that did not fit at its bottom.
//
// Archive form (little-endian), written without class tag or schema: lines (layout_line.h
// list form), text area (4 x i32), pen x and y (i32 each), state (i32), current line. The
// overflow line is not archived.
#pragma once

#include "output/print/layout_line.h"

namespace qx {

// How the page's last line ended; also the state of a page that is being filled.
inline constexpr std::int32_t kPageStateContinues = kLineContinues;
inline constexpr std::int32_t kPageStateNewParagraph = kParagraphStarts;
inline constexpr std::int32_t kPageStateAfterTab = kTabEndedBlock;

class CStyledPage {
public:
    // Empties the page and gives it the area, the pen at the area's top-left and the state.
    void Reset(const TwipsRect& area, std::int32_t state);
    // Lays text out into the current line and places the line; answers LayoutLine::Fill's
    // result. A paragraph's first line is indented by the left and first-line indents, later
    // lines by the left indent (left-aligned and justified paragraphs only); the pen never
    // moves left of the area.
    int LayOutLine(CStyledString& text, const ParagraphFormat& format, DrawContext& context,
                   FontCache& fonts);
    // Draws every line that meets the context's clip box.
    void Draw(DrawContext& context, FontCache& fonts) const;
    // Takes the last lines off the page, at most `count`, and puts them in their order before
    // the lines already in `target`.
    void MoveLastLines(int count, LayoutLineList& target);
    void Serialize(CArchive& ar);

    LayoutLineList lines;
    TwipsRect textArea;
    std::int32_t penX = -1;
    std::int32_t penY = -1;
    std::int32_t state = kPageStateNewParagraph;
    LayoutLine currentLine;
    LayoutLine overflowLine;
};

} // namespace qx
