// The list benchmarks' grid, driven as its window is: the rows painted the way its paint draws
// them, and keys sent the way the keyboard sends them.
#pragma once

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "foundation/grid/grid_body_ui.h"

namespace qx::bench {

// Draws the rows on screen into `bitmap` (of the grid's size).
inline void PaintGridRows(GridBody& grid, wxBitmap& bitmap)
{
    wxMemoryDC dc(bitmap);
    grid.PaintRows(dc, bitmap.GetSize());
}

inline void SendGridKey(GridBody& grid, int code)
{
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = code;
    down.SetEventObject(&grid);
    grid.GetEventHandler()->ProcessEvent(down);
}

inline void SendGridChar(GridBody& grid, char c)
{
    wxKeyEvent typed(wxEVT_CHAR);
    typed.m_keyCode = typed.m_uniChar = static_cast<wxChar>(c);
    typed.SetEventObject(&grid);
    grid.GetEventHandler()->ProcessEvent(typed);
}

} // namespace qx::bench
