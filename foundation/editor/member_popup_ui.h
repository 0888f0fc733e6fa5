// The script editor's small pop-up windows: the member list (a list of names in a borderless
// pop-up that never takes the focus from the editor) and the signature tip.
#pragma once

#include <functional>
#include <vector>

#include <wx/popupwin.h>
#include <wx/vlbox.h>

#include "foundation/editor/member_list.h"

namespace qx {

// The list of offered names: each drawn with its kind's picture and colour, 20 pixels in.
// A click selects an item (and tells the owner) without taking the focus; a double click
// accepts it.
class CKxMemberListBox : public wxVListBox {
public:
    CKxMemberListBox(wxWindow* parent, wxWindow* editor);

    // The items, in the order given.
    void SetItems(std::vector<KxMemberItem> items);
    const std::vector<KxMemberItem>& GetItems() const { return m_items; }
    // The selected item; null when none is.
    const KxMemberItem* GetSelectedItem() const;
    // Called after the user selects an item with the mouse, and after a double click.
    std::function<void()> onSelect;
    std::function<void()> onAccept;

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
    wxCoord OnMeasureItem(size_t n) const override;

private:
    void OnLeftDown(wxMouseEvent& event);

    wxWindow* m_editor;
    std::vector<KxMemberItem> m_items;
    wxColour m_kindColours[3];
};

// The tip: one text, word-wrapped to the owner's width less 30 pixels, on the tip colours.
class CKxTipWnd : public wxPopupWindow {
public:
    explicit CKxTipWnd(wxWindow* owner);

    // Anchor in screen coordinates; above places the tip above the anchor.
    void SetAnchor(int x, int y, bool above);
    // Shows the text at the anchor (without taking the focus).
    void SetTipText(const wxString& text);
    const wxString& GetTipText() const { return m_text; }

private:
    void Place();
    void OnPaint(wxPaintEvent& event);
    // The text wrapped to the owner's width, and its size.
    wxString Wrapped(wxSize& size) const;

    wxWindow* m_owner;
    wxString m_text;
    int m_x = 0;
    int m_y = 0;
    bool m_above = false;
};

} // namespace qx
