/*
 * Ties the Insert Term rows to their window: the window is attached first because the rows need
 * its grid before they bind.
 */
#include "database/lists/insert_term_list_box_ui.h"

namespace qx {

void CInsertTermListBox::Bind(GridListWindow* window, TextKeyTree* tree)
{
    AttachWindow(window);
    m_rows.SetGrid(GridWindow());
    m_rows.Bind(tree);
}

void CInsertTermListBox::OnDrawTopHeading(int32_t column, GridNotification& record)
{
    record.text = column % 2 == 0 ? "Term" : "Note";
    record.alignment = TA_LEFT;
}

void CInsertTermListBox::OnGridChar(int32_t row, GridNotification& record)
{
    // Escape arrives negated, as -27; every other value goes to the base class.
    if (record.flags != -VK_ESCAPE) {
        CCursorListBox::OnGridChar(row, record);
        return;
    }
    QueueCommand(wxEVT_BUTTON, wxID_CANCEL, 0);
}

void CInsertTermListBox::OnDestroyWindow()
{
    m_rows.SaveColumnWidths(); // while the grid still holds the widths
    CCursorListBox::OnDestroyWindow();
}

} // namespace qx
