// CInsertTermListBox: the grid of the Insert Term dialog over InsertTermRows: headings "Term"
// and "Note", Esc closes the dialog (a queued wxID_CANCEL button event to the list window's
// parent), and the column widths are written to the setting when the window goes.
#pragma once

#include "database/lists/insert_term_rows.h"
#include "foundation/grid/cursor_list_box_ui.h"

namespace qx {

class CInsertTermListBox : public CCursorListBox {
public:
    CursorList& Rows() override { return m_rows; }
    InsertTermRows& TermRows() { return m_rows; }

    void Bind(GridListWindow* window, TextKeyTree* tree);
    void ShowTermIndex(const TextKeyTree* tree) { m_rows.ShowTermIndex(tree); }
    bool ShowTermList(ListFile* list) { return m_rows.ShowTermList(list); }
    bool GetCurrentItem(CStyledString& out) { return m_rows.GetCurrentItem(out); }
    bool GetSelectedNote(CStyledString& out) { return m_rows.GetSelectedNote(out); }

    void OnDrawTopHeading(int32_t column, GridNotification& record) override;
    void OnGridChar(int32_t row, GridNotification& record) override;
    void OnDestroyWindow() override;

private:
    InsertTermRows m_rows;
};

} // namespace qx
