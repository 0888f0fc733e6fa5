// CTermListComboButton: the "Show:" drop-down list of the Terms tab's bar. Its entries are the
// term lists ("Authors", "Journals", "Titles", "Keywords", "Workforms"), each with the command
// that shows it; choosing one sends its command, SelectCommand follows a command chosen
// elsewhere without sending anything.
#pragma once

#include <functional>
#include <vector>

#include <wx/choice.h>

#include "app/database_window/term_index_choice.h"

namespace qx {

class CTermListComboButton : public wxChoice {
public:
    // Its number in the bar layout; the window itself takes an automatic id (wx ids stay below
    // 32767).
    static constexpr int kControlId = 33793;

    // The entries with "Authors" current, as wide as the widest entry plus a scroll bar, two
    // edges and 16 pixels.
    CTermListComboButton(wxWindow* parent, std::function<void(unsigned command)> send);

    // Makes the entry of the command current; nothing when none has it or it is current.
    void SelectCommand(unsigned command);
    unsigned GetCurrentCommand() const;

private:
    void OnSelChange(wxCommandEvent& event);

    std::vector<TermListChoice> m_choices;
    std::function<void(unsigned command)> m_send;
};

} // namespace qx
