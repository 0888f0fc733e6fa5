/*
 * Edits the rows and then puts the current cell back on a cell that has a control, keeping
 * operator -1 in row 0. A new object has no rows, so Attach or SetRowCount must come before Row is
 * used. The byte conversions run the derived class's Serialize over a memory file in either
 * direction. MatchFieldLabel uses no row state.
 */
#include "exchange/internet_search/search_item_rows.h"

#include <algorithm>
#include <cctype>

#include "platform/file.h"

namespace qx {

namespace {

bool EqualNoCase(std::string_view a, std::string_view b)
{
    // Sizes are compared first, so std::equal cannot run past the end of b. The unsigned char
    // parameters matter because std::tolower is undefined for negative values other than EOF.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

} // namespace

std::vector<uint8_t> SearchItemRows::ToBytes()
{
    CMemFile file;
    CArchive ar(&file, CArchive::store, 4096);
    Serialize(ar);
    // Closing flushes what the archive still buffers; it must come before Detach takes the bytes.
    ar.Close();
    return file.Detach();
}

bool SearchItemRows::LoadFromBytes(const std::vector<uint8_t>& bytes)
{
    try {
        CMemFile file(bytes);
        CArchive ar(&file, CArchive::load, 4096);
        Serialize(ar);
        ar.Close();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

const std::vector<std::string>& SearchItemRows::OperatorNames()
{
    static const std::vector<std::string> names{"AND", "OR", "NOT"};
    return names;
}

void SearchItemRows::Attach()
{
    m_rows.assign(1, SearchItemRow{});
    m_current = {kTermColumn, 0};
}

void SearchItemRows::InsertRow(int index)
{
    if (index < 1 || index > GetRowCount())
        return;
    const SearchItemRow& above = Row(index - 1);
    SearchItemRow row;
    // Row 0 holds -1, so a row inserted below it starts with 0, AND. The values are copied before
    // the insert, which may move the storage that above refers to.
    row.op = above.op < 0 ? 0 : above.op;
    row.field = above.field;
    m_rows.insert(m_rows.begin() + index, row);
    m_current = {kTermColumn, index};
}

void SearchItemRows::DeleteRow(int index)
{
    if (index < 0 || index >= GetRowCount() || GetRowCount() <= 1)
        return;
    m_rows.erase(m_rows.begin() + index);
    if (index == 0) {
        m_rows.front().op = -1;
        if (m_current == SearchCell{kOperatorColumn, 0})
            m_current = {kFieldColumn, 0};
    }
    // The current row number is kept where possible: with current row 2 of four, deleting row 2
    // leaves the former row 3 current, while deleting the last row when it is current moves to the
    // one above.
    KeepCurrentOnControl();
}

void SearchItemRows::SetRowCount(int n)
{
    n = std::max(n, 1);
    m_rows.resize(static_cast<std::size_t>(n));
    m_rows.front().op = -1;
    KeepCurrentOnControl();
}

void SearchItemRows::KeepCurrentOnControl()
{
    if (m_current.row >= GetRowCount())
        m_current.row = GetRowCount() - 1;
    if (m_current.row < 0)
        m_current.row = 0;
    if (m_current.column < kOperatorColumn || m_current.column > kTermColumn)
        m_current.column = kTermColumn;
    // Tested last, because limiting the row can itself lead here: cell (0, 3) after a cut to one
    // row becomes (0, 0), then (1, 0).
    if (m_current == SearchCell{kOperatorColumn, 0})
        m_current = {kFieldColumn, 0};
}

bool SearchItemRows::AreAllTermsEmpty() const
{
    return std::all_of(m_rows.begin(), m_rows.end(),
                       [](const SearchItemRow& r) { return r.term.empty(); });
}

bool SearchItemRows::HasControl(SearchCell cell) const
{
    if (cell.row < 0 || cell.row >= GetRowCount())
        return false;
    if (cell.column < kOperatorColumn || cell.column > kTermColumn)
        return false;
    return !(cell.column == kOperatorColumn && cell.row == 0);
}

void SearchItemRows::SetCurrentCell(SearchCell cell)
{
    if (HasControl(cell))
        m_current = cell;
}

int MatchFieldLabel(const std::vector<std::string>& labels, std::string_view name)
{
    if (labels.empty())
        return -1;
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (EqualNoCase(labels[i], name))
            return static_cast<int>(i);
    // The longest matching beginning wins over list order: "Author Name" against "Abstract" and
    // "Author" is cut to "Author" and gives 1, before "A" could give 0. For names of two or more
    // characters, one shared first letter is enough, so "Any" is reached only when no label has
    // it.
    while (!name.empty()) {
        name.remove_suffix(1);
        if (name.empty())
            break;
        for (std::size_t i = 0; i < labels.size(); ++i)
            if (StartsWithNoCase(labels[i], name))
                return static_cast<int>(i);
    }
    for (std::size_t i = 0; i < labels.size(); ++i)
        if (StartsWithNoCase(labels[i], "Any"))
            return static_cast<int>(i);
    return 0;
}

} // namespace qx
