/*
 * Turns positions in a sorted list into record numbers and rows by stepping item by item and
 * testing each record number against a set. Walks run on a local copy of the cursor, and m_cursor
 * is overwritten when a wanted item is found, so a failed walk leaves it alone; the text
 * operations are the exception, as they seek with m_cursor itself first. Move and RecordAt carry
 * the walks, while MoveToItem and ItemRowOf skip walking and use the leaf counts. A null list is
 * tested before it is used, and page 0 is treated as no position.
 */
#include "database/index/sorted_record_cursor.h"

#include "database/record.h"
#include "database/record_set.h"

namespace qx {

// m_list is declared before m_cursor, so the reference is taken first and released last, after the
// cursor is gone.
SortedRecordCursor::SortedRecordCursor(SortedRecordList* list) : m_list(list), m_cursor(list) {}

bool SortedRecordCursor::OnItem(const BTreeCursor& at) const
{
    return m_list && at.Page() != 0 && at.State() == BTreeCursor::onItem;
}

bool SortedRecordCursor::Move(BTreeCursor& at, bool forward) const
{
    if (!m_list || at.Page() == 0)
        return false;
    // A seek beyond every key leaves the cursor after the last item of the last leaf: the
    // step back lands on that item.
    if (!(forward ? m_list->Advance(at) : m_list->StepBack(at)))
        return false;
    // OnItem and RecordAt both test for this state, so a position that came from a seek past the
    // end must be marked again once it has landed on an item.
    at.SetPosition(at.Page(), at.Index(), BTreeCursor::onItem);
    return true;
}

int32_t SortedRecordCursor::RecordAt(const BTreeCursor& at) const
{
    // Read in place: walks call this for every item they pass.
    if (!m_list || at.Page() == 0 || at.State() != BTreeCursor::onItem)
        return -1;
    // page stays in scope while node reads its image; the index check below then rejects a
    // position outside the node.
    PageRef page = m_list->GetNode(at.Page());
    const NodeView node(page.Image());
    if (at.Index() < 0 || at.Index() >= node.Count())
        return -1;
    return SortedRecordList::ItemRecordNumber(node.Item(at.Index()));
}

SortItem SortedRecordCursor::GetCurrentKey() const
{
    return OnItem(m_cursor) ? m_cursor.GetKey() : SortItem();
}

int32_t SortedRecordCursor::CurrentRecord() const
{
    return OnItem(m_cursor) ? RecordAt(m_cursor) : -1;
}

bool SortedRecordCursor::SeekRecord(const DBRecord& record)
{
    if (!m_list)
        return false;
    return m_list->Seek(m_cursor, m_list->MakeRecordKey(record));
}

bool SortedRecordCursor::SeekText(std::string_view text)
{
    return m_list && m_list->SeekTextKey(text, true, m_cursor);
}

int32_t SortedRecordCursor::FirstMemberFrom(BTreeCursor at, const RecordSet& set, bool forward)
{
    // The starting item is tested before the first move, so a caller that wants to exclude it,
    // such as Step, moves once beforehand.
    for (bool more = OnItem(at); more; more = Move(at, forward)) {
        const int32_t number = RecordAt(at);
        if (set.Contains(number)) {
            m_cursor = at;
            return number;
        }
    }
    return -1;
}

int32_t SortedRecordCursor::MoveToNth(int32_t n, const RecordSet& set, bool forward)
{
    if (!m_list || n < 0)
        return -1;
    BTreeCursor at(m_list.Get());
    if (!(forward ? at.MoveFirst() : at.MoveLast()))
        return -1;
    for (bool more = true; more; more = Move(at, forward)) {
        const int32_t number = RecordAt(at);
        // The && keeps non-members from using up n. With n = 2 the first two members take it to 1
        // and then 0, and the third is the answer.
        if (set.Contains(number) && n-- == 0) {
            m_cursor = at;
            return number;
        }
    }
    return -1;
}

int32_t SortedRecordCursor::MoveToItem(uint32_t n, bool forward)
{
    const uint32_t count = m_list ? m_list->ObjectCount() : 0;
    // Checked before the subtraction below, which is unsigned and would wrap for an n past the end
    // or an empty list. Backward over 10 items, n = 0 gives index 9.
    if (n >= count)
        return -1;
    BTreeCursor at(m_list.Get());
    if (!at.MoveToIndex(forward ? n : count - 1 - n))
        return -1;
    const int32_t number = RecordAt(at);
    if (number >= 0)
        m_cursor = at;
    return number;
}

int32_t SortedRecordCursor::ItemRowOf(const DBRecord& record, bool forward)
{
    LeafCountIndex* counts = m_list ? m_list->GetLeafCountIndex() : nullptr;
    if (!counts || !m_list->Database())
        return -1;
    BTreeCursor at(m_list.Get());
    uint32_t before = 0;
    // The seek must find the record's own item, because otherwise the position belongs to a
    // neighbour and its count would be the wrong row.
    if (!m_list->Seek(at, m_list->MakeRecordKey(record)) ||
        !counts->IndexOf(at.Page(), at.Index(), before))
        return -1;
    m_cursor = at;
    // With 10 items and 3 before this one, the row is 3 forward and 10 - 1 - 3 = 6 backward.
    return static_cast<int32_t>(forward ? before : m_list->ObjectCount() - 1 - before);
}

int32_t SortedRecordCursor::Step(const RecordSet& set, bool forward)
{
    BTreeCursor at = m_cursor;
    if (!OnItem(at) || !Move(at, forward))
        return -1;
    return FirstMemberFrom(at, set, forward);
}

int32_t SortedRecordCursor::StepToMember(const RecordSet& listSet, const RecordSet& targetSet,
                                         bool forward, int32_t most)
{
    BTreeCursor at = m_cursor;
    if (!OnItem(at))
        return 0;
    int32_t count = 0;
    // The limit is tested before moving and counts members of listSet, not items. With most = 2, a
    // member, a non-member and then a member that is also in targetSet answer 2.
    while (count < most && Move(at, forward)) {
        const int32_t number = RecordAt(at);
        if (!listSet.Contains(number))
            continue;
        ++count;
        if (targetSet.Contains(number)) {
            m_cursor = at;
            return count;
        }
    }
    return 0;
}

int32_t SortedRecordCursor::SeekTextRow(std::string_view text, const RecordSet& set, bool ascending)
{
    if (!m_list)
        return 0;
    // Descending, the seek goes to the last item of the matching run, since that is the one shown
    // first in that order.
    m_list->SeekTextKey(text, ascending, m_cursor);
    const BTreeCursor target = m_cursor;
    BTreeCursor at(m_list.Get());
    if (!(ascending ? at.MoveFirst() : at.MoveLast()))
        return 0;
    int32_t row = 0;
    bool reached = false;
    for (bool more = true; more; more = Move(at, ascending)) {
        // Indexes compare only within one leaf, so the test waits for the target's page; once
        // reached is set it stays set. If the target itself is no member, the next member in
        // walking order takes the row, which is the number of members passed before it.
        if (!reached && at.Page() == target.Page())
            reached = ascending ? at.Index() >= target.Index() : at.Index() <= target.Index();
        if (!set.Contains(RecordAt(at)))
            continue;
        if (reached) {
            m_cursor = at;
            return row;
        }
        ++row;
    }
    return row;
}

int32_t SortedRecordCursor::FindFromText(std::string_view text, const RecordSet& set)
{
    if (!m_list)
        return -1;
    m_list->SeekTextKey(text, true, m_cursor);
    return FirstMemberFrom(m_cursor, set, true);
}

int32_t SortedRecordCursor::FindBeforeText(std::string_view text, const RecordSet& set)
{
    if (!m_list)
        return -1;
    // The seek rests on the last item beginning with the text, or on the first item after the text
    // when none does; that item is itself a candidate for the backward walk.
    m_list->SeekTextKey(text, false, m_cursor);
    BTreeCursor at = m_cursor;
    // Beyond every key: the search starts at the last item.
    if (at.Page() != 0 && at.State() == BTreeCursor::afterLast && !Move(at, false))
        return -1;
    return FirstMemberFrom(at, set, false);
}

int32_t SortedRecordCursor::FindNearest(std::string_view text, const RecordSet& set, bool forward)
{
    if (forward) {
        const int32_t number = FindFromText(text, set);
        return number >= 0 ? number : FindBeforeText(text, set);
    }
    const int32_t number = FindBeforeText(text, set);
    return number >= 0 ? number : FindFromText(text, set);
}

SortItem SortedRecordCursor::SearchItem(std::string_view text)
{
    SortItem item;
    // A scratch cursor takes the seek, so m_cursor does not move. The callers have already checked
    // that there is a list.
    BTreeCursor scratch(m_list.Get());
    m_list->SeekTextKey(text, true, scratch, &item);
    return item;
}

template <class Keep>
void SortedRecordCursor::CollectWhile(std::string_view text, RecordSet& output, bool forward,
                                      Keep keep)
{
    if (!m_list)
        return;
    const SortItem search = SearchItem(text);
    BTreeCursor at(m_list.Get());
    for (bool more = forward ? at.MoveFirst() : at.MoveLast(); more; more = Move(at, forward)) {
        const std::vector<uint8_t> item = at.GetKey();
        // Stopping at the first refusal relies on first parts rising through the list, so that the
        // wanted items form one block at the end where the walk starts. A descending first key
        // would break this.
        if (!keep(m_list->CompareFirstParts(item, search)))
            return;
        output.Add(SortedRecordList::ItemRecordNumber(item));
    }
}

void SortedRecordCursor::CollectEqual(std::string_view text, RecordSet& output)
{
    if (!m_list)
        return;
    SortItem search;
    m_list->SeekTextKey(text, true, m_cursor, &search);
    for (BTreeCursor at = m_cursor; OnItem(at);) {
        const std::vector<uint8_t> item = at.GetKey();
        // The seek put the cursor at the start of the run of equal first parts, so the first
        // different part ends it. Only zero matters here, hence the swapped arguments.
        if (m_list->CompareFirstParts(search, item) != 0)
            return;
        output.Add(SortedRecordList::ItemRecordNumber(item));
        if (!Move(at, true))
            return;
    }
}

void SortedRecordCursor::CollectLess(std::string_view text, RecordSet& output)
{
    CollectWhile(text, output, true, [](int order) { return order < 0; });
}

void SortedRecordCursor::CollectLessOrEqual(std::string_view text, RecordSet& output)
{
    CollectWhile(text, output, true, [](int order) { return order <= 0; });
}

void SortedRecordCursor::CollectGreater(std::string_view text, RecordSet& output)
{
    // Walks down from the last item, so it ends at the first item equal to or below the text
    // without reading the smaller ones.
    CollectWhile(text, output, false, [](int order) { return order > 0; });
}

void SortedRecordCursor::CollectGreaterOrEqual(std::string_view text, RecordSet& output)
{
    CollectWhile(text, output, false, [](int order) { return order >= 0; });
}

} // namespace qx
