/*
 * Maps a field set to the selected lines of a list box and back, with line i standing for field i
 * + 1. User clicks arrive as list box events and calls from code go through SetFields or
 * SelectAll; both ways end in the pick list's Changed.
 */
#include "foundation/views/field_picker_ui.h"

#include "foundation/text/text_edge_ui.h"

#include <algorithm>

#include <wx/listbox.h>

namespace qx {

// The pick list is built from m_list, so m_list must stay declared before m_pick. The callbacks
// capture this, so the picker must stay at its address while the controls can still call them.
FieldPicker::FieldPicker(wxWindow* parent, const Look& look, std::function<void()> changed)
    : m_list(new wxListBox(parent, look.listId, wxDefaultPosition,
                           parent->ConvertDialogToPixels(look.listSize), 0, nullptr,
                           wxLB_EXTENDED)),
      m_pick(parent, m_list, Utf8ToWx(look.label), "%d Field(s) Selected",
             {[this] {
                  wxArrayInt selected;
                  return m_list->GetSelections(selected);
              },
              [this](bool select) { SelectLines(select); }, std::move(changed)})
{
    m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { m_pick.Changed(); });
}

void FieldPicker::SetFields(const FieldSet& fields)
{
    int first = -1;
    for (unsigned i = 0; i < m_list->GetCount(); ++i) {
        const bool selected = fields.Contains(static_cast<int>(i) + 1);
        m_list->SetSelection(static_cast<int>(i), selected);
        if (selected && first < 0)
            first = static_cast<int>(i);
    }
    // Selecting scrolls; the list opens on its first chosen field instead.
    if (m_list->GetCount() > 0)
        m_list->SetFirstItem(std::max(first, 0));
    // Selecting from code sends no list box event, so the change is reported by hand.
    m_pick.Changed();
}

FieldSet FieldPicker::GetFields() const
{
    FieldSet fields;
    for (unsigned i = 0; i < m_list->GetCount(); ++i)
        if (m_list->IsSelected(static_cast<int>(i)))
            fields.Set(static_cast<int>(i) + 1);
    return fields;
}

bool FieldPicker::HasSelection() const
{
    wxArrayInt selected;
    return m_list->GetSelections(selected) > 0;
}

void FieldPicker::SelectAll(bool select)
{
    SelectLines(select);
    m_pick.Changed();
}

// Reports nothing itself; SelectAll adds the Changed call.
void FieldPicker::SelectLines(bool select)
{
    for (unsigned i = 0; i < m_list->GetCount(); ++i)
        m_list->SetSelection(static_cast<int>(i), select);
    if (m_list->GetCount() > 0)
        m_list->SetFirstItem(0);
}

} // namespace qx
