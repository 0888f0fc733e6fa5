// TextBlock: a stretch of styled text placed on a page, and the archive forms of the layout's
// rectangles. A block never holds control bytes. Its runs carry complete formats (the page
// sink fills in the default face and size), so a block draws without knowing the page format.
//
// Archive form (little-endian): bounds (left, top, right, bottom, i32 each), baseline (i32),
// alignment (i32), text in the styled-string form (styled_string_archive.h).
// A block list: i32 count, then each block.
#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

#include "foundation/styled_string.h"
#include "output/print/font_cache.h"
#include "platform/archive.h"

namespace qx {

struct TextBlock {
    TwipsRect bounds;
    std::int32_t baseline = 0;
    std::int32_t alignment =
        0; // of the line the block began: 0 left, 1 centred, 2 right, 3 justified
    CStyledString text;

    // Writes the text run by run from the left edge on the baseline; superscript is raised by
    // a third of the block's height, subscript lowered by a sixth.
    void Draw(DrawContext& context, FontCache& fonts) const;
    void ShiftX(std::int32_t dx)
    {
        bounds.left += dx;
        bounds.right += dx;
    }
    void Serialize(CArchive& ar);
};

using TextBlockList = std::vector<TextBlock>;

void SerializeRect(CArchive& ar, TwipsRect& rect);
void SerializeBlocks(CArchive& ar, TextBlockList& blocks);
// A count read from an archive, refused (bad index) when negative or larger than the bytes
// that could follow it.
std::int32_t ReadArchivedCount(CArchive& ar);

// Calls fn(run, bytes) for each run of the text with the bytes it covers (runs cut to the text).
template <typename Fn> void ForEachRun(const CStyledString& text, Fn&& fn)
{
    int start = 0;
    for (const FormatRun& run : text.GetRuns()) {
        const int length = std::min<int>(run.length, text.GetLength() - start);
        if (length <= 0)
            break;
        fn(run, std::string_view(text.GetText().data() + start, static_cast<size_t>(length)));
        start += length;
    }
}

// A list of elements with their own Serialize: i32 count, then each element.
template <typename T> void SerializeList(CArchive& ar, std::vector<T>& items)
{
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(items.size());
    } else {
        items.clear();
        items.resize(static_cast<size_t>(ReadArchivedCount(ar)));
    }
    for (T& item : items)
        item.Serialize(ar);
}

} // namespace qx
