// The Search Fields dialog: the field words of the search language and every field by
// number; the chosen line's word is what Insert Field inserts.
#pragma once

#include <string>
#include <vector>

#include <wx/dialog.h>

class wxListView;

namespace qx {

class CSearchFieldsDlg : public wxDialog {
public:
    static constexpr int kListId = 2181;
    // `lines` as SearchFieldLines gives them (stored text); the first is selected.
    CSearchFieldsDlg(wxWindow* parent, std::vector<std::string> lines);

    // The word of the selected line (stored text); empty when none is chosen.
    std::string GetWord() const;
    wxListView* GetList() const { return m_list; }

private:
    bool CanChoose() const;

    std::vector<std::string> m_lines;
    wxListView* m_list = nullptr;
};

} // namespace qx
