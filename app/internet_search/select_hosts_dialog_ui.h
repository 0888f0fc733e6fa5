// "Select Hosts": the catalogue search's choice of hosts and databases. Every database of every
// known host is listed with a check box (ticked when selected); a host and database the list
// lacks can be added by address. The dialog edits copies of the host list and the selection
// and hands them back after OK.
#pragma once

#include <utility>
#include <vector>

#include <wx/dialog.h>

#include "exchange/z3950/z3950_hosts.h"

class wxCheckListBox;
class wxSpinCtrl;
class wxTextCtrl;

namespace qx {

class SelectHostsDialog : public wxDialog {
public:
    SelectHostsDialog(wxWindow* parent, BkwrHostList hosts, const BkwrSelection& selection);

    // After OK: the ticked databases in list order, and the host list with any added host.
    const BkwrHostList& GetHosts() const { return m_hosts; }
    BkwrSelection GetSelection() const;

    wxCheckListBox* GetList() const { return m_list; }
    wxTextCtrl* GetNameBox() const { return m_name; }
    wxTextCtrl* GetAddressBox() const { return m_address; }
    wxSpinCtrl* GetPortBox() const { return m_port; }
    wxTextCtrl* GetDatabaseBox() const { return m_database; }
    // The "Add" button: adds the host and database of the boxes, ticked; false (with a
    // message) when the address or database is missing.
    bool AddFromBoxes();

private:
    void Fill(const BkwrSelection& selection);

    BkwrHostList m_hosts;
    // (host index, database index) of each list entry.
    std::vector<std::pair<std::size_t, std::size_t>> m_entries;
    wxCheckListBox* m_list = nullptr;
    wxTextCtrl* m_name = nullptr;
    wxTextCtrl* m_address = nullptr;
    wxSpinCtrl* m_port = nullptr;
    wxTextCtrl* m_database = nullptr;
};

} // namespace qx
