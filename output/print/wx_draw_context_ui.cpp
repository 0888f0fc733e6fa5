#include "output/print/wx_draw_context_ui.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <wx/dcclient.h>

#include "foundation/text/stored_letters.h"
#include "foundation/text/stored_text.h"
#include "foundation/text/text_edge.h"
#include "foundation/text/text_edge_ui.h"

namespace qx {
namespace {

CodePage PageOf(const FontSpec& spec)
{
    return CodePageOfRun(spec.sourceSet, spec.charset);
}

// Below this many pixels to the em on a screen or bitmap, letters are placed one by one.
constexpr double kWholeWordPixels = 40;

// Fonts kept measured beyond their contexts, the oldest dropped first: a bibliography's
// formats many times over.
constexpr std::size_t kKnownFonts = 256;

wxString RunText(const FontSpec& spec, std::string_view bytes)
{
    return Utf8ToWx(StoredRunToUtf8(bytes, spec.charset, spec.sourceSet, spec.face));
}

// Whether each byte of the text is one character of its own: not in the double-byte sets,
// nor a combining mark of the Vietnamese one.
bool BytesAreCharacters(const FontSpec& spec, std::string_view text)
{
    const bool plain = spec.sourceSet != 0 || spec.charset < 128 || spec.charset == 161 ||
                       spec.charset == 162 || spec.charset == 177 || spec.charset == 178 ||
                       spec.charset == 186 || spec.charset == 204 || spec.charset == 222 ||
                       spec.charset == 238;
    return plain || std::all_of(text.begin(), text.end(),
                                [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A few letters of the set's own script. Their glyphs may come from a fallback font (Pango
// picks one from the desktop's fonts) that reaches higher or lower than the run's own font.
std::string_view ScriptSample(const FontSpec& spec)
{
    if (spec.sourceSet != 0)
        return {};
    switch (spec.charset) {
    case 128:
        return "日本語かなカナ";
    case 129:
        return "한국어";
    case 134:
        return "中文字体";
    case 136:
        return "中文字體";
    case 163:
        return "Ễỵ";
    case 177:
        return "עברית";
    case 178:
        return "عربي";
    case 222:
        return "ไทยญู";
    default:
        return {};
    }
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
    std::array<bool, 256> marks{};                               // combining marks of the set
    std::unordered_map<std::uint16_t, std::int32_t> pairWidths;  // double-byte characters
    std::unordered_map<std::string, std::int32_t> clusterWidths; // a letter with its marks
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
    std::vector<std::shared_ptr<Font>>& known = KnownFonts();
    const auto found = std::find_if(known.begin(), known.end(),
                                    [&spec](const auto& font) { return font->spec == spec; });
    if (found != known.end()) {
        m_fonts.push_back(*found);
        m_last = m_fonts.size() - 1;
        return *m_fonts.back();
    }
    auto entry = std::make_shared<Font>();
    entry->spec = spec;
    // One pixel per twip: the em is the font's height in twips, taken as pixels.
    entry->font = MakeWxFont(spec, spec.height);
    m_dc.SetFont(entry->font);
    const wxFontMetrics fm = m_dc.GetFontMetrics();
    entry->metrics.height = fm.height;
    entry->metrics.ascent = fm.ascent;
    entry->metrics.externalLeading = fm.externalLeading;
    entry->metrics.averageCharWidth = fm.averageWidth;
    if (const std::string_view sample = ScriptSample(spec); !sample.empty()) {
        wxCoord width = 0, height = 0, descent = 0;
        m_dc.GetTextExtent(Utf8ToWx(sample), &width, &height, &descent);
        const std::int32_t below = std::max(fm.height - fm.ascent, descent);
        entry->metrics.ascent = std::max(entry->metrics.ascent, height - descent);
        entry->metrics.height = entry->metrics.ascent + below;
    }
    const CodePage page = PageOf(spec);
    for (int byte = 0x80; byte < 256; ++byte)
        entry->marks[static_cast<size_t>(byte)] =
            IsCombiningMarkByte(page, static_cast<unsigned char>(byte));
    for (int byte = 32; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        wxString text = RunText(spec, std::string_view(&c, 1));
        if (text.empty())
            text = wxS("?");
        entry->widths[static_cast<size_t>(byte)] = m_dc.GetTextExtent(text).x;
    }
    if (known.size() >= kKnownFonts)
        known.erase(known.begin());
    known.push_back(entry);
    m_fonts.push_back(std::move(entry));
    m_last = m_fonts.size() - 1;
    return *m_fonts.back();
}

std::vector<std::shared_ptr<WxMeasureContext::Font>>& WxMeasureContext::KnownFonts()
{
    // Never destroyed: its toolkit fonts would outlive the toolkit at exit.
    static auto* fonts = new std::vector<std::shared_ptr<Font>>;
    return *fonts;
}

std::int32_t WxMeasureContext::PairWidth(Font& font, std::string_view pair)
{
    const auto key = static_cast<std::uint16_t>(static_cast<unsigned char>(pair[0]) << 8 |
                                                static_cast<unsigned char>(pair[1]));
    const auto found = font.pairWidths.find(key);
    if (found != font.pairWidths.end())
        return found->second;
    m_dc.SetFont(font.font);
    const std::int32_t width = m_dc.GetTextExtent(RunText(font.spec, pair)).x;
    font.pairWidths.emplace(key, width);
    return width;
}

std::int32_t WxMeasureContext::ClusterWidth(Font& font, std::string_view cluster)
{
    const auto found = font.clusterWidths.find(std::string(cluster));
    if (found != font.clusterWidths.end())
        return found->second;
    m_dc.SetFont(font.font);
    const std::int32_t width = m_dc.GetTextExtent(RunText(font.spec, cluster)).x;
    font.clusterWidths.emplace(std::string(cluster), width);
    return width;
}

const wxFont& WxMeasureContext::MeasuringFont(const FontSpec& spec)
{
    return Find(spec).font;
}

void WxMeasureContext::ForEachCharacter(
    const FontSpec& spec, std::string_view text,
    const std::function<void(size_t, size_t, std::int32_t)>& piece)
{
    Font& font = Find(spec);
    const CodePage page = PageOf(spec);
    const auto isMark = [&](size_t at) {
        return at < text.size() && font.marks[static_cast<unsigned char>(text[at])];
    };
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (IsLeadByte(page, byte) && i + 1 < text.size()) {
            piece(i, 2, PairWidth(font, text.substr(i, 2)));
            i += 2;
            continue;
        }
        // A letter and the marks that follow it are one character: apart, a mark is drawn on a
        // dotted circle of its own.
        size_t end = i + 1;
        while (isMark(end))
            ++end;
        piece(i, end - i,
              end == i + 1 ? font.widths[byte] : ClusterWidth(font, text.substr(i, end - i)));
        i = end;
    }
}

FontMetrics WxMeasureContext::GetMetrics(const FontSpec& font)
{
    return Find(font).metrics;
}

std::int32_t WxMeasureContext::GetTextWidth(const FontSpec& font, std::string_view text)
{
    Font& entry = Find(font);
    if (!BytesAreCharacters(font, text)) {
        m_dc.SetFont(entry.font);
        return m_dc.GetTextExtent(RunText(font, text)).x;
    }
    std::int32_t width = 0;
    ForEachCharacter(font, text, [&](size_t, size_t, std::int32_t w) { width += w; });
    return width;
}

WxDrawContext::WxDrawContext(wxDC& dc, WxMeasureContext& measure, std::vector<DrawnText>* drawn,
                             bool keepLayouts)
    : m_dc(dc), m_measure(measure), m_drawn(drawn),
      // Pixels of a screen or a bitmap; printers and files draw outlines.
      m_raster(dc.IsKindOf(wxCLASSINFO(wxMemoryDC)) || dc.IsKindOf(wxCLASSINFO(wxWindowDC))),
      m_keepLayouts(keepLayouts)
{
}

void WxDrawContext::DrawText(const FontSpec& font, std::int32_t x, std::int32_t baseline,
                             std::string_view text)
{
    if (text.empty())
        return;
    m_dc.SetFont(m_measure.MeasuringFont(font));
    const std::int32_t top = baseline - m_measure.GetMetrics(font).ascent;
    DrawnText* drawn = nullptr;
    if (m_drawn) {
        m_drawn->push_back({font, x, baseline, std::string(text)});
        drawn = &m_drawn->back();
        drawn->deviceLeft = m_dc.LogicalToDeviceX(x);
        drawn->deviceRight = drawn->deviceLeft;
        drawn->deviceTop = m_dc.LogicalToDeviceY(top);
        drawn->deviceBottom = m_dc.LogicalToDeviceY(top + m_measure.GetMetrics(font).height);
    }
    // Word by word, each where measuring put it; letter by letter where the font is small on
    // the device.
    const double devicePixelsPerEm =
        std::abs(m_dc.LogicalToDeviceYRel(m_measure.GetMetrics(font).height));
    // Letters that join (Arabic) take their shapes from their neighbours: words stay whole.
    const bool letters = m_raster && devicePixelsPerEm < kWholeWordPixels &&
                         !(font.sourceSet == 0 && font.charset == 178);
    // A page drawn letter by letter draws the same few letters thousands of times: on a
    // device that draws through cairo they are laid out once. Whatever the DC's text drawing
    // would do beyond showing the text (a background, a raster operation, mirroring) goes
    // through the DC.
    const wxFont& wxFontOfRun = m_measure.MeasuringFont(font);
    const PangoFontDescription* description = DescriptionOf(wxFontOfRun);
    cairo_t* cr = m_keepLayouts && m_raster && description &&
                          m_dc.GetBackgroundMode() == wxBRUSHSTYLE_TRANSPARENT &&
                          m_dc.GetLogicalFunction() == wxCOPY &&
                          m_dc.GetLayoutDirection() != wxLayout_RightToLeft
                      ? CairoContextOf(m_dc)
                      : nullptr;
    if (cr)
        m_measure.Layouts().Use(cr);
    int previousRight = std::numeric_limits<int>::min();
    size_t unitStart = std::string_view::npos;
    std::int32_t unitX = x;
    std::int32_t pen = x;
    const auto flush = [&](size_t end) {
        if (unitStart == std::string_view::npos)
            return;
        // A word keeps the blanks after it, so the drawn text (a PDF's, say) reads as typed.
        const std::string_view bytes = text.substr(unitStart, end - unitStart);
        // Placed by its own baseline: where a fallback font supplies glyphs, the text sits
        // lower than the run's font's ascent says.
        const wxString shown = RunText(font, bytes);
        const wxCoord top = baseline - HeightAboveBaseline(font, bytes, shown);
        if (cr && shown.find('\n') == wxString::npos)
            ShowLayout(cr, m_measure.Layouts().Find(wxFontOfRun, description, shown),
                       m_dc.GetTextForeground(), unitX, top);
        else
            m_dc.DrawText(shown, unitX, top);
        if (drawn) {
            const size_t ink = bytes.find_last_not_of(' ');
            const wxString visible =
                RunText(font, bytes.substr(0, ink == bytes.npos ? 0 : ink + 1));
            const int left = m_dc.LogicalToDeviceX(unitX);
            const int right = m_dc.LogicalToDeviceX(unitX + m_dc.GetTextExtent(visible).x);
            if (left + 1 < previousRight)
                drawn->overlapsWithin = true;
            previousRight = right;
            drawn->deviceRight = right;
        }
        unitStart = std::string_view::npos;
    };
    bool afterBlank = false;
    m_measure.ForEachCharacter(font, text, [&](size_t offset, size_t length, std::int32_t width) {
        const bool blank = length == 1 && text[offset] == ' ';
        if (letters || (afterBlank && !blank))
            flush(offset);
        if (unitStart == std::string_view::npos && !(letters && blank)) {
            unitStart = offset;
            unitX = pen;
        }
        afterBlank = blank;
        pen += width;
    });
    flush(text.size());
}

wxCoord WxDrawContext::HeightAboveBaseline(const FontSpec& font, std::string_view bytes,
                                           const wxString& shown)
{
    auto kept = std::find_if(m_heights.begin(), m_heights.end(),
                             [&font](const auto& known) { return known.first == font; });
    if (kept == m_heights.end())
        kept = m_heights.insert(m_heights.end(), {font, {}});
    auto [at, added] = kept->second.try_emplace(std::string(bytes), 0);
    if (added) {
        wxCoord width = 0, height = 0, descent = 0;
        m_dc.GetTextExtent(shown, &width, &height, &descent);
        at->second = height - descent;
    }
    return at->second;
}

TwipsRect WxDrawContext::GetClipBox() const
{
    wxCoord x = 0, y = 0, w = 0, h = 0;
    m_dc.GetClippingBox(&x, &y, &w, &h);
    if (w <= 0 || h <= 0)
        return DrawContext::GetClipBox();
    return {x, y, x + w, y + h};
}

} // namespace qx
