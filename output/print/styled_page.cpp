/*
 * Fills one page line by line and moves its lines to and from an archive. LayOutLine starts a line
 * at the pen, or goes on with the one left unfinished in currentLine, and then sorts the result
 * into lines or overflowLine or leaves it where it is. Carrying overflowLine to the next page is
 * up to the caller.
 */
#include "output/print/styled_page.h"

#include <algorithm>

namespace qx {

void CStyledPage::Reset(const TwipsRect& area, std::int32_t newState)
{
    lines.clear();
    currentLine = LayoutLine();
    overflowLine = LayoutLine();
    textArea = area;
    penX = area.left;
    penY = area.top;
    state = newState;
}

int CStyledPage::LayOutLine(CStyledString& text, const ParagraphFormat& format,
                            DrawContext& context, FontCache& fonts)
{
    if (state == kPageStateContinues || state == kPageStateNewParagraph) {
        penX = textArea.left;
        if (format.alignment == kAlignLeft || format.alignment == kAlignJustified) {
            // A left indent of 720 with a first indent of -720 hangs: the first line starts at the
            // area's edge, later ones 720 further in.
            penX += format.leftIndent;
            if (state == kPageStateNewParagraph)
                penX += format.firstIndent;
        }
        penX = std::max(penX, textArea.left);
        currentLine.Start(penX, penY, textArea.right, textArea.bottom, format, state);
    }
    const int result = currentLine.Fill(text, format, state, textArea, context, fonts);
    penX = currentLine.x;
    penY = currentLine.y;
    state = currentLine.endKind;
    // The line goes to overflowLine instead of lines, but state already tells how it ended, which
    // the page that takes the line needs.
    if (result == kFillPageFull && currentLine.overflow) {
        overflowLine = currentLine;
        currentLine = LayoutLine();
        return result;
    }
    overflowLine = LayoutLine();
    // A line with any other end kind stays in currentLine for the next call, and a full page adds
    // no line without blocks.
    if ((state == kLineContinues || state == kParagraphStarts) &&
        (result != kFillPageFull || currentLine.HasBlocks()))
        lines.push_back(currentLine);
    return result;
}

void CStyledPage::Draw(DrawContext& context, FontCache& fonts) const
{
    const TwipsRect clip = context.GetClipBox();
    for (const LayoutLine& line : lines) {
        if (line.bounds.Intersects(clip))
            line.Draw(context, fonts);
    }
}

void CStyledPage::MoveLastLines(int count, LayoutLineList& target)
{
    count = std::clamp(count, 0, static_cast<int>(lines.size()));
    const auto first = lines.end() - count;
    // With lines A B C, a count of 2 and D in target, A stays on the page and target becomes B C
    // D.
    target.insert(target.begin(), std::make_move_iterator(first),
                  std::make_move_iterator(lines.end()));
    lines.erase(first, lines.end());
}

void CStyledPage::Serialize(CArchive& ar)
{
    // Loading and storing share this order, so a change to one must be made to both.
    SerializeLines(ar, lines);
    SerializeRect(ar, textArea);
    if (ar.IsStoring())
        ar << penX << penY << state;
    else
        ar >> penX >> penY >> state;
    currentLine.Serialize(ar);
    if (ar.IsLoading())
        overflowLine = LayoutLine();
}

} // namespace qx
