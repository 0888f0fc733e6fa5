#include "output/print/wx_draw_context_ui.h"

#include <cmath>

#include "foundation/text/text_edge.h"
#include "foundation/text/text_edge_ui.h"

namespace qx {
namespace {

wxString RunText(const FontSpec& spec, std::string_view bytes)
{
    return StoredToWx(bytes, CodePageOfRun(spec.sourceSet, spec.charset));
}

} // namespace

wxFont MakeWxFont(const FontSpec& spec, double pixelHeight)
{
    wxFontInfo info;
    info.Family(wxFONTFAMILY_ROMAN);
    if (!spec.face.empty())
        info.FaceName(StoredToWx(spec.face));
    info.Bold(spec.bold).Italic(spec.italic).Underlined(spec.underline);
    wxFont font(info);
    font.SetPixelSize(wxSize(0, std::max(1, static_cast<int>(std::lround(pixelHeight)))));
    return font;
}

struct WxMeasureContext::Font {
    FontSpec spec;
    wxFont font;
    FontMetrics metrics;
    std::array<std::int32_t, 256> widths{};
};

WxMeasureContext::WxMeasureContext() : m_bitmap(8, 8), m_dc(m_bitmap) {}

WxMeasureContext::~WxMeasureContext()
{
    m_dc.SelectObject(wxNullBitmap);
}

WxMeasureContext::Font& WxMeasureContext::Find(const FontSpec& spec)
{
    if (m_last < m_fonts.size() && m_fonts[m_last]->spec == spec)
        return *m_fonts[m_last];
    for (std::size_t i = 0; i < m_fonts.size(); ++i) {
        if (m_fonts[i]->spec == spec) {
            m_last = i;
            return *m_fonts[i];
        }
    }
    auto entry = std::make_unique<Font>();
    entry->spec = spec;
    // One pixel per twip: the em is the font's height in twips, taken as pixels.
    entry->font = MakeWxFont(spec, spec.height);
    m_dc.SetFont(entry->font);
    const wxFontMetrics fm = m_dc.GetFontMetrics();
    entry->metrics.height = fm.height;
    entry->metrics.ascent = fm.ascent;
    entry->metrics.externalLeading = fm.externalLeading;
    entry->metrics.averageCharWidth = fm.averageWidth;
    for (int byte = 32; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        wxString text = RunText(spec, std::string_view(&c, 1));
        if (text.empty())
            text = "?";
        entry->widths[static_cast<size_t>(byte)] = m_dc.GetTextExtent(text).x;
    }
    m_fonts.push_back(std::move(entry));
    m_last = m_fonts.size() - 1;
    return *m_fonts.back();
}

FontMetrics WxMeasureContext::GetMetrics(const FontSpec& font)
{
    return Find(font).metrics;
}

std::int32_t WxMeasureContext::GetTextWidth(const FontSpec& font, std::string_view text)
{
    const Font& entry = Find(font);
    std::int32_t width = 0;
    for (const char c : text)
        width += entry.widths[static_cast<unsigned char>(c)];
    return width;
}

WxDrawContext::WxDrawContext(wxDC& dc, double scaleX, double scaleY, wxPoint origin,
                             DrawContext& measure)
    : m_dc(dc), m_scaleX(scaleX), m_scaleY(scaleY), m_origin(origin), m_measure(measure)
{
}

const wxFont& WxDrawContext::DeviceFont(const FontSpec& spec)
{
    for (const auto& [key, font] : m_fonts) {
        if (key == spec)
            return font;
    }
    wxFont font = MakeWxFont(spec, spec.height * m_scaleY);
    // Devices differ in how they turn a font size into pixels: the font is corrected so a
    // sample is as wide on this device as measuring found it.
    static const char kSample[] = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const double wanted = m_measure.GetTextWidth(spec, kSample) * m_scaleX;
    m_dc.SetFont(font);
    const double got = m_dc.GetTextExtent(RunText(spec, kSample)).x;
    if (got > 0 && wanted > 0 && std::abs(got - wanted) > 0.02 * wanted)
        font = MakeWxFont(spec, spec.height * m_scaleY * wanted / got);
    m_fonts.emplace_back(spec, font);
    return m_fonts.back().second;
}

void WxDrawContext::DrawText(const FontSpec& font, std::int32_t x, std::int32_t baseline,
                             std::string_view text)
{
    if (text.empty())
        return;
    const wxFont& deviceFont = DeviceFont(font);
    m_dc.SetFont(deviceFont);
    const int ascent = m_dc.GetFontMetrics().ascent;
    const int deviceX = m_origin.x + static_cast<int>(std::lround(x * m_scaleX));
    const int deviceY = m_origin.y + static_cast<int>(std::lround(baseline * m_scaleY)) - ascent;
    m_dc.DrawText(RunText(font, text), deviceX, deviceY);
}

TwipsRect WxDrawContext::GetClipBox() const
{
    wxCoord x = 0, y = 0, w = 0, h = 0;
    m_dc.GetClippingBox(&x, &y, &w, &h);
    if (w <= 0 || h <= 0)
        return DrawContext::GetClipBox();
    auto toX = [&](wxCoord v) { return static_cast<std::int32_t>((v - m_origin.x) / m_scaleX); };
    auto toY = [&](wxCoord v) { return static_cast<std::int32_t>((v - m_origin.y) / m_scaleY); };
    return {toX(x), toY(y), toX(x + w), toY(y + h)};
}

} // namespace qx
