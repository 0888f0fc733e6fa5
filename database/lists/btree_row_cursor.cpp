/*
 * Presents a B-tree's objects as grid rows by passing each move to a BTreeCursor, counted
 * beforehand so that failed moves count too. Stale positions are found lazily: Generation compares
 * the tree with the state Watch last copied and moves the number on a difference.
 */
#include "database/lists/btree_row_cursor.h"

#include <limits>

namespace qx {

void BTreeRowCursor::SetTree(const BTree* tree)
{
    m_cursor = BTreeCursor(tree);
    // Bumped whichever tree is passed, none included, because earlier positions belong to the
    // cursor just replaced.
    ++m_generation;
    Watch();
}

int32_t BTreeRowCursor::ObjectCount() const
{
    const BTree* tree = m_cursor.Tree();
    if (!tree)
        return 0;
    // Rows are 32-bit signed; a damaged header must not wrap round.
    const uint32_t count = tree->ObjectCount();
    // A header count of 3000000000 gives 2147483647 rows, not a negative number.
    return count > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())
               ? std::numeric_limits<int32_t>::max()
               : static_cast<int32_t>(count);
}

bool BTreeRowCursor::MoveFirst()
{
    ++m_counts.ends;
    return m_cursor.MoveFirst();
}

bool BTreeRowCursor::MoveLast()
{
    ++m_counts.ends;
    return m_cursor.MoveLast();
}

bool BTreeRowCursor::MoveNext()
{
    ++m_counts.steps;
    return m_cursor.MoveNext();
}

bool BTreeRowCursor::MovePrev()
{
    ++m_counts.steps;
    return m_cursor.MovePrev();
}

bool BTreeRowCursor::MoveToIndex(int32_t n)
{
    ++m_counts.seeks;
    // Negative rows are refused before the cast, which would turn -1 into 4294967295.
    return n >= 0 && m_cursor.MoveToIndex(static_cast<uint32_t>(n));
}

void BTreeRowCursor::SetPosition(RowPosition position)
{
    m_cursor.SetPosition(position.page, position.item, BTreeCursor::onItem);
}

int32_t BTreeRowCursor::IndexOfText(const std::string& text)
{
    ++m_counts.seeks;
    return m_cursor.IndexOfText(text);
}

uint64_t BTreeRowCursor::Generation() const
{
    const BTree* tree = m_cursor.Tree();
    if (tree && (tree->Changes() != m_changes || !(tree->Header() == m_header))) {
        ++m_generation;
        // Makes the new state the baseline, so one change moves the generation once, not on every
        // later call.
        Watch();
    }
    return m_generation;
}

void BTreeRowCursor::Watch() const
{
    if (const BTree* tree = m_cursor.Tree()) {
        m_changes = tree->Changes();
        m_header = tree->Header();
    }
}

} // namespace qx
