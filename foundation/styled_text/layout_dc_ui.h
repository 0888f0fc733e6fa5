// A device context for laying out a window's text that measures exactly as the window's own
// client context does (it draws on the same cairo context, so fonts, font options and
// resolution are the same) but answers the resolution from a value read once. The toolkit's
// client context asks the X server for the display under the window on every resolution query
// and every font change: several round trips per laid-out paragraph.
#pragma once

#include <wx/dc.h>
#include <wx/gdicmn.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

class wxWindow;
typedef struct _PangoFontDescription PangoFontDescription;

namespace qx {

// Text extents measured by these contexts, by text and font: a layout context keeps its own
// for one pass unless it is given some to share (with the paints after the pass, which
// measure the same lines again). Measured with one resolution and the fonts' options as they
// were: their owner clears them when either may have changed.
class TextExtents {
public:
    struct Extent {
        PangoFontDescription* font = nullptr;
        wxCoord x = 0, y = 0, descent = 0, leading = 0;
    };
    TextExtents() = default;
    ~TextExtents();
    TextExtents(const TextExtents&) = delete;
    TextExtents& operator=(const TextExtents&) = delete;

    void Clear();
    // The extent of `text` in `font`, measured by `measure` the first time.
    const Extent& Find(const wxString& text, PangoFontDescription* font,
                       const std::function<Extent()>& measure);

private:
    std::unordered_map<std::string, Extent> m_extents;
};

// The layout context of `window` with resolution `ppi`, or null when the window has no
// native surface yet (not realised); the caller then uses an ordinary client context.
std::unique_ptr<wxDC> MakeLayoutDC(wxWindow& window, const wxSize& ppi,
                                   std::shared_ptr<TextExtents> kept = nullptr);

// A context drawing on `target`'s surface with its transformation and clipping as they
// stand, measuring text as a layout context with `kept` does; null when `target` has no
// cairo surface.
std::unique_ptr<wxDC> MakeMeasuredDC(wxDC& target, const wxSize& ppi,
                                     std::shared_ptr<TextExtents> kept);

// The resolution of the display under `window` (one query of the X server).
wxSize WindowLayoutPpi(const wxWindow& window);

} // namespace qx
