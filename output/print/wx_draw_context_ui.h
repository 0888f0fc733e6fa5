// The toolkit's side of page layout: WxMeasureContext measures text for pagination, and
// WxDrawContext draws laid-out pages on a printer, preview or bitmap device context.
//
// One measurer, one composer: text is measured on one private context at one twip per pixel,
// whatever device the pages are drawn on, so the layout is the same on the printer and at
// every preview zoom. Widths are the sum of each character's advance in its font (a table per
// font, built once in the program's run). Drawing uses those same fonts on a device mapped to twips
// and puts every word where measuring put it, so the drawn text keeps to its layout at any scale: a
// run never runs into the next one, and lines never into each other. Where the text is small on the
// pixels of a screen preview, fonts round their advances to whole pixels, which adds up along
// a word: there every letter is placed on its own. Printed and filed text keeps its words and
// the blanks after them, so it reads (and copies) as typed.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

#include "foundation/text/kept_layouts_ui.h"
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

    // The font text in `font` is measured in: its em is the font's height in pixels.
    const wxFont& MeasuringFont(const FontSpec& font);
    // Calls `piece` for each character of `text` with its byte offset, byte count and width; a
    // letter and the combining marks after it are one character.
    void ForEachCharacter(const FontSpec& spec, std::string_view text,
                          const std::function<void(size_t, size_t, std::int32_t)>& piece);
    // Texts laid out for drawing on a device that draws through cairo, kept from page to page.
    KeptTextLayouts& Layouts() { return m_layouts; }

private:
    struct Font;
    // Fonts measured by every context of the run: each context measures alike, and a font's
    // table costs a measurement per character, which a preview would pay for every font again.
    static std::vector<std::shared_ptr<Font>>& KnownFonts();
    Font& Find(const FontSpec& spec);
    std::int32_t PairWidth(Font& font, std::string_view pair);
    std::int32_t ClusterWidth(Font& font, std::string_view cluster);

    std::vector<std::shared_ptr<Font>> m_fonts;
    std::size_t m_last = 0;
    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
    KeptTextLayouts m_layouts;
};

// The toolkit font of a spec at `pixelHeight` device pixels per em.
wxFont MakeWxFont(const FontSpec& spec, double pixelHeight);

// One piece of text as a page drew it: what the layout asked for, in twips, and where the
// device put its ink, in device pixels.
struct DrawnText {
    FontSpec font;
    std::int32_t x = 0;
    std::int32_t baseline = 0;
    std::string text;
    int deviceLeft = 0;  // where the first word starts
    int deviceRight = 0; // where the last word's drawn text ends
    int deviceTop = 0;
    int deviceBottom = 0;
    // A word or letter of the piece was drawn into the one before it.
    bool overlapsWithin = false;

    // The same piece of the layout, wherever a device drew it.
    bool operator==(const DrawnText& other) const
    {
        return font == other.font && x == other.x && baseline == other.baseline &&
               text == other.text;
    }
};

class WxDrawContext : public DrawContext {
public:
    // Draws on `dc`, whose mapping makes one logical unit one twip, in the fonts of `measure`
    // (not owned). When `drawn` is given, every piece drawn is also appended to it.
    // keepLayouts false: every text goes through the DC's own drawing, laid out afresh (the
    // slower way, which the kept layouts must match).
    WxDrawContext(wxDC& dc, WxMeasureContext& measure, std::vector<DrawnText>* drawn = nullptr,
                  bool keepLayouts = true);

    FontMetrics GetMetrics(const FontSpec& font) override { return m_measure.GetMetrics(font); }
    std::int32_t GetTextWidth(const FontSpec& font, std::string_view text) override
    {
        return m_measure.GetTextWidth(font, text);
    }
    void DrawText(const FontSpec& font, std::int32_t x, std::int32_t baseline,
                  std::string_view text) override;
    TwipsRect GetClipBox() const override;

private:
    // How far above its baseline the DC puts the top of `shown` (the bytes of a run in
    // `font`, the DC's font): a fallback font may sit it lower than the run's font's ascent.
    // Kept per font and text, as a page drawn letter by letter asks it of every letter.
    wxCoord HeightAboveBaseline(const FontSpec& font, std::string_view bytes,
                                const wxString& shown);

    wxDC& m_dc;
    WxMeasureContext& m_measure;
    std::vector<DrawnText>* m_drawn;
    bool m_raster;
    bool m_keepLayouts;
    std::vector<std::pair<FontSpec, std::unordered_map<std::string, wxCoord>>> m_heights;
};

} // namespace qx
