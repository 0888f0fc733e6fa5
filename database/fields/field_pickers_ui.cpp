#include "database/fields/field_pickers_ui.h"

#include <wx/combobox.h>
#include <wx/listbox.h>

#include "database/fields/workform_list.h"
#include "foundation/window/resource_lists_ui.h"

namespace qx {
namespace {

void AppendFieldLines(const WorkformDefinitionBase& definition, wxItemContainer& control)
{
    for (const std::string& line : FieldPickerLines(definition))
        control.Append(FromAnsi(line));
}

} // namespace

void FillFieldListBox(const WorkformDefinitionBase& definition, wxListBox& listBox)
{
    AppendFieldLines(definition, listBox);
}

void FillFieldComboBox(const WorkformDefinitionBase& definition, wxComboBox& comboBox)
{
    AppendFieldLines(definition, comboBox);
}

void WorkformList::FillComboBox(wxItemContainer& comboBox) const
{
    for (const auto& definition : m_definitions)
        comboBox.Append(FromAnsi(definition->GetName()));
}

} // namespace qx
