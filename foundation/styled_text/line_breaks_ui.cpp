#include "foundation/styled_text/line_breaks_ui.h"

#include <wx/richtext/richtextbuffer.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/styled_text/line_breaks.h"

namespace qx {
namespace {

// The paragraph's characters, one a position; false when it holds anything but text, or is
// laid out in a way the lines below do not reproduce (indents that differ between lines,
// alignment, line spacing).
bool PlainText(const wxRichTextParagraph& paragraph, std::u32string& text)
{
    const wxRichTextAttr& attr = paragraph.GetAttributes();
    if ((attr.HasLeftIndent() && attr.GetLeftSubIndent() != 0) ||
        (attr.HasAlignment() && attr.GetAlignment() != wxTEXT_ALIGNMENT_LEFT &&
         attr.GetAlignment() != wxTEXT_ALIGNMENT_DEFAULT) ||
        (attr.HasLineSpacing() && attr.GetLineSpacing() > wxTEXT_ATTR_LINE_SPACING_NORMAL))
        return false;
    text.clear();
    for (const wxRichTextObject* child : paragraph.GetChildren()) {
        const auto* plain = wxDynamicCast(child, wxRichTextPlainText);
        if (!plain)
            return false;
        for (const wxUniChar c : plain->GetText())
            text.push_back(static_cast<char32_t>(c.GetValue()));
    }
    return true;
}

// The widths of text[from] to text[from + k], from the paragraph's own measure.
std::vector<int> Extents(const wxRichTextParagraph& paragraph, long start, std::size_t from,
                         std::size_t to, int x, wxDC& dc, wxRichTextDrawingContext& context)
{
    wxArrayInt partial;
    wxSize size;
    int descent = 0;
    paragraph.GetRangeSize(wxRichTextRange(start + long(from), start + long(to)), size, descent, dc,
                           context, wxRICHTEXT_UNFORMATTED, wxPoint(x, 0), wxDefaultSize, &partial);
    return {partial.begin(), partial.end()};
}

// Whether the toolkit ended a line other than the last inside a word.
bool BrokeInsideWord(const wxRichTextParagraph& paragraph, const std::u32string& text)
{
    const wxRichTextLineVector& lines = paragraph.GetLines();
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const long end = lines[i]->GetRange().GetEnd();
        if (end < 0 || std::size_t(end) >= text.size())
            return false;
        if (!MayEndLineAfter(text, std::size_t(end)) && text[std::size_t(end)] != kControlLineBreak)
            return true;
    }
    return false;
}

// Lays the paragraph's lines anew; answers the change of its height.
int Rewrap(wxRichTextParagraph& paragraph, const std::u32string& text, wxDC& dc,
           wxRichTextDrawingContext& context)
{
    const wxRichTextLineVector& lines = paragraph.GetLines();
    const long start = paragraph.GetRange().GetStart();
    const wxPoint origin = lines.front()->GetPosition();
    // The width the toolkit filled: no line is wider, and the character after a line it broke
    // inside a word did not fit.
    int available = 0;
    for (const wxRichTextLine* line : lines)
        available = std::max(available, line->GetSize().x);
    const int oldBottom = lines.back()->GetPosition().y + lines.back()->GetSize().y;

    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    for (std::size_t from = 0; from < text.size();) {
        const std::vector<int> extents =
            Extents(paragraph, start, from, text.size() - 1, origin.x, dc, context);
        const std::size_t to = WrappedLineEnd(text, from, extents, available);
        ranges.emplace_back(from, to);
        from = to + 1;
    }
    int y = origin.y;
    int widest = 0;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const long last = long(ranges[i].second); // the paragraph's end is on no line
        wxSize size;
        int descent = 0;
        paragraph.GetRangeSize(wxRichTextRange(start + long(ranges[i].first), start + last), size,
                               descent, dc, context, wxRICHTEXT_UNFORMATTED, wxPoint(origin.x, y));
        wxRichTextLine* line = paragraph.AllocateLine(int(i));
        line->SetRange(long(ranges[i].first), last);
        line->SetPosition(wxPoint(origin.x, y));
        line->SetSize(size);
        line->SetDescent(descent);
        y += size.y;
        widest = std::max(widest, size.x);
    }
    paragraph.ClearUnusedLines(int(ranges.size()));
    const int change = y - oldBottom;
    wxSize cached = paragraph.GetCachedSize();
    cached.y += change;
    paragraph.SetCachedSize(cached);
    return change;
}

} // namespace

void BreakLinesAfterSlashes(wxRichTextParagraphLayoutBox& box, wxDC& dc,
                            wxRichTextDrawingContext& context)
{
    int shift = 0; // how far the paragraphs below move
    std::u32string text;
    for (wxRichTextObject* child : box.GetChildren()) {
        auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
        if (!paragraph)
            continue;
        if (shift != 0)
            paragraph->Move(paragraph->GetPosition() + wxPoint(0, shift));
        if (paragraph->GetLines().size() < 2 || !PlainText(*paragraph, text) ||
            !BrokeInsideWord(*paragraph, text))
            continue;
        shift += Rewrap(*paragraph, text, dc, context);
    }
    if (shift != 0) {
        wxSize cached = box.GetCachedSize();
        cached.y += shift;
        box.SetCachedSize(cached);
    }
}

} // namespace qx
