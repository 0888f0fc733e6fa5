// StoredRecordReader: reads stored records of an open database on worker threads (a ParallelFor
// while the main thread waits), without the page cache's bookkeeping or a cursor.
//
// Made on the main thread for a list of record numbers: it copies the record tree's branch
// pages on the paths to them (BTPagedFile::CopyPageImage, each level's pages spread over the
// workers, with the numbers under each page routed to its children by one merge) into a map of
// its own and notes each number's leaf. A read copies the record's leaf,
// and the next leaves when its chunks run on, into the caller's buffers; any number of threads may
// read at once, while neither the database nor the page cache changes; between such reads the
// main thread may change the database and ask IsCurrent.
//
// Pages are checked as nodes as the tree checks them; damage (a bad node, a path that leaves
// the map, a record that does not load) raises CDatabaseDamageException naming the file.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "database/storage/btree.h"

namespace qx {

class BTPagedFile;
class DBDatabase;
class DBRecord;
class FieldSet;
class NumberKeyTree;

class StoredRecordReader {
public:
    // What one thread reads with: a page image and the record's archive image.
    struct Buffers {
        std::vector<uint8_t> page;
        std::vector<uint8_t> image;
    };

    // Reads the branch pages on the paths to `numbers` (ascending; others are read too, but
    // their paths may not be in the map and then raise damage).
    StoredRecordReader(DBDatabase& database, std::span<const int32_t> numbers);
    ~StoredRecordReader();
    StoredRecordReader(const StoredRecordReader&) = delete;
    StoredRecordReader& operator=(const StoredRecordReader&) = delete;

    // Loads stored record `number` into `record` (its earlier fields cleared, its record number
    // set), as DBDatabase::ReadRecord does; false, with the record cleared, when the tree holds
    // no such record. With `fields`, only the texts of those fields are kept
    // (DBRecord::LoadSelectedFields).
    bool Read(int32_t number, DBRecord& record, Buffers& buffers,
              const FieldSet* fields = nullptr) const;
    // Read of numbers[i] of the list the reader was made for, whose leaf it found then.
    bool ReadListed(size_t i, DBRecord& record, Buffers& buffers,
                    const FieldSet* fields = nullptr) const;

    // False once the record tree has changed its branches or header since the reader was made
    // (the pages it copied may then be stale); changes inside leaves are read as they stand.
    bool IsCurrent() const;

private:
    using Page = std::unique_ptr<uint8_t[]>;

    // The child offset a search for `key` takes in the branch at `offset` (in the map).
    uint32_t ChildFor(uint32_t offset, std::span<const uint8_t> key) const;
    bool ReadFromLeaf(uint32_t offset, int32_t number, DBRecord& record, Buffers& buffers,
                      const FieldSet* fields) const;
    // The record's archive image from its chunks, found from the leaf at `offset` on, into
    // buffers.image; false when the tree holds no such record.
    bool CopyChunks(uint32_t offset, int32_t number, Buffers& buffers) const;
    // Copies the page into image and checks it as a node of the given kind.
    void CopyNode(uint32_t offset, uint8_t* image, bool leaf) const;

    const NumberKeyTree& m_tree;
    const BTPagedFile& m_file;
    uint32_t m_root = 0;
    int m_height = 0;
    uint64_t m_changes = 0;
    BTreeHeader m_header;
    std::unordered_map<uint32_t, Page> m_branches;
    std::vector<int32_t> m_numbers;
    std::vector<uint32_t> m_nodes; // the leaf of each number
};

} // namespace qx
