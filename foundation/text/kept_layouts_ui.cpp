/*
 * Keeps shaped Pango layouts so that repeated text is drawn without being shaped again. A caller
 * takes the cairo context from the DC and the description from the font, calls Use so the shared
 * Pango context matches the target, then gets a layout from Find and draws it with ShowLayout.
 * Find depends on Use having run, because new layouts are made from that context. The map holds
 * the layouts and the list their order of use; both contain the same keys.
 */
#include "foundation/text/kept_layouts_ui.h"

#include <pango/pangocairo.h>
#include <wx/dc.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>

#include "foundation/text/text_edge_ui.h"

namespace qx {

cairo_t* CairoContextOf(wxDC& dc)
{
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    // The native context is a cairo_t only under the cairo renderer, so this test has to come
    // before the cast.
    if (!gc || gc->GetRenderer() != wxGraphicsRenderer::GetCairoRenderer())
        return nullptr;
    return static_cast<cairo_t*>(gc->GetNativeContext());
}

const PangoFontDescription* DescriptionOf(const wxFont& font)
{
    // The description stays the property of the font: do not free it or keep it longer than the
    // font.
    const wxNativeFontInfo* info = font.IsOk() ? font.GetNativeFontInfo() : nullptr;
    return info ? info->description : nullptr;
}

void ShowLayout(cairo_t* cr, PangoLayout* layout, const wxColour& colour, double x, double y)
{
    cairo_save(cr);
    cairo_set_source_rgba(cr, colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0,
                          colour.Alpha() / 255.0);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    // cairo_restore does not bring back the path, so the point set by cairo_move_to would
    // otherwise stay and join the caller's next path.
    cairo_new_path(cr);
}

int LayoutWidth(PangoLayout* layout)
{
    // This is the logical width, which counts advances and blanks, not the extent of the ink.
    int width = 0;
    pango_layout_get_pixel_size(layout, &width, nullptr);
    return width;
}

KeptTextLayouts::~KeptTextLayouts()
{
    for (auto& [key, entry] : m_entries)
        Release(entry);
    if (m_context)
        g_object_unref(m_context);
    if (m_options)
        cairo_font_options_destroy(m_options);
}

void KeptTextLayouts::Use(cairo_t* cr)
{
    cairo_matrix_t matrix;
    // Only the four linear parts are compared below. A mere shift of the origin, as in scrolling,
    // keeps the layouts.
    cairo_get_matrix(cr, &matrix);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_surface_get_font_options(cairo_get_target(cr), options);
    // Testing m_context first also keeps a null m_options out of the comparison on the first call.
    const bool same = m_context && matrix.xx == m_matrix[0] && matrix.xy == m_matrix[1] &&
                      matrix.yx == m_matrix[2] && matrix.yy == m_matrix[3] &&
                      cairo_font_options_equal(options, m_options);
    if (same) {
        cairo_font_options_destroy(options);
        return;
    }
    // The context is updated and not replaced, since the kept layouts refer to it and notice its
    // change themselves.
    if (!m_context)
        m_context = pango_cairo_create_context(cr);
    else
        pango_cairo_update_context(cr, m_context);
    m_matrix[0] = matrix.xx;
    m_matrix[1] = matrix.xy;
    m_matrix[2] = matrix.yx;
    m_matrix[3] = matrix.yy;
    if (m_options)
        cairo_font_options_destroy(m_options);
    // Takes over the options created above; the early return has to destroy them instead.
    m_options = options;
}

PangoLayout* KeptTextLayouts::Find(const wxFont& font, const PangoFontDescription* description,
                                   const wxString& text)
{
    // The key is the text, then the hash of the description, then one byte of flags: 1 for
    // underlined, 2 for struck through, 3 for both. The suffix has a fixed size, so texts of
    // different lengths cannot share a key.
    std::string key = WxToUtf8(text);
    const std::size_t length = key.size();
    const guint hash = pango_font_description_hash(description);
    key.append(reinterpret_cast<const char*>(&hash), sizeof hash);
    // Underlining is the font's and not its description's: it goes on as the layout's attributes.
    key.push_back(static_cast<char>(font.GetUnderlined() | font.GetStrikethrough() << 1));
    if (auto it = m_entries.find(key); it != m_entries.end()) {
        if (pango_font_description_equal(it->second.font, description)) {
            // Splicing moves the node to the newest end without invalidating the iterator stored
            // in the entry.
            m_ages.splice(m_ages.end(), m_ages, it->second.age);
            return it->second.layout;
        }
        Erase(it); // another font with the same hash
    }
    // Makes room before inserting, so the map stays within kMaxLayouts. The front of the list is
    // the key unused for longest.
    if (m_entries.size() >= kMaxLayouts)
        Erase(m_entries.find(m_ages.front()));
    PangoLayout* layout = pango_layout_new(m_context);
    pango_layout_set_font_description(layout, description);
    // `length` leaves the hash and flags at the end of the key out of the text.
    pango_layout_set_text(layout, key.data(), static_cast<int>(length));
    font.GTKSetPangoAttrs(layout);
    // The list takes a copy here because the key is moved into the map afterwards.
    m_ages.push_back(key);
    Entry entry{layout, pango_font_description_copy(description), std::prev(m_ages.end())};
    m_entries.emplace(std::move(key), entry);
    // The cache keeps the only reference it made: callers must not unref the layout, and a later
    // Find may release it.
    return layout;
}

void KeptTextLayouts::Release(Entry& entry)
{
    g_object_unref(entry.layout);
    pango_font_description_free(entry.font);
}

void KeptTextLayouts::Erase(Entries::iterator it)
{
    Release(it->second);
    // The list node goes first, while the map entry that holds its iterator still exists.
    m_ages.erase(it->second.age);
    m_entries.erase(it);
}

} // namespace qx
