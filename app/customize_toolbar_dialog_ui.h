// The toolbar customisation dialog: for one of the main window's bars, which buttons of the
// program's button set it shows and in what order.
#pragma once

#include <map>
#include <vector>

#include <wx/dialog.h>

class wxChoice;
class wxRearrangeList;

namespace qx {

class CCustomizeToolbarDialog : public wxDialog {
public:
    // `bars`: each bar's id and its current buttons; `first`: the bar shown at first.
    CCustomizeToolbarDialog(wxWindow* parent, std::map<unsigned, std::vector<unsigned>> bars,
                            unsigned first);

    // After OK: every bar's buttons as the user left them.
    const std::map<unsigned, std::vector<unsigned>>& GetBars() const { return m_bars; }

    // For tests: the list's bar and its entries (command ids, checked ones on the bar).
    unsigned CurrentBar() const { return m_current; }
    wxRearrangeList* GetList() const { return m_list; }
    void SelectBar(unsigned barId);
    // Takes the list's order and ticks into the current bar's buttons (OK does this).
    void StoreList();

private:
    void FillList();

    std::map<unsigned, std::vector<unsigned>> m_bars;
    std::vector<unsigned> m_barOrder;
    std::vector<unsigned> m_listIds;
    unsigned m_current;
    wxChoice* m_barChoice = nullptr;
    wxRearrangeList* m_list = nullptr;
};

} // namespace qx
