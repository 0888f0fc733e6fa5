/*
 * Stores an object as a run of numbered B-tree items and puts it back together. Going in, the
 * object is archived into a kept buffer, cut into pieces of at most kMaxChunkData bytes and
 * inserted under one main key. Coming out, a descent finds chunk 0 and the cursor walks on while
 * the main key stays the same, gathering the data into a stream the object loads from. The key
 * functions give the base tree its order and item lengths. Storing and removing share the member
 * buffers, so what they hold lasts only until the next call that fills them.
 */
#include "database/storage/chunked_object_tree.h"

#include <algorithm>
#include <string>

#include "database/storage/storage_damage.h"
#include "database/storage/stream_file.h"
#include "foundation/files/file_services.h"
#include "platform/archive.h"
#include "platform/file.h"

namespace qx {
namespace {

constexpr uint32_t kMaxChunks = 0x10000; // chunk numbers are 16-bit
// The archive buffer of an image: larger writes go straight to the memory file.
constexpr unsigned kImageArchiveBuffer = 512;

// Writes the item of MakeItem into item.
void WriteItem(ChunkedObjectTree::Bytes& item, const ChunkedObjectTree::Bytes& mainKey,
               uint16_t chunk, ItemBytes data, bool withLength)
{
    // With withLength false the result is only a search key of m + 2 bytes. The resize may move
    // the buffer, so neither mainKey nor data may point into item.
    item.resize(mainKey.size() + (withLength ? kChunkFieldsLength + data.size() : 2));
    std::copy(mainKey.begin(), mainKey.end(), item.begin());
    StoreU16(item.data() + mainKey.size(), chunk);
    if (withLength) {
        StoreU16(item.data() + mainKey.size() + 2, static_cast<uint16_t>(data.size()));
        std::copy(data.begin(), data.end(),
                  item.begin() + static_cast<ptrdiff_t>(mainKey.size() + kChunkFieldsLength));
    }
}

} // namespace

// An item too short to hold a chunk number reads as chunk 0, so a bare main key sorts level with
// the object's first chunk.
uint16_t ChunkedObjectTree::GetTieValue(ItemBytes item) const
{
    const uint32_t at = MainKeyLength(item);
    return at + 2 <= item.size() ? LoadU16(item.data() + at) : 0;
}

// The main key decides first, which keeps the chunks of one object side by side and in image
// order; the walks that stop at another main key depend on it.
int ChunkedObjectTree::CompareKeys(ItemBytes a, ItemBytes b) const
{
    if (const int order = ComparePrimaryKeys(a, b))
        return order;
    const uint16_t x = GetTieValue(a), y = GetTieValue(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

uint32_t ChunkedObjectTree::GetKeyLength(ItemBytes item) const
{
    return MainKeyLength(item) + 2;
}

// A search key has no length field and answers 2, so the result is never below 2 and ChunkData can
// subtract the field's own size without wrapping.
uint32_t ChunkedObjectTree::GetPayloadLength(ItemBytes item) const
{
    const uint32_t at = MainKeyLength(item) + 2;
    return at + 2 <= item.size() ? 2u + LoadU16(item.data() + at) : 2u;
}

// Built from the stored length, not from the extent: a 4-byte main key with 200 data bytes gives 6
// + 202 = 208.
uint32_t ChunkedObjectTree::GetItemLength(ItemBytes item) const
{
    return GetKeyLength(item) + GetPayloadLength(item);
}

ItemBytes ChunkedObjectTree::ChunkData(ItemBytes item) const
{
    const uint32_t at = MainKeyLength(item) + kChunkFieldsLength;
    if (at > item.size())
        return {};
    // The smaller of the stored length and the bytes really there: an item that claims 200 but has
    // 150 left gives 150.
    return item.subspan(at, std::min<size_t>(GetPayloadLength(item) - 2, item.size() - at));
}

ChunkedObjectTree::Bytes ChunkedObjectTree::ArchiveImage(CObject& object)
{
    Bytes image;
    ArchiveImage(object, image);
    return image;
}

void ChunkedObjectTree::ArchiveImage(CObject& object, Bytes& image)
{
    // The archive writes into the caller's buffer itself (a memory file adopts and hands it
    // back), so storing many objects allocates nothing once the buffer is large enough.
    image.clear();
    CMemFile file(std::move(image));
    CArchive ar(&file, CArchive::store, kImageArchiveBuffer);
    try {
        object.Serialize(ar);
        // Closing writes out what the archive still buffers, so it has to come before Detach or
        // the end of the image would be lost.
        ar.Close();
    } catch (...) {
        // The archive lets go of the file before the buffer is taken back. Clearing the buffer
        // afterwards drops the partial image but keeps its room for the next object.
        ar.Abort();
        image = file.Detach();
        image.clear();
        throw;
    }
    image = file.Detach();
}

// The span points into m_item, so a second call before the first result is used would overwrite
// it. Code that needs two keys at once, such as the bounds in RemoveChunks, takes MakeItem
// instead.
ItemBytes ChunkedObjectTree::ChunkItem(const Bytes& mainKey, uint16_t chunk, ItemBytes data,
                                       bool withLength)
{
    WriteItem(m_item, mainKey, chunk, data, withLength);
    return m_item;
}

ChunkedObjectTree::Bytes ChunkedObjectTree::MakeItem(const Bytes& mainKey, uint16_t chunk,
                                                     ItemBytes data, bool withLength)
{
    Bytes item;
    WriteItem(item, mainKey, chunk, data, withLength);
    return item;
}

// Archive and file errors raised while loading become database damage, since here they mean that
// the stored bytes do not form an image. Other exceptions pass through unchanged.
void ChunkedObjectTree::LoadImage(CObject& fresh, CStreamFile& stream, const char* what) const
{
    // Most images (a record, an author's set) are far shorter than the usual buffer: one of
    // their length comes from the allocator's small, quick sizes.
    const auto buffer = static_cast<unsigned>(std::min<uint64_t>(stream.GetLength(), 4096));
    try {
        SerializeToFile(fresh, stream, true, buffer);
    } catch (const CArchiveException& e) {
        ThrowDamage(File() ? File()->DamagePath() : std::filesystem::path(),
                    std::string(what) + " does not load from its chunks: " + e.GetErrorMessage());
    } catch (const CFileException& e) {
        ThrowDamage(File() ? File()->DamagePath() : std::filesystem::path(),
                    std::string(what) + " does not load from its chunks: " + e.GetErrorMessage());
    }
}

// Only chunk 0 is searched for; the rest follows by stepping the cursor. Chunk numbers are not
// compared on the way, so a gap shows only if the joined bytes fail to load.
bool ChunkedObjectTree::ReadObjectInto(CObject& fresh, const Bytes& mainKey) const
{
    const Bytes key = MakeItem(mainKey, 0, {}, false);
    BTreeCursor cursor(this);
    if (!Seek(cursor, key))
        return false;
    CStreamFile stream;
    uint32_t chunks = 0;
    do {
        // Chunk numbers are 16-bit: more items under one key means a looping leaf chain.
        if (++chunks > kMaxChunks)
            ThrowDamage(File()->DamagePath(), "more chunks under one key than chunk numbers");
        PageRef page = GetNode(cursor.Page());
        const NodeView node(page.Image());
        if (cursor.Index() >= node.Count())
            break;
        // The item and its data are views into the page, so page has to stay alive until the bytes
        // are written to the stream.
        const ItemBytes item = node.Item(cursor.Index());
        if (ComparePrimaryKeys(item, key) != 0)
            break;
        const ItemBytes data = ChunkData(item);
        if (!data.empty())
            stream.Write(data.data(), static_cast<unsigned>(data.size()));
    } while (Advance(cursor));
    stream.SeekToBegin();
    LoadImage(fresh, stream, "an object");
    return true;
}

// Lays out the whole run before the tree is touched. With a 4-byte main key, a 450-byte image
// gives (450 + 199) / 200 = 3 chunks, items of 208, 208 and 58 bytes, and ends of 208, 416 and
// 474. An empty image gives an empty run.
uint16_t ChunkedObjectTree::InsertChunks(const Bytes& mainKey, const Bytes& image, bool& collided)
{
    // The limit is 65536 * 200 = 13107200 bytes; one byte more would need a chunk number that does
    // not fit 16 bits.
    if (image.size() > size_t{kMaxChunks} * kMaxChunkData)
        CArchiveException::Throw(CArchiveException::badIndex,
                                 File() ? File()->DamagePath() : std::filesystem::path());
    // The items back to back in one buffer, inserted as one run.
    const size_t chunks = (image.size() + kMaxChunkData - 1) / kMaxChunkData;
    m_run.clear();
    m_run.reserve(image.size() + chunks * (mainKey.size() + kChunkFieldsLength));
    std::vector<size_t>& ends = m_runEnds;
    ends.clear();
    ends.reserve(chunks);
    for (size_t at = 0, chunk = 0; at < image.size(); at += kMaxChunkData, ++chunk) {
        const size_t n = std::min<size_t>(kMaxChunkData, image.size() - at);
        const size_t start = m_run.size();
        m_run.resize(start + mainKey.size() + kChunkFieldsLength + n);
        uint8_t* item = m_run.data() + start;
        std::copy(mainKey.begin(), mainKey.end(), item);
        StoreU16(item + mainKey.size(), static_cast<uint16_t>(chunk));
        StoreU16(item + mainKey.size() + 2, static_cast<uint16_t>(n));
        std::copy_n(image.begin() + static_cast<ptrdiff_t>(at), n,
                    item + mainKey.size() + kChunkFieldsLength);
        ends.push_back(m_run.size());
    }
    std::vector<ItemBytes>& items = m_runItems;
    items.clear();
    items.reserve(chunks);
    // The spans are made only once m_run is complete, because growing it could move the bytes
    // under them. Each start is the end of the item before.
    for (size_t i = 0, start = 0; i < chunks; start = ends[i++])
        items.emplace_back(m_run.data() + start, ends[i] - start);
    return static_cast<uint16_t>(InsertRun(items, collided));
}

// The end is exclusive: after a collision at chunk 3, the range 0 to 3 takes back chunks 0, 1 and
// 2 and leaves the chunk that was already there.
void ChunkedObjectTree::RemoveChunkRange(const Bytes& mainKey, uint16_t from, uint16_t to)
{
    for (uint32_t chunk = from; chunk < to; ++chunk)
        Remove(ChunkItem(mainKey, static_cast<uint16_t>(chunk), {}, false));
}

void ChunkedObjectTree::AddChunks(CObject& object, const Bytes& mainKey)
{
    // By the time this raises, AddChunksIfNew has taken its own chunks out again and left the
    // object count as it was.
    if (!AddChunksIfNew(object, mainKey))
        ThrowDamage(File() ? File()->DamagePath() : std::filesystem::path(),
                    "a chunk of a new object is already stored under its key");
}

bool ChunkedObjectTree::AddChunksIfNew(CObject& object, const Bytes& mainKey)
{
    ArchiveImage(object, m_image);
    bool collided = false;
    const uint16_t inserted = InsertChunks(mainKey, m_image, collided);
    if (collided) {
        RemoveChunkRange(mainKey, 0, inserted);
        return false;
    }
    SetObjectCount(ObjectCount() + 1);
    return true;
}

// Overwrites in place rather than removing first. The size is checked before the first insert, so
// an image that is too long leaves the old chunks as they were.
void ChunkedObjectTree::StoreChunks(CObject& object, const Bytes& mainKey)
{
    ArchiveImage(object, m_image);
    const Bytes& image = m_image;
    if (image.empty())
        return;
    if (image.size() > size_t{kMaxChunks} * kMaxChunkData)
        CArchiveException::Throw(CArchiveException::badIndex,
                                 File() ? File()->DamagePath() : std::filesystem::path());
    bool fresh = false;
    uint32_t chunk = 0;
    for (size_t at = 0; at < image.size(); at += kMaxChunkData, ++chunk) {
        const size_t n = std::min<size_t>(kMaxChunkData, image.size() - at);
        const int result = InsertOrReplace(
            ChunkItem(mainKey, static_cast<uint16_t>(chunk), ItemBytes(image.data() + at, n)));
        // Chunk 0 alone decides whether the object is new. Later chunks may be new merely because
        // the image grew, and must not count it again.
        if (chunk == 0)
            fresh = result == 1;
    }
    // The tail of an earlier, longer image.
    while (chunk < kMaxChunks &&
           Remove(ChunkItem(mainKey, static_cast<uint16_t>(chunk), {}, false)) == 0)
        ++chunk;
    if (fresh)
        SetObjectCount(ObjectCount() + 1);
}

// Reads a stretch of chunks and checks that they are consecutive and that all but the last are
// full, since a caller rewriting the end relies on chunk i starting at byte i * kMaxChunkData.
uint32_t ChunkedObjectTree::ReadChunkData(const Bytes& mainKey, uint16_t from, uint32_t to,
                                          Bytes& data, bool* complete, BTreeCursor* at)
{
    if (complete)
        *complete = false;
    BTreeCursor own(this);
    BTreeCursor& cursor = at ? *at : own;
    if (from >= to)
        return 0;
    // A cursor with page 0 has no place yet: it goes through the descent below and is then
    // positioned for a following call.
    if (at && at->Page() != 0) {
        if (!Advance(cursor)) {
            if (complete)
                *complete = true; // the tree ends with the chunk before
            return 0;
        }
    } else if (!Seek(cursor, ChunkItem(mainKey, from, {}, false))) {
        return 0;
    }
    uint32_t read = 0;
    // Starting at the full size lets the first chunk pass the test for a short predecessor.
    size_t previous = kMaxChunkData;
    // Ends where ReadObjectInto ends an object: off an item, or at another main key.
    bool ended = true;
    do {
        PageRef page = GetNode(cursor.Page());
        const NodeView node(page.Image());
        if (cursor.Index() >= node.Count())
            break;
        const ItemBytes item = node.Item(cursor.Index());
        if (ComparePrimaryKeys(item, mainKey) != 0)
            break;
        // Out of sequence, or after a short chunk: not an image cut as AddChunks cuts it.
        ended = false;
        // After a chunk of 50 bytes, another chunk of the same key stops here with ended still
        // false, so the object is not reported as complete.
        if (GetTieValue(item) != from + read || previous != kMaxChunkData)
            break;
        const ItemBytes chunk = ChunkData(item);
        data.insert(data.end(), chunk.begin(), chunk.end());
        previous = chunk.size();
        ++read;
        ended = true;
    } while (from + read < to && from + read < kMaxChunks && Advance(cursor));
    // Nothing beyond chunk to - 1 is looked at, so reaching to leaves this false. From 2 to 5,
    // finding only chunks 2 and 3 gives 4 < 5 and true; reading 2, 3 and 4 gives false. The bound
    // is tested before Advance, which keeps the cursor on the last chunk read.
    if (complete)
        *complete = ended && from + read < to;
    return read;
}

void ChunkedObjectTree::StoreChunksFrom(const Bytes& mainKey, uint16_t first, ItemBytes data,
                                        bool removeAfter)
{
    // Counted in 32 bits so that 65536 is seen as out of range instead of wrapping round to chunk
    // 0.
    uint32_t chunk = first;
    for (size_t at = 0; at < data.size(); at += kMaxChunkData, ++chunk) {
        const size_t n = std::min<size_t>(kMaxChunkData, data.size() - at);
        if (chunk >= kMaxChunks)
            CArchiveException::Throw(CArchiveException::badIndex,
                                     File() ? File()->DamagePath() : std::filesystem::path());
        InsertOrReplace(ChunkItem(mainKey, static_cast<uint16_t>(chunk), data.subspan(at, n)));
    }
    if (removeAfter)
        RemoveChunksFrom(mainKey, chunk);
}

// Each pass removes a run and starts again behind it: if the first takes 30 chunks, the next
// descent looks for chunk 30. The lambda sees chunk by reference, so chunk may move on only after
// RemoveRun has returned. An answer equal to the starting number means nothing was removed.
uint32_t ChunkedObjectTree::RemoveChunksFrom(const Bytes& mainKey, uint32_t chunk)
{
    // The chunks that follow in the same leaf go with one descent; the first missing one ends.
    const auto nextChunk = [&](ItemBytes item, size_t i) {
        return chunk + i < kMaxChunks && ComparePrimaryKeys(item, mainKey) == 0 &&
               GetTieValue(item) == chunk + i;
    };
    while (chunk < kMaxChunks) {
        const size_t removed =
            RemoveRun(ChunkItem(mainKey, static_cast<uint16_t>(chunk), {}, false), nextChunk);
        if (removed == 0)
            break;
        chunk += static_cast<uint32_t>(removed);
    }
    return chunk;
}

bool ChunkedObjectTree::RemoveChunks(const Bytes& mainKey)
{
    if (RemoveChunksFrom(mainKey, 0) == 0)
        return false;
    // The guard keeps an unsigned count that is already 0 from wrapping.
    if (ObjectCount() > 0)
        SetObjectCount(ObjectCount() - 1);
    return true;
}

bool ChunkedObjectTree::RemoveChunks(const Bytes& mainKey, uint32_t chunks)
{
    // Only an object whose items fill a leaf can have a leaf to itself.
    const size_t itemBytes = mainKey.size() + kChunkFieldsLength + kMaxChunkData + 2;
    Bytes lastFreed;
    if (chunks > 2 && chunks <= kMaxChunks && chunks * itemBytes > kLeafCapacity)
        FreeLeavesWithin(
            MakeItem(mainKey, 0, {}, false),
            MakeItem(mainKey, static_cast<uint16_t>(chunks - 1), {}, false),
            [this](ItemBytes lower, ItemBytes upper) {
                // The difference of two chunk numbers equals the number of items between them only
                // because the caller vouches for chunks without gaps.
                return static_cast<uint32_t>(GetTieValue(upper) - GetTieValue(lower));
            },
            &lastFreed);
    // This pass stops at the gap the freed leaves left. If chunks 40 to 79 went with their leaves,
    // it removes 0 to 39 and the next one goes on from 80. Chunk 0 must still be stored here, or
    // the object would count as absent.
    if (RemoveChunksFrom(mainKey, 0) == 0)
        return false;
    // The chunks after the leaves freed.
    if (!lastFreed.empty())
        RemoveChunksFrom(mainKey, GetTieValue(lastFreed) + 1u);
    if (ObjectCount() > 0)
        SetObjectCount(ObjectCount() - 1);
    return true;
}

// When the object was stored, the count drops by one and rises again; when it was not, this is a
// plain add.
void ChunkedObjectTree::ReplaceChunks(CObject& object, const Bytes& mainKey)
{
    RemoveChunks(mainKey);
    AddChunks(object, mainKey);
}

// Compares chunk by chunk without building a second image and stops at the first difference in
// number, length or bytes. A match needs both to end together: a stored object that runs out early
// or has a chunk too many answers false.
bool ChunkedObjectTree::HoldsImage(const Bytes& mainKey, const Bytes& image)
{
    BTreeCursor cursor(this);
    if (!Seek(cursor, MakeItem(mainKey, 0, {}, false)))
        return false;
    size_t at = 0;
    for (uint32_t chunk = 0;; ++chunk) {
        PageRef page = GetNode(cursor.Page());
        const NodeView node(page.Image());
        const bool onItem = cursor.Index() < node.Count();
        if (!onItem || ComparePrimaryKeys(node.Item(cursor.Index()), mainKey) != 0)
            return at == image.size();
        if (at == image.size())
            return false; // a chunk past the image's end
        const ItemBytes item = node.Item(cursor.Index());
        const ItemBytes data = ChunkData(item);
        // The length this chunk must have: 200 until the tail, then what is left, such as 50 for
        // the third chunk of a 450-byte image.
        const size_t n = std::min<size_t>(kMaxChunkData, image.size() - at);
        if (GetTieValue(item) != chunk || data.size() != n ||
            !std::equal(data.begin(), data.end(), image.begin() + static_cast<ptrdiff_t>(at)))
            return false;
        at += n;
        if (!Advance(cursor))
            return at == image.size();
    }
}

bool ChunkedObjectTree::ReplaceChunksIfChanged(CObject& object, const Bytes& mainKey)
{
    ArchiveImage(object, m_image);
    // An empty image has no chunk to compare, so it always goes on to the replacement.
    // ReplaceChunks archives the object again into m_image, so Serialize runs twice when something
    // changed.
    if (!m_image.empty() && HoldsImage(mainKey, m_image))
        return false;
    ReplaceChunks(object, mainKey);
    return true;
}

} // namespace qx
