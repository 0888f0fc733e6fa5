// TextKeyTree: objects stored under a text (groups, term indexes, the workform index, duplicate
// keys, term and journal lists).
//
// Item: the text's bytes, NUL, u16 chunk number, u16 data length n, n data bytes
// (chunked_object_tree.h); key length = text length + 3. Texts compare byte by byte as
// unsigned values up to and including the shorter text's NUL (so "AB" sorts before "ABC", and
// "AB" before "ab"), then by chunk number. A text ends at its first NUL. With objects a text
// is at most 571 bytes, as a pure search key 773 (longer ones raise CArchiveException
// badIndex).
#pragma once

#include <string>

#include "database/storage/chunked_object_tree.h"

namespace qx {

class TextKeyTree : public ChunkedObjectTree {
public:
    using ChunkedObjectTree::ChunkedObjectTree;

    static constexpr uint32_t kMaxObjectText = 571;
    // The text and its NUL.
    static Bytes MainKey(const std::string& text);
    // (text, NUL, chunk number): the key for BTree::Seek or BTree::Remove.
    static Bytes SetItemText(const std::string& text, uint16_t chunk);
    // The text of an item or key, read within its extent.
    static std::string ItemText(ItemBytes item);

    uint32_t MainKeyLength(ItemBytes item) const override;
    int ComparePrimaryKeys(ItemBytes a, ItemBytes b) const override;
    // As ChunkedObjectTree::CompareKeys, each text's NUL looked for once.
    int CompareKeys(ItemBytes a, ItemBytes b) const override;

    // False (object untouched) when no object has the text; damage when its image does not load.
    template <class T> bool ReadObject(T& object, const std::string& text) const
    {
        return LoadFreshObject(
            object, [&](CObject& fresh) { return ReadObjectInto(fresh, MainKey(text)); });
    }
    // Stores a new object: false, with nothing left inserted, when a chunk of the text is
    // already stored.
    bool AddObject(CObject& object, const std::string& text)
    {
        return AddChunksIfNew(object, MainKey(text));
    }
    // Stores the object whether or not the text has one (StoreChunks); true.
    bool StoreObject(CObject& object, const std::string& text)
    {
        StoreChunks(object, MainKey(text));
        return true;
    }
    // False when no object had the text.
    bool RemoveObject(const std::string& text) { return RemoveChunks(MainKey(text)); }
};

} // namespace qx
