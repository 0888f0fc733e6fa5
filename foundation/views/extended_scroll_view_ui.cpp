/*
 * Runs a scrolled panel of child controls as a document view. Activation and update calls move
 * data between the controls and the view, while focus events keep a weak reference to the last
 * focused child, which SetFocus uses to return there. Tab, line and wheel scrolling are worked out
 * here in pixels and clamped at zero before they reach Scroll.
 */
#include "foundation/views/extended_scroll_view_ui.h"

#include <algorithm>

#include "foundation/window/window_ui.h"

namespace qx {

CExtendedScrollView::CExtendedScrollView(wxWindow* parent, wxWindowID id)
    : wxScrolled<wxPanel>(parent, id, wxDefaultPosition, wxDefaultSize,
                          wxHSCROLL | wxVSCROLL | wxTAB_TRAVERSAL)
{
    // One-pixel units, so the scroll rule can place a control exactly.
    SetScrollRate(1, 1);
    SetVirtualSize(100, 100);
    // The hook event comes before the focused child handles the key, so a Tab pressed inside a
    // child is seen here first.
    Bind(wxEVT_CHAR_HOOK, &CExtendedScrollView::OnCharHook, this);
    Bind(wxEVT_CHILD_FOCUS, &CExtendedScrollView::OnChildFocus, this);
    Bind(wxEVT_SCROLLWIN_LINEUP, &CExtendedScrollView::OnLineScroll, this);
    Bind(wxEVT_SCROLLWIN_LINEDOWN, &CExtendedScrollView::OnLineScroll, this);
    // The toolkit would move a pixel-unit view by a few pixels a notch.
    Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) { ScrollByWheel(event); });
}

void CExtendedScrollView::ScrollByWheel(const wxMouseEvent& event)
{
    // A delta of zero would divide by zero below.
    const int delta = event.GetWheelDelta();
    if (delta <= 0)
        return;
    // Fine-grained wheels send parts of a notch, so the remainder is carried over. With a delta of
    // 120 and turns of 50, the third event makes 150: one notch is scrolled and 30 is kept.
    // Division truncates toward zero, so turning the other way works alike.
    m_wheelRotation += event.GetWheelRotation();
    const int notches = m_wheelRotation / delta;
    m_wheelRotation -= notches * delta;
    if (notches == 0)
        return;
    int x = 0, y = 0;
    GetViewStart(&x, &y);
    if (event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL) {
        Scroll(std::max(0, x + notches * event.GetLinesPerAction() * kLineStep), y);
        return;
    }
    // A page step leaves one line of overlap: a client height of 400 moves 384 pixels. The maximum
    // keeps the step at a line or more in a very low view.
    const int step = event.IsPageScroll()
                         ? std::max(kLineStep, GetClientSize().GetHeight() - kLineStep)
                         : event.GetLinesPerAction() * kLineStep;
    // Turning away from the user (a positive rotation) moves the text down into view: up.
    Scroll(x, std::max(0, y - notches * step));
}

void CExtendedScrollView::OnUpdate(CView*, uint32_t, CObject*)
{
    UpdateData(false);
    Refresh();
}

void CExtendedScrollView::OnActivateView(bool activate, CView* activated, CView* deactivated)
{
    if (!activate)
        UpdateData(true);
    RememberFocus();
    CView::OnActivateView(activate, activated, deactivated);
}

void CExtendedScrollView::OnActivateFrame(bool active)
{
    if (!active)
        RememberFocus();
}

bool CExtendedScrollView::UpdateData(bool saveAndValidate)
{
    // Nothing is transferred unless every validator accepts its control.
    if (saveAndValidate)
        return Validate() && TransferDataFromWindow();
    return TransferDataToWindow();
}

void CExtendedScrollView::RememberFocus()
{
    // Focus on the view itself or outside it is ignored, so the child remembered earlier stays
    // remembered.
    wxWindow* focus = wxWindow::FindFocus();
    if (focus && focus != this && IsDescendant(focus))
        m_focus = focus;
}

void CExtendedScrollView::ScrollFocusIntoView()
{
    wxWindow* focus = wxWindow::FindFocus();
    if (!focus || focus == this || !IsDescendant(focus))
        return;
    const wxRect client = GetClientRect();
    // The control's edges in this view's client coordinates.
    const wxPoint top = ScreenToClient(focus->GetScreenPosition());
    const int height = focus->GetSize().GetHeight();
    // GetBottom is the last row inside, hence the + 1: in a client area 100 high, a control at 80
    // with height 20 ends at 100 and counts as visible.
    if (top.y >= client.GetTop() && top.y + height <= client.GetBottom() + 1)
        return;
    // Scroll takes positions in the whole virtual area, so the client coordinate is converted
    // first: a control at virtual 300 scrolls the view to 296.
    const int virtualTop = CalcUnscrolledPosition(top).y;
    Scroll(0, std::max(0, virtualTop - kTabScrollMargin));
}

void CExtendedScrollView::OnCharHook(wxKeyEvent& event)
{
    if (!CycleTabFocus(event, *this)) {
        event.Skip();
        return;
    }
    RememberFocus();
    ScrollFocusIntoView();
}

void CExtendedScrollView::SetFocus()
{
    // The weak reference turns null when the child is destroyed; the descendant test also rejects
    // a child since moved to another parent.
    if (wxWindow* remembered = m_focus.get(); remembered && IsDescendant(remembered)) {
        remembered->SetFocus();
        return;
    }
    m_focus = nullptr;
    wxScrolled<wxPanel>::SetFocus();
}

void CExtendedScrollView::OnChildFocus(wxChildFocusEvent& event)
{
    RememberFocus();
    // Skipping lets the base classes handle the focus change too.
    event.Skip();
}

bool CExtendedScrollView::ShouldScrollToChildOnFocus(wxWindow*)
{
    // Only a Tab scrolls, by its own rule; a click on a partly hidden control leaves the view.
    return false;
}

// The event is not skipped, so the toolkit does not add its own one-pixel line to this step.
void CExtendedScrollView::OnLineScroll(wxScrollWinEvent& event)
{
    const int step = event.GetEventType() == wxEVT_SCROLLWIN_LINEUP ? -kLineStep : kLineStep;
    int x = 0, y = 0;
    GetViewStart(&x, &y);
    if (event.GetOrientation() == wxVERTICAL)
        Scroll(x, std::max(0, y + step));
    else
        Scroll(std::max(0, x + step), y);
}

} // namespace qx
