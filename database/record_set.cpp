#include "database/record_set.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>

#include "foundation/styled_string_archive.h"

namespace qx {

QX_IMPLEMENT_SERIAL(RecordSet, CObject, 0)

namespace {

constexpr uint8_t kRawChunk = 0;
constexpr int kMaxRepeat = 127;
constexpr uint32_t kMaxChunks = 0xFFFF;

uint64_t Word(const RecordSet::Chunk& chunk, size_t i)
{
    uint64_t w;
    std::memcpy(&w, chunk.data() + i * 8, 8);
    return w;
}

void SetWord(RecordSet::Chunk& chunk, size_t i, uint64_t w)
{
    std::memcpy(chunk.data() + i * 8, &w, 8);
}

constexpr size_t kWords = RecordSet::kChunkBytes / 8;

// std::popcount is a library call per word where the target may lack the instruction (plain
// x86-64); set operations count every word of their result, so the count is done inline.
constexpr int CountOnes(uint64_t w)
{
    w -= (w >> 1) & 0x5555555555555555ull;
    w = (w & 0x3333333333333333ull) + ((w >> 2) & 0x3333333333333333ull);
    w = (w + (w >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((w * 0x0101010101010101ull) >> 56);
}

int64_t CountChunk(const RecordSet::Chunk& chunk)
{
    int64_t count = 0;
    for (size_t i = 0; i < kWords; ++i)
        count += CountOnes(Word(chunk, i));
    return count;
}

int32_t ClampCount(int64_t count)
{
    return static_cast<int32_t>(std::min<int64_t>(count, std::numeric_limits<int32_t>::max()));
}

// An empty chunk as stored: its packed length, then the zero and a run of the other 127.
constexpr std::array<uint8_t, 4> kEmptyChunkImage{3, 0, 0, kMaxRepeat};

// A run of empty chunks as stored, written a block at a time: the leading empty chunks of a
// sparse set of high numbers are most of its image.
constexpr size_t kEmptyRunChunks = 1024;
const std::array<uint8_t, kEmptyRunChunks * kEmptyChunkImage.size()>& EmptyChunkRun()
{
    static const auto run = [] {
        std::array<uint8_t, kEmptyRunChunks * kEmptyChunkImage.size()> bytes{};
        for (size_t c = 0; c < kEmptyRunChunks; ++c)
            std::memcpy(bytes.data() + c * kEmptyChunkImage.size(), kEmptyChunkImage.data(),
                        kEmptyChunkImage.size());
        return bytes;
    }();
    return run;
}

bool IsEmpty(const RecordSet::Chunk& chunk)
{
    for (size_t i = 0; i < kWords; ++i) {
        if (Word(chunk, i) != 0)
            return false;
    }
    return true;
}

// The first position at or after from whose byte is not value (kChunkBytes when none).
size_t RunEnd(const RecordSet::Chunk& chunk, size_t from, uint8_t value)
{
    if constexpr (std::endian::native == std::endian::little) {
        const uint64_t pattern = value * 0x0101010101010101ull;
        for (; from + 8 <= chunk.size(); from += 8) {
            uint64_t w;
            std::memcpy(&w, chunk.data() + from, 8);
            if (const uint64_t diff = w ^ pattern)
                return from + static_cast<size_t>(std::countr_zero(diff)) / 8;
        }
    }
    while (from < chunk.size() && chunk[from] == value)
        ++from;
    return from;
}

bool SameChunks(const RecordSet::Chunk* a, const RecordSet::Chunk* b)
{
    if (a == nullptr || b == nullptr)
        return (a == nullptr || IsEmpty(*a)) && (b == nullptr || IsEmpty(*b));
    return *a == *b;
}

} // namespace

RecordSet::RecordSet(const std::string& name) : m_name(name) {}

void RecordSet::Clear()
{
    m_count = 0;
    m_first = 0;
    m_chunks.clear();
    m_chunks.shrink_to_fit();
}

const RecordSet::Chunk* RecordSet::HeldChunk(size_t c) const
{
    return c >= m_first && c - m_first < m_chunks.size() ? &m_chunks[c - m_first] : nullptr;
}

const RecordSet::Chunk& RecordSet::GetChunk(int index) const
{
    static const Chunk empty{};
    const Chunk* chunk = HeldChunk(static_cast<size_t>(index));
    return chunk ? *chunk : empty;
}

void RecordSet::Hold(size_t from, size_t to)
{
    if (m_chunks.empty()) {
        const size_t end = std::max(m_first, to);
        m_first = from;
        m_chunks.resize(end - from);
        return;
    }
    if (from < m_first) {
        // At least doubled at the front too, so numbers added in falling order stay linear.
        const size_t first = std::min(from, m_first - std::min(m_first, m_chunks.size()));
        m_chunks.insert(m_chunks.begin(), m_first - first, Chunk{});
        m_first = first;
    }
    if (to > ChunkCount())
        m_chunks.resize(to - m_first);
}

int32_t RecordSet::Add(int32_t n)
{
    if (n < 0)
        return 0;
    const auto c = static_cast<size_t>(n / kChunkRecords);
    if (HeldChunk(c) == nullptr)
        Hold(c, c + 1);
    uint8_t& byte = m_chunks[c - m_first][static_cast<size_t>((n % kChunkRecords) / 8)];
    const auto bit = static_cast<uint8_t>(1u << (n % 8));
    if (!(byte & bit)) {
        byte |= bit;
        ++m_count;
    }
    return m_count;
}

void RecordSet::Remove(int32_t n)
{
    if (!Contains(n))
        return;
    m_chunks[static_cast<size_t>(n / kChunkRecords) - m_first]
            [static_cast<size_t>((n % kChunkRecords) / 8)] &=
        static_cast<uint8_t>(~(1u << (n % 8)));
    --m_count;
}

void RecordSet::AssignMembers(const RecordSet& other)
{
    if (&other == this)
        return;
    m_count = other.m_count;
    m_candidate = other.m_candidate;
    m_first = other.m_first;
    m_chunks = other.m_chunks;
}

bool RecordSet::IsEqual(const RecordSet& other) const
{
    if (&other == this)
        return true;
    if (m_count != other.m_count || ChunkCount() != other.ChunkCount())
        return false;
    for (size_t c = std::min(m_first, other.m_first); c < ChunkCount(); ++c) {
        if (!SameChunks(HeldChunk(c), other.HeldChunk(c)))
            return false;
    }
    return true;
}

int32_t RecordSet::CountBits() const
{
    int64_t count = 0;
    for (const Chunk& chunk : m_chunks)
        count += CountChunk(chunk);
    return ClampCount(count);
}

void RecordSet::Combine(const RecordSet& other, Op op)
{
    const size_t count = std::max({ChunkCount(), other.ChunkCount(), size_t{1}});
    // Chunks before the held ones of both sets (of this set, to intersect) stay empty.
    size_t from = count - 1;
    if (!m_chunks.empty())
        from = std::min(from, m_first);
    if (op != Op::And && !other.m_chunks.empty())
        from = std::min(from, other.m_first);
    Hold(from, count);
    // The result is counted as it is made, not in a second pass over the chunks.
    int64_t members = 0;
    for (size_t c = m_first; c < ChunkCount(); ++c) {
        Chunk& mine = m_chunks[c - m_first];
        const Chunk* theirs = other.HeldChunk(c);
        if (theirs == nullptr) {
            if (op == Op::And)
                mine.fill(0);
            else
                members += CountChunk(mine);
            continue;
        }
        for (size_t i = 0; i < kWords; ++i) {
            const uint64_t a = Word(mine, i);
            const uint64_t b = Word(*theirs, i);
            const uint64_t w = op == Op::Or ? (a | b) : op == Op::And ? (a & b) : (a ^ b);
            SetWord(mine, i, w);
            members += CountOnes(w);
        }
    }
    m_count = ClampCount(members);
}

void RecordSet::UnionWith(const RecordSet& other)
{
    if (&other == this)
        return;
    m_candidate |= other.m_candidate;
    Combine(other, Op::Or);
}

void RecordSet::IntersectWith(const RecordSet& other)
{
    if (&other == this)
        return;
    m_candidate &= other.m_candidate;
    Combine(other, Op::And);
}

void RecordSet::ToggleMembers(const RecordSet& other)
{
    m_candidate |= other.m_candidate;
    if (m_candidate != 0)
        return;
    if (&other == this) {
        const RecordSet copy = other;
        Combine(copy, Op::Xor);
        return;
    }
    Combine(other, Op::Xor);
}

RecordSet RecordSet::Intersection(const RecordSet& other) const
{
    RecordSet result = *this;
    result.IntersectWith(other);
    return result;
}

int32_t RecordSet::NextMember(int32_t n) const
{
    int64_t from = std::max<int64_t>(int64_t{n} + 1, 0);
    for (size_t c = std::max(static_cast<size_t>(from / kChunkRecords), m_first); c < ChunkCount();
         ++c) {
        const int64_t base = static_cast<int64_t>(c) * kChunkRecords;
        for (size_t i = static_cast<size_t>(std::max<int64_t>(from - base, 0) / 64); i < kWords;
             ++i) {
            uint64_t w = Word(m_chunks[c - m_first], i);
            const int64_t wordBase = base + static_cast<int64_t>(i) * 64;
            if (from > wordBase)
                w &= ~uint64_t{0} << (from - wordBase);
            if (w != 0)
                return static_cast<int32_t>(wordBase + std::countr_zero(w));
        }
    }
    return -1;
}

int32_t RecordSet::FirstNonMember() const
{
    // No member at or above the count means the members are exactly 0 .. count - 1, as in an
    // all-records set without holes: only its last chunk is looked at.
    if (NextMember(m_count - 1) < 0)
        return m_count;
    if (m_first > 0)
        return 0;
    for (size_t c = 0; c < m_chunks.size(); ++c) {
        // The all-records set is full up to its last chunks: a full chunk is passed with one
        // test of its words ANDed together.
        uint64_t all = ~uint64_t{0};
        for (size_t i = 0; i < kWords; ++i)
            all &= Word(m_chunks[c], i);
        if (all == ~uint64_t{0})
            continue;
        for (size_t i = 0; i < kWords; ++i) {
            const uint64_t w = Word(m_chunks[c], i);
            if (w != ~uint64_t{0})
                return static_cast<int32_t>(c * kChunkRecords + i * 64 + std::countr_one(w));
        }
    }
    return static_cast<int32_t>(ChunkCount() * kChunkRecords);
}

int RecordSet::PackRecordChunk(const Chunk& chunk, uint8_t packed[kChunkBytes])
{
    // Most chunks of most sets are one byte repeated (empty or full): the first byte, then a
    // run of the other 127.
    const uint64_t first = Word(chunk, 0);
    if (first == chunk[0] * 0x0101010101010101ull) {
        size_t i = 1;
        while (i < kWords && Word(chunk, i) == first)
            ++i;
        if (i == kWords) {
            packed[0] = packed[1] = chunk[0];
            packed[2] = kMaxRepeat;
            return 3;
        }
    }
    uint8_t previous = chunk[0] == 0 ? 1 : 0;
    int length = 0;
    size_t position = 0;
    while (position < kChunkBytes) {
        const uint8_t byte = chunk[position++];
        if (byte != previous) {
            if (length + 1 >= kChunkBytes)
                return 0;
            packed[length++] = byte;
            previous = byte;
            continue;
        }
        // A run: its end found a word at a time, as sparse chunks are mostly runs of zeros.
        const size_t end = RunEnd(chunk, position, previous);
        const size_t count = std::min<size_t>(1 + end - position, kMaxRepeat);
        position += count - 1;
        if (length + 2 >= kChunkBytes)
            return 0;
        packed[length++] = previous;
        packed[length++] = static_cast<uint8_t>(count);
    }
    return length;
}

namespace {

// Unpacks into chunk, storing each byte or (Or) ORing it in; runs of zero bytes are skipped
// when ORing, which is most of a sparse set's chunk.
template <bool Or> bool UnpackInto(const uint8_t* packed, int length, RecordSet::Chunk& chunk)
{
    if (length <= 0)
        return false;
    uint8_t previous = packed[0] == 0 ? 1 : 0;
    size_t out = 0;
    int i = 0;
    while (i < length) {
        const uint8_t byte = packed[i++];
        if (byte == previous) {
            if (i >= length)
                return false;
            const size_t count = packed[i++];
            if (out + count > chunk.size())
                return false;
            if (!Or)
                std::fill_n(chunk.begin() + static_cast<long>(out), count, previous);
            else if (previous != 0)
                for (size_t k = out; k < out + count; ++k)
                    chunk[k] |= previous;
            out += count;
        } else {
            if (out >= chunk.size())
                return false;
            if (Or)
                chunk[out++] |= byte;
            else
                chunk[out++] = byte;
            previous = byte;
        }
    }
    return out == chunk.size();
}

} // namespace

size_t RecordSet::StoreChunk(const Chunk& chunk, uint8_t* out)
{
    const int length = PackRecordChunk(chunk, out + 1);
    out[0] = static_cast<uint8_t>(length);
    if (length != 0)
        return 1 + static_cast<size_t>(length);
    std::memcpy(out + 1, chunk.data(), chunk.size());
    return kChunkImageBytes;
}

RecordSet RecordSet::WithLastChunk(size_t chunkCount, const Chunk& last)
{
    RecordSet set;
    if (chunkCount == 0)
        return set;
    set.m_first = chunkCount - 1;
    set.m_chunks.push_back(last);
    set.m_count = ClampCount(CountChunk(last));
    return set;
}

void RecordSet::AppendChunkImages(size_t from, std::vector<uint8_t>& out) const
{
    uint8_t image[kChunkImageBytes];
    for (size_t c = from; c < ChunkCount(); ++c) {
        const Chunk* chunk = HeldChunk(c);
        if (chunk == nullptr)
            out.insert(out.end(), kEmptyChunkImage.begin(), kEmptyChunkImage.end());
        else
            out.insert(out.end(), image, image + StoreChunk(*chunk, image));
    }
}

namespace {

// The stored chunk at chunks + at (size bytes in all), read as loading reads it: false unless it
// is in the form Serialize writes. stored receives its length; chunk its bits, except for an
// empty chunk's short form (empty set then, chunk left as it was).
bool ReadStoredChunk(const uint8_t* chunks, size_t size, size_t at, RecordSet::Chunk& chunk,
                     size_t& stored, bool& empty)
{
    empty = size - at >= kEmptyChunkImage.size() &&
            std::equal(kEmptyChunkImage.begin(), kEmptyChunkImage.end(), chunks + at);
    if (empty) {
        stored = kEmptyChunkImage.size();
        return true;
    }
    const size_t length = chunks[at];
    stored = length == kRawChunk ? RecordSet::kChunkImageBytes : 1 + length;
    if (length >= RecordSet::kChunkBytes || size - at < stored)
        return false;
    if (length == kRawChunk)
        std::memcpy(chunk.data(), chunks + at + 1, chunk.size());
    else if (!RecordSet::UnpackRecordChunk(chunks + at + 1, static_cast<int>(length), chunk))
        return false;
    // Only the form Serialize writes: anything else is rewritten whole.
    uint8_t image[RecordSet::kChunkImageBytes];
    return RecordSet::StoreChunk(chunk, image) == stored &&
           std::equal(image, image + stored, chunks + at);
}

} // namespace

bool RecordSet::ScanStoredChunks(const uint8_t* chunks, size_t size, size_t chunkCount,
                                 int64_t& members, size_t& lastAt, Chunk& last)
{
    if (chunkCount == 0)
        return false;
    members = 0;
    size_t at = 0;
    for (size_t c = 0; c < chunkCount; ++c) {
        lastAt = at;
        size_t stored = 0;
        bool empty = false;
        if (at > size || !ReadStoredChunk(chunks, size, at, last, stored, empty))
            return false;
        if (!empty)
            members += CountChunk(last);
        else if (c + 1 == chunkCount)
            last.fill(0);
        at += stored;
    }
    return at == size;
}

bool RecordSet::RemoveFromStoredChunks(const uint8_t* chunks, size_t size, size_t chunkCount,
                                       const std::vector<int32_t>& removed,
                                       std::vector<uint8_t>& out, StoredRemoval& result)
{
    result = StoredRemoval{};
    if (chunkCount == 0)
        return false;
    out.clear();
    out.reserve(size);
    auto next = std::lower_bound(removed.begin(), removed.end(), 0);
    size_t at = 0;
    Chunk chunk;
    uint8_t image[kChunkImageBytes];
    for (size_t c = 0; c < chunkCount; ++c) {
        size_t stored = 0;
        bool empty = false;
        if (at > size || !ReadStoredChunk(chunks, size, at, chunk, stored, empty))
            return false;
        result.lastAt = out.size();
        // The numbers removed from this chunk (an empty one has none to lose).
        const auto from = next;
        const auto end = static_cast<int64_t>(c + 1) * kChunkRecords;
        while (next != removed.end() && *next < end)
            ++next;
        int64_t lost = 0;
        if (!empty) {
            result.members += CountChunk(chunk);
            for (auto n = from; n != next; ++n) {
                const auto bit = static_cast<size_t>(*n % kChunkRecords);
                const auto mask = static_cast<uint8_t>(1u << (bit % 8));
                if (chunk[bit / 8] & mask) {
                    chunk[bit / 8] = static_cast<uint8_t>(chunk[bit / 8] & ~mask);
                    ++lost;
                }
            }
        }
        if (lost == 0) {
            out.insert(out.end(), chunks + at, chunks + at + stored);
        } else {
            result.removed += lost;
            if (result.changedAt == SIZE_MAX)
                result.changedAt = out.size();
            out.insert(out.end(), image, image + StoreChunk(chunk, image));
        }
        at += stored;
    }
    return at == size;
}

size_t RecordSet::LastChunkImageLength() const
{
    if (m_chunks.empty())
        return ChunkCount() > 0 ? kEmptyChunkImage.size() : 0;
    uint8_t image[kChunkImageBytes];
    return StoreChunk(m_chunks.back(), image);
}

bool RecordSet::UnpackRecordChunk(const uint8_t* packed, int length, Chunk& chunk)
{
    return UnpackInto<false>(packed, length, chunk);
}

bool OrPackedRecordChunk(const uint8_t* packed, int length, RecordSet::Chunk& chunk)
{
    return UnpackInto<true>(packed, length, chunk);
}

void RecordSet::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        if (ChunkCount() > kMaxChunks)
            ar.ThrowException(CArchiveException::genericException);
        StoreStyledString(ar, m_name);
        ar << static_cast<uint32_t>(m_count) << static_cast<uint16_t>(ChunkCount());
        // Chunks are gathered and handed to the archive a few KB at a time: a sparse set of
        // high numbers is mostly short empty chunks, and a call per chunk cost more than packing.
        for (size_t c = 0; c < m_first;) {
            const size_t run = std::min(m_first - c, kEmptyRunChunks);
            ar.Write(EmptyChunkRun().data(), run * kEmptyChunkImage.size());
            c += run;
        }
        std::array<uint8_t, 4096> pending;
        size_t used = 0;
        for (const Chunk& chunk : m_chunks) {
            if (pending.size() - used < kChunkImageBytes) {
                ar.Write(pending.data(), used);
                used = 0;
            }
            used += StoreChunk(chunk, pending.data() + used);
        }
        ar.Write(pending.data(), used);
        return;
    }

    Clear();
    try {
        CStyledString name;
        LoadStyledString(ar, name);
        uint32_t storedCount;
        uint16_t chunkCount;
        ar >> storedCount >> chunkCount;
        ar.RequireBytes(uint64_t{chunkCount} * 2); // every chunk takes at least two bytes
        // Empty chunks before the first member are not held (the last chunk always is).
        std::vector<Chunk> chunks;
        size_t first = 0;
        uint8_t packed[kChunkBytes];
        Chunk chunk;
        for (size_t c = 0; c < chunkCount; ++c) {
            uint8_t length;
            ar >> length;
            if (length == kRawChunk) {
                ar.ReadExact(chunk.data(), chunk.size());
            } else {
                if (length >= kChunkBytes)
                    ar.ThrowException(CArchiveException::endOfFile);
                ar.ReadExact(packed, length);
                if (chunks.empty() && c + 1 < chunkCount &&
                    std::equal(packed, packed + length, kEmptyChunkImage.begin() + 1,
                               kEmptyChunkImage.end())) {
                    ++first;
                    continue;
                }
                if (!UnpackRecordChunk(packed, length, chunk))
                    ar.ThrowException(CArchiveException::endOfFile);
            }
            if (chunks.empty()) {
                if (c + 1 < chunkCount && IsEmpty(chunk)) {
                    ++first;
                    continue;
                }
                chunks.reserve(chunkCount - c);
            }
            chunks.push_back(chunk);
        }
        m_name = std::move(name);
        m_first = first;
        m_chunks = std::move(chunks);
        // The stored count is not trusted: a damaged one would mislead every caller.
        m_count = CountBits();
    } catch (...) {
        Clear();
        throw;
    }
}

} // namespace qx
