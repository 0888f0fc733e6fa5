#include "database/index/sorted_record_cursor.h"

#include "database/record.h"
#include "database/record_set.h"
#include "database/storage/btree.h"
#include "database/storage/storage_damage.h"

namespace qx {

// An item-by-item walk over the list's leaves in either direction, from an end or from a
// position. It makes at most as many moves as the tree has items: more means a looping leaf
// chain (damage), which would otherwise never end.
class SortedRecordCursor::Walk {
public:
    explicit Walk(SortedRecordList* list)
        : m_tree(list), m_at(list), m_movesLeft(list ? uint64_t{list->Header().itemCount} + 1 : 0)
    {
    }

    // On the first (forward) or last item; false for an empty list.
    bool FromEnd(bool forward)
    {
        if (!m_tree)
            return false;
        return forward ? m_at.MoveFirst() : m_at.MoveLast();
    }
    // On the cursor's position, which may be off an item.
    void From(const BTreeCursor& cursor) { m_at.SetPosition(cursor.Page(), cursor.Index(), cursor.State()); }

    bool Move(bool forward)
    {
        if (!m_tree || m_at.Page() == 0)
            return false;
        if (m_movesLeft-- == 0)
            ThrowDamage(m_tree->File() ? m_tree->File()->DamagePath() : std::filesystem::path(), "leaf chain loops");
        if (!(forward ? m_tree->Advance(m_at) : m_tree->StepBack(m_at)))
            return false;
        m_at.SetPosition(m_at.Page(), m_at.Index(), BTreeCursor::onItem);
        return true;
    }

    // The current item; empty when the walk stands off an item (past a leaf's end).
    SortItem Item() const { return m_at.GetKey(); }
    Place Here(const SortItem& item) const
    {
        return {m_at.Page(), m_at.Index(), SortedRecordList::ItemRecordNumber(item)};
    }
    const BTreeCursor& At() const { return m_at; }

private:
    SortedRecordList* m_tree;
    BTreeCursor m_at;
    uint64_t m_movesLeft;
};

SortedRecordCursor::SortedRecordCursor(SortedRecordList* list) : BTreeCursor(list), m_list(list)
{
    if (m_list)
        m_list->AddRef();
}

SortedRecordCursor::~SortedRecordCursor()
{
    if (m_list)
        m_list->Release();
}

bool SortedRecordCursor::SeekRecord(const DBRecord& record)
{
    if (!m_list)
        return false;
    const SortItem item = m_list->MakeRecordKey(record);
    return m_list->Seek(*this, item);
}

bool SortedRecordCursor::SeekText(std::string_view text)
{
    return m_list && m_list->SeekTextKey(text, true, *this);
}

SortItem SortedRecordCursor::GetCurrentKey() const { return GetKey(); }

int32_t SortedRecordCursor::GetRecordNumber() const
{
    const SortItem item = GetKey();
    return item.empty() ? -1 : SortedRecordList::ItemRecordNumber(item);
}

int32_t SortedRecordCursor::MoveToNth(int32_t n, const RecordSet& set, bool forward)
{
    if (n < 0)
        return -1;
    Walk walk(m_list);
    for (bool on = walk.FromEnd(forward); on; on = walk.Move(forward)) {
        const SortItem item = walk.Item();
        if (item.empty())
            continue;
        const Place place = walk.Here(item);
        if (set.Contains(place.record) && n-- == 0) {
            MoveTo(place);
            return place.record;
        }
    }
    return -1;
}

int32_t SortedRecordCursor::Step(const RecordSet& set, bool forward)
{
    Walk walk(m_list);
    walk.From(*this);
    while (walk.Move(forward)) {
        const SortItem item = walk.Item();
        if (item.empty())
            continue;
        const Place place = walk.Here(item);
        if (set.Contains(place.record)) {
            MoveTo(place);
            return place.record;
        }
    }
    return -1;
}

int32_t SortedRecordCursor::StepToMember(const RecordSet& listSet, const RecordSet& target, bool forward)
{
    Walk walk(m_list);
    walk.From(*this);
    int32_t passed = 0;
    while (walk.Move(forward)) {
        const SortItem item = walk.Item();
        if (item.empty())
            continue;
        const Place place = walk.Here(item);
        if (!listSet.Contains(place.record))
            continue;
        ++passed;
        if (target.Contains(place.record)) {
            MoveTo(place);
            return passed;
        }
    }
    return 0;
}

int32_t SortedRecordCursor::SeekTextRow(std::string_view text, const RecordSet& set, bool ascending)
{
    if (!m_list)
        return 0;
    m_list->SeekTextKey(text, ascending, *this);
    const uint32_t seekPage = Page();
    const int32_t seekIndex = Index();
    // Rows count from the first item (ascending) or from the last (descending); the row of
    // the text is that of the first member met at or beyond the seek's position.
    int32_t row = 0;
    bool reached = false;
    Walk walk(m_list);
    for (bool on = walk.FromEnd(ascending); on; on = walk.Move(ascending)) {
        const SortItem item = walk.Item();
        if (item.empty())
            continue;
        const Place place = walk.Here(item);
        if (!reached && place.page == seekPage && (ascending ? place.index >= seekIndex : place.index <= seekIndex))
            reached = true;
        if (!set.Contains(place.record))
            continue;
        if (reached) {
            MoveTo(place);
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
    BTreeCursor seek(m_list);  // an empty list leaves it off the list
    m_list->SeekTextKey(text, true, seek);
    if (seek.Page() == 0)
        return -1;
    Walk walk(m_list);
    walk.From(seek);
    do {
        const SortItem item = walk.Item();
        if (item.empty())
            continue;
        const Place place = walk.Here(item);
        if (set.Contains(place.record)) {
            MoveTo(place);
            return place.record;
        }
    } while (walk.Move(true));
    return -1;
}

int32_t SortedRecordCursor::FindBeforeText(std::string_view text, const RecordSet& set)
{
    if (!m_list)
        return -1;
    BTreeCursor seek(m_list);  // an empty list leaves it off the list
    m_list->SeekTextKey(text, false, seek);
    if (seek.Page() == 0)
        return -1;
    Walk walk(m_list);
    walk.From(seek);
    do {
        const SortItem item = walk.Item();
        if (item.empty())
            continue;
        const Place place = walk.Here(item);
        if (set.Contains(place.record)) {
            MoveTo(place);
            return place.record;
        }
    } while (walk.Move(false));
    return -1;
}

int32_t SortedRecordCursor::FindNearest(std::string_view text, const RecordSet& set, bool forward)
{
    if (forward) {
        const int32_t found = FindFromText(text, set);
        return found != -1 ? found : FindBeforeText(text, set);
    }
    const int32_t found = FindBeforeText(text, set);
    return found != -1 ? found : FindFromText(text, set);
}

SortItem SortedRecordCursor::SearchItem(std::string_view text)
{
    SortItem search;
    BTreeCursor scratch(m_list);
    m_list->SeekTextKey(text, true, scratch, &search);
    return search;
}

template <class Keep>
void SortedRecordCursor::CollectFromEnd(std::string_view text, bool forward, RecordSet& out, Keep keep)
{
    if (!m_list)
        return;
    const SortItem search = SearchItem(text);
    Walk walk(m_list);
    for (bool on = walk.FromEnd(forward); on; on = walk.Move(forward)) {
        const SortItem item = walk.Item();
        if (item.empty())
            continue;
        if (!keep(m_list->CompareFirstParts(item, search)))
            return;
        out.Add(SortedRecordList::ItemRecordNumber(item));
    }
}

void SortedRecordCursor::CollectEqual(std::string_view text, RecordSet& out)
{
    if (!m_list)
        return;
    SortItem search;
    m_list->SeekTextKey(text, true, *this, &search);
    Walk walk(m_list);
    walk.From(*this);
    do {
        const SortItem item = walk.Item();
        if (item.empty())
            continue;
        if (m_list->CompareFirstParts(search, item) != 0)
            return;
        out.Add(SortedRecordList::ItemRecordNumber(item));
    } while (walk.Move(true));
}

void SortedRecordCursor::CollectLess(std::string_view text, RecordSet& out)
{
    CollectFromEnd(text, true, out, [](int order) { return order < 0; });
}

void SortedRecordCursor::CollectLessOrEqual(std::string_view text, RecordSet& out)
{
    CollectFromEnd(text, true, out, [](int order) { return order <= 0; });
}

void SortedRecordCursor::CollectGreater(std::string_view text, RecordSet& out)
{
    CollectFromEnd(text, false, out, [](int order) { return order > 0; });
}

void SortedRecordCursor::CollectGreaterOrEqual(std::string_view text, RecordSet& out)
{
    CollectFromEnd(text, false, out, [](int order) { return order >= 0; });
}

}  // namespace qx
