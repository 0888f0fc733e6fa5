// CIndexKeyListBox: the grid list of named record sets (the Groups and Terms tabs, the Select
// Group dialog, the subject terms), with an optional right-aligned column of member counts
// exactly as wide as "00000".
#pragma once

#include <functional>

#include "database/lists/index_key_rows.h"
#include "foundation/grid/cursor_list_box_ui.h"

namespace qx {

class CIndexKeyListBox : public CCursorListBox {
public:
    CursorList& Rows() override { return m_rows; }
    IndexKeyRows& KeyRows() { return m_rows; }

    // Binds to the window and shows the tree (or none), with the count column when asked;
    // rows 2 pixels apart.
    void Bind(GridListWindow* window, const TextKeyTree* tree, bool withCounts);
    void SetTree(const TextKeyTree* tree) { m_rows.SetTree(tree); }
    bool GetCurrentRecordSet(RecordSet& set) { return m_rows.GetCurrentRecordSet(set); }
    bool GetCurrentItem(CStyledString& out) { return m_rows.GetCurrentItem(out); }

    // Called on a right-button release over a row (which the press made current), with the
    // point in the grid (GridWindow): the list's context menu.
    void SetContextMenu(std::function<void(const wxPoint&)> show)
    {
        m_contextMenu = std::move(show);
    }
    void OnCellRightClick(int32_t row, GridNotification& record) override;

    // The base layout, then the count column as wide as "00000" and the name column the rest
    // of the grid's width less 2 pixels.
    void LayoutChildren() override;

private:
    IndexKeyRows m_rows;
    std::function<void(const wxPoint&)> m_contextMenu;
};

} // namespace qx
