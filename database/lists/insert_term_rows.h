// InsertTermRows: the rows of the Insert Term list, the headless part of CInsertTermListBox.
// It shows either the terms of a database term index (one column: each record set's name) or
// the entries of a term or journal list (two columns, "Term" and "Note"), and keeps the two
// column widths the user gave the list form, which persist in "Term List Options" /
// "Column Widths.1" as "%d,%d".
#pragma once

#include <cstdint>
#include <string>

#include "database/lists/btree_row_cursor.h"
#include "foundation/grid/cursor_list.h"
#include "foundation/profile_items.h"

namespace qx {

class ListEntry;
class ListFile;
class TextKeyTree;

// "Term List Options" / "Column Widths.1".
extern CProfileString TermListColumnWidths;

inline constexpr int kDefaultTermWidth = 375;
inline constexpr int kDefaultNoteWidth = 174;

// Both widths from a stored text: exactly two numbers "%d,%d", each from 1 to 1023 (a grid
// ignores wider columns, and a narrower one would hide its column); false (widths unchanged)
// otherwise.
bool ParseColumnWidths(const std::string& text, int& term, int& note);

class InsertTermRows : public CursorList {
public:
    // The grid must be set (SetGrid) first. Two columns; the widths from the setting.
    void Bind(const TextKeyTree* tree);
    // A term index (or none) in one stretched column filling the grid.
    void ShowTermIndex(const TextKeyTree* tree);
    // A list's entries (term and note; a journal list keeps the note in its third text) in two
    // columns of the kept widths, fitted to the grid. True.
    bool ShowTermList(ListFile* list);

    // The current row's text with its runs: the entry's term or the set's name.
    bool GetCurrentItem(CStyledString& out);
    // The current entry's note with its runs; true when it is not empty. False while a term
    // index is shown.
    bool GetSelectedNote(CStyledString& out);

    // Reads the setting; answers whether both widths were taken.
    bool LoadColumnWidths();
    // Writes the widths (those on the grid while a list is shown) to the setting.
    void SaveColumnWidths();
    int TermWidth() const { return m_widths[0]; }
    int NoteWidth() const { return m_widths[1]; }

protected:
    void ReadRow(RowCursor& cursor, ListRow& row) override;

private:
    void TakeWidthsFromGrid();
    bool ReadCurrentEntry(ListEntry& entry);

    BTreeRowCursor m_source;
    ListFile* m_list = nullptr;
    int m_widths[2] = {kDefaultTermWidth, kDefaultNoteWidth};
};

} // namespace qx
