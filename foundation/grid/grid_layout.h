// Geometry of a grid list window: where the grid and its two headings go inside the list
// window, how tall the top heading is for a font, the corner box where the headings meet, and
// how the first columns are scaled to fill the grid's width. Pure arithmetic, no window.
#pragma once

#include <cstdint>
#include <vector>

namespace qx {

struct GridRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
    // Whether the point lies inside (right and bottom edges excluded).
    bool Contains(int px, int py) const
    {
        return px >= x && px < Right() && py >= y && py < Bottom();
    }
    bool operator==(const GridRect&) const = default;
};

// What the layout needs to know. A heading that does not exist has size 0 and is ignored.
struct GridLayoutInput {
    int clientWidth = 0;
    int clientHeight = 0;
    bool topHeading = false;
    int topHeadingHeight = 0; // window height of the top heading
    bool sideHeading = false;
    int sideHeadingWidth = 0; // window width of the side heading
    // 0 before the children exist, -1 after: each heading then overlaps the grid by a pixel.
    int borderOffset = -1;
    // Set by lists that hide the grid's own border: the grid is one pixel further out on
    // every side.
    bool overlap = false;
};

struct GridLayout {
    GridRect grid;
    GridRect topHeading;  // empty without a top heading
    GridRect sideHeading; // empty without a side heading
};

// Places the grid: x = border + w - f, y = border + h - f, width = client width - w - border +
// 2f, height = client height - h - border + 2f, where w is the side heading's width (or
// -border without one), h the top heading's height (or -border) and f the overlap flag. The
// top heading sits on the grid with its left edge at the grid's and the grid's width, the
// side heading left of the grid with the grid's height; the border offset is taken from the
// gap between heading and grid.
GridLayout LayoutGridChildren(const GridLayoutInput& input);

// Top heading height for a font of this height in pixels (either sign): max(|h| + 4, 20).
int TopHeadingHeight(int fontHeight);

// The corner box where the two headings meet: from (0, 0) to (side heading width, top heading
// height). Painting and the mouse test use this one rectangle.
GridRect CornerBoxRect(int sideHeadingWidth, int topHeadingHeight);

// GridFitColumns: rescales the first n columns (0 = all) of widths so that together they fill
// clientWidth. Nothing changes when there are no columns or n is over 200. Each column gets
// the percentage width * 100 / sum (integer division; 100 / n each when the sum is 0), its new
// width is clientWidth * percentage / 100, and the pixels left over are handed out one at a
// time from the first column on, round again while any are left. Answers whether it changed
// anything (the caller then repaints grid and headings).
bool GridFitColumns(std::vector<int>& widths, int clientWidth, int n);

} // namespace qx
