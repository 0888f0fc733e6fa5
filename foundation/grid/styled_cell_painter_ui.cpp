#include "foundation/grid/styled_cell_painter_ui.h"

#include <wx/dc.h>
#include <wx/graphics.h>

#include <algorithm>
#include <vector>

#include "foundation/grid/grid_body_ui.h"
#include "foundation/settings_table.h"
#include "foundation/window/window_ui.h"

namespace qx {

namespace {

// The font a run is drawn in when it is not the grid's: its face, else the record list's font
// name, at the record list's font size, plain.
wxFont RunFont(const FormatRun& run)
{
    std::string face = run.GetFaceName();
    if (face.empty())
        face = settings::RecordListFontName.Get();
    LogFont font = MakeLogFont(face, settings::RecordListFontSize.Get(), false, false, false);
    font.lfCharSet = run.charSet;
    return MakeWxFont(font);
}

// A plain font's share of its height above the baseline.
int AscentOf(int charHeight)
{
    return charHeight - charHeight / 5;
}

// Setting a font on a toolkit DC makes a new graphics font each time, even the same one.
void UseFont(wxDC& dc, const wxFont& font)
{
    if (!dc.GetFont().IsSameAs(font))
        dc.SetFont(font);
}

// The DC's own DrawText measures every text again for its bounding box, which nothing here
// reads; the graphics context behind the DC draws it alone, in the DC's font and colour.
void DrawRunText(wxDC& dc, const wxString& text, int x, int y)
{
    if (wxGraphicsContext* gc = dc.GetGraphicsContext())
        gc->DrawText(text, x, y);
    else
        dc.DrawText(text, x, y);
}

struct RunPiece {
    wxString text;
    wxFont font; // not ok: the grid's font
};

} // namespace

void StyledCellPainter::Draw(const CStyledString& text, GridNotification& record,
                             const wxFont& gridFont)
{
    wxDC& dc = *record.dc;
    const wxRect cell(record.rect.x, record.rect.y, record.rect.width, record.rect.height);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(ToWxColour(record.backColour)));
    dc.DrawRectangle(cell);
    dc.SetTextForeground(ToWxColour(record.textColour));
    if (text.IsEmpty())
        return;

    // Runs are stored data: cut them to the text, whatever their lengths say.
    const std::string& bytes = text.GetText();
    std::vector<RunPiece> pieces;
    size_t at = 0;
    for (const FormatRun& run : text.GetRuns()) {
        if (at >= bytes.size())
            break;
        const size_t length =
            std::min(static_cast<size_t>(std::max(run.length, 0)), bytes.size() - at);
        const bool gridFont =
            (run.charSet == FormatRun::kAnsiCharset || run.charSet == FormatRun::kDefaultCharset) &&
            run.GetFaceName().empty();
        pieces.push_back(
            {GridText(bytes.substr(at, length), run.charSet), gridFont ? wxFont() : RunFont(run)});
        at += length;
    }
    if (at < bytes.size())
        pieces.push_back({GridText(bytes.substr(at)), wxFont()});

    const int ascent = GridFontAscent(dc, gridFont);
    // Measuring text costs more than drawing it: left-aligned cells measure only the runs that
    // another run follows, and texts in the grid font are measured once.
    std::vector<int> widths(pieces.size(), -1);
    auto width = [&](size_t i) {
        if (widths[i] < 0) {
            if (pieces[i].font.IsOk()) {
                UseFont(dc, pieces[i].font);
                widths[i] = dc.GetTextExtent(pieces[i].text).x;
            } else {
                widths[i] = GridTextWidth(dc, gridFont, pieces[i].text);
            }
        }
        return widths[i];
    };
    int x = cell.x + 2;
    if (record.alignment == TA_RIGHT) {
        int total = 0;
        for (size_t i = 0; i < pieces.size(); ++i)
            total += width(i);
        x = cell.GetRight() - 1 - total;
    }
    for (size_t i = 0; i < pieces.size(); ++i) { // the grid clips the cell
        const RunPiece& piece = pieces[i];
        UseFont(dc, piece.font.IsOk() ? piece.font : gridFont);
        // Runs in other fonts share the grid font's baseline.
        const int runAscent = piece.font.IsOk() ? AscentOf(dc.GetCharHeight()) : ascent;
        DrawRunText(dc, piece.text, x, cell.y + 1 + ascent - runAscent);
        if (i + 1 < pieces.size())
            x += width(i);
    }
    UseFont(dc, gridFont);
}

int StyledCellPainter::GridFontAscent(wxDC& dc, const wxFont& font)
{
    if (!m_ascentFont.IsOk() || !m_ascentFont.IsSameAs(font)) {
        UseFont(dc, font);
        m_ascentFont = font;
        m_gridAscent = AscentOf(dc.GetCharHeight());
        m_gridWidths.clear();
    }
    return m_gridAscent;
}

int StyledCellPainter::GridTextWidth(wxDC& dc, const wxFont& font, const wxString& text)
{
    constexpr size_t kMaxWidths = 4096; // a screenful many times over
    std::wstring key = text.ToStdWstring();
    if (const auto it = m_gridWidths.find(key); it != m_gridWidths.end())
        return it->second;
    if (m_gridWidths.size() >= kMaxWidths)
        m_gridWidths.clear();
    UseFont(dc, font);
    const int width = dc.GetTextExtent(text).x;
    m_gridWidths.emplace(std::move(key), width);
    return width;
}

} // namespace qx
