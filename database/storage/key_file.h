// KeyFile: the paged file of a database's key file (.qdx, kind 0x8003, version 1047, the one
// compressed file), also used for the database's scratch index-cache file.
//
// Besides the trees the database keeps in it, a key file has a NamedObjectTree of its own,
// whose header is part of the file header, and five LeafCountIndex objects saved in that tree,
// so the leaf counts of five of the database's trees survive from one opening to the next.
//
// Header, after the paged-file fields (paged_file.h), for version 1047 and later:
//
// | field          | bytes | meaning                                             |
// |----------------|-------|-----------------------------------------------------|
// | own tree       | 22    | BTree header: root, first and last leaf, item count, |
// |                |       | object count (u32 each), height (u16)               |
//
// Saved indexes: index i (0 to 4) is the object (kCachTag, i) of the own tree, its image the
// LeafCountIndex archive form. Files of an earlier version have no own tree and no saved
// indexes: they open with five empty indexes and are never given them.
//
// Hooks: Create stores five empty indexes; ReadHeader leaves them to be read when first needed
// (an index whose object is missing or does not load stays empty and rebuilds itself on first
// use; one that does not match its tree is rebuilt too, leaf_count_index.h); WriteHeader
// (Close, FlushHeader) stores those that changed before the dirty pages and the header are
// written; Close and Abort empty them and detach the own tree.
#pragma once

#include <array>
#include <cstdint>

#include "database/storage/leaf_count_index.h"
#include "database/storage/named_object_tree.h"
#include "database/storage/paged_file.h"
#include "foundation/file_header.h" // kKeyFileKind

namespace qx {

inline constexpr uint16_t kKeyFileVersion = 1047;
// First version whose header carries the own tree and whose own tree holds the indexes.
inline constexpr uint16_t kKeyFileOwnTreeVersion = 1047;
// Tag of the saved indexes: "CACH" read as a u32 (stored as the bytes 48 43 41 43).
inline constexpr uint32_t kCachTag = 0x43414348;
inline constexpr int kLeafCountIndexCount = 5;

class KeyFile : public BTPagedFile {
public:
    // A closed, compressed key file; another kind and version serve the scratch index-cache file.
    explicit KeyFile(uint16_t kind = kKeyFileKind, uint16_t version = kKeyFileVersion,
                     PageCache& cache = PageCache::Instance());

    NamedObjectTree& OwnTree() { return m_ownTree; }
    // Index i, 0 to 4.
    LeafCountIndex& GetLeafCountIndex(int i) { return m_indexes.at(static_cast<size_t>(i)); }
    const LeafCountIndex& GetLeafCountIndex(int i) const
    {
        return m_indexes.at(static_cast<size_t>(i));
    }

    void InitHeader() override;
    void ReadHeader() override;
    void WriteHeader() override;
    void SerializeHeader(CArchive& ar) override;
    void OnClosed() override;
    void OnAborted() override;

private:
    bool HasOwnTree() const { return GetVersion() >= kKeyFileOwnTreeVersion; }
    // The stored entries of index i; false when there are none to be had.
    bool LoadIndex(uint32_t i, std::vector<LeafCountIndex::Entry>& entries);

    NamedObjectTree m_ownTree;
    std::array<LeafCountIndex, kLeafCountIndexCount> m_indexes;
};

} // namespace qx
