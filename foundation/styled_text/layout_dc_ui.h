// A device context for laying out a window's text that measures exactly as the window's own
// client context does (it draws on the same cairo context, so fonts, font options and
// resolution are the same) but answers the resolution from a value read once. The toolkit's
// client context asks the X server for the display under the window on every resolution query
// and every font change: several round trips per laid-out paragraph.
#pragma once

#include <wx/dc.h>
#include <wx/gdicmn.h>

#include <memory>

class wxWindow;

namespace qx {

// The layout context of `window` with resolution `ppi`, or null when the window has no
// native surface yet (not realised); the caller then uses an ordinary client context.
std::unique_ptr<wxDC> MakeLayoutDC(wxWindow& window, const wxSize& ppi);

// The resolution of the display under `window` (one query of the X server).
wxSize WindowLayoutPpi(const wxWindow& window);

} // namespace qx
