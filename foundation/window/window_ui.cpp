/*
 * Connects wx windows, fonts and menus to the stored settings and screen metrics.
 * ReadScreenMetrics comes first: it records the pixels per inch that MakeWxFont divides by and
 * fills the one shared font that IconTitleFont hands out. Placements pass through a
 * WindowPlacement on their way between a window and a settings section. The screen combo, the
 * printer combo and the printer font source draw on the same sorted face list, so they agree on
 * names apart from faces that cannot be stored.
 */
#include "foundation/window/window_ui.h"

#include <wx/ctrlsub.h>
#include <wx/dcscreen.h>
#include <wx/fontenum.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <set>
#include <vector>

#include "foundation/text/text_edge_ui.h"
#include "foundation/window/screen_metrics.h"

namespace qx {
namespace {

// The font is constructed on the first call and lives until exit. ReadScreenMetrics assigns
// through this reference, so before that call IconTitleFont returns a default, invalid wxFont.
wxFont& IconFont()
{
    static wxFont font;
    return font;
}

wxArrayString SortedFaces()
{
    wxArrayString faces = wxFontEnumerator::GetFacenames();
    faces.Sort();
    wxArrayString unique;
    // Sorting has put equal names side by side, so comparing with the last one kept is enough to
    // drop duplicates.
    for (const wxString& face : faces)
        if (unique.empty() || unique.Last() != face)
            unique.Add(face);
    return unique;
}

bool IsSymbolFace(const wxString& face)
{
    const wxString lower = face.Lower();
    return lower == wxS("symbol") || lower.StartsWith(wxS("wingdings")) ||
           lower == wxS("webdings") || lower.Contains(wxS("dingbats"));
}

// Appends in depth-first order, a window before its own descendants; this order is the Tab order.
// A child that is no stop itself is still searched, so controls inside plain panels are found.
void CollectTabStops(wxWindow& parent, std::vector<wxWindow*>& out)
{
    for (wxWindow* child : parent.GetChildren()) {
        if (child->IsTopLevel())
            continue;
        if (child->IsShown() && child->IsEnabled() && parent.IsEnabled() &&
            child->AcceptsFocusFromKeyboard())
            out.push_back(child);
        CollectTabStops(*child, out);
    }
}

} // namespace

void ReadScreenMetrics()
{
    const wxSize ppi = wxScreenDC().GetPPI();
    SetScreenPixelsPerInch(ppi.x, ppi.y);
    IconFont() = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
}

const wxFont& IconTitleFont()
{
    return IconFont();
}

WindowPlacement GetWindowPlacement(const wxTopLevelWindow& window)
{
    WindowPlacement p;
    p.showCmd = window.IsIconized()    ? SW_SHOWMINIMIZED
                : window.IsMaximized() ? SW_SHOWMAXIMIZED
                                       : SW_SHOWNORMAL;
    p.flags = window.IsMaximized() ? WPF_RESTORETOMAXIMIZED : 0;
    // Maximized or not, the rectangle is the one the window has when restored.
    const wxRect r = window.IsMaximized() || window.IsIconized()
                         ? wxRect(window.GetPosition(), window.GetSize())
                         : window.GetRect();
    p.rcNormalPosition = {r.x, r.y, r.x + r.width, r.y + r.height};
    return p;
}

bool SaveWindowPlacement(const wxTopLevelWindow& window, const std::string& section)
{
    return WriteWindowPlacement(section, GetWindowPlacement(window));
}

bool RestoreWindowPlacement(wxTopLevelWindow& window, const std::string& section)
{
    WindowPlacement p;
    if (!ReadWindowPlacement(section, p))
        return false;
    const PlacementRect& r = p.rcNormalPosition;
    // An empty or inverted rectangle leaves the size alone, but the maximized state is still
    // applied and the result is still true. A placement saved as minimized comes back unmaximized,
    // not minimized.
    if (r.Width() > 0 && r.Height() > 0)
        window.SetSize(r.left, r.top, r.Width(), r.Height());
    window.Maximize(p.showCmd == SW_SHOWMAXIMIZED);
    return true;
}

wxFont MakeWxFont(const LogFont& font)
{
    // Pixels to points: at 96 pixels per inch a height of -16 gives -12, hence 12 points. The sign
    // is dropped, and a height of 0 becomes 1 point.
    const int points = std::max(1, std::abs(MulDiv(font.lfHeight, 72, ScreenPixelsPerInchY())));
    wxFontInfo info(points);
    info.FaceName(StoredToWx(font.lfFaceName))
        .Bold(font.lfWeight >= FW_BOLD)
        .Italic(font.lfItalic != 0)
        .Underlined(font.lfUnderline != 0);
    return wxFont(info);
}

void FillComboWithPointSizes(wxItemContainer& combo)
{
    combo.Clear();
    for (int size : StandardPointSizes())
        combo.Append(wxString::Format(wxS("%d"), size));
}

void FillComboWithScreenFonts(wxItemContainer& combo)
{
    combo.Clear();
    combo.Append(SortedFaces());
}

void FillComboWithPrinterFonts(wxItemContainer& combo)
{
    FillComboWithScreenFonts(combo);
}

PrinterFontSource SystemPrinterFonts()
{
    // The faces are listed each time the source is called, not when it is made.
    return [] {
        std::vector<std::pair<std::string, int>> fonts;
        for (const wxString& face : SortedFaces()) {
            std::string name = WxToStored(face);
            if (name.empty() || StoredToWx(name) != face)
                continue; // a face outside the 8-bit set cannot be stored
            fonts.emplace_back(std::move(name), IsSymbolFace(face) ? SYMBOL_CHARSET : ANSI_CHARSET);
        }
        return fonts;
    };
}

bool CycleTabFocus(const wxKeyEvent& event, wxWindow& container)
{
    if (event.GetKeyCode() != WXK_TAB || event.ControlDown() || event.AltDown())
        return false;
    std::vector<wxWindow*> stops;
    CollectTabStops(container, stops);
    // With no stop to go to, the key still counts as handled and the focus stays put.
    if (stops.empty())
        return true;
    wxWindow* focus = wxWindow::FindFocus();
    const auto it = std::find(stops.begin(), stops.end(), focus);
    // -1 stands for a focus that is nowhere or on a window that is not one of the stops.
    const int current = it == stops.end() ? -1 : static_cast<int>(it - stops.begin());
    wxWindow* next = stops[NextTabStop(static_cast<int>(stops.size()), current, event.ShiftDown())];
    // Collapsing comes before selecting: when the only stop is a text control, it is both losing
    // and gaining, and must end with its text selected.
    if (auto* losing = dynamic_cast<wxTextCtrl*>(focus))
        losing->SetSelection(0, 0);
    if (auto* gaining = dynamic_cast<wxTextCtrl*>(next))
        gaining->SelectAll();
    next->SetFocus();
    return true;
}

void TrackContextMenu(wxWindow& window, int x, int y, wxMenu& menu)
{
    const wxPoint at = x == -1 && y == -1 ? wxPoint(5, 5) : window.ScreenToClient(wxPoint(x, y));
    window.PopupMenu(&menu, at);
}

} // namespace qx
