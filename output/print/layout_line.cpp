/*
 * Fills one output line from the front of a styled text. Fill takes chunks of whole runs, raises
 * the line to suit their fonts, measures them and adds them to the current block. A tab closes
 * only the block; wrapping or another control byte closes the line through EndLine, which aligns
 * it and moves the pen below. Pen, baseline, line bounds and tab stops carry over between Fill
 * calls, so Start must come before the first Fill of each line.
 */
#include "output/print/layout_line.h"

#include <algorithm>

#include "foundation/text/stored_text.h"
#include "output/styled_output_sink.h"

namespace qx {
namespace {

bool IsBreakByte(char c)
{
    return IsPieceEnd(c) || c == ' ' || c == '/';
}

bool IsGroupByte(char c)
{
    return c == ' ' || c == '/';
}

// One chunk of the text being filled: whole runs up to the first that ends in a break byte.
struct Chunk {
    int start = 0;         // byte offset in the text
    int end = 0;           // byte offset after the chunk
    int visible = 0;       // bytes that show: trailing control byte and spaces before it cut
    char last = 0;         // the chunk's last byte
    int firstRun = 0;      // run index of the chunk's first byte
    int firstRunStart = 0; // byte offset of that run
};

} // namespace

std::int32_t MeasureStyledText(const CStyledString& text, DrawContext& context, FontCache& fonts)
{
    std::int32_t width = 0;
    ForEachRun(text, [&](const FormatRun& run, std::string_view piece) {
        width += context.GetTextWidth(fonts.Get(context, run, true).spec, piece);
    });
    return width;
}

void LayoutLine::Start(std::int32_t startX, std::int32_t startY, std::int32_t right,
                       std::int32_t bottom, const ParagraphFormat& format, std::int32_t kind)
{
    blocks.clear();
    overflow = false;
    x = startX;
    y = startY;
    if (kind == kLineContinues || kind == kParagraphStarts)
        startKind = kind;
    endKind = 0;
    rightLimit = right - format.rightIndent;
    bottomLimit = bottom;
    current = TextBlock();
    current.bounds = {x, y, x, y};
    current.baseline = y;
    bounds = current.bounds;
    baseline = y;
    leading = extra = 0;
    // -1 means that no tab stop governs the current block, so EndBlockAtTab leaves it where it was
    // filled.
    currentTab = -1;
    tabStart = 0;
}

void LayoutLine::SetUpTabStops(const ParagraphFormat& format, const TwipsRect& area)
{
    tabCount = 0;
    for (int i = 0; i < format.UsedTabCount(); ++i) {
        tabPositions[tabCount] = area.left + format.tabs[i].position;
        tabKinds[tabCount] = format.tabs[i].kind;
        ++tabCount;
    }
    // The left indent acts as one more stop, as hanging indents need. It is added only when it
    // lies beyond the last stop, which keeps ascending stops ascending; Fill relies on that order
    // when it takes the first stop past the pen.
    const std::int32_t indentStop = area.left + format.leftIndent;
    if (format.leftIndent > 0 && (tabCount == 0 || tabPositions[tabCount - 1] < indentStop) &&
        tabCount < kMaxTabs) {
        tabPositions[tabCount] = indentStop;
        tabKinds[tabCount++] = static_cast<std::int32_t>(TabKind::kLeft);
    }
    std::int32_t next = kDefaultTabInterval;
    // Default stops go on from the first multiple of 720 beyond the last stop: after a stop at
    // 1000 they stand at 1440, 2160 and so on, up to the area's right edge or until the table is
    // full.
    if (tabCount > 0) {
        const std::int32_t last = tabPositions[tabCount - 1] - area.left;
        next = last < 0 ? 0 : (last / kDefaultTabInterval + 1) * kDefaultTabInterval;
    }
    for (; tabCount < kMaxTabs && area.left + next <= area.right; next += kDefaultTabInterval) {
        tabPositions[tabCount] = area.left + next;
        tabKinds[tabCount++] = static_cast<std::int32_t>(TabKind::kLeft);
    }
}

// Grows the line for one base font. It runs for a chunk's fonts before the chunk is added, because
// AddToBlock copies the line's bottom into the block. Passing the bottom limit only raises the
// overflow flag; filling goes on.
void LayoutLine::TakeFontOf(const FontCache::Entry& base)
{
    if (y + base.metrics.height > bottomLimit)
        overflow = true;
    // The top stays fixed and the baseline moves down to make room for a taller ascent. Blocks
    // already closed on this line get the new baseline later, in EndLine.
    if (base.metrics.ascent > baseline - bounds.top) {
        baseline = bounds.top + base.metrics.ascent;
        current.baseline = baseline;
    }
    // A font with a deeper descent deepens the line too, so lines never overlap.
    bounds.bottom = std::max(bounds.bottom, bounds.top + base.metrics.height);
    current.bounds.bottom = std::max(current.bounds.bottom, bounds.bottom);
    leading = std::max(leading, base.metrics.externalLeading);
}

void LayoutLine::AddToBlock(const CStyledString& piece, std::int32_t width)
{
    current.text += piece;
    current.bounds.right += width;
    current.bounds.bottom = std::max(current.bounds.bottom, bounds.bottom);
    x = current.bounds.right;
}

int LayoutLine::Fill(CStyledString& text, const ParagraphFormat& format, std::int32_t kind,
                     const TwipsRect& area, DrawContext& context, FontCache& fonts)
{
    // A new line works out its stops and a tab moves on to the next stop. With any other kind the
    // pen and block stay as they are, so the text joins the open block.
    if (kind == kLineContinues || kind == kParagraphStarts) {
        SetUpTabStops(format, area);
        current.bounds = {x, bounds.top, std::max(x, current.bounds.right), bounds.bottom};
        current.baseline = baseline;
    } else if (kind == kTabEndedBlock) {
        currentTab = -1;
        for (int i = 0; i < tabCount; ++i) {
            // The first stop right of the pen is taken. For a right stop the pen stays put: the
            // block is filled from here and EndBlockAtTab moves it against the stop. With no stop
            // left, the text goes on at the pen.
            if (tabPositions[i] > x) {
                currentTab = i;
                tabStart = x;
                if (tabKinds[i] != static_cast<std::int32_t>(TabKind::kRight))
                    x = tabPositions[i];
                break;
            }
        }
        current.bounds = {x, bounds.top, x, bounds.bottom};
        current.baseline = baseline;
    }
    current.alignment = format.alignment;
    if (text.IsEmpty())
        return kFillOpen;

    // These may refer into the text itself, so every path below that replaces the text returns
    // without using them again.
    const std::string& bytes = text.GetText();
    const FormatRunArray& runs = text.GetRuns();
    const int length = text.GetLength();
    int runIndex = 0;
    int runStart = 0;
    while (runIndex < runs.GetSize() && runStart < length) {
        // The chunk: whole runs up to the first whose last byte is a break byte.
        Chunk chunk;
        chunk.start = runStart;
        chunk.firstRun = runIndex;
        chunk.firstRunStart = runStart;
        int r = runIndex;
        int end = runStart;
        while (r < runs.GetSize() && end < length) {
            // A negative run length counts as zero, and runs reaching past the text are cut at its
            // end.
            end = std::min(length, end + std::max(runs[r].length, 0));
            ++r;
            if (end > 0 && IsBreakByte(bytes[static_cast<size_t>(end - 1)]))
                break;
        }
        if (r >= runs.GetSize())
            end = length; // text the runs leave uncovered goes with the last run
        chunk.end = end;
        // The end is at least 1 here: the text is not empty, and the loop above stops at 0 only
        // when the runs are used up, which sets the end to the full length.
        chunk.last = bytes[static_cast<size_t>(end - 1)];
        chunk.visible = end;
        // Spaces before a control byte are not shown or measured: "end", two spaces and a
        // paragraph end are 6 bytes with 3 visible. A chunk ending in a plain space keeps it, as
        // more text may follow on the line.
        if (IsPieceEnd(chunk.last)) {
            --chunk.visible;
            while (chunk.visible > chunk.start &&
                   bytes[static_cast<size_t>(chunk.visible - 1)] == ' ')
                --chunk.visible;
        }

        // Line height from each run's base font.
        for (int i = runIndex; i < r; ++i)
            TakeFontOf(fonts.Get(context, runs[i], false));

        // Width of the first n visible bytes of the chunk, each run in its real font.
        auto prefixWidth = [&](int n) {
            std::int32_t width = 0;
            int pos = chunk.start;
            const int stop = chunk.start + n;
            for (int i = chunk.firstRun; i < r && pos < stop; ++i) {
                // The chunk's last run is stretched to the chunk's end, so that text not covered
                // by the runs is measured in that run's font.
                const int runEnd =
                    (i + 1 == r) ? chunk.end : std::min(chunk.end, pos + runs[i].length);
                const int take = std::min(runEnd, stop) - pos;
                if (take > 0) {
                    const FontCache::Entry& font = fonts.Get(context, runs[i], true);
                    width += context.GetTextWidth(
                        font.spec, std::string_view(bytes.data() + pos, static_cast<size_t>(take)));
                }
                pos = runEnd;
            }
            return width;
        };
        const int visible = chunk.visible - chunk.start;
        const std::int32_t width = visible > 0 ? prefixWidth(visible) : 0;
        const std::int32_t available = rightLimit - x;

        if (width > available) {
            // Estimate the overflow from the average character width, refine by bisection
            // with two measurements at most; every prefix from `high` on is too wide.
            const std::int32_t average =
                fonts.Get(context, runs[chunk.firstRun], true).metrics.averageCharWidth;
            // The prefix of `low` bytes fits and the one of `high` bytes does not. With 40 visible
            // bytes, 1200 twips free and an average of 100, the first guess is 12; if it fits, 26
            // is tried next, and if that is too wide the search for a break starts at byte 25.
            int low = 0;
            int high = visible;
            int guess = std::min(visible / 2, average > 0 ? std::max(available, 0) / average : 60);
            for (int step = 0; step < 2 && guess > low && guess < high; ++step) {
                if (prefixWidth(guess) <= available) {
                    low = guess;
                    guess = (guess + high) / 2;
                } else {
                    high = guess;
                    guess = (low + guess) / 2;
                }
            }
            // Search back for a group of spaces and slashes whose first byte still fits.
            for (int g = high - 1; g >= 0;) {
                if (!IsGroupByte(bytes[static_cast<size_t>(chunk.start + g)])) {
                    --g;
                    continue;
                }
                const int groupEnd = g;
                while (g > 0 && IsGroupByte(bytes[static_cast<size_t>(chunk.start + g - 1)]))
                    --g;
                const int groupStart = g;
                // In "red and/or blue" with room for 8 bytes, the slash at offset 7 is the break:
                // "red and/" stays and "or blue" goes on. With room for 7 bytes, the space at
                // offset 3 is taken instead, leaving "red" here.
                if (prefixWidth(groupStart + 1) <= available) {
                    // Spaces at the break are dropped; slashes show at the end of this line.
                    CStyledString piece = text.Mid(chunk.start, groupStart);
                    for (int i = groupStart; i <= groupEnd; ++i) {
                        if (bytes[static_cast<size_t>(chunk.start + i)] == '/')
                            piece += text.Mid(chunk.start + i, 1);
                    }
                    // The piece is measured afresh because dropped spaces and kept slashes make it
                    // differ from the prefix tested above. Only the first byte of the group was
                    // tested, so further slashes may reach past the limit.
                    AddToBlock(piece, MeasureStyledText(piece, context, fonts));
                    const int result = EndLine(kLineContinues, format, area);
                    // Offsets count from the start of the old text, so this also drops the earlier
                    // chunks that are already in the block.
                    text = text.Mid(chunk.start + groupEnd + 1);
                    return result;
                }
                g = groupStart - 1;
            }
            // A line that already holds something can end in front of the chunk. On a fresh line
            // the same chunk reaches the cut below instead, which takes at least one byte, so a
            // long word cannot be passed on forever.
            if (HasBlocks() || !current.text.IsEmpty()) {
                // The whole chunk goes to the next line.
                const int result = EndLine(kLineContinues, format, area);
                text = text.Mid(chunk.start);
                return result;
            }
            // No break on an empty line: as many bytes as fit, at least one character; a
            // double-byte character is never cut in two.
            int fit = std::max(low, 1);
            // Starts from a length known to fit, or from one byte, and grows it byte by byte while
            // the width allows.
            while (fit < visible && prefixWidth(fit + 1) <= available)
                ++fit;
            while (fit > 1 && prefixWidth(fit) > available)
                --fit;
            if (fit < visible) {
                // If the cut at 5 falls inside a character that starts at 4, the line takes 4
                // bytes. If that character starts at 0, moving back would leave nothing, so one
                // byte more is taken even if it passes the limit.
                const int start = StoredCharacterStart(text, chunk.start + fit) - chunk.start;
                if (start != fit)
                    fit = start > 0 ? start : fit + 1;
            }
            AddToBlock(text.Mid(chunk.start, fit), prefixWidth(fit));
            const int result = EndLine(kLineContinues, format, area);
            text = text.Mid(chunk.start + fit);
            return result;
        }

        // Only the visible bytes enter the block; the control byte is dropped and acts through the
        // switch below.
        AddToBlock(text.Mid(chunk.start, visible), width);
        runIndex = r;
        runStart = chunk.end;
        switch (chunk.last) {
        case kLineBreakByte:
            text = text.Mid(runStart);
            return EndLine(kLineContinues, format, area);
        case kParagraphEndByte: {
            text = text.Mid(runStart);
            const int result = EndLine(kParagraphStarts, format, area);
            // A negative space after ends the page after the paragraph.
            return format.spaceAfter < 0 ? kFillPageFull : result;
        }
        case kTabByte:
            text = text.Mid(runStart);
            return EndBlockAtTab();
        case kPageBreakByte:
            text = text.Mid(runStart);
            // A page break also ends the paragraph, so its space after is added and the line is
            // marked that way. The answer is not needed, because the page counts as full in either
            // case.
            EndLine(kParagraphStarts, format, area);
            return kFillPageFull;
        default:
            break;
        }
    }
    // No control byte and no wrap ended the line, so it stays open for the next Fill.
    text.Empty();
    return kFillOpen;
}

int LayoutLine::EndBlockAtTab()
{
    endKind = kTabEndedBlock;
    // With a right stop at 3000, a block filled from 1000 to 1500 moves to 2500 to 3000. A block
    // wider than the room between the tab's start and the stop stays where it is, as moving it
    // left would run it into the text before the tab.
    if (currentTab >= 0 && tabKinds[currentTab] == static_cast<std::int32_t>(TabKind::kRight)) {
        const std::int32_t stop = tabPositions[currentTab];
        const std::int32_t width = current.bounds.Width();
        if (width <= stop - tabStart)
            current.ShiftX(stop - current.bounds.right);
    }
    blocks.push_back(current);
    x = current.bounds.right;
    const TextBlock finished = current;
    current = TextBlock();
    current.bounds = {x, bounds.top, x, bounds.bottom};
    current.baseline = baseline;
    current.alignment = finished.alignment;
    return kFillTab;
}

int LayoutLine::EndLine(std::int32_t kind, const ParagraphFormat& format, const TwipsRect& area)
{
    const std::int32_t areaWidth = area.Width();
    std::int32_t shift = 0;
    const std::int32_t used =
        blocks.empty() ? current.bounds.Width() : current.bounds.right - blocks.front().bounds.left;
    // In an area 9000 wide, a line of 5000 moves by 2000 when centred and by 4000 when
    // right-aligned. Wider lines and the other alignments, justified among them, do not move.
    if (used <= areaWidth) {
        const std::int32_t free = areaWidth - used;
        if (format.alignment == kAlignCentred)
            shift = free / 2;
        else if (format.alignment == kAlignRight)
            shift = free;
    }
    if (shift != 0) {
        for (TextBlock& block : blocks)
            block.ShiftX(shift);
        current.ShiftX(shift);
    }
    // The current block is added even when it is empty, so the list has a front block for the
    // bounds taken below.
    blocks.push_back(current);
    x = area.left;
    endKind = kind;

    const std::int32_t height = Height();
    // Line spacing follows every line of the paragraph, its last one too (as the word
    // processors space an RTF paragraph); the last line then gets the space after as well.
    extra = leading + (height / 2) * std::clamp<std::int32_t>(format.lineSpacing, 0, 2);
    if (kind == kParagraphStarts)
        extra += height * SpaceAfterHalfLines(format.spaceAfter) / 2;
    y = bounds.top + height + extra;
    // Blocks closed at a tab may carry the baseline and bottom of a smaller font; they now get the
    // final ones, so that the whole line is drawn on one baseline.
    for (TextBlock& block : blocks) {
        block.bounds.bottom = bounds.bottom;
        block.baseline = baseline;
    }
    bounds.left = blocks.front().bounds.left;
    bounds.right = current.bounds.right;
    current = TextBlock();
    // The page is full once the next line would start at or below the limit, spacing included. The
    // line just closed still keeps its blocks.
    if (y >= bottomLimit)
        return kFillPageFull;
    current.bounds = {x, y, x, y};
    current.baseline = y;
    // The line kinds 1 and 2 double as kFillLineEnd and kFillParagraph, so the two sets of
    // constants must keep equal values.
    return kind;
}

void LayoutLine::ShiftY(std::int32_t dy)
{
    bounds.OffsetY(dy);
    baseline += dy;
    y += dy;
    for (TextBlock& block : blocks) {
        block.bounds.OffsetY(dy);
        block.baseline += dy;
    }
}

void LayoutLine::Draw(DrawContext& context, FontCache& fonts) const
{
    for (const TextBlock& block : blocks)
        block.Draw(context, fonts);
}

void LayoutLine::Serialize(CArchive& ar)
{
    // Reading and writing must name the same fields in the same order, since nothing in the data
    // marks where a field begins.
    if (ar.IsStoring())
        ar << startKind << endKind;
    else
        ar >> startKind >> endKind;
    SerializeBlocks(ar, blocks);
    if (ar.IsStoring())
        ar << x << y << rightLimit << bottomLimit;
    else
        ar >> x >> y >> rightLimit >> bottomLimit;
    current.Serialize(ar);
    SerializeRect(ar, bounds);
    if (ar.IsStoring()) {
        ar << baseline << leading << extra << tabCount;
        // Both tables are written in full, whatever the tab count, so this part of the record has
        // a fixed size.
        for (std::int32_t value : tabPositions)
            ar << value;
        for (std::int32_t value : tabKinds)
            ar << value;
    } else {
        ar >> baseline >> leading >> extra >> tabCount;
        for (std::int32_t& value : tabPositions)
            ar >> value;
        for (std::int32_t& value : tabKinds)
            ar >> value;
        // The count read from the archive bounds later loops over the fixed-size tables, so it is
        // held between 0 and their size.
        tabCount = std::clamp(tabCount, 0, kMaxTabs);
        overflow = false;
        currentTab = -1;
        tabStart = 0;
    }
}

void SerializeLines(CArchive& ar, LayoutLineList& lines)
{
    SerializeList(ar, lines);
}

} // namespace qx
