/*
 * Draws the rows of the member list and the box of the signature tip, and turns mouse clicks on
 * the list into callbacks. The list box holds the items and the selection but does not act on
 * them: onSelect and onAccept leave that to the owner. The tip keeps an anchor, a side and a text;
 * a change to either the anchor or the text wraps the text again and asks PlaceTip for the
 * window's rectangle, and painting repeats the same wrapping.
 */
#include "foundation/editor/member_popup_ui.h"

#include <wx/dcbuffer.h>
#include <wx/display.h>
#include <wx/settings.h>

#include "foundation/text/text_edge_ui.h"

namespace qx {

namespace {

// The pictures of the item kinds, drawn as small shapes: a property, a method, an event and
// anything else.
void DrawPicture(wxDC& dc, int picture, int x, int y)
{
    static const wxColour colours[] = {wxColour(0, 128, 128), wxColour(128, 0, 128),
                                       wxColour(192, 128, 0), wxColour(96, 96, 96)};
    // Picture() is masked to 14 bits and so never negative, which keeps the remainder within 0..3;
    // picture 6 is drawn as number 2.
    const wxColour& colour = colours[picture % 4];
    dc.SetPen(wxPen(colour));
    dc.SetBrush(wxBrush(colour));
    switch (picture % 4) {
    case 0:
        dc.DrawRectangle(x + 3, y + 3, 9, 9);
        break;
    case 1: {
        const wxPoint diamond[] = {
            {x + 7, y + 2}, {x + 12, y + 7}, {x + 7, y + 12}, {x + 2, y + 7}};
        dc.DrawPolygon(4, diamond);
        break;
    }
    case 2: {
        const wxPoint bolt[] = {{x + 8, y + 1},  {x + 3, y + 8},  {x + 7, y + 8},
                                {x + 5, y + 14}, {x + 12, y + 6}, {x + 8, y + 6}};
        dc.DrawPolygon(6, bolt);
        break;
    }
    default:
        dc.DrawCircle(x + 7, y + 7, 4);
        break;
    }
}

} // namespace

CKxMemberListBox::CKxMemberListBox(wxWindow* parent, wxWindow* editor)
    : wxVListBox(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE),
      m_editor(editor)
{
    m_kindColours[0] = wxColour(0, 0, 255);
    m_kindColours[1] = wxColour(0, 128, 0);
    m_kindColours[2] = wxColour(255, 0, 0);
    // A bound handler runs before the base class's own, and as OnLeftDown does not skip the event,
    // the base's click handling, which takes the focus, does not run.
    Bind(wxEVT_LEFT_DOWN, &CKxMemberListBox::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& event) {
        const int item = VirtualHitTest(event.GetPosition().y);
        if (item != wxNOT_FOUND && onAccept) {
            SetSelection(item);
            onAccept();
        }
    });
}

void CKxMemberListBox::SetItems(std::vector<KxMemberItem> items)
{
    m_items = std::move(items);
    SetItemCount(m_items.size());
    // An index kept from the previous items would point at an unrelated new one.
    SetSelection(wxNOT_FOUND);
    Refresh();
}

// The pointer leads into m_items, so it holds only until the next SetItems.
const KxMemberItem* CKxMemberListBox::GetSelectedItem() const
{
    const int selection = GetSelection();
    if (selection < 0 || static_cast<size_t>(selection) >= m_items.size())
        return nullptr;
    return &m_items[static_cast<size_t>(selection)];
}

void CKxMemberListBox::OnLeftDown(wxMouseEvent& event)
{
    // The editor keeps the focus: the click only selects.
    const int item = VirtualHitTest(event.GetPosition().y);
    if (item != wxNOT_FOUND) {
        // SetSelection sends no event of its own, hence the explicit callback after it.
        SetSelection(item);
        if (onSelect)
            onSelect();
    }
    if (m_editor)
        m_editor->SetFocus();
}

wxCoord CKxMemberListBox::OnMeasureItem(size_t) const
{
    // ShowMemberList works out the pop-up's height with the same formula; change both together, or
    // rows get cut off or leave a gap.
    return std::max(GetCharHeight() + 2, FromDIP(17));
}

void CKxMemberListBox::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const
{
    if (n >= m_items.size())
        return;
    const KxMemberItem& item = m_items[n];
    const bool selected = IsSelected(n);
    wxColour text;
    if (selected)
        text = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    else if (item.Kind() != 0)
        text = m_kindColours[(item.Kind() >> 14) - 1];
    else
        text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    const int inset = FromDIP(20);
    dc.SetPen(*wxTRANSPARENT_PEN);
    // The strip behind the picture keeps the window colour on a selected row too, so the picture's
    // colours stay readable.
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.DrawRectangle(rect.x, rect.y, FromDIP(18), rect.height);
    DrawPicture(dc, item.Picture(), rect.x + 1, rect.y + 1);
    dc.SetFont(GetFont());
    dc.SetTextForeground(text);
    const int y = rect.y + (rect.height - dc.GetCharHeight()) / 2;
    dc.DrawText(Utf8ToWx(item.text), rect.x + inset, y);
}

CKxTipWnd::CKxTipWnd(wxWindow* owner) : wxPopupWindow(owner, wxBORDER_NONE), m_owner(owner)
{
    // wxAutoBufferedPaintDC needs this style; OnPaint therefore has to fill the whole client area
    // itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CKxTipWnd::OnPaint, this);
}

void CKxTipWnd::SetAnchor(int x, int y, bool above)
{
    m_x = x;
    m_y = y;
    m_above = above;
    Place();
}

void CKxTipWnd::SetTipText(const wxString& text)
{
    m_text = text;
    // Placed before it is shown, so the tip does not appear first at its old place and size.
    Place();
    Refresh();
    if (!IsShown())
        Show();
}

// Greedy wrapping: a word joins the current line unless that would pass the limit. The font must
// be the one OnPaint draws with, or the measured size will not fit the text.
wxString CKxTipWnd::Wrapped(wxSize& size) const
{
    wxClientDC dc(const_cast<CKxTipWnd*>(this));
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_ANSI_VAR_FONT));
    const int limit = std::max(50, m_owner->GetSize().x - 30);
    wxString out;
    wxString line;
    // The '\0' turns off wxSplit's escape character, so backslashes in the text are kept.
    for (const wxString& word : wxSplit(m_text, ' ', '\0')) {
        const wxString candidate = line.empty() ? word : line + wxS(" ") + word;
        // A word that alone is wider than the limit still gets a line, as an empty line is never
        // broken off.
        if (!line.empty() && dc.GetTextExtent(candidate).x > limit) {
            out += line + wxS("\n");
            line = word;
        } else {
            line = candidate;
        }
    }
    out += line;
    size = dc.GetMultiLineTextExtent(out);
    return out;
}

void CKxTipWnd::Place()
{
    wxSize text;
    Wrapped(text);
    const int screenHeight = wxDisplay(m_owner).GetGeometry().GetBottom();
    const wxRect owner = m_owner->GetScreenRect();
    const KxTipPlacement placement =
        PlaceTip(m_x, m_y, m_above, text.x, text.y, owner.GetRight(), screenHeight);
    // Kept for the next call: once forced above, the tip stays there for later texts until
    // SetAnchor gives a new side.
    m_above = placement.above;
    SetSize(placement.x, placement.y, placement.width, placement.height);
}

void CKxTipWnd::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK)));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(wxPoint(0, 0), size);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.DrawLine(0, 0, size.x, 0);
    dc.DrawLine(0, 0, 0, size.y);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT)));
    dc.DrawLine(size.x - 1, 0, size.x - 1, size.y);
    dc.DrawLine(0, size.y - 1, size.x, size.y - 1);
    wxSize text;
    const wxString wrapped = Wrapped(text);
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_ANSI_VAR_FONT));
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT));
    // PlaceTip adds 7 and 4 pixels to the text's size, which leaves 3 at the left, 4 at the right
    // and 2 each above and below.
    dc.DrawText(wrapped, 3, 2);
}

} // namespace qx
