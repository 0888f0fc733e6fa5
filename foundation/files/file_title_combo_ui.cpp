/*
 * Keeps a sorted vector of item texts in step with the items of an owner-drawn combo box. Paths
 * come in through AddPath, one by one or from a folder walk, and each becomes a text whose title
 * line is shown and whose path line is handed back. An index therefore means the same item in the
 * vector and in the control, and an item added to one alone would make later paths wrong.
 */
#include "foundation/files/file_title_combo_ui.h"

#include <algorithm>

#include <wx/dc.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "foundation/files/folder_walk.h"
#include "foundation/files/title_sort_key.h"
#include "foundation/text/text_edge_ui.h"

namespace qx {

CFileTitleComboBox::CFileTitleComboBox(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                       const wxSize& size)
{
    Create(parent, id, pos, size);
}

bool CFileTitleComboBox::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                const wxSize& size)
{
    return wxOwnerDrawnComboBox::Create(parent, id, wxEmptyString, pos, size, 0, nullptr,
                                        wxCB_READONLY);
}

bool CFileTitleComboBox::SubclassItem(wxWindowID id, wxWindow* parent)
{
    wxWindow* old = parent ? parent->FindWindow(id) : nullptr;
    // A control that already holds this id itself must not go on, or it would destroy itself
    // below.
    if (!old || old == this)
        return false;
    if (!Create(parent, id, old->GetPosition(), old->GetSize()))
        return false;
    // The old control must live until its sizer slot and its place in the tab order are taken
    // over; a newly created window would otherwise come last in the tab order.
    if (wxSizer* sizer = old->GetContainingSizer())
        sizer->Replace(old, this, true);
    MoveAfterInTabOrder(old);
    old->Destroy();
    return true;
}

std::string CFileTitleComboBox::MakeItemText(const std::filesystem::path& path) const
{
    return MakeFileTitleItemText(path, m_extension);
}

int CFileTitleComboBox::AddPath(const std::filesystem::path& path)
{
    std::string text = MakeItemText(path);
    // A text equal to one already listed goes in after it, so duplicates are kept. The control is
    // created without a sort style and leaves the item at the index given.
    const auto at = std::upper_bound(m_itemTexts.begin(), m_itemTexts.end(), text);
    const int index = static_cast<int>(at - m_itemTexts.begin());
    m_itemTexts.insert(at, text);
    Insert(FileNameToWx(FileTitleItemLine(text, 1)), static_cast<unsigned>(index));
    return index;
}

void CFileTitleComboBox::FillWithFiles(const std::string& folders, const std::string& extensions)
{
    ForEachFileInFolders(folders, extensions,
                         [this](const std::filesystem::path& file) { return AddPath(file) >= 0; });
}

std::filesystem::path CFileTitleComboBox::GetItemPath(int index) const
{
    // This also covers wxNOT_FOUND, which is -1.
    if (index < 0 || static_cast<size_t>(index) >= m_itemTexts.size())
        return {};
    return FileTitleItemLine(m_itemTexts[static_cast<size_t>(index)], 2);
}

void CFileTitleComboBox::ExchangePath(bool saveAndValidate, std::filesystem::path& path)
{
    if (saveAndValidate) {
        if (GetSelection() != wxNOT_FOUND)
            path = GetItemPath(GetSelection());
        return;
    }
    // The search compares whole item texts, which are made with the current extension. Set the
    // extension before filling the list, or a listed path may not be recognised and would be added
    // a second time.
    const std::string text = MakeItemText(path);
    const auto at = std::find(m_itemTexts.begin(), m_itemTexts.end(), text);
    SetSelection(at != m_itemTexts.end() ? static_cast<int>(at - m_itemTexts.begin())
                                         : AddPath(path));
}

void CFileTitleComboBox::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const
{
    if (item == wxNOT_FOUND)
        return;
    const bool selected = (flags & wxODCB_PAINTING_SELECTED) != 0;
    dc.SetTextForeground(wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHTTEXT
                                                              : wxSYS_COLOUR_WINDOWTEXT));
    const wxString title = GetString(static_cast<unsigned>(item));
    const wxDCClipper clip(dc, rect);
    // Centres the line: in a 20-pixel row, 14-pixel text starts 3 pixels down.
    const int y = rect.y + (rect.height - dc.GetCharHeight()) / 2;
    dc.DrawText(title, rect.x + 2, y);
}

wxCoord CFileTitleComboBox::OnMeasureItem(size_t) const
{
    wxFont font = GetFont();
    int height = 0, descent = 0, leading = 0;
    // The height already includes the descent, so only the leading is added to it.
    GetTextExtent(wxS("Ag"), nullptr, &height, &descent, &leading, &font);
    return height + leading;
}

wxCoord CFileTitleComboBox::OnMeasureItemWidth(size_t) const
{
    // A width of -1 leaves the measuring to the base control.
    return -1;
}

} // namespace qx
