/*
 * Fills list controls with one appended item per line or workform, converting stored text to wx
 * text on the way. The list box and combo box calls share one helper through wxItemContainer,
 * which both controls implement. Nothing is cleared first, so an item's position equals its index
 * in the source only in a control that was empty and does not sort.
 */
#include "database/fields/field_pickers_ui.h"

#include <wx/combobox.h>
#include <wx/listbox.h>

#include "database/fields/workform_list.h"
#include "foundation/text/text_edge_ui.h"

namespace qx {
namespace {

void AppendFieldLines(const WorkformDefinitionBase& definition, wxItemContainer& control)
{
    for (const std::string& line : FieldPickerLines(definition))
        control.Append(StoredToWx(line));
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

void FillWorkformComboBox(const WorkformListBase& workforms, wxItemContainer& comboBox)
{
    for (int i = 0; i < workforms.GetCount(); ++i)
        comboBox.Append(StoredToWx(workforms.GetNameAt(i)));
}

} // namespace qx
