// ListFile: the file of a term list or a journal list (.qjl): a paged file holding one text-key
// B-tree of ListEntry objects, keyed by MakeListKey of each entry's first string.
//
// Layout, little-endian (paged_file.h has the page slots and the free list):
//
// | part              | width           | content                                           |
// |-------------------|-----------------|---------------------------------------------------|
// | magic             | u32, u32        | 0x005CF4B4, 0x009AC10C                            |
// | reserved          | u16, u16        | 0, 0                                              |
// | file kind         | u16             | kTermListFileKind 0x8006, kJournalListFileKind    |
// |                   |                 | 0x8007                                            |
// | version           | u16             | kListFileVersion 0x0302                           |
// | title, comment    | strings         | archive string form                               |
// | free pages        | u32, u32        | free-page count, free-list head                   |
// | entry tree header | 5 x u32, u16    | btree.h                                           |
// | rest of the area  |                 | unused, up to the end of the 1024-byte area       |
// | pages             | 2048 bytes each | the entry tree's pages                            |
//
// Entries are TextKeyTree objects (chunks of at most 200 bytes). The key is at most 255 bytes:
// the General collation key, without the case level, of the entry's first string's words
// after its leading stop words ("a", "an", "the", "l", "la", "le", "les"). So "The Journal of
// Physiology" and "journal of physiology" share a key, "J. Biol. Chem." and "J Biol Chem"
// too, while an accent makes another key. The collation is not stored: it is always General.
//
// A file of another kind, a newer version, foreign magic or non-zero reserved words is refused
// when opened (CArchiveException badSchema). Keys follow the collation tables of their version:
// a file of version 0x0301 opened for writing has every entry whose key the current tables
// make differently stored again under its new key, and becomes version kListFileVersion. Every
// change goes into the pages at once; the header (tree root and counters) is written by FlushHeader
// and on Close.
#pragma once

#include <cstdint>
#include <string>

#include "database/collation/language_sort.h"
#include "database/lists/list_entry.h"
#include "database/storage/paged_file.h"
#include "database/storage/text_key_tree.h"
#include "foundation/file_header.h"

namespace qx {

class StopWordList;

// The words dropped from the start of a list key, read from the string table once.
const StopWordList& ListStopWords();

// The key of a first string (its text and runs) under the collation, without its NUL.
std::string MakeListKey(const CStyledString& first, const CLanguageSort& collation);

class ListFile : public BTPagedFile {
public:
    // A closed list file of the kind (term or journal list), version kListFileVersion.
    explicit ListFile(uint16_t kind);
    ~ListFile() override;

    TextKeyTree& Entries() { return m_entries; }
    uint32_t EntryCount() const { return m_entries.ObjectCount(); }
    bool IsJournalList() const { return GetKind() == kJournalListFileKind; }
    const CLanguageSort& Collation() const { return m_collation; }

    // The key of the entry (of its first string).
    std::string MakeListKey(const ListEntry& entry) const;
    // Stores the entry. When an entry with the same key is stored, asks whether to replace it
    // (Yes/No/Cancel, naming both first strings): Yes replaces it in place, so the stored entry
    // is gone only once the new one is written; No keeps it. Answers false only for Cancel
    // (stop whatever called this). Storage errors propagate.
    bool AddListEntry(const ListEntry& entry);
    // Removes the entry stored under the entry's key; false when there was none.
    bool DeleteListEntry(const ListEntry& entry);
    // The entry at position n (from 0) in key order; false (entry untouched) when none.
    bool ReadListEntryAt(ListEntry& entry, uint32_t n);
    // Replaces `old` (as read from the list) by `edited`. Under the same key the entry is
    // rewritten in place. Under another key that an entry already holds, the user is asked
    // whether to replace that entry; only Yes changes anything. `old` goes only once `edited`
    // is stored, so a refused or failed store leaves the list as it was. True when stored.
    bool ReplaceListEntry(const ListEntry& old, const ListEntry& edited);
    // The row of the first entry at or after `first`'s key, at most the last row; -1 when the
    // list is empty.
    int32_t RowOf(const CStyledString& first);
    // The entry stored under the key of `first`; false when none.
    bool FindListEntry(const CStyledString& first, ListEntry& entry);
    // The journal lookup: the abbreviation (second string, with its runs) of the entry whose key
    // is the key of `title`, or a copy of `title` when there is none.
    void LookupListEntry(const CStyledString& title, CStyledString& out);

    // The paged file's header, then the entry tree's header.
    void SerializeHeader(CArchive& ar) override;
    void InitHeader() override;
    void ReadHeader() override;
    void OnClosed() override;
    void OnAborted() override;

private:
    // Stores again under their current keys the entries an older version keyed otherwise.
    void UpgradeKeys();

    CLanguageSort m_collation;
    TextKeyTree m_entries;
};

} // namespace qx
