#include "foundation/styled_text/layout_dc_ui.h"

#include <wx/dcclient.h>
#include <wx/dcgraph.h>
#include <wx/display.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>

#include <pango/pango.h>

#include <string>

#include "foundation/text/text_edge_ui.h"

namespace qx {
namespace {

class FixedPpiImpl : public wxGCDCImpl {
public:
    FixedPpiImpl(wxDC* owner, wxGraphicsContext* context, const wxSize& ppi,
                 std::shared_ptr<TextExtents> kept)
        : wxGCDCImpl(owner, context), m_ppi(ppi),
          m_extents(kept ? std::move(kept) : std::make_shared<TextExtents>())
    {
    }
    wxSize GetPPI() const override { return m_ppi; }

    // Laying out a paragraph measures the same texts again and again (the character height
    // and width with every run, a line's text while its breaks are found), and drawing it
    // measures each line again: each answer is kept in the context's extents.
    void DoGetTextExtent(const wxString& text, wxCoord* x, wxCoord* y, wxCoord* descent,
                         wxCoord* externalLeading, const wxFont* theFont) const override
    {
        const wxFont& font = theFont && theFont->IsOk() ? *theFont : GetFont();
        const wxNativeFontInfo* info = font.IsOk() ? font.GetNativeFontInfo() : nullptr;
        if (!info || !info->description) {
            wxGCDCImpl::DoGetTextExtent(text, x, y, descent, externalLeading, theFont);
            return;
        }
        const TextExtents::Extent& extent = m_extents->Find(text, info->description, [&] {
            TextExtents::Extent measured;
            wxGCDCImpl::DoGetTextExtent(text, &measured.x, &measured.y, &measured.descent,
                                        &measured.leading, theFont);
            return measured;
        });
        if (x)
            *x = extent.x;
        if (y)
            *y = extent.y;
        if (descent)
            *descent = extent.descent;
        if (externalLeading)
            *externalLeading = extent.leading;
    }

private:
    wxSize m_ppi;
    std::shared_ptr<TextExtents> m_extents;
};

// Holds the client context so that it is made before, and outlives, the context over it.
struct ClientHolder {
    std::unique_ptr<wxClientDC> client;
};

class LayoutDC : private ClientHolder, public wxDC {
public:
    LayoutDC(std::unique_ptr<wxClientDC> client, wxGraphicsContext* context, const wxSize& ppi,
             std::shared_ptr<TextExtents> kept)
        : ClientHolder{std::move(client)},
          wxDC(new FixedPpiImpl(this, context, ppi, std::move(kept)))
    {
    }
};

// Draws on another context's surface, as it stands (transformation and clipping).
class MeasuredDC : public wxDC {
public:
    MeasuredDC(wxGraphicsContext* context, const wxSize& ppi, std::shared_ptr<TextExtents> kept)
        : wxDC(new FixedPpiImpl(this, context, ppi, std::move(kept)))
    {
    }
};

} // namespace

TextExtents::~TextExtents()
{
    Clear();
}

void TextExtents::Clear()
{
    for (auto& [key, extent] : m_extents)
        pango_font_description_free(extent.font);
    m_extents.clear();
}

const TextExtents::Extent& TextExtents::Find(const wxString& text, PangoFontDescription* font,
                                             const std::function<Extent()>& measure)
{
    std::string key = WxToUtf8(text);
    const guint hash = pango_font_description_hash(font);
    key.append(reinterpret_cast<const char*>(&hash), sizeof hash);
    auto it = m_extents.find(key);
    if (it == m_extents.end() || !pango_font_description_equal(it->second.font, font)) {
        Extent extent = measure();
        if (it != m_extents.end()) {
            pango_font_description_free(it->second.font);
            m_extents.erase(it);
        }
        extent.font = pango_font_description_copy(font);
        it = m_extents.emplace(std::move(key), extent).first;
    }
    return it->second;
}

std::unique_ptr<wxDC> MakeLayoutDC(wxWindow& window, const wxSize& ppi,
                                   std::shared_ptr<TextExtents> kept)
{
    auto client = std::make_unique<wxClientDC>(&window);
    void* cairo = client->GetImpl()->GetCairoContext();
    if (cairo == nullptr)
        return nullptr;
    // A context made from the native one has no window, so font changes do not ask the
    // display for its resolution.
    wxGraphicsContext* context =
        wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cairo);
    return std::make_unique<LayoutDC>(std::move(client), context, ppi, std::move(kept));
}

std::unique_ptr<wxDC> MakeMeasuredDC(wxDC& target, const wxSize& ppi,
                                     std::shared_ptr<TextExtents> kept)
{
    void* cairo = target.GetImpl()->GetCairoContext();
    if (cairo == nullptr)
        return nullptr;
    wxGraphicsContext* context =
        wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cairo);
    return std::make_unique<MeasuredDC>(context, ppi, std::move(kept));
}

wxSize WindowLayoutPpi(const wxWindow& window)
{
    return wxDisplay(&window).GetPPI();
}

} // namespace qx
