// ChunkedObjectTree: the common part of the key kinds, B-trees that store whole objects under
// a key. An object's archive image (what its Serialize writes) is cut into chunks of at most
// kMaxChunkData bytes; chunk i is one item whose key is the object's main key plus i.
//
// Item layout (little-endian), after the kind's main key (number_key_tree.h,
// named_object_tree.h, text_key_tree.h):
//
// | field        | bytes | meaning                                                   |
// |--------------|-------|-----------------------------------------------------------|
// | main key     | m     | the kind's key: u32 number; u32 tag, u32 id; text and NUL |
// | chunk number | 2     | u16, 0 for the first chunk: the tie value                  |
// | data length  | 2     | u16 n, at most kMaxChunkData                               |
// | data         | n     | bytes of the image                                         |
//
// GetKeyLength = m + 2, GetPayloadLength = n + 2, GetItemLength = m + n + 4. Items are read
// within their extent only: a damaged item reads as far as its bytes go.
//
// Objects are counted in the tree header's object count (an object with an empty image stores
// no chunk but is still counted by AddObject). Objects are loaded into a fresh object of the
// caller's type, which replaces the caller's only when the load succeeded; a load that fails
// raises database damage naming the file and the caller's object stays untouched. Page errors
// propagate. Single-threaded.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "database/storage/btree.h"

namespace qx {

class CObject;
class CStreamFile;

inline constexpr uint32_t kMaxChunkData = 200;
inline constexpr uint32_t kChunkFieldsLength = 4; // chunk number and data length

class ChunkedObjectTree : public BTree {
public:
    using Bytes = std::vector<uint8_t>;
    using BTree::BTree;

    // Length of the main key at the start of an item or key (at most its size).
    virtual uint32_t MainKeyLength(ItemBytes item) const = 0;

    // The kind's ComparePrimaryKeys, then the chunk numbers.
    int CompareKeys(ItemBytes a, ItemBytes b) const override;
    uint16_t GetTieValue(ItemBytes item) const override;
    uint32_t GetItemLength(ItemBytes item) const override;
    uint32_t GetKeyLength(ItemBytes item) const override;
    uint32_t GetPayloadLength(ItemBytes item) const override;
    // The data bytes of an item, cut to its extent.
    ItemBytes ChunkData(ItemBytes item) const;

    // The archive image of an object, as its chunks hold it: what its Serialize writes.
    static Bytes ArchiveImage(CObject& object);
    // The same into image, reusing its room; when Serialize throws, image is left empty.
    static void ArchiveImage(CObject& object, Bytes& image);
    // An item of the main key, chunk number and data; a search key when data is empty and
    // withLength is false.
    static Bytes MakeItem(const Bytes& mainKey, uint16_t chunk, ItemBytes data,
                          bool withLength = true);

    // --- Object operations on a main key (the kinds wrap them with typed keys).
    // Loads the object of mainKey into `fresh`: false when chunk 0 is absent; the data of every
    // following item with the same main key is taken in tree order.
    bool ReadObjectInto(CObject& fresh, const Bytes& mainKey) const;
    // Images longer than 65536 chunks raise CArchiveException badIndex before anything changes.
    // Inserts the chunks; object count + 1. A chunk that is already there is damage: the chunks
    // this call inserted are removed again and CDatabaseDamageException is raised.
    void AddChunks(CObject& object, const Bytes& mainKey);
    // Inserts the chunks unless one is already there: then the chunks this call inserted are
    // removed again and the answer is false. Object count + 1 on success.
    bool AddChunksIfNew(CObject& object, const Bytes& mainKey);
    // Inserts or replaces every chunk, then removes the chunks of an earlier, longer image;
    // object count + 1 when chunk 0 was new. An empty image changes nothing.
    void StoreChunks(CObject& object, const Bytes& mainKey);
    // Removes chunks 0, 1, ... until one is missing; object count - 1 when any was removed.
    bool RemoveChunks(const Bytes& mainKey);
    // RemoveChunks of an object known to have the chunks 0 .. chunks - 1 and no others: the
    // leaves that hold nothing but its chunks are freed unread.
    bool RemoveChunks(const Bytes& mainKey, uint32_t chunks);
    // RemoveChunks, then AddChunks.
    void ReplaceChunks(CObject& object, const Bytes& mainKey);
    // ReplaceChunks unless the stored chunks already hold the object's (non-empty) image:
    // then nothing changes and no page is touched. Answers whether anything was replaced.
    bool ReplaceChunksIfChanged(CObject& object, const Bytes& mainKey);

    // --- Parts of a stored image, for rewriting its end in place (items cut as AddChunks cuts).
    // Appends to data the data of chunks from, from + 1, ... of mainKey, up to chunk to - 1 or
    // the object's last; answers how many were read. Stops early (answering what was read) at a
    // chunk out of sequence or a short chunk that is not the last. *complete (when given) tells
    // whether the object has no item after those read (not asked when to was reached). With
    // at standing on the chunk before from (as an earlier call that reached its to leaves it),
    // reading goes on from there without a descent; at is left on the last chunk read.
    uint32_t ReadChunkData(const Bytes& mainKey, uint16_t from, uint32_t to, Bytes& data,
                           bool* complete = nullptr, BTreeCursor* at = nullptr);
    // Inserts or replaces the chunks first, first + 1, ... cut from data (an equal chunk is left
    // untouched); with removeAfter, then removes the chunks that follow them until one is
    // missing. The object count is not changed.
    void StoreChunksFrom(const Bytes& mainKey, uint16_t first, ItemBytes data, bool removeAfter);
    // The length of the image the last AddChunks, AddChunksIfNew, StoreChunks, ReplaceChunks
    // or ReplaceChunksIfChanged call made.
    size_t LastImageLength() const { return m_image.size(); }

    // Reads the object at the cursor defensively, for salvaging a damaged file: checks every
    // leaf it reaches and the chunk sequence. True with `fresh` loaded and the cursor on the
    // first item after the object (or past the end). False when the cursor is not on an item,
    // when a chunk is missing or out of order (the cursor then rests on the next object's chunk
    // 0 or past the end), when the object runs into a damaged leaf, or when the image does not
    // load. A damaged leaf, or a leaf chain that breaks or ends early, is passed over to the
    // leaf that follows in the order of the tree's branches: it loses only the objects it holds.
    // A failure to read a page is reported to the user (ReportException) and answers false.
    // mainKey receives the main key of the object at the cursor.
    bool SalvageObjectInto(CObject& fresh, BTreeCursor& cursor, Bytes& mainKey) const;

private:
    // Inserts the chunks of image with Insert; answers the chunks inserted, stopping at the
    // first that exists (*collided set).
    uint16_t InsertChunks(const Bytes& mainKey, const Bytes& image, bool& collided);
    void RemoveChunkRange(const Bytes& mainKey, uint16_t from, uint16_t to);
    // Removes chunks from `chunk` on until one is missing; answers the first missing one.
    uint32_t RemoveChunksFrom(const Bytes& mainKey, uint32_t chunk);
    void LoadImage(CObject& fresh, CStreamFile& stream, const char* what) const;
    // Whether the chunks under mainKey are exactly image, cut as InsertChunks cuts it.
    bool HoldsImage(const Bytes& mainKey, const Bytes& image);
    // MakeItem into m_item, valid until the next call.
    ItemBytes ChunkItem(const Bytes& mainKey, uint16_t chunk, ItemBytes data,
                        bool withLength = true);

    // Buffers kept from call to call: most objects are stored one after another.
    Bytes m_image;
    Bytes m_item;
    Bytes m_run; // the items of one image, for InsertRun
    std::vector<size_t> m_runEnds;
    std::vector<ItemBytes> m_runItems;
};

// Loads through read(CObject&) into a fresh T and moves it into object only on success.
template <class T, class Read> bool LoadFreshObject(T& object, Read&& read)
{
    T loaded;
    if (!read(static_cast<CObject&>(loaded)))
        return false;
    object = std::move(loaded);
    return true;
}

} // namespace qx
