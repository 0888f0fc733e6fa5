// NumberKeyTree: objects stored under a 32-bit number (the records of a data file by record
// number, the record sets of the date indexes).
//
// Item: u32 key, u16 chunk number, u16 data length n, n data bytes (chunked_object_tree.h);
// key length 6. Keys compare as unsigned numbers, then by chunk number.
#pragma once

#include "database/storage/chunked_object_tree.h"

namespace qx {

class NumberKeyTree : public ChunkedObjectTree {
public:
    using ChunkedObjectTree::ChunkedObjectTree;

    static constexpr uint32_t kMainKeyLength = 4;
    static Bytes MainKey(uint32_t key);

    uint32_t MainKeyLength(ItemBytes item) const override;
    int ComparePrimaryKeys(ItemBytes a, ItemBytes b) const override;

    // False (object untouched) when no object has the key; damage when its image does not load.
    template <class T> bool ReadObject(T& object, uint32_t key) const
    {
        return LoadFreshObject(object,
                               [&](CObject& fresh) { return ReadObjectInto(fresh, MainKey(key)); });
    }
    // Stores a new object; damage when a chunk of the key is already stored (nothing added).
    void AddObject(CObject& object, uint32_t key) { AddChunks(object, MainKey(key)); }
    // Removes the object of the key (if any), then adds this one.
    void ReplaceObject(CObject& object, uint32_t key) { ReplaceChunks(object, MainKey(key)); }
    // False when no object had the key.
    bool RemoveObject(uint32_t key) { return RemoveChunks(MainKey(key)); }
    // SalvageObjectInto with a number key (key receives the number at the cursor).
    template <class T>
    bool SalvageObjectAtCursor(T& object, BTreeCursor& cursor, uint32_t& key) const;
};

// The u32 at the start of an item, read within its extent.
uint32_t LoadNumberKey(ItemBytes item);

template <class T>
bool NumberKeyTree::SalvageObjectAtCursor(T& object, BTreeCursor& cursor, uint32_t& key) const
{
    Bytes mainKey;
    const bool loaded = LoadFreshObject(
        object, [&](CObject& fresh) { return SalvageObjectInto(fresh, cursor, mainKey); });
    key = LoadNumberKey(mainKey);
    return loaded;
}

} // namespace qx
