#include "foundation/styled_text/layout_dc_ui.h"

#include <wx/dcclient.h>
#include <wx/dcgraph.h>
#include <wx/display.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>

#include <pango/pango.h>

#include <string>
#include <unordered_map>

#include "foundation/text/text_edge_ui.h"

namespace qx {
namespace {

class FixedPpiImpl : public wxGCDCImpl {
public:
    FixedPpiImpl(wxDC* owner, wxGraphicsContext* context, const wxSize& ppi)
        : wxGCDCImpl(owner, context), m_ppi(ppi)
    {
    }
    ~FixedPpiImpl() override
    {
        for (auto& [key, extent] : m_extents)
            pango_font_description_free(extent.font);
    }
    wxSize GetPPI() const override { return m_ppi; }

    // Laying out a paragraph measures the same texts again and again (the character height
    // and width with every run, a line's text while its breaks are found): each answer is
    // kept for the context's life, which is one layout pass.
    void DoGetTextExtent(const wxString& text, wxCoord* x, wxCoord* y, wxCoord* descent,
                         wxCoord* externalLeading, const wxFont* theFont) const override
    {
        const wxFont& font = theFont && theFont->IsOk() ? *theFont : GetFont();
        const wxNativeFontInfo* info = font.IsOk() ? font.GetNativeFontInfo() : nullptr;
        if (!info || !info->description) {
            wxGCDCImpl::DoGetTextExtent(text, x, y, descent, externalLeading, theFont);
            return;
        }
        std::string key = WxToUtf8(text);
        const guint hash = pango_font_description_hash(info->description);
        key.append(reinterpret_cast<const char*>(&hash), sizeof hash);
        auto it = m_extents.find(key);
        if (it == m_extents.end() ||
            !pango_font_description_equal(it->second.font, info->description)) {
            Extent extent;
            wxGCDCImpl::DoGetTextExtent(text, &extent.x, &extent.y, &extent.descent,
                                        &extent.leading, theFont);
            if (it != m_extents.end()) {
                pango_font_description_free(it->second.font);
                m_extents.erase(it);
            }
            extent.font = pango_font_description_copy(info->description);
            it = m_extents.emplace(std::move(key), extent).first;
        }
        const Extent& extent = it->second;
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
    struct Extent {
        PangoFontDescription* font = nullptr;
        wxCoord x = 0, y = 0, descent = 0, leading = 0;
    };

    wxSize m_ppi;
    mutable std::unordered_map<std::string, Extent> m_extents;
};

// Holds the client context so that it is made before, and outlives, the context over it.
struct ClientHolder {
    std::unique_ptr<wxClientDC> client;
};

class LayoutDC : private ClientHolder, public wxDC {
public:
    LayoutDC(std::unique_ptr<wxClientDC> client, wxGraphicsContext* context, const wxSize& ppi)
        : ClientHolder{std::move(client)}, wxDC(new FixedPpiImpl(this, context, ppi))
    {
    }
};

} // namespace

std::unique_ptr<wxDC> MakeLayoutDC(wxWindow& window, const wxSize& ppi)
{
    auto client = std::make_unique<wxClientDC>(&window);
    void* cairo = client->GetImpl()->GetCairoContext();
    if (cairo == nullptr)
        return nullptr;
    // A context made from the native one has no window, so font changes do not ask the
    // display for its resolution.
    wxGraphicsContext* context =
        wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cairo);
    return std::make_unique<LayoutDC>(std::move(client), context, ppi);
}

wxSize WindowLayoutPpi(const wxWindow& window)
{
    return wxDisplay(&window).GetPPI();
}

} // namespace qx
