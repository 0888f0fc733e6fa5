#include "foundation/views/control_anchor_layout_ui.h"

#include <algorithm>

#include <wx/window.h>

namespace qx {
namespace {

AnchorRect RectOf(const wxWindow& control)
{
    // Child windows are placed in their parent's client coordinates.
    const wxRect r = control.GetRect();
    return {r.GetLeft(), r.GetTop(), r.GetLeft() + r.GetWidth(), r.GetTop() + r.GetHeight()};
}

} // namespace

void ControlAnchorLayout::Attach(wxWindow* dialog)
{
    m_dialog = dialog;
    if (dialog)
        dialog->GetClientSize(&m_baseWidth, &m_baseHeight);
}

void ControlAnchorLayout::AddControl(int id, std::uint32_t flags)
{
    if (!m_dialog)
        return;
    const wxWindow* control = m_dialog->FindWindow(id);
    if (!control || control == m_dialog)
        return;
    m_entries.push_back({id, flags, RectOf(*control)});
}

void ControlAnchorLayout::Resize(int width, int height)
{
    if (!m_dialog || m_entries.empty())
        return;
    const int dx = width - m_baseWidth;
    const int dy = height - m_baseHeight;
    for (const Entry& entry : m_entries) {
        wxWindow* control = m_dialog->FindWindow(entry.id);
        if (!control)
            continue;
        const AnchorRect r = AnchorControl(entry.designed, RectOf(*control), entry.flags, dx, dy);
        // Below the designed size an edge may pass its opposite one: the control is then empty,
        // never of a negative size, which the toolkit refuses.
        control->SetSize(r.left, r.top, std::max(0, r.right - r.left),
                         std::max(0, r.bottom - r.top), wxSIZE_ALLOW_MINUS_ONE);
    }
    m_dialog->Refresh(true);
}

} // namespace qx
