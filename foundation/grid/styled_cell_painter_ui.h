// StyledCellPainter: draws a grid cell's styled text run by run: the cell filled with the
// record's background, the text from 2 pixels inside the cell (or right-aligned) on the grid
// font's baseline, each run in the grid font or, when it names a face or another character
// set, a font made for it at the record list's size. It remembers the grid font's ascent and
// the widths of texts in it, so a screenful of cells measures little.
#pragma once

#include <wx/font.h>

#include <string>
#include <unordered_map>

#include "foundation/grid/grid_notification.h"
#include "foundation/styled_string.h"

class wxDC;
class wxString;

namespace qx {

class StyledCellPainter {
public:
    // Draws into record.dc within record.rect (the grid clips the DC to the cell).
    void Draw(const CStyledString& text, GridNotification& record, const wxFont& gridFont);

private:
    // The grid font's ascent, measured once per font (a new font also forgets the widths).
    int GridFontAscent(wxDC& dc, const wxFont& font);
    // The width of a text in the grid font, remembered.
    int GridTextWidth(wxDC& dc, const wxFont& font, const wxString& text);

    wxFont m_ascentFont;
    int m_gridAscent = 0;
    std::unordered_map<std::wstring, int> m_gridWidths;
};

} // namespace qx
