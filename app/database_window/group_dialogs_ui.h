// The three small group dialogs: "New Group" names a new group (CGroupNameDlg), the same
// dialog renames one (CRenameGroupDlg), and "Groups" chooses a group from the database's
// group list (CSelectGroupDlg). Names are stored text (8-bit); the checks are those of
// group_commands.h and run when OK is pressed, so a refused name keeps the dialog open.
#pragma once

#include <string>

#include <wx/dialog.h>

#include "app/database_window/group_commands.h"
#include "database/lists/index_key_list_box_ui.h"

class wxButton;
class wxTextCtrl;

namespace qx {

class DBDocument;
class DocumentGroups;

class CGroupNameDlg : public wxDialog {
public:
    // The name is checked against `groups` (not owned; it outlives the dialog).
    CGroupNameDlg(wxWindow* parent, const DocumentGroups& groups, const std::string& proposedName);

    // The name as stored text.
    std::string GetGroupName() const;

    static constexpr int kNameId = 2137;

protected:
    // 0 when the typed name may be used, else the message that refuses it.
    virtual unsigned CheckName(const std::string& name);
    const DocumentGroups& Groups() const { return m_groups; }

private:
    void OnOk(wxCommandEvent& event);
    void UpdateOk();

    const DocumentGroups& m_groups;
    wxTextCtrl* m_name = nullptr;
    wxButton* m_ok = nullptr;
};

class CRenameGroupDlg : public CGroupNameDlg {
public:
    CRenameGroupDlg(wxWindow* parent, const DocumentGroups& groups, const std::string& currentName);

protected:
    unsigned CheckName(const std::string& name) override;

private:
    std::string m_current;
};

class CSelectGroupDlg : public wxDialog {
public:
    CSelectGroupDlg(wxWindow* parent, DBDocument& doc);

    // After OK: the chosen group's name (stored text).
    const std::string& GetChosenName() const { return m_chosen; }
    CIndexKeyListBox& GetList() { return m_list; }

    static constexpr int kListId = 2138;

private:
    void UpdateOk();
    void OnOk(wxCommandEvent& event);

    CIndexKeyListBox m_list;
    wxButton* m_ok = nullptr;
    std::string m_chosen;
};

// The dialogs of the group commands (app/program_services.h), and the New Group name dialog of the
// database document (DatabaseCommandDialogs::nameNewGroup), over the application's top window.
GroupDialogs MakeGroupDialogs();
bool RunNewGroupNameDialog(const DocumentGroups& groups, std::string& name);

} // namespace qx
