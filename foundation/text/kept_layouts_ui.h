// Texts laid out by Pango once and drawn again and again on a DC that draws through cairo. A
// DC's own DrawText makes a Pango context and layout for every text, shapes it again each
// time and then measures it for the DC's bounding box; the kept layouts draw the same pixels
// (the DC's font, its Pango attributes, the colour given) without either.
#pragma once

#include <wx/colour.h>
#include <wx/font.h>

#include <list>
#include <string>
#include <unordered_map>

class wxDC;
class wxString;
typedef struct _cairo cairo_t;
typedef struct _cairo_font_options cairo_font_options_t;
typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoFontDescription PangoFontDescription;

namespace qx {

// The cairo context a DC draws through, or null when it draws through something else.
cairo_t* CairoContextOf(wxDC& dc);
// The Pango description of a toolkit font, or null when it has none.
const PangoFontDescription* DescriptionOf(const wxFont& font);
// Draws a laid-out text with its top left at (x, y) in the context's user units.
void ShowLayout(cairo_t* cr, PangoLayout* layout, const wxColour& colour, double x, double y);
// The width of a laid-out text in pixels.
int LayoutWidth(PangoLayout* layout);

// The texts laid out last, dropped least recently used first.
class KeptTextLayouts {
public:
    KeptTextLayouts() = default;
    ~KeptTextLayouts();
    KeptTextLayouts(const KeptTextLayouts&) = delete;
    KeptTextLayouts& operator=(const KeptTextLayouts&) = delete;

    // Follows the target's font options and scale; when they change, the kept layouts are
    // laid out again as they are next used. Pango would take every update as a change.
    void Use(cairo_t* cr);
    // The text laid out in the font (a font with a Pango description; Use first).
    PangoLayout* Find(const wxFont& font, const PangoFontDescription* description,
                      const wxString& text);

private:
    static constexpr size_t kMaxLayouts = 1024; // a few screenfuls of cells, a page's letters
    struct Entry {
        PangoLayout* layout;
        PangoFontDescription* font;
        std::list<std::string>::iterator age;
    };
    using Entries = std::unordered_map<std::string, Entry>;

    static void Release(Entry& entry);
    void Erase(Entries::iterator it);

    PangoContext* m_context = nullptr;
    double m_matrix[4] = {0, 0, 0, 0};         // the linear part of the target's matrix
    cairo_font_options_t* m_options = nullptr; // the target's, when m_context was updated
    Entries m_entries;
    std::list<std::string> m_ages; // keys, least recently used first
};

} // namespace qx
