/*
 * Feeds one grid from either a term index or a list file's entries, through the same row cursor.
 * m_list tells which is shown and so which object type is read. Widths go from the setting into
 * m_widths, onto the grid when a list is shown, and back from the grid before that list is
 * replaced or the widths are saved.
 */
#include "database/lists/insert_term_rows.h"

#include <cstdio>

#include "database/lists/list_file.h"
#include "database/record_set.h"
#include "database/storage/text_key_tree.h"
#include "foundation/grid/grid_operations.h"
#include "foundation/plain_runs.h"
#include "platform/exceptions.h"

namespace qx {

CProfileString TermListColumnWidths("Term List Options", "Column Widths.1", "");

bool ParseColumnWidths(const std::string& text, int& term, int& note)
{
    int a = 0, b = 0;
    char extra = 0;
    // The %c catches trailing text: "375,174" converts 2 items and passes, while "375,174x"
    // converts 3 and "375" converts 1, so both fail.
    if (text.empty() || std::sscanf(text.c_str(), "%d,%d%c", &a, &b, &extra) != 2)
        return false;
    if (a < 1 || a >= kMaxColumnWidth || b < 1 || b >= kMaxColumnWidth)
        return false;
    term = a;
    note = b;
    return true;
}

void InsertTermRows::Bind(const TextKeyTree* tree)
{
    m_source.SetTree(tree);
    CursorList::Bind(tree ? &m_source : nullptr, 2);
    LoadColumnWidths();
}

void InsertTermRows::TakeWidthsFromGrid()
{
    if (!Grid())
        return;
    m_widths[0] = Grid()->GetColumnWidth(0);
    m_widths[1] = Grid()->GetColumnWidth(1);
}

void InsertTermRows::ShowTermIndex(const TextKeyTree* tree)
{
    if (!Grid())
        return;
    // Widths are taken only when leaving a list, before the column count drops to 1. From one term
    // index to another they are skipped, as the single stretched column would overwrite the kept
    // pair.
    if (m_list) {
        TakeWidthsFromGrid();
        m_list = nullptr;
    }
    m_source.SetTree(tree);
    SetSource(tree ? &m_source : nullptr);
    Grid()->StretchLastColumn(true);
    Grid()->SetColumnCount(1);
    FitColumnsToWidth(*Grid(), 1);
}

bool InsertTermRows::ShowTermList(ListFile* list)
{
    if (!Grid())
        return false;
    GridRedrawLock lock(*Grid());
    // m_list still means the previous list here, so its widths carry over to the new one.
    if (m_list)
        TakeWidthsFromGrid();
    m_list = list;
    m_source.SetTree(list ? &list->Entries() : nullptr);
    SetSource(list ? &m_source : nullptr);
    // Stretching stays off while both widths are set and fitted, then comes back on.
    Grid()->StretchLastColumn(false);
    Grid()->SetColumnCount(2);
    Grid()->SetColumnWidth(0, m_widths[0]);
    Grid()->SetColumnWidth(1, m_widths[1]);
    FitColumnsToWidth(*Grid(), 2);
    Grid()->StretchLastColumn(true);
    return true;
}

void InsertTermRows::ReadRow(RowCursor&, ListRow& row)
{
    if (m_list) {
        ListEntry entry;
        if (!m_source.ReadObject(entry))
            return;
        row.texts[0] = PlainInOwnCodePages(entry.first);
        row.texts[1] = PlainInOwnCodePages(entry.Note(m_list->IsJournalList()));
        return;
    }
    RecordSet set;
    if (m_source.ReadObject(set))
        row.texts[0] = PlainInOwnCodePages(set.GetName());
}

bool InsertTermRows::ReadCurrentEntry(ListEntry& entry)
{
    const int32_t current = CurrentRow();
    if (current < 0 || !m_list)
        return false;
    return m_source.ReadObjectAt(GetRow(current).position, entry);
}

bool InsertTermRows::GetCurrentItem(CStyledString& out)
{
    // Emptied first, so a false return does not leave the caller's earlier text in place.
    out.Empty();
    if (m_list) {
        ListEntry entry;
        if (!ReadCurrentEntry(entry))
            return false;
        out = entry.first;
        return true;
    }
    const int32_t current = CurrentRow();
    if (current < 0)
        return false;
    const ListRow& row = GetRow(current);
    if (row.position.page == 0)
        return false;
    try {
        m_source.SetPosition(row.position);
        RecordSet set;
        if (!m_source.ReadObject(set))
            return false;
        out = set.GetName();
        return true;
    } catch (const CException&) {
        return false;
    }
}

bool InsertTermRows::GetSelectedNote(CStyledString& out)
{
    ListEntry entry;
    if (!ReadCurrentEntry(entry))
        return false;
    // m_list is not null here, since ReadCurrentEntry fails without a list.
    out = entry.Note(m_list->IsJournalList());
    return !out.IsEmpty();
}

bool InsertTermRows::LoadColumnWidths()
{
    return ParseColumnWidths(TermListColumnWidths.Get(), m_widths[0], m_widths[1]);
}

void InsertTermRows::SaveColumnWidths()
{
    // While a term index is shown, the widths kept in m_widths are written instead.
    if (m_list)
        TakeWidthsFromGrid();
    char text[32];
    std::snprintf(text, sizeof text, "%d,%d", m_widths[0], m_widths[1]);
    TermListColumnWidths.Set(text);
}

} // namespace qx
