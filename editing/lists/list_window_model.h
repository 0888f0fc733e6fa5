// The headless parts of the list window: the highlighted rows and how clicks, keys and drags
// change them, the column widths kept in "Term List Options", and the changes the window makes
// to its list (edit, delete of the highlighted rows, the row of an entry).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "database/lists/list_entry.h"

namespace qx {

class ListFile;

// Key states a selection step reads (the grid's mouse and key notifications carry them).
inline constexpr int32_t kListKeyCtrl = 1;
inline constexpr int32_t kListKeyShift = 2;

// The highlighted rows of a list window. A click highlights its row alone, Ctrl+click flips
// one row, Shift+click adds the rows from the last row to the clicked one; dragging with the
// button held highlights the rows from the pressed row to the row under the pointer and lets
// go of them again as the pointer comes back. Every change reports the rows to repaint.
class ListSelection {
public:
    // Called with a row whose highlight changed, or -1 when many did.
    std::function<void(int32_t row)> repaint;

    void SelectOnly(int32_t row);
    void Add(int32_t row);
    void Remove(int32_t row);
    void Toggle(int32_t row);
    void Clear();
    void SelectAll(int32_t rowCount);
    bool IsSelected(int32_t row) const { return m_rows.count(row) != 0; }
    int32_t Count() const { return static_cast<int32_t>(m_rows.size()); }
    const std::set<int32_t>& Rows() const { return m_rows; }
    int32_t LastRow() const { return m_last; }

    // The button went down on a row: the step of the keys (from the last row), then a drag
    // starts there.
    void OnPress(int32_t row, int32_t keys);
    // The button came up.
    void OnRelease();
    // The current row moved (keys, or the pointer while dragging).
    void OnCurrentRowChanged(int32_t row, int32_t keys);
    // After the rows changed: the current row alone, or nothing when there is none.
    void Reset(int32_t currentRow);

private:
    void Step(int32_t row, int32_t keys);
    void ShiftSelect(int32_t row);
    void DragSelect(int32_t row);
    void SetRange(int32_t from, int32_t to, bool on);

    std::set<int32_t> m_rows;
    int32_t m_last = 0;
    int32_t m_anchor = 0;
    bool m_dragging = false;
};

// Column widths as kept: "%d,%d,%d". The saved widths, or 50, 25, 25 when the text does not
// hold three numbers (the third 0 for a list of two columns).
std::array<int, 3> ParseListColumnWidths(const std::string& text, int columns);
std::string FormatListColumnWidths(const std::array<int, 3>& widths);

// The Delete question for n highlighted rows (message IDS_DELETE_LIST_ENTRIES).
std::string DeleteListEntriesQuestion(long count);

// Removes the entries of the rows (ascending, as they stand before the first removal);
// `firstText` receives the first removed entry's first text. Stops at a row that cannot be
// read, keeping the removals made. Answers the number removed.
int32_t DeleteListRows(ListFile& file, const std::set<int32_t>& rows, std::string& firstText);

} // namespace qx
