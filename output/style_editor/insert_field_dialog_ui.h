// CInsertFieldDlg: the "Insert Field" dialog of the style editor: the special names and the
// fields a workform uses (InsertFieldItems); OK or a double-click chooses the selected item.
#pragma once

#include <wx/dialog.h>

#include <string>
#include <vector>

#include "styles/editor/template_editing.h"

class wxListBox;

namespace qx {

class CInsertFieldDlg : public wxDialog {
public:
    CInsertFieldDlg(const FieldLabels& labels, bool inText, wxWindow* parent);

    // The chosen item's text (stored text), after OK.
    const std::string& GetChosenItem() const { return m_chosen; }
    wxListBox* GetList() const { return m_list; }
    // What OK does: takes the selected item; false when none is selected.
    bool Choose();

private:
    std::vector<std::string> m_items;
    wxListBox* m_list;
    std::string m_chosen;
};

} // namespace qx
