// The order of a reference list: the cited records sorted in a temporary B-tree by the keys
// the list's order code chooses.
//
//   code  keys                                   first author only
//   1     author, title, date                    no
//   2     author, date, title                    no
//   3     author or title, title, date           no
//   4     author, title, date                    yes
//   5     author, date, title                    yes
//   6     author or title, title, date           yes
//   else  no keys (record order)
//
// Key layout (one item, at most 128 bytes; no tie value, no payload):
//
//   | bytes | content                                                            |
//   |-------|--------------------------------------------------------------------|
//   | 1     | L, the number of bytes that follow                                 |
//   | <=119 | one NUL-terminated part per sort key                               |
//   | 4     | the database's serial in this tree (u32, little-endian)           |
//   | 4     | the record number (i32, little-endian)                             |
//
// Parts: author fields as the database's sort keys build them (names joined by 0x01, first
// author alone when the sort key says so), dates as 8 or 16 hex digits of PackCitationDate with
// month and day (text without a year as a title), anything else as a title whose leading
// generic stop word is dropped; author and title parts are collation keys. A record without
// an author sorts under what takes its place, its title (or the style's text for a missing
// author), as the manuals file anonymous works. With a style's author forms, names are keyed
// as the entries print them (reference_list_names.h). Parts compare in turn (an empty part
// first whatever the direction), then the serials, then the record numbers. A database's
// serial is given the first time the tree meets it, so keys never hold an address and equal
// keys order by first citation of their database.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "database/collation/language_sort.h"
#include "database/storage/btree.h"
#include "database/storage/paged_file.h"
#include "output/citations/citation_entry.h"
#include "output/citations/citation_keys.h"

namespace qx {

class CitedRecordCache;
class DBRecord;
class EntryAuthorForms;
struct SortKeyContext;
class DBRecordStore;

struct ReferenceListSortSpec {
    static constexpr int kMaxKeys = 6;
    struct Key {
        uint8_t role = 0;
        int32_t ascending = 1;
    };
    int32_t keyCount = 0;
    std::array<Key, kMaxKeys> keys{};
    int32_t emptyPartsFirst = 1;
    int32_t firstAuthorOnly = 0;
};

ReferenceListSortSpec MakeReferenceListSortSpec(int32_t orderCode);

class ReferenceListSortTree : public BTree {
public:
    static constexpr std::size_t kMaxKeyLength = 128;
    static constexpr std::size_t kPartsRoom = 119;

    // Creates the tree's temporary file ("qx..." in the temporary folder); CFileException
    // with the cause and the file's name when it cannot be made.
    explicit ReferenceListSortTree(
        CitationSortSettings settings = CitationSortSettings::FromSettings());
    // Closes and deletes the temporary file.
    ~ReferenceListSortTree() override;

    void SetSpec(const ReferenceListSortSpec& spec) { m_spec = spec; }
    // Keys names as the style prints them; null (the default) keys them as the records hold
    // them. Not owned: must outlive the tree's inserts.
    void SetAuthorForms(EntryAuthorForms* forms) { m_forms = forms; }
    const ReferenceListSortSpec& Spec() const { return m_spec; }

    // Inserts the record of `database`; a record already in the tree stays there once.
    void InsertRecord(DBRecordStore* database, const DBRecord& record);
    // The key the record gets (the bytes of the item).
    std::vector<uint8_t> BuildKey(DBRecordStore* database, const DBRecord& record);
    // The database of a serial found in a key.
    DBRecordStore* DatabaseOfSerial(uint32_t serial) const;
    const std::filesystem::path& FilePath() const { return m_file.GetPath(); }

    int CompareKeys(ItemBytes a, ItemBytes b) const override;
    int ComparePrimaryKeys(ItemBytes a, ItemBytes b) const override;
    uint16_t GetTieValue(ItemBytes) const override { return 0; }
    uint32_t GetItemLength(ItemBytes item) const override;
    uint32_t GetKeyLength(ItemBytes item) const override { return GetItemLength(item); }
    uint32_t GetPayloadLength(ItemBytes) const override { return 0; }

private:
    uint32_t SerialOf(DBRecordStore* database);
    // The part of an author key of the record: its names, or what stands in for them.
    std::string AuthorPart(const DBRecord& record, int field, std::size_t room,
                           const SortKeyContext& context);
    // Part i of the key (without its NUL), empty past the parts.
    std::string_view Part(ItemBytes key, int i) const;
    int CompareParts(ItemBytes a, ItemBytes b, int count) const;

    BTPagedFile m_file;
    ReferenceListSortSpec m_spec;
    CitationSortSettings m_settings;
    CLanguageSort m_sort;
    EntryAuthorForms* m_forms = nullptr;
    std::vector<DBRecordStore*> m_databases; // index = serial
    std::array<uint8_t, kMaxKeyLength> m_keyBuffer{};
};

// Walks the tree in key order.
class ReferenceListSortCursor {
public:
    explicit ReferenceListSortCursor(ReferenceListSortTree& tree) : m_tree(tree), m_cursor(&tree) {}
    // The next record; false at the end.
    bool Next(DBRecordStore*& database, int32_t& recordNumber);

private:
    ReferenceListSortTree& m_tree;
    BTreeCursor m_cursor;
    bool m_started = false;
};

// Loads the record of every entry and inserts it into the tree. CitedRecordException (the
// entry's database and record) when one cannot be loaded.
void CollectCitedRecords(const CitationList& list, ReferenceListSortTree& tree,
                         CitedRecordCache& records);

} // namespace qx
