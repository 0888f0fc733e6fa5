// CChooseWorkformDlg: "Choose Workform", asked once per import for a user-defined workform
// letter (U to Z) of a delimited file: the workforms of the program's list, the first
// selected. DelimitedImportWindows gives the import its hooks over this dialog.
#pragma once

#include <wx/dialog.h>

#include "exchange/delimited/delimited_import.h"

class wxChoice;

namespace qx {

class WorkformList;

class CChooseWorkformDlg : public wxDialog {
public:
    static constexpr int kDialogId = 3078;

    CChooseWorkformDlg(wxWindow* parent, char letter, const WorkformList& workforms);
    // The chosen workform's name (stored text); empty when the list is empty.
    std::string GetChosenName() const;
    wxChoice* GetChoice() const { return m_choice; }

private:
    const WorkformList& m_workforms;
    wxChoice* m_choice;
};

// The import's hooks with the Choose Workform dialog over the program's workform list (new
// workforms become files, the default).
DelimitedImportHooks DelimitedImportWindows(wxWindow* parent);

} // namespace qx
