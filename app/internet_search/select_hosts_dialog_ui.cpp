/*
 * Runs a dialog in which databases are ticked in a list and new ones are added to the dialog's own
 * host list. Each list item has an entry in m_entries at the same position, which leads to its
 * host and database in m_hosts. Fill rebuilds the items and entries from the hosts and a
 * selection, and GetSelection turns the ticks back into targets. AddFromBoxes combines them: it
 * saves the ticks, changes the hosts, then refills the list.
 */
#include "app/internet_search/select_hosts_dialog_ui.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/gdicmn.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "foundation/text/text_edge_ui.h"
#include "platform/prompt.h"

namespace qx {

namespace {

// A target is matched by address, port and database name. The host's display name plays no part,
// so a host listed under another name still gets its tick.
bool SameDatabase(const BkwrTarget& target, const BkwrHost& host, const BkwrDatabase& database)
{
    return target.address == host.address && target.port == host.port &&
           target.database.name == database.name;
}

} // namespace

SelectHostsDialog::SelectHostsDialog(wxWindow* parent, BkwrHostList hosts,
                                     const BkwrSelection& selection)
    : wxDialog(parent, wxID_ANY, wxS("Select Hosts"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_hosts(std::move(hosts))
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, wxS("&Hosts and databases to search:")), 0,
             wxLEFT | wxRIGHT | wxTOP, FromDIP(10));
    m_list = new wxCheckListBox(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(420, 160)));
    top->Add(m_list, 1, wxEXPAND | wxALL, FromDIP(10));

    auto* addBox = new wxStaticBoxSizer(wxVERTICAL, this, wxS("Add a host"));
    // The boxes and labels are made as children of the static box, not of the dialog, because they
    // lie inside it.
    wxWindow* box = addBox->GetStaticBox();
    auto* grid = new wxFlexGridSizer(2, FromDIP(6), FromDIP(8));
    grid->AddGrowableCol(1, 1);
    const auto label = [&](const char* text) {
        grid->Add(new wxStaticText(box, wxID_ANY, Utf8ToWx(text)), 0, wxALIGN_CENTER_VERTICAL);
    };
    label("&Name:");
    m_name = new wxTextCtrl(box, wxID_ANY);
    grid->Add(m_name, 1, wxEXPAND);
    label("A&ddress:");
    m_address = new wxTextCtrl(box, wxID_ANY);
    grid->Add(m_address, 1, wxEXPAND);
    label("&Port:");
    m_port = new wxSpinCtrl(box, wxID_ANY, wxS("210"), wxDefaultPosition, wxDefaultSize,
                            wxSP_ARROW_KEYS, 1, 65535, 210);
    grid->Add(m_port, 0);
    label("Data&base:");
    m_database = new wxTextCtrl(box, wxID_ANY);
    grid->Add(m_database, 1, wxEXPAND);
    addBox->Add(grid, 0, wxEXPAND | wxALL, FromDIP(6));
    auto* add = new wxButton(box, wxID_ADD, wxS("&Add"));
    addBox->Add(add, 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, FromDIP(6));
    top->Add(addBox, 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(10));

    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, FromDIP(10));
    SetSizerAndFit(top);
    add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddFromBoxes(); });
    // Needs m_list to exist, and must come before the measuring below, which reads the finished
    // entries.
    Fill(selection);
    // Wide enough for the longest entry (within the screen), so no name is cut.
    int widest = 0;
    for (unsigned item = 0; item < m_list->GetCount(); ++item)
        widest = std::max(widest, m_list->GetTextExtent(m_list->GetString(item)).x);
    // The screen limit is applied last and wins. At normal scaling on a screen 1920 wide, a text
    // of 600 gives 656, one of 300 gives the minimum of 420, and one of 2000 is held to 1536.
    const int width = std::min(std::max(FromDIP(420), widest + FromDIP(56)),
                               wxGetDisplaySize().GetWidth() * 4 / 5);
    m_list->SetMinSize(wxSize(width, FromDIP(160)));
    Fit();
    m_list->SetFocus();
}

// A target in `selection` that matches no listed database gets no tick, so the next GetSelection
// leaves it out.
void SelectHostsDialog::Fill(const BkwrSelection& selection)
{
    m_list->Clear();
    m_entries.clear();
    const auto& hosts = m_hosts.Hosts();
    for (std::size_t h = 0; h < hosts.size(); ++h) {
        for (std::size_t d = 0; d < hosts[h].databases.size(); ++d) {
            const BkwrDatabase& database = hosts[h].databases[d];
            const int item = m_list->Append(Utf8ToWx(hosts[h].name + ": " + database.title + " (" +
                                                     hosts[h].address + ":" +
                                                     std::to_string(hosts[h].port) + ")"));
            // Ticks are worked out anew for each entry, since Clear has dropped the old ones.
            m_list->Check(item, std::any_of(selection.begin(), selection.end(),
                                            [&](const BkwrTarget& target) {
                                                return SameDatabase(target, hosts[h], database);
                                            }));
            // Must be added once per Append and in the same order, because GetSelection uses the
            // item number as the index here.
            m_entries.emplace_back(h, d);
        }
    }
}

BkwrSelection SelectHostsDialog::GetSelection() const
{
    BkwrSelection selection;
    for (unsigned item = 0; item < m_list->GetCount(); ++item) {
        if (!m_list->IsChecked(item))
            continue;
        const auto [h, d] = m_entries[item];
        const BkwrHost& host = m_hosts.Hosts()[h];
        selection.push_back(MakeTarget(host, host.databases[d]));
    }
    return selection;
}

bool SelectHostsDialog::AddFromBoxes()
{
    // Trims the right end, then the left, of the copy GetValue returns; the box itself keeps what
    // was typed.
    const std::string name = WxToUtf8(m_name->GetValue().Trim().Trim(false));
    const std::string address = WxToUtf8(m_address->GetValue().Trim().Trim(false));
    const std::string database = WxToUtf8(m_database->GetValue().Trim().Trim(false));
    // A space or tab inside the address, or a slash as in a pasted web address, is refused. The
    // boxes keep their text so that it can be corrected.
    if (address.empty() || database.empty() || address.find_first_of(" \t/") != std::string::npos) {
        tell("Type the host's address (a name or number, no spaces) and the name of its "
             "database.",
             MB_ICONEXCLAMATION);
        return false;
    }
    // Taken before the hosts change: m_entries holds indexes into the host list as last filled,
    // and Fill clears the ticks.
    BkwrSelection selection = GetSelection();
    BkwrHost& host = m_hosts.FindHost(&name, address, m_port->GetValue());
    const BkwrDatabase& added = m_hosts.AddDatabase(host, {database, {}, {}, {}});
    // A database that is already ticked is not put in twice; one that is listed but unticked
    // becomes ticked.
    if (std::none_of(selection.begin(), selection.end(),
                     [&](const BkwrTarget& t) { return SameDatabase(t, host, added); }))
        selection.push_back(MakeTarget(host, added));
    Fill(selection);
    // The port keeps its value for the next host.
    m_address->Clear();
    m_database->Clear();
    m_name->Clear();
    return true;
}

} // namespace qx
