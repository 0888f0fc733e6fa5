#include "database/lists/insert_term_rows.h"

#include <cstdio>

#include "database/record_set.h"
#include "database/storage/text_key_tree.h"
#include "foundation/grid/grid_operations.h"
#include "platform/exceptions.h"

namespace qx {

CProfileString TermListColumnWidths("Term List Options", "Column Widths.1", "");

namespace {

// The text alone, in one plain run: rows are drawn in the grid's font.
CStyledString Plain(const CStyledString& text)
{
    return CStyledString(text.GetText());
}

} // namespace

bool ParseColumnWidths(const std::string& text, int& term, int& note)
{
    int a = 0, b = 0;
    char extra = 0;
    if (text.empty() || std::sscanf(text.c_str(), "%d,%d%c", &a, &b, &extra) != 2)
        return false;
    if (a < 1 || a >= kMaxColumnWidth || b < 1 || b >= kMaxColumnWidth)
        return false;
    term = a;
    note = b;
    return true;
}

void InsertTermRows::Bind(TextKeyTree* tree)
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

void InsertTermRows::ShowTermIndex(TextKeyTree* tree)
{
    if (!Grid())
        return;
    if (m_entries) {
        TakeWidthsFromGrid();
        m_entries = nullptr;
    }
    m_source.SetTree(tree);
    SetSource(tree ? &m_source : nullptr);
    Grid()->StretchLastColumn(true);
    Grid()->SetColumnCount(1);
    FitColumnsToWidth(*Grid(), 1);
}

bool InsertTermRows::ShowTermList(TermListEntries* entries, TextKeyTree* tree)
{
    if (!Grid())
        return false;
    GridRedrawLock lock(*Grid());
    if (m_entries)
        TakeWidthsFromGrid();
    m_entries = entries;
    m_source.SetTree(tree);
    SetSource(tree ? &m_source : nullptr);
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
    if (m_entries) {
        CStyledString texts[3];
        if (!m_entries->ReadEntry(m_source.Cursor(), texts))
            return;
        row.texts[0] = Plain(texts[0]);
        row.texts[1] = Plain(Note(texts));
        return;
    }
    RecordSet set;
    if (m_source.Cursor().ReadObject(set))
        row.texts[0] = Plain(set.GetName());
}

const CStyledString& InsertTermRows::Note(const CStyledString (&texts)[3]) const
{
    return m_entries && m_entries->IsJournalList() ? texts[2] : texts[1];
}

bool InsertTermRows::ReadCurrentEntry(CStyledString (&texts)[3])
{
    const int32_t current = CurrentRow();
    if (current < 0 || !m_entries)
        return false;
    const ListRow& row = GetRow(current);
    if (row.position.page == 0)
        return false;
    try {
        m_source.SetPosition(row.position);
        return m_entries->ReadEntry(m_source.Cursor(), texts);
    } catch (const CException&) {
        return false;
    }
}

bool InsertTermRows::GetCurrentItem(CStyledString& out)
{
    out.Empty();
    if (m_entries) {
        CStyledString texts[3];
        if (!ReadCurrentEntry(texts))
            return false;
        out = texts[0];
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
        if (!m_source.Cursor().ReadObject(set))
            return false;
        out = set.GetName();
        return true;
    } catch (const CException&) {
        return false;
    }
}

bool InsertTermRows::GetSelectedNote(CStyledString& out)
{
    CStyledString texts[3];
    if (!ReadCurrentEntry(texts))
        return false;
    out = Note(texts);
    return !out.IsEmpty();
}

bool InsertTermRows::LoadColumnWidths()
{
    return ParseColumnWidths(TermListColumnWidths.Get(), m_widths[0], m_widths[1]);
}

void InsertTermRows::SaveColumnWidths()
{
    if (m_entries)
        TakeWidthsFromGrid();
    char text[32];
    std::snprintf(text, sizeof text, "%d,%d", m_widths[0], m_widths[1]);
    TermListColumnWidths.Set(text);
}

} // namespace qx
