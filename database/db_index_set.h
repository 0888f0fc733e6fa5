// DBIndexSet: the indexes of one database that live in its key file (.qdx), and the one place
// that carries a record's add, change or removal to every index.
//
// The set holds the workform, author, journal, title, date, keyword and word-prefix indexes,
// the 54 sort indexes with their time stamps (the data file keeps their definitions, SORT 0
// and SMOD 0, db_header.h), the duplicate index, and the temporary sorted lists of record sets
// that are open. It owns no file: every tree is bound to the database's key file (or, for a
// read-only database, some to its index-cache file) and reads records through the
// database's SortedListDatabase. Record sets the indexes change are held back until
// WritePending (record_set_cache.h). Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "database/collation/language_sort.h"
#include "database/db_header.h"
#include "database/index/date_index.h"
#include "database/index/duplicate_index.h"
#include "database/index/pending_set_budget.h"
#include "database/index/sort_order.h"
#include "database/index/sorted_list_database.h"
#include "database/index/sorted_record_list.h"
#include "database/index/temp_file_sorted_record_list.h"
#include "database/index/term_extractors.h"
#include "database/index/term_index.h"
#include "database/index/word_prefix_index.h"
#include "database/index/workform_index.h"
#include "database/record.h"
#include "database/record_set.h"
#include "database/storage/key_file.h"

namespace qx {

class WorkformListBase;

// The image of a sort index as SortedRecordList writes it (the 22-byte tree header, then the
// SortSpec), read apart so that a damaged image leaves the live list untouched.
struct SortIndexSlot {
    BTreeHeader tree;
    SortSpec spec;
    // A loaded tree header taller than a tree can be is damage (badIndex).
    void Serialize(CArchive& ar);
};

class DBIndexSet {
public:
    // Every index empty and bound to the key file, 54 empty sort definitions stamped 0. The
    // term indexes key their terms with `terms`; the sorted lists and the duplicate index read
    // records through `site`; the workform index takes its workforms from `workforms`. None
    // is owned; all must outlive the set.
    DBIndexSet(KeyFile& keyFile, const TermKeyContext& terms, SortedListDatabase& site,
               const WorkformListBase& workforms);
    DBIndexSet(const DBIndexSet&) = delete;
    DBIndexSet& operator=(const DBIndexSet&) = delete;

    class KeyMaker;
    // The keys a new record is filed under in the term, word-prefix, sort and duplicate
    // indexes, made before it is added (KeyMaker::Make) so that adding it only files them.
    struct RecordKeys {
        std::shared_ptr<const KeyMaker> maker;     // what made them; none: not made
        std::array<std::vector<TermKey>, 4> terms; // author, journal, title, keyword
        std::vector<uint32_t> prefixes;
        // By sort index: the item's parts; none for an index not maintained, or one keyed by
        // the record ID or workform (made when the record is added).
        std::vector<std::optional<std::string>> sortParts;
        std::string duplicateKey;
    };
    // Makes RecordKeys on any thread, from copies of what keys depend on (sort and duplicate
    // definitions, collation, stop lists) taken when it was made; the set must outlive it.
    // Keys are filed only while the set still matches them (trees not replaced, definitions
    // unchanged); otherwise the record is keyed as any other.
    class KeyMaker {
    public:
        explicit KeyMaker(const DBIndexSet& set);
        // The record's keys; the record's fields and workform are all it reads of it.
        void Make(const DBRecord& record, RecordKeys& keys) const;

    private:
        friend class DBIndexSet;
        // Calls stamp(n) with how often each index tree's header was replaced.
        template <class Stamp> static void VisitStamps(const DBIndexSet& set, Stamp stamp);

        const DBIndexSet& m_set;
        CLanguageSort m_collation;
        StopWordList m_authorStops, m_genericStops;
        std::vector<SortSpec> m_sorts;
        DuplicateOptions m_duplicate;
        std::vector<uint64_t> m_stamps; // the trees' header replacements
    };
    std::shared_ptr<const KeyMaker> MakeKeyMaker() const;
    // The keys the next AddRecord files when they still match the set (null: none); that
    // AddRecord forgets them, and so does a call with null.
    void UseKeysForNextAdd(const RecordKeys* keys) { m_nextKeys = keys; }

    // --- Record changes. Each runs the indexes in one order: workform, author, journal,
    // title, date, keyword and word-prefix indexes, every maintained sort index, the open
    // sorted lists that hold the record (change and removal only), then the duplicate index,
    // which keeps `duplicates` as the set of records whose key is shared. The record carries
    // its number; nothing is flushed.
    void AddRecord(DBRecord& record, RecordSet& duplicates);
    void UpdateRecord(DBRecord& before, DBRecord& after, RecordSet& duplicates);
    void RemoveRecord(DBRecord& record, RecordSet& duplicates);
    // Many removals at once, for a batch of deletions: GatherRemoval does what RemoveRecord
    // does but keeps the maintained sort indexes' items aside, and RemoveGathered takes them out
    // in each index's key order (each leaf changed once, not once per record); until then those
    // indexes still hold the gathered records. An index whose removal fails (a missing item is
    // damage) leaves the others to theirs, and the first failure is raised after them.
    // GatheredBytes: what the items kept aside take.
    void GatherRemoval(DBRecord& record, RecordSet& duplicates);
    void RemoveGathered();
    size_t GatheredBytes() const { return m_gatheredBytes; }
    // Whether another record has the record's duplicate key; `keys` (when current) give it.
    bool HasDuplicate(DBRecord& record, const RecordKeys* keys = nullptr);

    // --- Record sets the record changes held back: written into their trees (before a header
    // that describes the trees is stored), or dropped (with the pages, at an abort, or when
    // the trees go to another file).
    void WritePending();
    void DiscardPending();
    // An upper bound of the bytes the key file grows by when the pending sets are written.
    uint64_t PendingFileBound();
    // Writes the pending sets of the index with the largest file bound; false when none holds
    // any.
    bool WriteLargestPending();
    // The budget the pending sets of every index share.
    PendingSetBudget& GetPendingBudget() { return m_pendingBudget; }
    const PendingSetBudget& GetPendingBudget() const { return m_pendingBudget; }

    // --- The trees and the key file.
    // Binds every tree and sort index to the key file as an empty tree; pending sets are
    // dropped and the sort definitions stay.
    void AttachEmptyTrees();
    // The key-file tree of a data-file header field (workform to duplicates; the data-file
    // trees are the database's own).
    BTree& Tree(DataHeaderTree which);
    // Stores that tree's header, or loads it into the tree attached to the key file.
    void SerializeTree(CArchive& ar, DataHeaderTree which);
    // The key-file trees but the sort indexes: workform, author, journal, title, date start,
    // date end, keyword, word prefix and duplicates (SavedTrees order).
    std::vector<BTree*> GetKeyFileTrees();

    // What a key-file rebuild changes, kept aside to be put back when it fails.
    struct SavedTrees {
        std::vector<BTreeHeader> trees; // term, date, workform, word-prefix and duplicate trees
        std::vector<SortIndexSlot> sortIndexes;
        std::vector<uint32_t> sortTimes;
    };
    SavedTrees SaveTrees();
    // Binds every tree and sort index to the key file (the one they came from, reopened or
    // still open) with the kept headers and definitions; pending sets are dropped first.
    void RestoreTrees(const SavedTrees& saved);

    // --- Sort indexes: kSortIndexCount of them, each with a time stamp.
    // Empty definitions bound to the key file, time stamps 0.
    void ResetSortIndexes();
    // Every definition its default (sort_index_definitions.h) with `customSort`, stamped now.
    void SetDefaultSortIndexes(const SortSpec& customSort);
    // Exactly 54 time stamps; definitions without keys of indexes 7 to 53 get their defaults
    // with `customSort`, not maintained, stamped now.
    void CompleteSortIndexes(const SortSpec& customSort);
    SortedRecordList& GetSortIndex(unsigned index) { return *m_sortIndexes.at(index); }
    const SortSpec& GetSortSpec(unsigned index) const { return m_sortIndexes.at(index)->Spec(); }
    SortSpec& GetSortSpec(unsigned index) { return m_sortIndexes.at(index)->Spec(); }
    uint32_t GetSortTime(unsigned index) const { return m_sortTimes.at(index); }
    void SetSortTime(unsigned index, uint32_t time) { m_sortTimes.at(index) = time; }
    const std::vector<uint32_t>& GetSortTimes() const { return m_sortTimes; }
    // Takes the stored stamps as they are (CompleteSortIndexes makes them 54).
    void SetSortTimes(std::vector<uint32_t> times) { m_sortTimes = std::move(times); }
    // The images SORT 0 stores, and one of them put back: the index is bound to the key file
    // with the slot's tree header and definition.
    std::vector<SortIndexSlot> GetSortIndexSlots() const;
    void ApplySortIndexSlot(unsigned index, const SortIndexSlot& slot);

    // --- Temporary sorted lists of record sets, kept up to date by the record changes.
    // An open sorted list of the set in the order of sort index `index` (SortSpec and set
    // equal), else CreateSortedRecordList.
    SortedRecordList* GetSortedRecordList(unsigned index, const RecordSet& set);
    // A new temporary sorted list of the set, built at once, kept among the open lists and
    // destroyed by its last Release; its count starts at 0, the caller takes the first
    // reference. A failed build destroys it and the exception goes on.
    SortedRecordList* CreateSortedRecordList(unsigned index, const RecordSet& set);
    // The list leaves the open lists (its destructor has it called).
    void RemoveSortedRecordList(SortedRecordList* list);
    int GetOpenSortedListCount() const { return static_cast<int>(m_openLists.size()); }

    // --- The indexes, for searches, passes and the header walk.
    WorkformIndex& GetWorkformIndex() { return m_workform; }
    TermIndex& GetAuthorIndex() { return m_author; }
    TermIndex& GetJournalIndex() { return m_journal; }
    TermIndex& GetTitleIndex() { return m_title; }
    DateIndex& GetDateIndex() { return m_date; }
    TermIndex& GetKeywordIndex() { return m_keyword; }
    WordPrefixIndex& GetWordPrefixIndex() { return m_wordPrefix; }
    DuplicateIndex& GetDuplicateIndex() { return m_duplicate; }
    DuplicateOptions& GetDuplicateOptions() { return m_duplicate.Options(); }
    const DuplicateOptions& GetDuplicateOptions() const { return m_duplicate.Options(); }

private:
    template <class Op> void ForEachRecordSetIndex(Op op);
    // RemoveRecord, with sortStep(list, index) for each maintained sort index.
    template <class SortStep>
    void RemoveFromIndexes(DBRecord& record, RecordSet& duplicates, SortStep sortStep);
    // Runs op on every open sorted list whose set holds the number.
    template <class Op> void ForOpenListsHolding(int32_t number, Op op);

    // The keys when the maker that made them still matches the set, else null.
    const RecordKeys* CurrentKeys(const RecordKeys* keys) const;

    KeyFile& m_keyFile;
    SortedListDatabase& m_site;
    const RecordKeys* m_nextKeys = nullptr;
    PendingSetBudget m_pendingBudget; // shared by the record-set indexes; declared before them
    WorkformIndex m_workform;
    TermIndex m_author, m_journal, m_title;
    DateIndex m_date;
    TermIndex m_keyword;
    WordPrefixIndex m_wordPrefix;
    std::vector<uint32_t> m_sortTimes;
    std::vector<std::unique_ptr<SortedRecordList>> m_sortIndexes;
    std::vector<TempFileSortedRecordList*> m_openLists; // not owned
    // GatherRemoval's items, by sort index.
    std::vector<std::vector<SortItem>> m_gathered;
    size_t m_gatheredBytes = 0;
    DuplicateIndex m_duplicate;
};

} // namespace qx
