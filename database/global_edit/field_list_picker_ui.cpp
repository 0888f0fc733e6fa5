/*
 * Builds a multiple-selection field list with its count line and two buttons, and hands the owner
 * two sizers to place. List positions start at 0 and field numbers at 1, so SetFields and
 * GetFields shift by one in opposite directions. User clicks, SetFields and SelectAll all end in
 * Changed, which refreshes the count before it calls the owner's callback.
 */
#include "database/global_edit/field_list_picker_ui.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "database/fields/field_pickers_ui.h"
#include "database/fields/workform_definition.h"

namespace qx {

namespace {

constexpr const char* kCountFormat = "%d Field(s) Selected";
const wxSize kListSize(180, 110); // dialog units

} // namespace

FieldListPicker::FieldListPicker(wxWindow* dialog, std::function<void()> changed)
    : m_changed(std::move(changed))
{
    m_list = new wxListBox(dialog, kListId, wxDefaultPosition,
                           dialog->ConvertDialogToPixels(kListSize), 0, nullptr, wxLB_EXTENDED);
    FillFieldListBox(DefaultWorkformDefinition(), *m_list);
    m_count = new wxStaticText(dialog, kCountId, wxEmptyString);
    // wxEVT_LISTBOX comes from user actions only; SetSelection sends no event, so SetFields and
    // SelectAll call Changed themselves.
    m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { Changed(); });

    m_listSizer = new wxBoxSizer(wxVERTICAL);
    m_listSizer->Add(new wxStaticText(dialog, wxID_ANY, "&Fields:"), 0, wxBOTTOM, 4);
    m_listSizer->Add(m_list, 1, wxEXPAND);
    m_listSizer->Add(m_count, 0, wxEXPAND | wxTOP, 4);

    m_buttonSizer = new wxBoxSizer(wxVERTICAL);
    auto* all = new wxButton(dialog, kSelectAllId, "Select &All");
    auto* none = new wxButton(dialog, kSelectNoneId, "Select &None");
    m_buttonSizer->Add(all, 0, wxEXPAND | wxBOTTOM, 4);
    m_buttonSizer->Add(none, 0, wxEXPAND);
    all->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SelectAll(true); });
    none->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SelectAll(false); });
    // Only the label is set here. The callback is held back because the owner may still be
    // building the controls it would reach for.
    ShowCount();
}

void FieldListPicker::SetFields(const FieldSet& fields)
{
    // With fields 3 and 7 chosen, items 2 and 6 are selected and first becomes 2. With none chosen
    // it stays -1, which the max below turns into the top item.
    int first = -1;
    for (unsigned i = 0; i < m_list->GetCount(); ++i) {
        const bool selected = fields.Contains(static_cast<int>(i) + 1);
        m_list->SetSelection(static_cast<int>(i), selected);
        if (selected && first < 0)
            first = static_cast<int>(i);
    }
    // Selecting scrolls; the list opens on its first chosen field instead.
    m_list->SetFirstItem(std::max(first, 0));
    Changed();
}

FieldSet FieldListPicker::GetFields() const
{
    FieldSet fields;
    for (unsigned i = 0; i < m_list->GetCount(); ++i)
        if (m_list->IsSelected(static_cast<int>(i)))
            fields.Set(static_cast<int>(i) + 1);
    return fields;
}

bool FieldListPicker::HasSelection() const
{
    wxArrayInt selected;
    return m_list->GetSelections(selected) > 0;
}

void FieldListPicker::SelectAll(bool select)
{
    for (unsigned i = 0; i < m_list->GetCount(); ++i)
        m_list->SetSelection(static_cast<int>(i), select);
    m_list->SetFirstItem(0);
    Changed();
}

void FieldListPicker::ShowCount()
{
    wxArrayInt selected;
    m_list->GetSelections(selected);
    m_count->SetLabel(wxString::Format(kCountFormat, static_cast<int>(selected.size())));
}

void FieldListPicker::Changed()
{
    ShowCount();
    // Calling an empty std::function throws, so an owner may pass none.
    if (m_changed)
        m_changed();
}

} // namespace qx
