#include "foundation/styled_text/layout_dc_ui.h"

#include <wx/dcclient.h>
#include <wx/dcgraph.h>
#include <wx/display.h>
#include <wx/graphics.h>

namespace qx {
namespace {

class FixedPpiImpl : public wxGCDCImpl {
public:
    FixedPpiImpl(wxDC* owner, wxGraphicsContext* context, const wxSize& ppi)
        : wxGCDCImpl(owner, context), m_ppi(ppi)
    {
    }
    wxSize GetPPI() const override { return m_ppi; }

private:
    wxSize m_ppi;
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
