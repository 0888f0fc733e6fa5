/*
 * Edits the button lists of several toolbars in one dialog, working on its own copy of the map
 * that the caller reads back through GetBars. SelectBar saves the list into the bar being left,
 * moves m_current to the new one and has FillList rebuild the list. StoreList writes to m_current,
 * so the save has to come before the switch. m_listIds ties list entries to command ids by index,
 * with 0 for a separator.
 */
#include "app/customize_toolbar_dialog_ui.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/rearrangectrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "foundation/messages/messages.h"
#include "foundation/text/text_edge_ui.h"
#include "resources/menus.h"

namespace qx {

namespace {

// The button's name: the tip of its prompt; empty when the program has no such command.
wxString ButtonName(unsigned id)
{
    const auto lines = LoadResourceLines(id);
    return lines.size() > 1 ? StringTableToWx(lines[1]) : wxString();
}

} // namespace

CCustomizeToolbarDialog::CCustomizeToolbarDialog(wxWindow* parent,
                                                 std::map<unsigned, std::vector<unsigned>> bars,
                                                 unsigned first)
    : wxDialog(parent, wxID_ANY, wxS("Customize Toolbar")), m_bars(std::move(bars)),
      m_current(first)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, wxS("&Toolbar:")), 0,
             wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    m_barChoice = new wxChoice(this, wxID_ANY);
    for (const ToolBarResource& bar : MainFrameToolBars()) {
        if (!m_bars.count(bar.id))
            continue;
        // Filled in step with the choice, so a choice index leads straight to a bar id; bars the
        // caller did not pass are in neither.
        m_barOrder.push_back(bar.id);
        m_barChoice->Append(Utf8ToWx(bar.title));
    }
    row->Add(m_barChoice, 1, wxEXPAND);
    top->Add(row, 0, wxEXPAND | wxALL, 10);
    top->Add(
        new wxStaticText(this, wxID_ANY,
                         wxS("&Buttons (ticked ones are shown; Up and Down change the order):")),
        0, wxLEFT | wxRIGHT, 10);
    m_list = new wxRearrangeList(this, wxID_ANY, wxDefaultPosition, wxSize(320, 300), {}, {});
    auto* listRow = new wxBoxSizer(wxHORIZONTAL);
    listRow->Add(m_list, 1, wxEXPAND | wxRIGHT, 8);
    auto* moves = new wxBoxSizer(wxVERTICAL);
    auto* up = new wxButton(this, wxID_UP, wxS("&Up"));
    auto* down = new wxButton(this, wxID_DOWN, wxS("&Down"));
    moves->Add(up, 0, wxBOTTOM, 4);
    moves->Add(down);
    listRow->Add(moves);
    top->Add(listRow, 1, wxEXPAND | wxALL, 10);
    top->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);

    up->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_list->MoveCurrentUp(); });
    down->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_list->MoveCurrentDown(); });
    m_barChoice->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        SelectBar(m_barOrder[static_cast<size_t>(m_barChoice->GetSelection())]);
    });
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent& event) {
            StoreList();
            // Skipping lets wxDialog's own OK handling run after the save and close the dialog.
            event.Skip();
        },
        wxID_OK);
    SelectBar(first);
}

void CCustomizeToolbarDialog::SelectBar(unsigned barId)
{
    // The list is empty only before the first fill, when saving would wipe the first bar's
    // buttons; later the spare separator keeps the count above zero, so a bar with everything
    // unticked is saved too.
    if (m_list->GetCount() > 0)
        StoreList();
    m_current = barId;
    const auto at = std::find(m_barOrder.begin(), m_barOrder.end(), barId);
    if (at != m_barOrder.end())
        m_barChoice->SetSelection(static_cast<int>(at - m_barOrder.begin()));
    FillList();
}

void CCustomizeToolbarDialog::FillList()
{
    // The bar's buttons first, in their order, then the rest of the set; separators are kept
    // where the bar has them.
    const std::vector<unsigned>& onBar = m_bars[m_current];
    m_listIds.clear();
    wxArrayString names;
    wxArrayInt order;
    auto add = [&](unsigned id, bool shown) {
        const int index = static_cast<int>(m_listIds.size());
        m_listIds.push_back(id);
        names.Add(id == 0 ? wxString(wxS("--- separator ---")) : ButtonName(id));
        // An unticked entry is its index complemented, as in wxRearrangeList: 0 becomes -1 and 2
        // becomes -3, so even index 0 can carry the mark.
        order.Add(shown ? index : ~index);
    };
    // A button without a name is not listed, so the next StoreList drops it from the bar.
    for (unsigned id : onBar)
        if (id == 0 || !ButtonName(id).empty())
            add(id, true);
    add(0, false); // a spare separator to place
    for (unsigned id : ToolBarButtonSet())
        if (id != 0 && !ButtonName(id).empty() &&
            std::find(onBar.begin(), onBar.end(), id) == onBar.end())
            add(id, false);
    m_list->Set(names);
    // Right after Set a position equals its index in m_listIds; the two part once the user moves
    // an entry.
    for (size_t i = 0; i < names.size(); ++i)
        m_list->Check(static_cast<unsigned>(i), order[i] >= 0);
}

void CCustomizeToolbarDialog::StoreList()
{
    // wxRearrangeList keeps its own order: read it back item by item.
    std::vector<unsigned> buttons;
    const wxArrayInt& order = m_list->GetCurrentOrder();
    // With m_listIds {10, 0, 20} and the order {2, -1, 1}, entry 2 gives 20, -1 is unticked and
    // skipped, and 1 gives the separator: the bar becomes {20, 0}.
    for (size_t i = 0; i < order.size(); ++i) {
        const int entry = order[i];
        const bool shown = entry >= 0;
        const size_t index = static_cast<size_t>(shown ? entry : ~entry);
        if (shown && index < m_listIds.size())
            buttons.push_back(m_listIds[index]);
    }
    m_bars[m_current] = buttons;
}

} // namespace qx
