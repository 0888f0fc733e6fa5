/*
 * Edits a caller's FieldSet through a multi-selection list. The constructor creates the lines,
 * which must exist before the transfer methods, run by wxDialog on opening and on OK, copy the
 * selection in and out.
 */
#include "database/fields/selected_fields_dlg_ui.h"

#include "database/fields/field_pickers_ui.h"
#include "database/fields/workform_definition.h"

namespace qx {

CSelectedFieldsDlg::CSelectedFieldsDlg(FieldSet& fields, wxWindow* parent)
    : wxDialog(parent, kDialogId, wxS("Selected Fields")), m_fields(fields),
      m_picker(this, {kListId, wxSize(200, 130), "&Selected Fields:"})
{
    FillFieldListBox(DefaultWorkformDefinition(), *m_picker.GetList());
    LayOutPickDialog(*this, m_picker.ListSizer(), m_picker.GetPickList());
}

bool CSelectedFieldsDlg::TransferDataToWindow()
{
    m_picker.SetFields(m_fields);
    return true;
}

bool CSelectedFieldsDlg::TransferDataFromWindow()
{
    // Reached on OK but not on Cancel; this is the only place where the caller's set is written.
    m_fields = m_picker.GetFields();
    return true;
}

} // namespace qx
