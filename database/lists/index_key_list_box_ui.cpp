#include "database/lists/index_key_list_box_ui.h"

#include <algorithm>

namespace qx {

void CIndexKeyListBox::Bind(GridListWindow* window, const TextKeyTree* tree, bool withCounts)
{
    AttachWindow(window);
    m_rows.SetGrid(GridWindow());
    m_rows.Bind(tree, withCounts);
    GridWindow()->SetRowSpacing(2);
    LayoutChildren();
}

void CIndexKeyListBox::OnCellRightClick(int32_t row, GridNotification& record)
{
    CCursorListBox::OnCellRightClick(row, record);
    // On the release: a menu opened on the press would take the release as a choice.
    if (record.button == 0 && m_contextMenu)
        m_contextMenu(wxPoint(record.pointX, record.pointY));
}

void CIndexKeyListBox::LayoutChildren()
{
    CGridListBox::LayoutChildren();
    GridBody* grid = GridWindow();
    if (!grid)
        return;
    const int count = grid->GetTextWidth("00000");
    grid->SetColumnWidth(1, count);
    grid->SetColumnWidth(0, std::clamp(grid->GetClientWidth() - count - 2, 0, kMaxColumnWidth - 1));
}

} // namespace qx
