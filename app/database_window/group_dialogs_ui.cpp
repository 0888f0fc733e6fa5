/*
 * Asks the user for a group name or for an existing group, and wraps these dialogs as plain
 * functions for the group commands. A name travels from the text field through the length test and
 * the virtual CheckName, and each refusal leaves the dialog open for another try. Both OK handlers
 * end their dialog only by skipping the button event, so returning without Skip() means "not yet".
 * The functions at the end run a dialog modally and write the caller's name only after OK.
 */
#include "app/database_window/group_dialogs_ui.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/database_window/group_commands.h"
#include "database/db_document.h"
#include "foundation/messages/messages.h"
#include "foundation/text/text_edge_ui.h"
#include "platform/prompt.h"

namespace qx {

CGroupNameDlg::CGroupNameDlg(wxWindow* parent, const DocumentGroups& groups,
                             const std::string& proposedName)
    : wxDialog(parent, wxID_ANY, wxS("New Group")), m_groups(groups)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, wxS("&Group name:")), 0,
             wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(8));
    m_name = new wxTextCtrl(this, kNameId, StoredToWx(proposedName));
    m_name->SetMaxLength(kMaxGroupNameLength);
    m_name->SetMinSize(wxSize(FromDIP(260), -1));
    row->Add(m_name, 1, wxEXPAND);
    top->Add(row, 0, wxEXPAND | wxALL, FromDIP(12));
    wxStdDialogButtonSizer* buttons = CreateStdDialogButtonSizer(wxOK | wxCANCEL);
    // The OK button exists as a child only once the button sizer has been created, so the search
    // must come after it. A failed search gives null, which UpdateOk() tests for.
    m_ok = dynamic_cast<wxButton*>(FindWindow(wxID_OK));
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(12));
    SetSizerAndFit(top);
    CentreOnParent();

    Bind(wxEVT_BUTTON, &CGroupNameDlg::OnOk, this, wxID_OK);
    m_name->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateOk(); });
    m_name->SetFocus();
    m_name->SelectAll();
    // The field got its text before the wxEVT_TEXT handler was bound, so the first state of OK is
    // set here. An empty proposed name starts with OK disabled.
    UpdateOk();
}

std::string CGroupNameDlg::GetGroupName() const
{
    return WxToStored(m_name->GetValue());
}

// Returns 0 to accept, otherwise the id of the message OnOk() shows. Being virtual, it lets the
// rename dialog swap the rule and keep the rest of the OK handling.
unsigned CGroupNameDlg::CheckName(const std::string& name)
{
    return CheckNewGroupName(m_groups, name);
}

void CGroupNameDlg::UpdateOk()
{
    if (m_ok)
        m_ok->Enable(!m_name->IsEmpty());
}

void CGroupNameDlg::OnOk(wxCommandEvent& event)
{
    const std::string name = GetGroupName();
    // SetMaxLength() limits typing, not the text the field was created with, so the length is
    // tested again here on the converted name, before CheckName() sees it.
    if (!GroupNameFits(name)) {
        tell("Enter no more than " + std::to_string(kMaxGroupNameLength) + " characters.",
             MB_ICONEXCLAMATION);
        m_name->SetFocus();
        return;
    }
    if (const unsigned refusal = CheckName(name)) {
        MessageBoxById(refusal, {StoredArg(name)}, MB_OK | MB_ICONEXCLAMATION);
        m_name->SetFocus();
        m_name->SelectAll();
        return;
    }
    event.Skip(); // the dialog ends with OK
}

// Keeps its own copy of the old name, because the text field that starts with it is edited while
// CheckName() needs both the old and the new name.
CRenameGroupDlg::CRenameGroupDlg(wxWindow* parent, const DocumentGroups& groups,
                                 const std::string& currentName)
    : CGroupNameDlg(parent, groups, currentName), m_current(currentName)
{
}

unsigned CRenameGroupDlg::CheckName(const std::string& name)
{
    return CheckRenamedGroupName(Groups(), m_current, name);
}

CSelectGroupDlg::CSelectGroupDlg(wxWindow* parent, DBDocument& doc)
    : wxDialog(parent, wxID_ANY, wxS("Groups"))
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    GridListWindow* window =
        m_list.CreateListWindow(wxVSCROLL | wxBORDER_THEME, this, 0, 0, FromDIP(300), FromDIP(220));
    window->SetId(kListId);
    window->SetMinSize(FromDIP(wxSize(300, 220)));
    m_list.Bind(window, &doc.Groups().GetTermTree(DocumentGroups::TermTree::groups), true);
    top->Add(window, 1, wxEXPAND | wxALL, FromDIP(12));
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM,
             FromDIP(12));
    m_ok = dynamic_cast<wxButton*>(FindWindow(wxID_OK));
    SetSizerAndFit(top);
    CentreOnParent();

    Bind(
        wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateOk(); }, kListId);
    Bind(
        wxEVT_LISTBOX_DCLICK,
        [this](wxCommandEvent&) {
            // A double click is sent through the dialog as a press of OK, so it meets the same
            // test in OnOk() and the same default closing as the button.
            wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
            ok.SetEventObject(m_ok);
            ProcessWindowEvent(ok);
        },
        kListId);
    Bind(wxEVT_BUTTON, &CSelectGroupDlg::OnOk, this, wxID_OK);
    m_list.GridWindow()->SetFocus();
    UpdateOk();
}

void CSelectGroupDlg::UpdateOk()
{
    // With no rows OK stays disabled whatever the current row says.
    if (m_ok)
        m_ok->Enable(m_list.KeyRows().CurrentRow() >= 0 && m_list.Grid().GetRowCount() > 0);
}

void CSelectGroupDlg::OnOk(wxCommandEvent& event)
{
    CStyledString name;
    // Without a current item the event is not skipped: the dialog stays open and m_chosen keeps
    // its value.
    if (!m_list.GetCurrentItem(name))
        return;
    m_chosen = name.GetText();
    event.Skip();
}

namespace {

// Runs a name dialog on `name`; true (and the name typed) after OK.
template <class Dialog> bool RunNameDialog(const DocumentGroups& groups, std::string& name)
{
    // `name` is both input and output: it fills the field at the start and is overwritten only
    // after OK, so Cancel leaves the caller's text as it was.
    Dialog dialog(wxTheApp->GetTopWindow(), groups, name);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    name = dialog.GetGroupName();
    return true;
}

} // namespace

bool RunNewGroupNameDialog(const DocumentGroups& groups, std::string& name)
{
    return RunNameDialog<CGroupNameDlg>(groups, name);
}

GroupDialogs MakeGroupDialogs()
{
    GroupDialogs groups;
    // These callbacks capture nothing and look up the top window at each call, so they hold no
    // pointer to a window that may have closed.
    groups.rename = [](DBDocument& doc, std::string& name) {
        return RunNameDialog<CRenameGroupDlg>(doc.Groups(), name);
    };
    groups.choose = [](DBDocument& doc, std::string& name) {
        CSelectGroupDlg dialog(wxTheApp->GetTopWindow(), doc);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        name = dialog.GetChosenName();
        return true;
    };
    return groups;
}

} // namespace qx
