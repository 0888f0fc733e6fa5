// StyledCellPainter: draws a grid cell's styled text run by run: the cell filled with the
// record's background, the text from 2 pixels inside the cell (or right-aligned) on the grid
// font's baseline, each run in the grid font or, when it names a face or another character
// set, a font made for it at the record list's size. It remembers the grid font's ascent, and
// keeps the laid-out texts it drew last (a few screenfuls), so a text drawn again is neither
// shaped nor measured again.
#pragma once

#include <wx/font.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "foundation/grid/grid_notification.h"
#include "foundation/styled_string.h"

class wxDC;
class wxString;

namespace qx {

class KeptTextLayouts;

class StyledCellPainter {
public:
    // keepLayouts false: every text goes through the DC's own drawing, laid out afresh (the
    // slower way, which the kept layouts must match).
    explicit StyledCellPainter(bool keepLayouts = true);
    ~StyledCellPainter();
    StyledCellPainter(const StyledCellPainter&) = delete;
    StyledCellPainter& operator=(const StyledCellPainter&) = delete;

    // Draws into record.dc within record.rect (the grid clips the DC to the cell).
    void Draw(const CStyledString& text, GridNotification& record, const wxFont& gridFont);

private:
    // The grid font's ascent (and character width), measured once per font (a new font also
    // forgets the widths).
    int GridFontAscent(wxDC& dc, const wxFont& font);
    // The width of a text in the grid font, remembered.
    int GridTextWidth(wxDC& dc, const wxFont& font, const wxString& text);

    wxFont m_ascentFont;
    int m_gridAscent = 0;
    int m_gridCharWidth = 1; // an average character's width in the grid font
    std::unordered_map<std::wstring, int> m_gridWidths;
    std::unique_ptr<KeptTextLayouts> m_layouts; // texts laid out for a cairo-backed DC
};

} // namespace qx
