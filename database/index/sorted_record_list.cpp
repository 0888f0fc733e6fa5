/*
 * Builds the byte items of a sorted B-tree from records or search texts, defines their order, and
 * keeps the tree and its object count in step as records come and go. A record passes through
 * MakeParts, which yields the key parts, and FinishItem, which adds the length byte and record
 * number; the tree then places the item through CompareKeys. Removing or updating rebuilds the old
 * item from the old record, so the record must still give the same bytes as when it was added.
 * Building items needs m_database, whereas comparing them needs just m_spec. The reference
 * counting that decides when a list is destroyed is here too.
 */
#include "database/index/sorted_record_list.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "database/collation/language_sort.h"
#include "database/index/sort_key_parts.h"
#include "database/index/sorted_list_database.h"
#include "database/record.h"
#include "foundation/messages/messages.h"

namespace qx {

namespace {

// Compares like CompareSortKeys: bytes unsigned, a text that is a prefix of the other first.
int CompareParts(std::string_view a, std::string_view b)
{
    // An empty view may carry a null pointer, which memcmp must not see even for 0 bytes.
    const size_t common = std::min(a.size(), b.size());
    const int order = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);
    // Reduced to -1 or 1 because memcmp promises only a sign, and ComparePartPair negates the
    // result.
    if (order != 0)
        return order < 0 ? -1 : 1;
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return 0;
}

// The empty-first rule, then the parts themselves; 0 when neither decides.
int ComparePartPair(std::string_view a, std::string_view b, bool emptyFirst, bool ascending)
{
    // Decided before the direction is applied, so a descending key does not move empty parts. With
    // emptyFirst, an empty a against "x" gives -1 either way.
    if (a.empty() != b.empty()) {
        const int aFirst = emptyFirst ? -1 : 1;
        return a.empty() ? aFirst : -aFirst;
    }
    const int order = CompareParts(a, b);
    return ascending ? order : -order;
}

// The extent of an item as its length byte gives it, never past its bytes.
ItemBytes Extent(ItemBytes item)
{
    if (item.empty())
        return item;
    // The length byte does not count itself: a value of 7 means 8 bytes, cut to what the span
    // holds.
    return item.first(std::min<size_t>(item.size(), size_t{item[0]} + 1));
}

// Walks the parts of an item (without NULs) within its extent.
class PartReader {
public:
    explicit PartReader(ItemBytes item)
    {
        item = Extent(item);
        // Five bytes are the length byte and the record number. Anything shorter leaves both
        // pointers null, so Next answers false at once.
        if (item.size() < 5)
            return;
        m_pos = reinterpret_cast<const char*>(item.data()) + 1;
        m_end = reinterpret_cast<const char*>(item.data()) + item.size() -
                4; // the record number follows
    }

    bool Next(std::string_view& part)
    {
        if (m_pos >= m_end)
            return false;
        // A part without a NUL runs to the end of the part area. An empty part is still a part: a
        // lone NUL yields an empty view and true, which keeps later parts matched to their keys.
        const auto* nul =
            static_cast<const char*>(std::memchr(m_pos, 0, static_cast<size_t>(m_end - m_pos)));
        const char* stop = nul ? nul : m_end;
        part = std::string_view(m_pos, static_cast<size_t>(stop - m_pos));
        m_pos = stop + 1;
        return true;
    }

private:
    const char* m_pos = nullptr;
    const char* m_end = nullptr;
};

[[noreturn]] void Inconsistent()
{
    AbortWithMessage(IDS_DATABASE_DAMAGED);
}

} // namespace

void RefCounted::Release()
{
    // Without the flag the count may reach zero and the object lives on. Nothing may touch a
    // member after the delete.
    if (--m_refCount <= 0 && m_deleteAtZero != 0) {
        m_refCount = 0;
        delete this;
    }
}

SortedRecordList::SortedRecordList() : BTree(nullptr)
{
    m_leafCounts.SetInMemory(true);
    // The tree gets a pointer to the member index, which cursors then reach through
    // GetLeafCountIndex to turn positions into rows.
    SetLeafCountIndex(&m_leafCounts);
}

SortedRecordList::~SortedRecordList() = default;

void SortedRecordList::Attach(PageStore* file, SortedListDatabase* database)
{
    BTree::Attach(file);
    m_database = database;
}

void SortedRecordList::Serialize(CArchive& ar)
{
    // The tree header comes before the order in the stored form, so these two calls must keep
    // their sequence.
    BTree::Serialize(ar);
    m_spec.Serialize(ar);
}

std::vector<std::string_view> SortedRecordList::ItemParts(ItemBytes item)
{
    // The views point into the item's bytes, so the item must outlive the returned parts.
    std::vector<std::string_view> parts;
    PartReader reader(item);
    for (std::string_view part; reader.Next(part);)
        parts.push_back(part);
    return parts;
}

int32_t SortedRecordList::ItemRecordNumber(ItemBytes item)
{
    item = Extent(item);
    if (item.size() < 5)
        return 0;
    return static_cast<int32_t>(LoadU32(item.data() + item.size() - 4));
}

int SortedRecordList::CompareKeys(ItemBytes a, ItemBytes b) const
{
    // Parts are read in step, without collecting them: this runs for every node visited.
    PartReader ra(a), rb(b);
    const size_t keys = static_cast<size_t>(std::clamp(m_spec.keyCount, 0, kMaxSortKeys));
    const bool emptyFirst = m_spec.emptyFirst != 0;
    std::string_view pa, pb;
    // Comparison ends when either item runs out of parts, and then the record numbers decide. A
    // search item has one part and number 0: against an item with the same first part, a second
    // part and number 7, the first parts tie and 0 < 7 puts the search item first. That is how a
    // text seek lands at the start of its run.
    for (size_t i = 0; ra.Next(pa) && rb.Next(pb); ++i) {
        // The test on i comes first, so keys is not read beyond the keys in use; surplus parts
        // compare ascending.
        const bool ascending = i >= keys || m_spec.keys[i].ascending != 0;
        if (const int order = ComparePartPair(pa, pb, emptyFirst, ascending))
            return order;
    }
    const int32_t na = ItemRecordNumber(a), nb = ItemRecordNumber(b);
    return na < nb ? -1 : (na > nb ? 1 : 0);
}

int SortedRecordList::ComparePrimaryKeys(ItemBytes a, ItemBytes b) const
{
    return CompareKeys(a, b);
}

int SortedRecordList::CompareFirstParts(ItemBytes a, ItemBytes b) const
{
    PartReader ra(a), rb(b);
    std::string_view first, second;
    // The results of Next are ignored on purpose: an item without parts leaves its view empty and
    // is ranked as an empty part.
    ra.Next(first);
    rb.Next(second);
    return ComparePartPair(first, second, m_spec.emptyFirst != 0, true);
}

uint32_t SortedRecordList::GetItemLength(ItemBytes item) const
{
    // The added 1 is the length byte itself; an empty span answers 0 without being read.
    return item.empty() ? 0 : static_cast<uint32_t>(item[0]) + 1;
}

namespace {

SortItem FinishItem(const std::string& parts, int32_t number)
{
    SortItem item;
    item.reserve(parts.size() + 5);
    // Counts the parts with their NULs and the 4 number bytes. For "ab" and its NUL that is 3 + 4
    // = 7, in an item of 8 bytes. Parts filling kSortItemPartRoom give 127, so the item is exactly
    // kMaxSortItem bytes.
    item.push_back(static_cast<uint8_t>(parts.size() + 4));
    item.insert(item.end(), parts.begin(), parts.end());
    uint8_t bytes[4];
    StoreU32(bytes, static_cast<uint32_t>(number));
    item.insert(item.end(), bytes, bytes + 4);
    return item;
}

} // namespace

SortItem SortedRecordList::MakeRecordKey(const DBRecord& record) const
{
    return FinishItem(MakeRecordParts(record, m_spec, *m_database), record.GetRecordNumber());
}

std::string SortedRecordList::MakeRecordParts(const DBRecord& record, const SortSpec& spec,
                                              const SortedListDatabase& database)
{
    const TermKeyContext context{database.GetLanguageSort(), database.GetAuthorStopList(),
                                 database.GetGenericStopList()};
    // The optional holds a value here, because MakeParts answers none only when its database
    // pointer is null.
    return *MakeParts(record, spec, context, &database);
}

std::optional<std::string> SortedRecordList::MakeRecordParts(const DBRecord& record,
                                                             const SortSpec& spec,
                                                             const TermKeyContext& context)
{
    return MakeParts(record, spec, context, nullptr);
}

std::optional<std::string> SortedRecordList::MakeParts(const DBRecord& record, const SortSpec& spec,
                                                       const TermKeyContext& keys,
                                                       const SortedListDatabase* database)
{
    const SortKeyContext context{keys.collation,         keys.authorStopWords,
                                 keys.genericStopWords,  spec.firstAuthorOnly != 0,
                                 spec.lastNameOnly != 0, spec.yearOnly != 0};
    std::string parts;
    parts.reserve(kSortItemPartRoom);
    size_t room = kSortItemPartRoom;
    const int count = std::clamp(spec.keyCount, 0, kMaxSortKeys);
    // room counts the bytes left, NULs included, and with 1 left only a NUL would fit. A first
    // part of 20 bytes leaves 102 for the next keys; one of 122 leaves 0, and the remaining keys
    // get no part at all.
    for (int i = 0; i < count && room > 1; ++i) {
        const int field = ResolveRecordField(record, spec.keys[static_cast<size_t>(i)].keyCode);
        // Tested on the resolved field, not the stored key code, and ahead of the workform lookup
        // below, which dereferences database.
        if (!database && (field == kSortKeyRecordId || field == kSortKeyWorkform))
            return std::nullopt;
        const std::string name = field == kSortKeyWorkform
                                     ? database->GetWorkformName(record.GetWorkform())
                                     : std::string();
        const std::string part = MakeRecordSortPart(record, field, room, context, name);
        parts += part;
        parts += '\0';
        room -= part.size() + 1;
    }
    return parts;
}

void SortedRecordList::AddRecord(const DBRecord& record)
{
    AddRecordParts(MakeRecordParts(record, m_spec, *m_database), record.GetRecordNumber());
}

void SortedRecordList::AddRecordParts(const std::string& parts, int32_t number)
{
    const SortItem item = FinishItem(parts, number);
    // Inconsistent does not return, so the object count changes only after an insert that
    // succeeded.
    if (Insert(item) != 0)
        Inconsistent();
    SetObjectCount(ObjectCount() + 1);
}

void SortedRecordList::UpdateRecord(const DBRecord& oldRecord, const DBRecord& newRecord)
{
    const SortItem oldItem = MakeRecordKey(oldRecord);
    const SortItem newItem = MakeRecordKey(newRecord);
    // Compares the finished bytes, so a change to a field outside the sort order leaves the tree
    // untouched. Otherwise one item goes out and one comes in, and the object count needs no
    // change.
    if (oldItem == newItem)
        return;
    if (Remove(oldItem) != 0)
        Inconsistent();
    if (Insert(newItem) != 0)
        Inconsistent();
}

void SortedRecordList::RemoveRecord(const DBRecord& record)
{
    if (Remove(MakeRecordKey(record)) != 0)
        Inconsistent();
    SetObjectCount(ObjectCount() - 1);
}

void SortedRecordList::RemoveItems(std::vector<SortItem> items)
{
    // items is the function's own copy, so sorting it does not disturb the caller's order.
    std::sort(items.begin(), items.end(),
              [this](const SortItem& a, const SortItem& b) { return CompareKeys(a, b) < 0; });
    bool missing = false;
    for (const SortItem& item : items) {
        if (Remove(item) != 0) {
            missing = true;
            continue;
        }
        // Counted per removal, so the object count matches the tree even when a missing item is
        // reported after the loop. The same item given twice counts as missing the second time.
        SetObjectCount(ObjectCount() - 1);
    }
    if (missing)
        Inconsistent();
}

std::string SortedRecordList::MakeSearchPart(std::string_view text) const
{
    const SortKeyContext context{m_database->GetLanguageSort(),    m_database->GetAuthorStopList(),
                                 m_database->GetGenericStopList(), m_spec.firstAuthorOnly != 0,
                                 m_spec.lastNameOnly != 0,         m_spec.yearOnly != 0};
    // With no sort keys the text is read as a record ID. There is no record to resolve the key
    // code against, so the code of the first key is used as stored.
    const int code = m_spec.keyCount > 0 ? m_spec.keys[0].keyCode : kSortKeyRecordId;
    return MakeSearchSortPart(code, text, kSortItemPartRoom, context);
}

SortItem SortedRecordList::MakeSearchItem(std::string_view text) const
{
    return FinishItem(MakeSearchPart(text) + '\0', 0);
}

bool SortedRecordList::SeekTextKey(std::string_view text, bool firstMatch, BTreeCursor& cursor,
                                   SortItem* searchItem)
{
    const std::string part = MakeSearchPart(text);
    // Must stay the same construction as in MakeSearchItem. Number 0 places the item ahead of
    // records with positive numbers that share its first part.
    const SortItem item = FinishItem(part + '\0', 0);
    if (searchItem)
        *searchItem = item;
    const bool found = Seek(cursor, item);
    // A seek may rest past the last item of a leaf that has a next one: the item after the
    // text is the next leaf's first. Past the last leaf, the cursor stays after its last item.
    if (cursor.Page() != 0 && cursor.State() == BTreeCursor::afterLast) {
        BTreeCursor next = cursor;
        // The cursor is replaced only if there is a next leaf; a failed Advance spoils just the
        // copy.
        if (Advance(next))
            cursor.SetPosition(next.Page(), next.Index(), BTreeCursor::onItem);
    }
    if (firstMatch)
        return found;
    // On to the last item of the run whose first part begins with the search part.
    const auto startsWithPart = [&](const BTreeCursor& at) {
        // Compares raw bytes with the search part, so a search part "ab" also matches a first part
        // "abc". An empty search part matches any first part, and the walk then runs on to the end
        // of the list.
        if (at.State() != BTreeCursor::onItem || at.Page() == 0)
            return false;
        const std::vector<uint8_t> key = at.GetKey();
        const std::vector<std::string_view> parts = ItemParts(key);
        return !parts.empty() && parts.front().substr(0, part.size()) == part;
    };
    BTreeCursor walk = cursor;
    while (startsWithPart(walk)) {
        // cursor trails walk by one item, so it ends on the last match. If the first item does not
        // match, it stays where the seek left it.
        cursor = walk;
        if (!Advance(walk))
            break;
    }
    return found;
}

bool SortedRecordList::CopyItemsTo(BTree& other)
{
    BTreeCursor cursor(this);
    for (bool more = cursor.MoveFirst(); more; more = Advance(cursor)) {
        // The key is the whole item, as GetKeyLength equals GetItemLength, so the record number is
        // copied with the parts.
        if (other.Insert(cursor.GetKey()) != 0)
            return false;
    }
    return true;
}

SortedRecordListRef::SortedRecordListRef(SortedRecordList* list) : m_list(list)
{
    if (m_list)
        m_list->AddRef();
}

SortedRecordListRef::SortedRecordListRef(const SortedRecordListRef& other)
    : SortedRecordListRef(other.m_list)
{
}

SortedRecordListRef& SortedRecordListRef::operator=(const SortedRecordListRef& other)
{
    if (this != &other)
        Reset(other.m_list);
    return *this;
}

SortedRecordListRef::~SortedRecordListRef()
{
    Reset();
}

void SortedRecordListRef::Reset(SortedRecordList* list)
{
    // The new list is referenced before the old one is released. If both are the same list and
    // this is its last reference, the other order would destroy it while it is still wanted.
    if (list)
        list->AddRef();
    // m_list already holds the new value when Release runs, so it does not point at a list being
    // destroyed.
    if (SortedRecordList* old = std::exchange(m_list, list))
        old->Release();
}

} // namespace qx
