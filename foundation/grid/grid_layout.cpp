#include "foundation/grid/grid_layout.h"

#include "foundation/grid/grid_operations.h"

#include <algorithm>
#include <cstdlib>

namespace qx {

namespace {

constexpr int kMinTopHeadingHeight = 20;
constexpr int kMaxFittedColumns = 200;

} // namespace

GridLayout LayoutGridChildren(const GridLayoutInput& in)
{
    const int border = in.borderOffset;
    const int w = in.sideHeading ? in.sideHeadingWidth : -border;
    const int h = in.topHeading ? in.topHeadingHeight : -border;
    const int f = in.overlap ? 1 : 0;

    GridLayout out;
    out.grid = {border + w - f, border + h - f, in.clientWidth - w - border + 2 * f,
                in.clientHeight - h - border + 2 * f};
    if (in.topHeading)
        out.topHeading = {out.grid.x, out.grid.y - h - border, out.grid.width, h};
    if (in.sideHeading)
        out.sideHeading = {out.grid.x - w - border, out.grid.y, w, out.grid.height};
    return out;
}

int TopHeadingHeight(int fontHeight)
{
    return std::max(std::abs(fontHeight) + 4, kMinTopHeadingHeight);
}

GridRect CornerBoxRect(int sideHeadingWidth, int topHeadingHeight)
{
    return {0, 0, sideHeadingWidth, topHeadingHeight};
}

bool GridFitColumns(std::vector<int>& widths, int clientWidth, int n)
{
    const int columns = static_cast<int>(widths.size());
    if (columns == 0 || n > kMaxFittedColumns || n < 0)
        return false;
    if (n == 0 || n > columns)
        n = columns;

    // 64-bit sums: widths come from settings and callers, not only from the grid.
    int64_t sum = 0;
    for (int i = 0; i < n; ++i)
        sum += std::max(widths[i], 0);
    int used = 0;
    for (int i = 0; i < n; ++i) {
        const int64_t percent = sum == 0 ? 100 / n : std::max(widths[i], 0) * int64_t{100} / sum;
        widths[i] = static_cast<int>(int64_t{clientWidth} * percent / 100);
        used += widths[i];
    }
    // Integer percentages can leave more pixels than columns: keep going round.
    for (int left = clientWidth - used, i = 0; left > 0; --left, i = (i + 1) % n)
        ++widths[i];
    return true;
}

void FitColumnsToWidth(GridOperations& grid, int n)
{
    std::vector<int> widths(static_cast<size_t>(std::max(grid.GetColumnCount(), 0)));
    for (size_t c = 0; c < widths.size(); ++c)
        widths[c] = grid.GetColumnWidth(static_cast<int32_t>(c));
    if (!GridFitColumns(widths, grid.GetClientWidth(), n))
        return;
    GridRedrawLock lock(grid);
    for (size_t c = 0; c < widths.size(); ++c)
        grid.SetColumnWidth(static_cast<int32_t>(c), widths[c]);
}

} // namespace qx
