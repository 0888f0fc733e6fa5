// The toolkit's side of page layout: WxMeasureContext measures text for pagination, and
// WxDrawContext draws laid-out pages on a printer, preview or bitmap device context.
//
// Measuring always happens on one private context at one twip per pixel, whatever device the
// pages are drawn on, so the layout is the same on the printer and at every preview zoom.
// Widths are the sum of each byte's advance in its font (a table per font, built once).
// Drawing places each run at its twips position on the device and sizes the fonts to the
// device's scale, checked against the measuring font so that text fills the width it was
// measured for.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

#include "output/print/draw_context.h"

namespace qx {

class WxMeasureContext : public DrawContext {
public:
    WxMeasureContext();
    ~WxMeasureContext() override;

    FontMetrics GetMetrics(const FontSpec& font) override;
    std::int32_t GetTextWidth(const FontSpec& font, std::string_view text) override;
    // Measuring only: draws nothing.
    void DrawText(const FontSpec&, std::int32_t, std::int32_t, std::string_view) override {}

private:
    struct Font;
    Font& Find(const FontSpec& spec);

    std::vector<std::unique_ptr<Font>> m_fonts;
    std::size_t m_last = 0;
    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
};

// The toolkit font of a spec at `pixelHeight` device pixels per em.
wxFont MakeWxFont(const FontSpec& spec, double pixelHeight);

class WxDrawContext : public DrawContext {
public:
    // Draws on `dc` at `scaleX` x `scaleY` device pixels per twip, with the twips origin at
    // device point `origin`. Measures with `measure` (not owned). The dc keeps its mapping
    // from before; this context draws in device units.
    WxDrawContext(wxDC& dc, double scaleX, double scaleY, wxPoint origin, DrawContext& measure);

    FontMetrics GetMetrics(const FontSpec& font) override { return m_measure.GetMetrics(font); }
    std::int32_t GetTextWidth(const FontSpec& font, std::string_view text) override
    {
        return m_measure.GetTextWidth(font, text);
    }
    void DrawText(const FontSpec& font, std::int32_t x, std::int32_t baseline,
                  std::string_view text) override;
    TwipsRect GetClipBox() const override;

private:
    const wxFont& DeviceFont(const FontSpec& spec);

    wxDC& m_dc;
    double m_scaleX;
    double m_scaleY;
    wxPoint m_origin;
    DrawContext& m_measure;
    std::vector<std::pair<FontSpec, wxFont>> m_fonts;
};

} // namespace qx
