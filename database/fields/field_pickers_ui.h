// Field pickers and the workform combo box: list and combo boxes filled from a workform
// definition ("(01) Author, Analytic" to "(45) Keywords") or from the workform list (its
// names, in list order). Items are added after those the control holds already.
#pragma once

class wxComboBox;
class wxItemContainer;
class wxListBox;

namespace qx {

class WorkformDefinitionBase;
class WorkformListBase;

// The 45 lines of FieldPickerLines, one item each; item n - 1 is field n.
void FillFieldListBox(const WorkformDefinitionBase& definition, wxListBox& listBox);
void FillFieldComboBox(const WorkformDefinitionBase& definition, wxComboBox& comboBox);
// Every workform name, in list order, one item each (a combo box, choice or any item list).
void FillWorkformComboBox(const WorkformListBase& workforms, wxItemContainer& comboBox);

} // namespace qx
