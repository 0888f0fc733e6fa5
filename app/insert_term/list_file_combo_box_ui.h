// CListFileComboBox: a drop-down list of databases and term or journal lists shown by title
// (ListFileTitles), handing back the chosen file's path.
#pragma once

#include <filesystem>

#include <wx/choice.h>

#include "app/list_file_titles.h"

namespace qx {

class CListFileComboBox : public wxChoice {
public:
    CListFileComboBox(wxWindow* parent, wxWindowID id);

    // Adds the file under its title (see ListFileTitles::Add) at its sorted place.
    void AddListFile(const std::filesystem::path& path, const std::string& extension,
                     const std::string& title = {});
    // Fills the list from the titles at once.
    void SetTitles(ListFileTitles titles);
    // Saving: the selected item's path, or an empty path when none is selected. Loading:
    // selects the item of the path (letter case ignored), or none when it is not listed.
    void ExchangePath(bool save, std::filesystem::path& path);
    const ListFileTitles& Titles() const { return m_titles; }

private:
    ListFileTitles m_titles;
};

} // namespace qx
