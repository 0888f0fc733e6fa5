// WordPrefixIndex: the word index. The first four folded characters of every word of the
// author, title, journal and keyword fields are kept as keys with the set of records that have
// such a word (sets unnamed). Searches use it for candidates, which they then test record by
// record, so a lookup never leaves out a record that has the words.
//
// The index owns its tree; the database attaches it to its key file and stores its header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "database/index/field_index.h"
#include "database/index/record_set_cache.h"
#include "database/record_set.h"
#include "database/storage/text_key_tree.h"

namespace qx {

class WordPrefixIndex : public FieldIndex, public CachedSetTree {
public:
    // Fields 1, 4, 7, 9, 10, 11, 16, 30, 32 and 45.
    WordPrefixIndex();

    // Each prefix of the record's words once, however many of its words share it.
    void AddRecord(const DBRecord& record) override;
    // The prefixes AddRecord files the record under (packed, each once, in its order); any
    // thread may call it.
    void MakePrefixes(const DBRecord& record, std::vector<uint32_t>& prefixes) const;
    // AddRecord with the prefixes MakePrefixes made of the record.
    void AddRecordPrefixes(int32_t number, const std::vector<uint32_t>& prefixes);
    // RemoveRecord taking each prefix once (field by field, about one in eight comes again).
    void RemoveRecordPrefixes(const DBRecord& record);

    // The records of allRecords that have, for every word of text, a word with the same
    // prefix (allRecords itself when text has no word). Replaces result's members; result
    // keeps allRecords' name.
    void FindWords(const std::string& text, const RecordSet& allRecords, RecordSet& result);
    // As FindWords, but when the text ends with a word (nothing after it), that word matches
    // every prefix that begins with it ("bio" finds BIOL, BIOG, ...). Prefixes that lie in
    // `workerLeaves` leaves or more are read on worker threads (RecordSetsWithPrefix).
    void FindWordsTruncated(const std::string& text, const RecordSet& allRecords, RecordSet& result,
                            size_t workerLeaves = SIZE_MAX);

protected:
    void AddFieldText(int32_t number, const CStyledString& field) override;
    void RemoveFieldText(int32_t number, const CStyledString& field) override;

private:
    void Find(const std::string& text, bool truncated, const RecordSet& allRecords,
              RecordSet& result, size_t workerLeaves = SIZE_MAX);

    std::vector<uint32_t> m_recordPrefixes; // AddRecord's and RemoveRecordPrefixes', packed
};

} // namespace qx
