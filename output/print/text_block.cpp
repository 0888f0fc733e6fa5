/*
 * Draws a placed piece of text run by run and moves blocks, rectangles and lists to and from an
 * archive. One Serialize serves both directions, so fields must be stored and loaded in the same
 * order.
 */
#include "output/print/text_block.h"

#include "foundation/styled_string_archive.h"

namespace qx {

void TextBlock::Draw(DrawContext& context, FontCache& fonts) const
{
    std::int32_t x = bounds.left;
    ForEachRun(text, [&](const FormatRun& run, std::string_view piece) {
        const FontCache::Entry& font = fonts.Get(context, run, true);
        // Each run starts again from the block's baseline, so a shift does not carry over: in a
        // block 300 high, superscript rises 100 and subscript drops 50.
        std::int32_t y = baseline;
        if (run.styleBits & FormatRun::kSuperscript)
            y -= bounds.Height() / 3;
        else if (run.styleBits & FormatRun::kSubscript)
            y += bounds.Height() / 6;
        context.DrawText(font.spec, x, y, piece);
        // The next run starts where this one's measured width ends.
        x += context.GetTextWidth(font.spec, piece);
    });
}

void TextBlock::Serialize(CArchive& ar)
{
    SerializeRect(ar, bounds);
    if (ar.IsStoring()) {
        ar << baseline << alignment;
        StoreStyledString(ar, text);
    } else {
        ar >> baseline >> alignment;
        LoadStyledString(ar, text);
    }
}

void SerializeRect(CArchive& ar, TwipsRect& rect)
{
    if (ar.IsStoring())
        ar << rect.left << rect.top << rect.right << rect.bottom;
    else
        ar >> rect.left >> rect.top >> rect.right >> rect.bottom;
}

std::int32_t ReadArchivedCount(CArchive& ar)
{
    std::int32_t count = 0;
    ar >> count;
    // Every element takes at least one byte: a larger count is damage, not a reason to
    // allocate.
    if (count < 0)
        CArchiveException::Throw(CArchiveException::badIndex);
    ar.RequireBytes(static_cast<uint64_t>(count));
    return count;
}

void SerializeBlocks(CArchive& ar, TextBlockList& blocks)
{
    // Loading replaces whatever the list held.
    SerializeList(ar, blocks);
}

} // namespace qx
