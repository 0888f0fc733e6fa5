// SearchItemRows: the rows of search items of an internet search view, one per row: an
// operator (none in the first row), a field and a term. This is the model the view's controls
// show; the window code creates one row of controls per row and reads and writes the values
// through it, so numbering, the current cell and the row rules are the same with or without a
// display. Each kind of search derives its own rows class for its field list, its default rows,
// its archive (the "Default Query" value and its saved expressions) and its query building.
//
// Cells are (column, row): column 0 operator, 1 field, 2 term. Row 0 has no operator cell. The
// control of a cell has the id (row + 1) * 256 + column, so ids follow the row order after every
// insertion and deletion. The current cell always names an existing control.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/archive.h"

namespace qx {

// A row's values. The indexes are the item data of the choices; -1 when nothing is selected.
struct SearchItemRow {
    int32_t op = -1;    // 0 AND, 1 OR, 2 NOT; always -1 in row 0
    int32_t field = -1; // the kind's field item data
    std::string term;
};

struct SearchCell {
    int column = 2;
    int row = 0;
    bool operator==(const SearchCell&) const = default;
};

// The most rows a view holds: New Item is offered while there are at most 16.
inline constexpr int kMaxSearchItemRows = 17;

// One choice of a field list: its label and its item data.
struct SearchFieldChoice {
    std::string label;
    int32_t data = 0;
};

class SearchItemRows {
public:
    static constexpr int kOperatorColumn = 0;
    static constexpr int kFieldColumn = 1;
    static constexpr int kTermColumn = 2;

    virtual ~SearchItemRows() = default;

    // One empty row, current cell (2, 0).
    void Attach();

    // Inserts a row at `index` (1 to the row count): it copies the operator and field choice
    // of the row above (operator 0 when the row above has none) and becomes current at its
    // term. An index outside that range does nothing.
    void InsertRow(int index);
    // Removes the row (nothing for an index outside the rows, or the last remaining row);
    // a new row 0 loses its operator. The current cell then moves onto an existing control.
    void DeleteRow(int index);
    // Removes rows from the end or appends rows with nothing selected, until there are n
    // (at least 1); the current cell moves onto an existing control.
    void SetRowCount(int n);

    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    bool AreAllTermsEmpty() const;
    SearchItemRow& Row(int index) { return m_rows.at(static_cast<std::size_t>(index)); }
    const SearchItemRow& Row(int index) const { return m_rows.at(static_cast<std::size_t>(index)); }

    SearchCell GetCurrentCell() const { return m_current; }
    int GetCurrentRow() const { return m_current.row; }
    int GetCurrentColumn() const { return m_current.column; }
    // Sets the cell when it has a control.
    void SetCurrentCell(SearchCell cell);
    bool HasControl(SearchCell cell) const;

    static int GetControlId(int row, int column) { return (row + 1) * 256 + column; }
    static SearchCell GetCellFromId(int id) { return {id & 0xFF, ((id & 0xFFFF) / 256) - 1}; }

    // The operator names, by index.
    static const std::vector<std::string>& OperatorNames();

    // The kind's default rows.
    virtual void ResetToDefault() = 0;
    // The kind's field choices, in the kind's order (a list shows them sorted by label).
    virtual const std::vector<SearchFieldChoice>& FieldChoices() const = 0;
    // The kind's archive of the rows.
    virtual void Serialize(CArchive& ar) = 0;
    // The archive as bytes, and the rows from bytes: false, rows unchanged, when damaged (the
    // kinds read a whole archive before they change the rows).
    std::vector<uint8_t> ToBytes();
    bool LoadFromBytes(const std::vector<uint8_t>& bytes);

private:
    void KeepCurrentOnControl();

    std::vector<SearchItemRow> m_rows;
    SearchCell m_current;
};

// The field list entry to select for a stored field name: the entry equal to it ignoring
// case; else, shortening the name by its last character until it is empty, the first entry
// that begins with it; else the entry beginning with "Any"; else entry 0. -1 for an empty
// list.
int MatchFieldLabel(const std::vector<std::string>& labels, std::string_view name);

} // namespace qx
