/*
 * Moves the sort choice between a dialog's variable and its list control, translating positions on
 * the way.
 */
#include "database/index/sort_order_combo_ui.h"

#include <wx/ctrlsub.h>
#include <wx/window.h>

#include "database/index/sort_order.h"

namespace qx {

void DDX_SortOrderCombo(wxWindow* dialog, bool saveAndValidate, int controlId, int& choice)
{
    // A missing control and one without items both give null.
    auto* items = dynamic_cast<wxItemContainer*>(dialog->FindWindow(controlId));
    if (!items)
        return;
    if (saveAndValidate)
        choice = ComboItemToSortChoice(items->GetSelection());
    else
        items->SetSelection(SortChoiceToComboItem(choice));
}

} // namespace qx
