// CExtendedScrollView: a scrolled view that hosts child controls like a dialog; base of the
// record editor, the workform editor and the web-record editor.
//
// - Tab and Shift+Tab move among the child controls (CycleTabFocus). After a Tab, a control
//   that is not wholly inside the client area vertically is scrolled so that its top edge sits
//   kTabScrollMargin pixels below the top of the client area, horizontal position 0; a control
//   already wholly visible does not move the view. Clicking a control does not scroll.
// - The view remembers the child that had the focus last, and gives the focus back to it when
//   the view itself gets the focus again (while that child still exists).
// - Deactivating the view saves its controls (UpdateData(true)); OnUpdate reloads them
//   (UpdateData(false)) and repaints. The children draw themselves.
// Scrolling is in pixels; a scroll-bar line moves kLineStep pixels, and a notch of the mouse
// wheel the wheel's lines (three unless the desktop says otherwise) of kLineStep, over the
// view or over a child control that forwards its wheel here (ScrollByWheel).
#pragma once

#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/weakref.h>

#include "platform/docview/view.h"

namespace qx {

class CExtendedScrollView : public wxScrolled<wxPanel>, public CView {
public:
    static constexpr int kTabScrollMargin = 4;
    static constexpr int kLineStep = 16;

    explicit CExtendedScrollView(wxWindow* parent, wxWindowID id = wxID_ANY);

    void OnUpdate(CView* sender, uint32_t hint, CObject* object) override;
    // Leaving the view saves its controls and keeps the focused child.
    void OnActivateView(bool activate, CView* activated, CView* deactivated) override;
    // The frame holding the view lost (or got) the activation: the focused child is kept.
    void OnActivateFrame(bool active);
    // Controls to data (true) through the children's validators, or back (false).
    bool UpdateData(bool saveAndValidate) override;

    // The child that gets the focus when the view does; null when none is remembered.
    wxWindow* GetRememberedFocus() const { return m_focus.get(); }
    // The scroll rule after a Tab, applied to the focused child.
    void ScrollFocusIntoView();
    // The focus goes to the remembered child while it exists, else as in any panel.
    void SetFocus() override;
    // Scrolls as a wheel event over the view does; for children that take no wheel of their own.
    void ScrollByWheel(const wxMouseEvent& event);

protected:
    bool ShouldScrollToChildOnFocus(wxWindow* child) override;

private:
    void RememberFocus();
    void OnCharHook(wxKeyEvent& event);
    void OnChildFocus(wxChildFocusEvent& event);
    void OnLineScroll(wxScrollWinEvent& event);

    wxWeakRef<wxWindow> m_focus;
    int m_wheelRotation = 0; // what turned of a notch not yet scrolled
};

} // namespace qx
