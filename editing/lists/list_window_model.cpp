/*
 * Tracks which list rows are highlighted and turns presses, drags and current-row moves into
 * changes of that set, reporting them through repaint when it is set. OnPress starts a drag,
 * OnCurrentRowChanged extends it or applies the key step, OnRelease ends it, and Reset starts over
 * after the list changed. Separate functions convert column widths and delete rows.
 */
#include "editing/lists/list_window_model.h"

#include <algorithm>
#include <cstdio>

#include "database/lists/list_file.h"
#include "foundation/messages/messages.h"
#include "platform/prompt.h"
#include "resources/strings_lists.h"

namespace qx {

void ListSelection::SelectOnly(int32_t row)
{
    // A single old row can be repainted by itself: moving from {4} to 7 repaints 4 and 7. From {2,
    // 3}, or from nothing, -1 is sent instead.
    const bool one = m_rows.size() == 1;
    const int32_t old = one ? *m_rows.begin() : -1;
    m_rows.clear();
    if (row >= 0)
        m_rows.insert(row);
    if (!repaint)
        return;
    if (one) {
        repaint(old);
        if (row != old)
            repaint(row);
    } else {
        repaint(-1);
    }
}

void ListSelection::Add(int32_t row)
{
    if (row >= 0 && m_rows.insert(row).second && repaint)
        repaint(row);
}

void ListSelection::Remove(int32_t row)
{
    if (m_rows.erase(row) != 0 && repaint)
        repaint(row);
}

void ListSelection::Toggle(int32_t row)
{
    if (IsSelected(row))
        Remove(row);
    else
        Add(row);
}

void ListSelection::Clear()
{
    m_rows.clear();
    if (repaint)
        repaint(-1);
}

void ListSelection::SelectAll(int32_t rowCount)
{
    for (int32_t row = 0; row < rowCount; ++row)
        m_rows.insert(row);
    if (repaint)
        repaint(-1);
}

void ListSelection::SetRange(int32_t from, int32_t to, bool on)
{
    for (int32_t row = from; row <= to; ++row) {
        if (on)
            Add(row);
        else
            Remove(row);
    }
}

void ListSelection::Step(int32_t row, int32_t keys)
{
    if (keys & kListKeyShift)
        ShiftSelect(row);
    else if (keys & kListKeyCtrl)
        Toggle(row);
    else
        SelectOnly(row);
}

void ListSelection::ShiftSelect(int32_t row)
{
    // Leaves out the last row, so its state stays: with m_last 5, row 8 adds 6 to 8 and row 2 adds
    // 2 to 4. Row 5 itself adds 5.
    SetRange(std::min(row, m_last + 1), std::max(m_last - 1, row), true);
}

void ListSelection::DragSelect(int32_t row)
{
    // The rows from the anchor to the pointer are highlighted; those the pointer left behind
    // on its way back (or across the anchor) are not. Rows it has not crossed keep their state.
    if (row == m_last)
        return;
    // Anchor 5, m_last 8, pointer now at 3: 6 to 8 are removed, 3 and 4 added, and 5 stays.
    const int32_t a = m_anchor;
    const int32_t lo = std::min(a, row), hi = std::max(a, row);
    const int32_t oldLo = std::min(a, m_last), oldHi = std::max(a, m_last);
    for (int32_t r = oldLo; r <= oldHi; ++r)
        if (r < lo || r > hi)
            Remove(r);
    for (int32_t r = lo; r <= hi; ++r)
        if (r < oldLo || r > oldHi)
            Add(r);
}

void ListSelection::OnPress(int32_t row, int32_t keys)
{
    if (row < 0)
        return;
    // Must come before m_last moves, as a Shift step measures from the previous row.
    Step(row, keys);
    m_anchor = m_last = row;
    m_dragging = true;
}

void ListSelection::OnRelease()
{
    m_dragging = false;
}

void ListSelection::OnCurrentRowChanged(int32_t row, int32_t keys)
{
    if (row < 0)
        return;
    if (m_dragging)
        DragSelect(row);
    else
        Step(row, keys);
    m_last = row;
}

void ListSelection::Reset(int32_t currentRow)
{
    m_dragging = false;
    // Without a current row both fall back to 0, so a later Shift step does not start from a
    // negative row.
    m_anchor = m_last = std::max(currentRow, 0);
    if (currentRow < 0)
        Clear();
    else
        SelectOnly(currentRow);
}

std::array<int, 3> ParseListColumnWidths(const std::string& text, int columns)
{
    int a = 0, b = 0, c = 0;
    char extra = 0;
    // The trailing %c catches leftovers: "50,25,25x" converts four items and is refused. With two
    // columns the third number is not counted, so "0,0,30" falls back to 50, 25, 0.
    if (std::sscanf(text.c_str(), "%d,%d,%d%c", &a, &b, &c, &extra) == 3 && a >= 0 && b >= 0 &&
        c >= 0 && a + b + (columns >= 3 ? c : 0) > 0)
        return {a, b, columns >= 3 ? c : 0};
    return {50, 25, columns >= 3 ? 25 : 0};
}

std::string FormatListColumnWidths(const std::array<int, 3>& widths)
{
    char text[48];
    std::snprintf(text, sizeof text, "%d,%d,%d", widths[0], widths[1], widths[2]);
    return text;
}

std::string DeleteListEntriesQuestion(long count)
{
    return FormatCountMessage(IDS_DELETE_LIST_ENTRIES, count);
}

int32_t DeleteListRows(ListFile& file, const std::set<int32_t>& rows, std::string& firstText)
{
    int32_t removed = 0;
    for (const int32_t row : rows) {
        ListEntry entry;
        // Rows move up as entries go: for {2, 5}, the second read is at 5 - 1 = 4.
        if (row - removed < 0 || !file.ReadListEntryAt(entry, static_cast<uint32_t>(row - removed)))
            break;
        if (removed == 0)
            firstText = entry.first.GetText();
        file.DeleteListEntry(entry);
        ++removed;
    }
    return removed;
}

} // namespace qx
