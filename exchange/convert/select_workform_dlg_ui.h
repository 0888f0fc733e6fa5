// CSelectWorkformDlg: "Select Workform", asked while an earlier-version style file is
// converted when one of its workform names is unknown: every workform of the list, the first
// selected; OK gives the chosen name.
#pragma once

#include <wx/dialog.h>

#include "exchange/convert/earlier_style_reader.h"

class wxComboBox;

namespace qx {

class WorkformListBase;

class CSelectWorkformDlg : public wxDialog {
public:
    static constexpr int kDialogId = 3116;
    static constexpr int kComboId = 2224;

    CSelectWorkformDlg(wxWindow* parent, const WorkformListBase& workforms);
    // The combo box text (stored bytes).
    std::string GetChosenName() const;
    wxComboBox* GetComboBox() const { return m_combo; }

private:
    wxComboBox* m_combo;
};

// The style reader's chooser over this dialog and the program's workform list.
EarlierStyleWorkformChooser SelectWorkformWindow(wxWindow* parent);

} // namespace qx
