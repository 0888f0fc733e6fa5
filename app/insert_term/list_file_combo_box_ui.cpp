#include "app/insert_term/list_file_combo_box_ui.h"

#include "foundation/text/text_edge_ui.h"

namespace qx {

CListFileComboBox::CListFileComboBox(wxWindow* parent, wxWindowID id) : wxChoice(parent, id) {}

void CListFileComboBox::AddListFile(const std::filesystem::path& path, const std::string& extension,
                                    const std::string& title)
{
    const int index = m_titles.Add(path, extension, title);
    Insert(FileNameToWx(m_titles.Title(static_cast<size_t>(index))), static_cast<unsigned>(index));
}

void CListFileComboBox::SetTitles(ListFileTitles titles)
{
    m_titles = std::move(titles);
    Clear();
    for (size_t i = 0; i < m_titles.Count(); ++i)
        Append(FileNameToWx(m_titles.Title(i)));
}

void CListFileComboBox::ExchangePath(bool save, std::filesystem::path& path)
{
    if (save) {
        const int index = GetSelection();
        path = index >= 0 && static_cast<size_t>(index) < m_titles.Count()
                   ? m_titles.Path(static_cast<size_t>(index))
                   : std::filesystem::path();
        return;
    }
    SetSelection(m_titles.FindPath(path));
}

} // namespace qx
