/*
 * Fills a drop-down list with the term lists and turns a pick into a command. The entries are
 * appended in the order of m_choices, so one index addresses both. OnSelChange hands the current
 * command to m_send, while SelectCommand only moves the selection: SetSelection raises no
 * wxEVT_CHOICE, so following a command does not send it again.
 */
#include "app/database_window/term_list_combo_button_ui.h"

#include <algorithm>

#include <wx/settings.h>

#include "foundation/text/text_edge_ui.h"

namespace qx {

CTermListComboButton::CTermListComboButton(wxWindow* parent,
                                           std::function<void(unsigned command)> send)
    : wxChoice(parent, wxID_ANY), m_choices(TermListChoices()), m_send(std::move(send))
{
    int widest = 0;
    for (const TermListChoice& choice : m_choices) {
        const wxString name = StringTableToWx(choice.name);
        Append(name);
        widest = std::max(widest, GetTextExtent(name).GetWidth());
    }
    SetSelection(0);
    const int width = widest + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this) +
                      2 * std::max(wxSystemSettings::GetMetric(wxSYS_EDGE_X, this), 1) + 16;
    // The toolkit's own arrow and padding come on top of the text.
    SetMinSize(wxSize(std::max(width, GetBestSize().GetWidth()), -1));
    Bind(wxEVT_CHOICE, &CTermListComboButton::OnSelChange, this);
}

void CTermListComboButton::SelectCommand(unsigned command)
{
    const int index = FindTermListChoice(m_choices, command);
    if (index >= 0 && index != GetSelection())
        SetSelection(index);
}

// Gives 0 when nothing is selected, since the index is then -1.
unsigned CTermListComboButton::GetCurrentCommand() const
{
    const int index = GetSelection();
    return index >= 0 && index < static_cast<int>(m_choices.size()) ? m_choices[index].command : 0;
}

void CTermListComboButton::OnSelChange(wxCommandEvent&)
{
    int index = GetSelection();
    // An entry without a command stands for the one after it.
    if (index >= 0 && GetCurrentCommand() == 0 && index + 1 < static_cast<int>(GetCount()))
        SetSelection(++index);
    // Read again because the selection may just have moved on. A last entry with command 0 sends
    // nothing, nor does an empty m_send.
    if (const unsigned command = GetCurrentCommand(); command != 0 && m_send)
        m_send(command);
}

} // namespace qx
