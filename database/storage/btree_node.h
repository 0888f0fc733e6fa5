// Layout of a B-tree node in a 2048-byte page image.
//
// | bytes          | field                                                               |
// |----------------|---------------------------------------------------------------------|
// | 0              | node type: kLeafNode (2) or kBranchNode (1)                         |
// | 1              | 0                                                                   |
// | 2-3            | s16 item count                                                      |
// | 4-5            | s16 free bytes                                                      |
// | 6-9            | u32 offset of the previous node on the same level, 0 for the first  |
// | 10-13          | u32 offset of the next node on the same level, 0 for the last       |
// | 14-17          | branch only: u32 offset of the rightmost child                      |
// | 14 / 18 on     | items, packed in key order                                          |
// | 2046 downwards | slot directory: u16 at 2046 - 2j = start of item j, j = 0..count;   |
// |                | the entry for j = count marks the end of the items                  |
//
// Free bytes = capacity - 2 * count - item bytes, capacity 2032 for a leaf, 2028 for a branch
// (the header, the end entry of the directory and one entry per item are taken off 2048).
// A branch item (separator) is a key followed by the u32 offset of the child whose largest
// key it is. The bytes between the items and the directory are kept zero.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "database/storage/page_ref.h"

namespace qx {

using ItemBytes = std::span<const uint8_t>;

inline constexpr uint8_t kBranchNode = 1;
inline constexpr uint8_t kLeafNode = 2;
inline constexpr uint32_t kNodeTypeAt = 0;
inline constexpr uint32_t kNodeCountAt = 2;
inline constexpr uint32_t kNodeFreeAt = 4;
inline constexpr uint32_t kNodePrevAt = 6;
inline constexpr uint32_t kNodeNextAt = 10;
inline constexpr uint32_t kNodeRightChildAt = 14;
inline constexpr uint32_t kLeafItemsAt = 14;
inline constexpr uint32_t kBranchItemsAt = 18;
inline constexpr uint32_t kSlotDirectoryEnd = 2046;
inline constexpr int kLeafCapacity = 2032;
inline constexpr int kBranchCapacity = 2028;
// Largest item (the shared item buffers of the format hold this much); a separator is its
// key plus a 4-byte child, so a key is at most kMaxItemLength - 4 bytes.
inline constexpr uint32_t kMaxItemLength = 776;
inline constexpr uint32_t kChildLength = 4;

inline int NodeCapacity(uint8_t type)
{
    return type == kLeafNode ? kLeafCapacity : kBranchCapacity;
}
inline uint32_t NodeItemsAt(uint8_t type)
{
    return type == kLeafNode ? kLeafItemsAt : kBranchItemsAt;
}

// A view of a node in a page image. Accessors trust the image; Validate() must have accepted
// it (nodes read from disk are validated by BTree::GetNode before any access). Item, Key and
// Child need 0 <= j < Count(): an index kept from elsewhere (a saved cursor) is checked first.
class NodeView {
public:
    explicit NodeView(uint8_t* image) : m_image(image) {}

    uint8_t Type() const { return m_image[kNodeTypeAt]; }
    bool IsLeaf() const { return Type() == kLeafNode; }
    int Count() const { return static_cast<int16_t>(LoadU16(m_image + kNodeCountAt)); }
    int Free() const { return static_cast<int16_t>(LoadU16(m_image + kNodeFreeAt)); }
    uint32_t Prev() const { return LoadU32(m_image + kNodePrevAt); }
    uint32_t Next() const { return LoadU32(m_image + kNodeNextAt); }
    uint32_t RightChild() const { return LoadU32(m_image + kNodeRightChildAt); }
    void SetPrev(uint32_t offset) { StoreU32(m_image + kNodePrevAt, offset); }
    void SetNext(uint32_t offset) { StoreU32(m_image + kNodeNextAt, offset); }
    void SetRightChild(uint32_t offset) { StoreU32(m_image + kNodeRightChildAt, offset); }

    uint32_t Slot(int j) const { return LoadU16(m_image + kSlotDirectoryEnd - 2 * j); }
    ItemBytes Item(int j) const { return {m_image + Slot(j), Slot(j + 1) - Slot(j)}; }
    // A separator's key (the item without its child) and its child.
    ItemBytes Key(int j) const { return Item(j).first(Item(j).size() - kChildLength); }
    uint32_t Child(int j) const { return LoadU32(m_image + Slot(j + 1) - kChildLength); }
    // The child that position p of a search leads to: separator p's child, or the rightmost
    // for p at (or past) the count.
    uint32_t ChildAt(int p) const { return p < Count() ? Child(p) : RightChild(); }
    // Bytes in use by items and their directory entries.
    int Fill() const { return NodeCapacity(Type()) - Free(); }

    // Makes an empty node of the type with the links given; zeroes the rest of the image.
    void Format(uint8_t type, uint32_t prev, uint32_t next);
    // Replaces the items by the given ones (in order); links and type stay. The caller has
    // checked that they fit.
    void SetItems(const std::vector<ItemBytes>& items);
    // Inserts an item at position j; the caller has checked Free() >= size + 2.
    void InsertItem(int j, ItemBytes item);
    void RemoveItem(int j);
    // Replaces item j by one of another length; the caller has checked the room.
    void ReplaceItem(int j, ItemBytes item);

    // Throws database damage naming path unless the image is a well-formed node: known type,
    // count and free bytes that agree with the directory, slots rising inside the item area,
    // branch separators longer than their child field.
    void Validate(const std::filesystem::path& path, uint32_t offset) const;

private:
    void SetCountAndFree(int count, int itemBytes);

    uint8_t* m_image;
};

} // namespace qx
