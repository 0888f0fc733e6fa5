/*
 * Implements a single-column list box that paints its own rows and ties each row to a reference
 * type. WorkformItems gathers the default entry and the workforms, and SetItems sorts and stores a
 * list and tells the base class how many rows it has. The base class then calls OnMeasureItem and
 * OnDrawItem for the rows it needs. IndexOfType maps a type back to its row, which holds until the
 * next SetItems.
 */
#include "output/style_editor/reference_type_list_ui.h"

#include <wx/dc.h>
#include <wx/settings.h>

#include <algorithm>

#include "database/fields/workform_list.h"
#include "foundation/text/text_edge_ui.h"

namespace qx {

namespace {

std::string Folded(const std::string& text)
{
    std::string folded = text;
    // The cast to unsigned char matters: std::tolower is undefined for negative values, and stored
    // bytes above 0x7F may be negative as plain char.
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return folded;
}

} // namespace

ReferenceTypeListBox::ReferenceTypeListBox(wxWindow* parent, wxWindowID id, BoldRule bold)
    : wxVListBox(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE),
      m_bold(std::move(bold))
{
}

void ReferenceTypeListBox::SetItems(std::vector<Item> items)
{
    // Stable, so names that differ only in case, such as "Map" and "map", keep the order in which
    // they were passed.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return Folded(a.name) < Folded(b.name); });
    m_items = std::move(items);
    // The count must match m_items, because OnDrawItem indexes the vector with the row numbers the
    // base class derives from it.
    SetItemCount(m_items.size());
    Refresh();
}

std::vector<ReferenceTypeListBox::Item> ReferenceTypeListBox::WorkformItems()
{
    const WorkformList& workforms = TheWorkformList();
    std::vector<Item> items;
    items.push_back({workforms.GetDefaultDefinition()->GetName(), kDefaultReferenceType});
    for (int i = 0; i < workforms.GetCount(); ++i)
        items.push_back({workforms.GetNameAt(i), static_cast<ReferenceType>(workforms.GetIdAt(i))});
    return items;
}

int ReferenceTypeListBox::IndexOfType(ReferenceType type) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].type == type)
            return static_cast<int>(i);
    }
    return wxNOT_FOUND;
}

void ReferenceTypeListBox::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const
{
    const Item& item = m_items.at(n);
    wxFont font = GetFont();
    // The item's own type decides, never a look-up of its text.
    if (m_bold && m_bold(item.type))
        font.SetWeight(wxFONTWEIGHT_BOLD);
    dc.SetFont(font);
    wxColour colour = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    // Disabled is tested first, so a selected row in a disabled list is grey too.
    if (!IsEnabled())
        colour = wxColour(128, 128, 128);
    else if (IsSelected(n))
        colour = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    dc.SetTextForeground(colour);
    dc.DrawText(StoredToWx(item.name), rect.x + 2, rect.y + 1);
}

wxCoord ReferenceTypeListBox::OnMeasureItem(size_t) const
{
    return GetCharHeight() + 4;
}

} // namespace qx
