/*
 * Computes drag ranges, column widths and sort orders purely from the arguments; inputs are left
 * unchanged and no state is kept between calls. The heading functions work in turn: one builds the
 * wanted order, and the other looks for it with both sides cut to the same number of keys.
 */
#include "database/lists/record_list_arithmetic.h"

#include <algorithm>
#include <numeric>

namespace qx {

DragSelectRange DragSelectStep(int32_t anchor, int32_t previous, int32_t row)
{
    if (row >= anchor && previous >= anchor) {
        // With anchor 5, going from 7 to 9 selects 8 and 9, and going back to 7 deselects them.
        // Staying on a row gives an empty range.
        if (previous < row)
            return {previous + 1, row, true};
        return {row + 1, previous, false};
    }
    if (row >= previous)
        return {previous, row - 1, false};
    return {row, previous - 1, true};
}

std::vector<int> ResizeColumns(const std::vector<int>& widths, int32_t k, int w, int clientWidth)
{
    std::vector<int> result = widths;
    if (k < 0 || static_cast<size_t>(k) >= widths.size())
        return result;
    const auto column = static_cast<size_t>(k);
    const int others = std::accumulate(widths.begin(), widths.end(), 0) - widths[column];
    // Three columns of 100 in a width of 300, the first dragged to 250, give an excess of 150: the
    // second gives 90, the third 60, and the result is 250, 10, 40.
    int excess = w + others - clientWidth;
    if (excess <= 0) {
        const int kept = std::max(w, kMinColumnWidth);
        result[column] = kept;
        if (column + 1 < result.size())
            result[column + 1] += w - kept - excess;
        return result;
    }
    for (size_t i = column + 1; i < result.size() && excess > 0; ++i) {
        // A column already narrower than the minimum gives nothing, as the clamp starts at 0.
        const int give = std::clamp(result[i] - kMinColumnWidth, 0, excess);
        result[i] -= give;
        excess -= give;
    }
    result[column] = std::max(w - excess, 0);
    return result;
}

SortSpec CutSortSpec(const SortSpec& spec, int n)
{
    SortSpec cut = spec;
    if (cut.keyCount > n) {
        for (int i = n; i < cut.keyCount; ++i)
            cut.keys[static_cast<size_t>(i)] = SortSpecKey();
        cut.keyCount = n;
    }
    return cut;
}

SortSpec WantedHeadingOrder(const SortSpec& current, uint8_t code)
{
    SortSpec wanted = current;
    auto& keys = wanted.keys;
    // The second key moves to the third place before the first key overwrites it. Keys A, B with a
    // click on C become C, A, B; a click on B gives B, A.
    if (current.keyCount >= 2 && current.keys[1].keyCode != code) {
        keys[2] = current.keys[1];
        wanted.keyCount = std::max(wanted.keyCount, 3);
    }
    if (current.keyCount >= 1 && current.keys[0].keyCode != code) {
        keys[1] = current.keys[0];
        wanted.keyCount = std::max(wanted.keyCount, 2);
    }
    keys[0] = SortSpecKey(code, 1);
    wanted.keyCount = std::max(wanted.keyCount, 1);
    return wanted;
}

std::optional<unsigned> FindHeadingOrder(const std::vector<SortSpec>& definitions,
                                         const SortSpec& wanted)
{
    // Two keys are tried over all definitions first, so a later one that agrees on both beats an
    // earlier one that agrees on the first alone.
    for (int n = 2; n >= 1; --n) {
        const SortSpec cutWanted = CutSortSpec(wanted, n);
        for (size_t j = 0; j < definitions.size(); ++j)
            if (CutSortSpec(definitions[j], n).IsEqual(cutWanted))
                return static_cast<unsigned>(j);
    }
    return std::nullopt;
}

} // namespace qx
