// SortedRecordList: a B-tree with one item per record, in the order of a SortSpec. The
// database keeps 54 of them in its key file as its sort indexes; TempFileSortedRecordList
// builds further ones on demand for record sets shown in other orders.
//
// Item (little-endian), at most kMaxSortItem bytes; the whole item is the key (tie value 0,
// no payload), so every item is an object of its own for the cursors:
//
// | offset | size  | content                                                           |
// |--------|-------|-------------------------------------------------------------------|
// | 0      | 1     | L: the number of bytes after this one                             |
// | 1      | L - 4 | one key part per sort key, each NUL-terminated (sort_key_parts.h) |
// | L - 3  | 4     | record number (s32)                                               |
//
// Order: the parts key by key (an empty part goes first with the empty-first option, last
// without it, whatever the key's direction; others by CompareSortKeys, reversed for a
// descending key), then the record numbers ascending in every list.
//
// Stored form (Serialize): the 22-byte tree header (btree.h), then the SortSpec (26 bytes);
// the database keeps it in its SORT named object.
//
// An inconsistent index (an item to remove that is missing, an item to insert that exists)
// shows IDS_DATABASE_DAMAGED and ends the command with CUserException (AbortWithMessage).
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/index/sort_order.h"
#include "database/index/term_extractors.h"
#include "database/storage/btree.h"
#include "database/storage/leaf_count_index.h"
#include "resources/strings_database.h"

namespace qx {

class DBRecord;
class SortedListDatabase;

inline constexpr size_t kMaxSortItem = 128;
inline constexpr size_t kSortItemPartRoom = 123; // all parts with their NULs

using SortItem = std::vector<uint8_t>;

// The reference count of shared objects. Release destroys the object when the count reaches
// 0 and the delete-at-zero flag is set; objects without the flag belong to someone else.
class RefCounted {
public:
    virtual ~RefCounted() = default;
    void AddRef() { ++m_refCount; }
    void Release();
    int32_t RefCount() const { return m_refCount; }
    void SetDeleteAtZero(bool on) { m_deleteAtZero = on ? 1 : 0; }
    bool DeleteAtZero() const { return m_deleteAtZero != 0; }

private:
    int32_t m_refCount = 0;
    int32_t m_deleteAtZero = 0;
};

class SortedRecordList : public BTree, public RefCounted {
public:
    // A tree over no file, count 0, no delete-at-zero, a new SortSpec, no database.
    SortedRecordList();
    ~SortedRecordList() override;

    // Binds the tree to the file as an empty tree and records the database. A stored list is
    // attached first, then its header and order are loaded with Serialize.
    void Attach(PageStore* file, SortedListDatabase* database);
    using BTree::Attach;
    SortedListDatabase* Database() const { return m_database; }
    // For a database that closes while lists it handed out are still held: the list keeps
    // its tree but no longer calls the database (it must not be used to key records then).
    void ForgetDatabase() { m_database = nullptr; }
    SortSpec& Spec() { return m_spec; }
    const SortSpec& Spec() const { return m_spec; }

    // The tree header, then the SortSpec.
    void Serialize(CArchive& ar) override;

    // The list's order (see above). Items are read within their extent only.
    int CompareKeys(ItemBytes a, ItemBytes b) const override;
    // Every item is its own object: the same order as CompareKeys.
    int ComparePrimaryKeys(ItemBytes a, ItemBytes b) const override;
    uint16_t GetTieValue(ItemBytes) const override { return 0; }
    bool EveryItemIsAnObject() const override { return true; }
    uint32_t GetItemLength(ItemBytes item) const override;
    uint32_t GetKeyLength(ItemBytes item) const override { return GetItemLength(item); }
    uint32_t GetPayloadLength(ItemBytes) const override { return 0; }

    // First parts only: the empty-first rule, then CompareSortKeys, without the direction
    // (record-ID searches compare this way).
    int CompareFirstParts(ItemBytes a, ItemBytes b) const;

    // The record's item (needs a database).
    SortItem MakeRecordKey(const DBRecord& record) const;
    // The parts of the record's item in the order `spec` (the item less its length and record
    // number).
    static std::string MakeRecordParts(const DBRecord& record, const SortSpec& spec,
                                       const SortedListDatabase& database);
    // The same with the collation and stop lists of `context`, reading nothing else but the
    // record's fields, so that any thread may call it; none when a key is the record ID or the
    // workform (what the record holds apart from its fields).
    static std::optional<std::string> MakeRecordParts(const DBRecord& record, const SortSpec& spec,
                                                      const TermKeyContext& context);

    // Each: IDS_DATABASE_DAMAGED and CUserException on an inconsistent index.
    void AddRecord(const DBRecord& record);
    // AddRecord of the record numbered `number` whose item parts are `parts`.
    void AddRecordParts(const std::string& parts, int32_t number);
    // Nothing when both records give the same item.
    void UpdateRecord(const DBRecord& oldRecord, const DBRecord& newRecord);
    void RemoveRecord(const DBRecord& record);
    // Removes the items (MakeRecordKey of records the list holds) in the list's order, so that
    // each leaf is read and changed once however the records lie in it; the list ends as
    // RemoveRecord of each would leave it. A missing item is damage, raised once the others
    // are out.
    void RemoveItems(std::vector<SortItem> items);

    // The item SeekTextKey seeks for text: the part of text by the first key's code, record
    // number 0.
    SortItem MakeSearchItem(std::string_view text) const;

    // Seeks the item (part of text by the first key's code, record number 0): the cursor is on
    // the first item at or after it; answers whether an equal item exists. With firstMatch
    // false the cursor then moves on to the last item of the run whose first part begins with
    // the search part. The search item is copied to *searchItem when given. A text beyond
    // every item leaves the cursor after the last item of the last leaf (state afterLast).
    bool SeekTextKey(std::string_view text, bool firstMatch, BTreeCursor& cursor,
                     SortItem* searchItem = nullptr);

    // Inserts every item, in order, into `other`: false at the first one already there
    // (earlier ones stay inserted).
    bool CopyItemsTo(BTree& other);

    // The parts of an item (without NULs) and its record number; within its extent.
    static std::vector<std::string_view> ItemParts(ItemBytes item);
    static int32_t ItemRecordNumber(ItemBytes item);

private:
    // MakeRecordParts; without a database, none for a record-ID or workform key.
    static std::optional<std::string> MakeParts(const DBRecord& record, const SortSpec& spec,
                                                const TermKeyContext& keys,
                                                const SortedListDatabase* database);
    std::string MakeSearchPart(std::string_view text) const;

    SortSpec m_spec;
    SortedListDatabase* m_database = nullptr;
    // Rows of items without a walk (SortedRecordCursor); built on first use, never stored.
    LeafCountIndex m_leafCounts;
};

// Holds one reference to a sorted list: AddRef when made or copied, Release when destroyed.
class SortedRecordListRef {
public:
    explicit SortedRecordListRef(SortedRecordList* list = nullptr);
    SortedRecordListRef(const SortedRecordListRef& other);
    SortedRecordListRef& operator=(const SortedRecordListRef& other);
    ~SortedRecordListRef();

    SortedRecordList* Get() const { return m_list; }
    SortedRecordList* operator->() const { return m_list; }
    explicit operator bool() const { return m_list != nullptr; }
    // Releases the list held (if any) and holds `list`.
    void Reset(SortedRecordList* list = nullptr);

private:
    SortedRecordList* m_list = nullptr;
};

} // namespace qx
