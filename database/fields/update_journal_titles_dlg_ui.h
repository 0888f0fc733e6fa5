// CUpdateJournalTitlesDlg: "Update Journal Title Fields" (dialog 3090). It explains why
// journal titles move from field 9 to field 10 and lists every workform of the caller's map
// with a check box, checked by the map's choice. OK stores each check mark (0 or 1) into the
// map; Cancel leaves the map as it was. The map is the caller's (journal_title_upgrade.h).
#pragma once

#include <wx/dialog.h>

#include "database/fields/journal_title_upgrade.h"

class wxCheckListBox;

namespace qx {

class WorkformList;

class CUpdateJournalTitlesDlg : public wxDialog {
public:
    static constexpr int kDialogId = 3090;
    static constexpr int kTextId = 2244;
    static constexpr int kListId = 2245;

    // One item per entry of the map, in its order, named by the workform list.
    CUpdateJournalTitlesDlg(WorkformRemapMap& map, const WorkformList& workforms, wxWindow* parent);

    wxCheckListBox* GetList() const { return m_list; }
    // The text shown above the list.
    std::string GetExplanation() const;

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

private:
    WorkformRemapMap& m_map;
    wxCheckListBox* m_list;
};

// Runs the dialog modally over the parent; true on OK (the map then holds the check marks).
bool RunUpdateJournalTitlesDialog(WorkformRemapMap& map, const WorkformList& workforms,
                                  wxWindow* parent);

// The choices of a database copy that upgrades journal titles, in their order: the workforms
// to offer (CollectWorkformRemap); when there are any, their remembered choices, the dialog,
// then the choices remembered again and the chosen workforms rewritten (those that could not
// be are reported). False when the user cancelled: the copy is abandoned, nothing changed.
bool ChooseWorkformRemap(WorkformRemapMap& map, WorkformList& workforms, wxWindow* parent);

} // namespace qx
