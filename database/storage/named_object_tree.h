// NamedObjectTree: objects stored under a tag and an id (the named objects of a database file:
// stored record sets, string lists, sort definitions, settings, cached indexes).
//
// Item: u32 tag, u32 id, u16 chunk number, u16 data length n, n data bytes
// (chunked_object_tree.h); key length 10. A tag is a u32 value stored little-endian like every
// number (0x43414348 is stored as 48 43 41 43): use the numeric values, never multi-character
// constants. Keys compare by tag, then id (unsigned), then chunk number.
#pragma once

#include "database/storage/chunked_object_tree.h"

namespace qx {

class NamedObjectTree : public ChunkedObjectTree {
public:
    using ChunkedObjectTree::ChunkedObjectTree;

    static constexpr uint32_t kMainKeyLength = 8;
    static Bytes MainKey(uint32_t tag, uint32_t id);

    uint32_t MainKeyLength(ItemBytes item) const override;
    int ComparePrimaryKeys(ItemBytes a, ItemBytes b) const override;

    // False (object untouched) when (tag, id) holds no object. An image that does not load
    // raises database damage and leaves the object untouched.
    template <class T> bool ReadObject(T& object, uint32_t tag, uint32_t id) const
    {
        return LoadFreshObject(
            object, [&](CObject& fresh) { return ReadObjectInto(fresh, MainKey(tag, id)); });
    }
    // Stores a new object; damage when a chunk of the key is already stored (nothing added).
    void AddObject(CObject& object, uint32_t tag, uint32_t id)
    {
        AddChunks(object, MainKey(tag, id));
    }
    // Removes the object of (tag, id) (if any), then adds this one.
    void ReplaceObject(CObject& object, uint32_t tag, uint32_t id)
    {
        ReplaceChunks(object, MainKey(tag, id));
    }
    // ReplaceObject unless the stored object has the same image (then nothing is written).
    bool ReplaceObjectIfChanged(CObject& object, uint32_t tag, uint32_t id)
    {
        return ReplaceChunksIfChanged(object, MainKey(tag, id));
    }
    // False when (tag, id) held no object.
    bool RemoveObject(uint32_t tag, uint32_t id) { return RemoveChunks(MainKey(tag, id)); }
};

} // namespace qx
