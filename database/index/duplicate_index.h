// DuplicateIndex: the records of every duplicate key (duplicate_key.h), as a TextKeyTree in
// the database's key file: key text -> the RecordSet of the records with that key. With it the
// database keeps its duplicates set D: every record whose key is shared with another record.
//
// Nothing happens while the options have no fields (detection off). Missing keys read as empty
// sets; page errors propagate to the caller's record operation. Main thread only.
//
// The sets go through a RecordSetCache (record_set_cache.h): the database defers their writes
// to its header writes, as for the term indexes. Lookups see unwritten changes; Tree(), the
// marking and the rebuild write them first.
//
// The key of a new record is almost never stored, and the tree is far larger than the page
// cache: a KeyFilter of every key added since the tree was known empty (attached empty,
// emptied) answers most look-ups of absent keys without reading a leaf. Anything that may
// change the tree behind the index (Tree(), a header loaded) stops trusting it.
#pragma once

#include <string>

#include "database/index/duplicate_key.h"
#include "database/index/duplicate_options.h"
#include "database/index/key_filter.h"
#include "database/index/record_set_cache.h"
#include "resources/strings_database.h"

namespace qx {

class DBRecord;
class RecordSet;
class SortedListDatabase;

// A record seen as a DuplicateKeySource: roles resolve to the record's first non-empty field
// of the role.
class RecordDuplicateKeySource : public DuplicateKeySource {
public:
    explicit RecordDuplicateKeySource(const DBRecord& record) : m_record(record) {}
    int ResolveFieldRole(int code) const override;
    std::string_view FieldText(int field) const override;

private:
    const DBRecord& m_record;
};

class DuplicateIndex : public CachedSetTree {
public:
    // A tree over no file, empty options, no database.
    DuplicateIndex() = default;

    // Attaches the tree to the database's key file as an empty tree and records the database.
    void Bind(SortedListDatabase* database);
    SortedListDatabase* Database() const { return m_database; }
    // Attaches the tree to file as an empty tree; pending changes go unwritten.
    void AttachEmpty(PageStore* file);
    // Empties the tree; pending changes go unwritten (the tree held their sets).
    void RemoveAll();
    // The tree, with every pending set written; the caller may change it, so the filter of
    // absent keys is no longer trusted.
    TextKeyTree& Tree();
    // Stores the tree's header (the pending sets written first) or loads it into the tree
    // attached to file.
    void SerializeHeader(CArchive& ar, PageStore* file);
    // Whether the index knows absent keys without reading the tree (for tests).
    bool KnowsAbsentKeys() const { return m_known.IsTrusted(); }
    DuplicateOptions& Options() { return m_options; }
    const DuplicateOptions& Options() const { return m_options; }

    // The record's key; empty when the options have no fields.
    std::string MakeKey(const DBRecord& record) const;
    // The key under `options` with those stop lists; reads only the record's fields,
    // the options and the stop lists, so any thread may call it.
    static std::string MakeKey(const DBRecord& record, const DuplicateOptions& options,
                               const StopWordList& authorStops, const StopWordList& genericStops);
    // HasDuplicate and AddRecord of a record whose key (MakeKey) is `key`.
    bool HasKey(const std::string& key);
    void AddRecordKey(const std::string& key, int32_t number, RecordSet& duplicates);
    // False with no fields; else whether the record's key is stored (whatever records it has).
    bool HasDuplicate(const DBRecord& record);

    // Adds the record to its key's set; a set of two or more joins `duplicates`.
    void AddRecord(const DBRecord& record, RecordSet& duplicates);
    // Takes the record out of its key's set and out of `duplicates`; a last member left alone
    // leaves `duplicates` too; an empty set's key is removed. The set is read only for a
    // record of `duplicates`: any other one is alone under its key.
    void RemoveRecord(const DBRecord& record, RecordSet& duplicates);
    // Nothing when both keys are equal; else RemoveRecord(old) and AddRecord(new).
    void UpdateRecord(const DBRecord& oldRecord, const DBRecord& newRecord, RecordSet& duplicates);

    // "Mark by Size" and "Mark by Date": `output` gets the database's duplicates set less one
    // record of every group, the largest (first of equal sizes; a group of empty records keeps
    // its first) or the first created (first in record-number order of equal times). Progress
    // IDS_MARKING_DUPLICATES over the tree's items and the duplicates; false when stopped or when a
    // record or a set cannot be read (output then holds what it held at that point).
    bool MarkBySize(RecordSet& output);
    bool MarkByDate(RecordSet& output);

private:
    enum class KeepRule { largest, oldest };
    bool Mark(RecordSet& output, KeepRule rule);
    void AddUnderKey(const std::string& key, int32_t number, RecordSet& duplicates);
    void RemoveUnderKey(const std::string& key, int32_t number, RecordSet& duplicates);
    // Whether the tree (or a pending change) may hold key: false only when it surely does not.
    bool MayHold(const std::string& key) const;

    DuplicateOptions m_options;
    KeyFilter m_known; // every key added since the tree was known empty
    SortedListDatabase* m_database = nullptr;
};

// Rebuilds the index from every record of the database (a copy of its all-records set) under
// a progress window titled captionId: empties the tree and the duplicates set, adds each
// record, flushes the database. Stopped, it empties the tree again, turns detection off (no
// fields), empties the duplicates set, flushes and answers false.
bool DuplicateIndexRebuild(DuplicateIndex& index, unsigned captionId = IDS_UPDATING_DUPLICATES);

} // namespace qx
