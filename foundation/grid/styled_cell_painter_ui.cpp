#include "foundation/grid/styled_cell_painter_ui.h"

#include <pango/pangocairo.h>
#include <wx/dc.h>
#include <wx/graphics.h>

#include <algorithm>
#include <vector>

#include "foundation/grid/grid_body_ui.h"
#include "foundation/settings_table.h"
#include "foundation/text/kept_layouts_ui.h"
#include "foundation/text/text_edge_ui.h"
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

void SetSource(cairo_t* cr, const wxColour& colour)
{
    cairo_set_source_rgba(cr, colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0,
                          colour.Alpha() / 255.0);
}

void FillCell(cairo_t* cr, const wxRect& cell, const wxColour& colour)
{
    cairo_save(cr);
    SetSource(cr, colour);
    cairo_rectangle(cr, cell.x, cell.y, cell.width, cell.height);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Characters after which a text's start no longer shows as it does in the whole text: line
// breaks and controls, right-to-left scripts and bidirectional marks.
bool EndsPrefixes(char32_t c)
{
    return c < 0x20 || (c >= 0x0590 && c <= 0x08FF) || c == 0x200F ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
           (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
           (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF);
}

// The start of a text to lay out for a cell cellWidth wide: about one and a half times what
// fits, or the whole text when it is short or holds a character EndsPrefixes names.
wxString CellPrefix(const wxString& text, int cellWidth, int charWidth)
{
    const size_t keep = static_cast<size_t>(std::max(cellWidth, 0) / charWidth) * 3 / 2 + 8;
    if (text.length() <= keep)
        return text;
    for (const wxUniChar c : text) {
        if (EndsPrefixes(c.GetValue()))
            return text;
    }
    return text.Left(keep);
}

struct RunPiece {
    wxString text;
    wxFont font; // not ok: the grid's font
};

} // namespace

StyledCellPainter::StyledCellPainter(bool keepLayouts)
    : m_layouts(keepLayouts ? std::make_unique<KeptTextLayouts>() : nullptr)
{
}

StyledCellPainter::~StyledCellPainter() = default;

void StyledCellPainter::Draw(const CStyledString& text, GridNotification& record,
                             const wxFont& gridFont)
{
    wxDC& dc = *record.dc;
    const wxRect cell(record.rect.x, record.rect.y, record.rect.width, record.rect.height);
    const wxColour back = ToWxColour(record.backColour);
    const wxColour fore = ToWxColour(record.textColour);
    cairo_t* cr = m_layouts && DescriptionOf(gridFont) ? CairoContextOf(dc) : nullptr;
    if (cr) {
        FillCell(cr, cell, back);
    } else {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(back));
        dc.DrawRectangle(cell);
        dc.SetTextForeground(fore);
    }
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
    // Laid out through the kept layouts on a cairo DC; a font Pango cannot describe (or
    // another DC) goes through the DC.
    if (cr)
        m_layouts->Use(cr);
    std::vector<PangoLayout*> layouts(pieces.size(), nullptr);
    auto layout = [&](size_t i) {
        if (cr && !layouts[i]) {
            const wxFont& font = pieces[i].font.IsOk() ? pieces[i].font : gridFont;
            if (const PangoFontDescription* description = DescriptionOf(font))
                layouts[i] = m_layouts->Find(font, description, pieces[i].text);
        }
        return layouts[i];
    };
    // Measuring text costs more than drawing it: left-aligned cells measure only the runs that
    // another run follows, and texts in the grid font are measured once.
    std::vector<int> widths(pieces.size(), -1);
    auto width = [&](size_t i) {
        if (widths[i] < 0) {
            if (PangoLayout* laidOut = layout(i)) {
                widths[i] = LayoutWidth(laidOut);
            } else if (pieces[i].font.IsOk()) {
                UseFont(dc, pieces[i].font);
                widths[i] = dc.GetTextExtent(pieces[i].text).x;
            } else {
                widths[i] = GridTextWidth(dc, gridFont, pieces[i].text);
            }
        }
        return widths[i];
    };
    // A left-to-right text far longer than its cell is laid out only to a little past the
    // cell's edge, when that much reaches past it: what shows is shaped the same way.
    if (cr && pieces.size() == 1 && record.alignment != TA_RIGHT && !pieces[0].font.IsOk()) {
        const wxString prefix = CellPrefix(pieces[0].text, cell.width, m_gridCharWidth);
        if (prefix.length() < pieces[0].text.length()) {
            PangoLayout* cut = m_layouts->Find(gridFont, DescriptionOf(gridFont), prefix);
            if (LayoutWidth(cut) >= cell.width + 2 * m_gridCharWidth)
                layouts[0] = cut;
        }
    }
    int x = cell.x + 2;
    if (record.alignment == TA_RIGHT) {
        int total = 0;
        for (size_t i = 0; i < pieces.size(); ++i)
            total += width(i);
        x = cell.GetRight() - 1 - total;
    }
    for (size_t i = 0; i < pieces.size(); ++i) { // the grid clips the cell
        const RunPiece& piece = pieces[i];
        // Runs in other fonts share the grid font's baseline.
        int runAscent = ascent;
        if (piece.font.IsOk()) {
            UseFont(dc, piece.font);
            runAscent = AscentOf(dc.GetCharHeight());
        }
        const int y = cell.y + 1 + ascent - runAscent;
        if (PangoLayout* laidOut = layout(i)) {
            ShowLayout(cr, laidOut, fore, x, y);
        } else {
            if (cr) // the DC's text colour was left alone for the kept layouts
                dc.SetTextForeground(fore);
            UseFont(dc, piece.font.IsOk() ? piece.font : gridFont);
            DrawRunText(dc, piece.text, x, y);
        }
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
        m_gridCharWidth = std::max(dc.GetCharWidth(), 1);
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
