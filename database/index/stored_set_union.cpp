#include "database/index/stored_set_union.h"

#include <algorithm>
#include <cstring>

#include "database/storage/btree_cursor.h"
#include "database/storage/btree_node.h"
#include "database/storage/chunked_object_tree.h"
#include "database/storage/page_store.h"
#include "database/storage/storage_damage.h"
#include "foundation/styled_string_archive.h"
#include "platform/archive.h"
#include "platform/file.h"
#include "platform/parallel_for.h"

namespace qx {
namespace {

constexpr uint32_t kMaxChunks = 0x10000; // chunk numbers are 16-bit

// The packed form of a chunk without members: a zero byte repeated to 128.
bool IsEmptyImage(const uint8_t* packed, uint8_t length)
{
    return length == 3 && packed[0] == 0 && packed[1] == 0 &&
           packed[2] == RecordSet::kChunkBytes - 1;
}

// Four packed empty chunks in a row.
constexpr uint8_t kFourEmpty[16] = {
    3, 0, 0, RecordSet::kChunkBytes - 1, 3, 0, 0, RecordSet::kChunkBytes - 1,
    3, 0, 0, RecordSet::kChunkBytes - 1, 3, 0, 0, RecordSet::kChunkBytes - 1};

} // namespace

// ORs the chunks of a record set's image (record_set.h) into the union. The name and counts
// are read through an archive; the chunks, mostly empty, straight from the bytes.
void StoredSetUnion::AddImage(const NameTest& takes)
{
    // The image is lent to the archive's file, not copied, and comes back however this ends.
    CMemFile file(std::move(m_image));
    struct GiveBack {
        CMemFile& file;
        std::vector<uint8_t>& image;
        ~GiveBack() { image = file.Detach(); }
    } giveBack{file, m_image};
    const std::vector<uint8_t>& image = file.Bytes();
    CArchive ar(&file, CArchive::load, 512); // the usual image is a few hundred bytes
    CStyledString name;
    LoadStyledString(ar, name);
    if (takes && !takes(name.GetText()))
        return;
    uint32_t storedCount = 0;
    uint16_t chunkCount = 0;
    ar >> storedCount >> chunkCount;
    const uint8_t* at = image.data() + (image.size() - ar.BytesLeft());
    const uint8_t* const end = image.data() + image.size();
    for (size_t c = 0; c < chunkCount; ++c) {
        // Most of a small set's image is empty chunks: runs of them are passed four at a time.
        while (chunkCount - c >= 4 && end - at >= 16 && std::memcmp(at, kFourEmpty, 16) == 0) {
            at += 16;
            c += 4;
        }
        if (c == chunkCount)
            break;
        if (at == end)
            ar.ThrowException(CArchiveException::endOfFile);
        const uint8_t length = *at++;
        const size_t size = length == 0 ? RecordSet::kChunkBytes : length;
        if (length >= RecordSet::kChunkBytes || static_cast<size_t>(end - at) < size)
            ar.ThrowException(CArchiveException::endOfFile);
        const uint8_t* bytes = at;
        at += size;
        if (length != 0 && IsEmptyImage(bytes, length))
            continue;
        if (m_chunks.size() <= c)
            m_chunks.resize(c + 1);
        RecordSet::Chunk& into = m_chunks[c];
        if (length == 0) {
            for (size_t i = 0; i < RecordSet::kChunkBytes; ++i)
                into[i] |= bytes[i];
        } else if (!OrPackedRecordChunk(bytes, length, into)) {
            ar.ThrowException(CArchiveException::endOfFile);
        }
    }
}

bool StoredSetUnion::AddAt(ChunkedObjectTree& tree, const BTreeCursor& cursor,
                           const NameTest& takes, BTreeCursor* next)
{
    // The chunks of one key are its consecutive items; at most kMaxChunks of them, so a
    // damaged (looping) leaf chain still ends.
    m_image.clear();
    BTreeCursor at = cursor;
    std::vector<uint8_t>& first = m_key;
    bool onNext = false;
    PageRef page; // the leaf of `at`, looked up once for all its items
    for (uint32_t chunks = 0; chunks < kMaxChunks; ++chunks) {
        if (!page || page.Offset() != at.Page())
            page = tree.GetNode(at.Page());
        const NodeView node(page.Image());
        if (at.Index() >= node.Count())
            break;
        const ItemBytes item = node.Item(at.Index());
        if (chunks == 0)
            first.assign(item.begin(), item.end());
        else if (tree.ComparePrimaryKeys(item, first) != 0) {
            onNext = true;
            break;
        }
        const ItemBytes data = tree.ChunkData(item);
        m_image.insert(m_image.end(), data.begin(), data.end());
        if (at.Index() + 1 < node.Count())
            at.SetPosition(at.Page(), at.Index() + 1, at.State());
        else if (!tree.Advance(at))
            break;
    }
    try {
        AddImage(takes);
    } catch (const CArchiveException& e) {
        ThrowDamage(tree.File() ? tree.File()->DamagePath() : std::filesystem::path(),
                    "a record set does not load from its chunks: " + e.GetErrorMessage());
    }
    if (onNext && next)
        *next = at;
    return onNext;
}

void StoredSetUnion::AddImage(std::vector<uint8_t>& image, const NameTest& takes)
{
    m_image.swap(image);
    struct GiveBack {
        std::vector<uint8_t>& lent;
        std::vector<uint8_t>& own;
        ~GiveBack() { lent.swap(own); }
    } giveBack{image, m_image};
    AddImage(takes);
}

void StoredSetUnion::Merge(std::span<StoredSetUnion> parts)
{
    size_t size = m_chunks.size();
    for (const StoredSetUnion& part : parts)
        size = std::max(size, part.m_chunks.size());
    m_chunks.resize(size);
    // Each piece ORs one slice of the chunks from every part, eight bytes at a time.
    constexpr size_t kSlice = 32;
    ParallelFor((size + kSlice - 1) / kSlice, [&](size_t s) {
        const size_t from = s * kSlice, to = std::min(size, from + kSlice);
        for (const StoredSetUnion& part : parts) {
            for (size_t c = from; c < std::min(to, part.m_chunks.size()); ++c) {
                uint8_t* into = m_chunks[c].data();
                const uint8_t* bytes = part.m_chunks[c].data();
                for (size_t i = 0; i < RecordSet::kChunkBytes; i += 8) {
                    uint64_t a, b;
                    std::memcpy(&a, into + i, 8);
                    std::memcpy(&b, bytes + i, 8);
                    a |= b;
                    std::memcpy(into + i, &a, 8);
                }
            }
        }
    });
    for (StoredSetUnion& part : parts)
        part.m_chunks.clear();
}

RecordSet StoredSetUnion::Take()
{
    // Loaded from one image made in place (empty chunks in their 4-byte packed form, the
    // others raw): a set of many members costs a copy per chunk, not a call per member.
    std::vector<uint8_t> image;
    {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        StoreStyledString(ar, CStyledString());
        ar << uint32_t{0} << static_cast<uint16_t>(m_chunks.size());
        ar.Close();
        image = file.Detach();
    }
    image.reserve(image.size() + m_chunks.size() * (RecordSet::kChunkBytes + 1));
    for (const RecordSet::Chunk& chunk : m_chunks) {
        if (std::all_of(chunk.begin(), chunk.end(), [](uint8_t b) { return b == 0; })) {
            image.insert(image.end(), {3, 0, 0, RecordSet::kChunkBytes - 1});
        } else {
            image.push_back(0);
            image.insert(image.end(), chunk.begin(), chunk.end());
        }
    }
    m_chunks.clear();
    RecordSet set;
    CMemFile file(image.data(), image.size());
    CArchive ar(&file, CArchive::load);
    set.Serialize(ar);
    return set;
}

} // namespace qx
