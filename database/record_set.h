// RecordSet: a named set of record numbers, kept as a bitmap in chunks of 1024 numbers.
//
// Chunk c holds record numbers 1024*c .. 1024*c + 1023; number n is bit (n % 8) of byte
// (n % 1024) / 8 of chunk n / 1024. Chunks are appended zeroed and freed only by Clear,
// assignment and destruction, so a set may end in empty chunks (and then is not IsEqual to a
// set without them). Record numbers are >= 0; negative numbers are never members.
//
// Most sets are a few high numbers (an author's records), so the empty chunks before the first
// one touched are not held in memory: they count as chunks, read as zeros and are archived as
// their packed form without being looked at.
//
// The candidate flag (not archived) marks sets that may hold more records than match.
//
// Archive form (little-endian):
// | field       | type          | notes                                                      |
// |-------------|---------------|------------------------------------------------------------|
// | name        | styled string | styled_string_archive.h                                    |
// | count       | u32           | recounted from the bits after loading                      |
// | chunk count | u16           | storing more than 65,535 chunks is refused                 |
// | chunks      | repeated      | byte L; L = 0: the 128 chunk bytes; L = 1..127: packed form |
//
// Packed form: a byte that differs from the byte before it stands for itself; a byte equal to
// the one before is followed by a count k and stands for k more copies. The "byte before" the
// first starts as a value other than the first byte. A chunk whose packed form would reach
// 128 bytes is stored raw. A packed chunk that does not unpack to exactly 128 bytes is damage
// (CArchiveException endOfFile), as is a short read. A failed load leaves the set empty.
//
// A serial CObject so that the key kinds store it; the image is what Serialize writes, nothing
// of the class is added.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/styled_string.h"
#include "platform/archive.h"
#include "platform/object.h"

namespace qx {

class RecordSet : public CObject {
    QX_DECLARE_SERIAL(RecordSet)

public:
    static constexpr int kChunkRecords = 1024;
    static constexpr int kChunkBytes = 128;
    using Chunk = std::array<uint8_t, kChunkBytes>;

    // A non-empty name gets one plain run over its text.
    explicit RecordSet(const std::string& name = std::string());

    // Count 0, every chunk freed; name and flag kept.
    void Clear();
    int32_t Count() const { return m_count; }
    // Adds n (n >= 0) and answers the new count; 0 for a negative n. Adding a member again
    // answers the count unchanged.
    int32_t Add(int32_t n);
    void Remove(int32_t n);
    // Inline: the pending-set cache asks it for every queued change.
    bool Contains(int32_t n) const
    {
        if (n < 0)
            return false;
        const auto c = static_cast<size_t>(n / kChunkRecords);
        if (c < m_first || c - m_first >= m_chunks.size())
            return false;
        return (m_chunks[c - m_first][static_cast<size_t>((n % kChunkRecords) / 8)] >> (n % 8)) & 1;
    }

    // Count, flag and chunks become the other's; the name stays.
    void AssignMembers(const RecordSet& other);
    // Same count, chunk count and chunk bytes; name and flag are not compared.
    bool IsEqual(const RecordSet& other) const;
    // Flag ORed; members united. This set keeps at least one chunk.
    void UnionWith(const RecordSet& other);
    // Flag ANDed; members intersected.
    void IntersectWith(const RecordSet& other);
    // Flag ORed; unless the result is a candidate set, the other's members are toggled.
    void ToggleMembers(const RecordSet& other);
    // A copy of this set (name included) intersected with other.
    RecordSet Intersection(const RecordSet& other) const;
    // The smallest member greater than n (n = -1: the smallest member); -1 when none.
    int32_t NextMember(int32_t n) const;
    // The smallest number >= 0 that is not a member.
    int32_t FirstNonMember() const;

    void Serialize(CArchive& ar) override;

    const CStyledString& GetName() const { return m_name; }
    void SetName(const CStyledString& name) { m_name = name; }
    uint32_t GetCandidateFlag() const { return m_candidate; }
    void SetCandidateFlag(uint32_t flag) { m_candidate = flag; }
    int GetChunkCount() const { return static_cast<int>(ChunkCount()); }
    // Chunks kept in memory: the empty ones before the first member are not.
    size_t HeldChunkCount() const { return m_chunks.size(); }
    const Chunk& GetChunk(int index) const;
    // Room for chunks held chunks; members and chunk count unchanged.
    void ReserveChunks(size_t chunks) { m_chunks.reserve(chunks); }

    // --- The stored chunks alone, for writing the end of a stored image in place.
    // The most bytes a chunk takes stored: its length byte and the raw chunk.
    static constexpr size_t kChunkImageBytes = kChunkBytes + 1;
    // Stores chunk as the archive form has it into out (kChunkImageBytes of room); answers the
    // bytes written.
    static size_t StoreChunk(const Chunk& chunk, uint8_t* out);
    // A set of chunkCount chunks (at least one) that holds only its last chunk, as stored:
    // adding numbers of that chunk or above changes it as it would change the whole set. Its
    // count is that of the last chunk; its name is empty.
    static RecordSet WithLastChunk(size_t chunkCount, const Chunk& last);
    // Appends the stored form of chunks from .. GetChunkCount() - 1 to out.
    void AppendChunkImages(size_t from, std::vector<uint8_t>& out) const;
    // Walks chunkCount stored chunks at chunks (size bytes) as loading reads them: false unless
    // each is in the form Serialize writes and they end exactly at size. On success, members
    // counts their bits, lastAt is where the last one starts and last holds it.
    static bool ScanStoredChunks(const uint8_t* chunks, size_t size, size_t chunkCount,
                                 int64_t& members, size_t& lastAt, Chunk& last);
    // What RemoveFromStoredChunks found.
    struct StoredRemoval {
        int64_t members = 0;         // members before
        int64_t removed = 0;         // members removed
        size_t changedAt = SIZE_MAX; // where out first differs from the stored chunks
        size_t lastAt = 0;           // where the last chunk starts in out
    };
    // Removes the numbers `removed` (ascending) from chunkCount stored chunks at chunks (size
    // bytes), as loading the set, removing them and storing it would: out receives the chunks
    // as Serialize then writes them, the stored bytes of every chunk that lost nothing kept as
    // they are. False unless each chunk is in the form Serialize writes and they end exactly at
    // size.
    static bool RemoveFromStoredChunks(const uint8_t* chunks, size_t size, size_t chunkCount,
                                       const std::vector<int32_t>& removed,
                                       std::vector<uint8_t>& out, StoredRemoval& result);
    // The bytes the last chunk takes stored (0 for a set without chunks).
    size_t LastChunkImageLength() const;

    // The packed form of a chunk in `packed`; answers its length, 0 when the chunk is stored raw.
    static int PackRecordChunk(const Chunk& chunk, uint8_t packed[kChunkBytes]);
    // Unpacks `length` packed bytes; false when they do not make exactly one chunk.
    static bool UnpackRecordChunk(const uint8_t* packed, int length, Chunk& chunk);

private:
    enum class Op { Or, And, Xor };
    void Combine(const RecordSet& other, Op op);
    size_t ChunkCount() const { return m_first + m_chunks.size(); }
    // Chunk c when it is held; nullptr for an empty chunk before the held ones or past the end.
    const Chunk* HeldChunk(size_t c) const;
    // Holds every chunk of [from, to), adding empty chunks at either end as needed.
    void Hold(size_t from, size_t to);
    int32_t CountBits() const;

    uint32_t m_candidate = 0;
    CStyledString m_name;
    int32_t m_count = 0;
    // Chunks m_first .. m_first + m_chunks.size() - 1; those before m_first are empty.
    size_t m_first = 0;
    std::vector<Chunk> m_chunks;
};

// ORs `length` packed bytes straight into chunk, for unions of many stored sets that would
// otherwise unpack each chunk and OR it in a second pass; false when they do not make exactly
// one chunk (the chunk may then hold part of them). Runs of zero bytes are passed over.
bool OrPackedRecordChunk(const uint8_t* packed, int length, RecordSet::Chunk& chunk);

} // namespace qx
