/*
 * Edits a 2048-byte node image in place and checks one for damage. Items are packed from the
 * front, and the slot directory grows down towards them from the end of the page. Inserting and
 * removing shift the item bytes first, then the slots, and finish by storing the count and free
 * bytes worked out from the new layout. Editing never tests for room, so the caller must do that
 * beforehand.
 */
#include "database/storage/btree_node.h"

#include <algorithm>
#include <string>

#include "database/storage/storage_damage.h"

namespace qx {

// The type byte must already be set, as it picks the capacity. A leaf with 3 items of 100 bytes in
// all gets 2032 - 6 - 100 = 1926.
void NodeView::SetCountAndFree(int count, int itemBytes)
{
    StoreU16(m_image + kNodeCountAt, static_cast<uint16_t>(count));
    StoreU16(m_image + kNodeFreeAt,
             static_cast<uint16_t>(NodeCapacity(Type()) - 2 * count - itemBytes));
}

void NodeView::Format(uint8_t type, uint32_t prev, uint32_t next)
{
    std::memset(m_image, 0, kPageSize);
    m_image[kNodeTypeAt] = type;
    SetPrev(prev);
    SetNext(next);
    // Slot 0 doubles as the end entry of an empty node, so it must hold the item start.
    StoreU16(m_image + kSlotDirectoryEnd, static_cast<uint16_t>(NodeItemsAt(type)));
    SetCountAndFree(0, 0);
}

void NodeView::SetItems(const std::vector<ItemBytes>& items)
{
    const uint32_t start = NodeItemsAt(Type());
    // The area is cleared before the copy, so the items must not point into this image.
    std::memset(m_image + start, 0, kPageSize - start);
    uint32_t at = start;
    int j = 0;
    for (const ItemBytes& item : items) {
        StoreU16(m_image + kSlotDirectoryEnd - 2 * j++, static_cast<uint16_t>(at));
        std::memcpy(m_image + at, item.data(), item.size());
        at += static_cast<uint32_t>(item.size());
    }
    StoreU16(m_image + kSlotDirectoryEnd - 2 * j, static_cast<uint16_t>(at));
    SetCountAndFree(j, static_cast<int>(at - start));
}

void NodeView::InsertItem(int j, ItemBytes item)
{
    const int count = Count();
    const uint32_t at = Slot(j);
    const uint32_t end = Slot(count);
    const uint32_t size = static_cast<uint32_t>(item.size());
    std::memmove(m_image + at + size, m_image + at, end - at);
    std::memcpy(m_image + at, item.data(), size);
    // Runs downwards because each pass writes the entry after the one it reads. With slots 14, 24,
    // 44, a 5-byte item inserted at 1 gives 14, 24, 29, 49.
    for (int k = count; k >= j; --k)
        StoreU16(m_image + kSlotDirectoryEnd - 2 * (k + 1), static_cast<uint16_t>(Slot(k) + size));
    SetCountAndFree(count + 1, static_cast<int>(end + size - NodeItemsAt(Type())));
}

void NodeView::RemoveItem(int j)
{
    const int count = Count();
    const uint32_t at = Slot(j);
    const uint32_t size = Slot(j + 1) - at;
    const uint32_t end = Slot(count);
    std::memmove(m_image + at, m_image + at + size, end - at - size);
    std::memset(m_image + end - size, 0, size);
    // Runs upwards, so that each entry is read before the next pass overwrites it.
    for (int k = j + 1; k <= count; ++k)
        StoreU16(m_image + kSlotDirectoryEnd - 2 * (k - 1), static_cast<uint16_t>(Slot(k) - size));
    // The old end entry now belongs to the gap that is kept zero.
    StoreU16(m_image + kSlotDirectoryEnd - 2 * count, 0);
    SetCountAndFree(count - 1, static_cast<int>(end - size - NodeItemsAt(Type())));
}

void NodeView::ReplaceItem(int j, ItemBytes item)
{
    if (item.size() == Item(j).size()) {
        std::memcpy(m_image + Slot(j), item.data(), item.size());
        return;
    }
    RemoveItem(j);
    InsertItem(j, item);
}

void NodeView::Validate(const std::filesystem::path& path, uint32_t offset) const
{
    const auto damaged = [&](const char* what) {
        ThrowDamage(path, std::string("B-tree node at ") + std::to_string(offset) + ": " + what);
    };
    const uint8_t type = Type();
    if (type != kLeafNode && type != kBranchNode)
        damaged(std::all_of(m_image, m_image + kPageSize, [](uint8_t b) { return b == 0; })
                    ? "the page holds only zeros"
                    : "not a node page");
    const int count = Count();
    const uint32_t start = NodeItemsAt(type);
    // The directory needs count + 1 entries below 2048 and must not meet the items.
    if (count < 0 || start + 2 * static_cast<uint32_t>(count + 1) > kPageSize)
        damaged("bad item count");
    if (Slot(0) != start)
        damaged("bad first slot");
    const uint32_t directoryStart = kSlotDirectoryEnd - 2 * static_cast<uint32_t>(count);
    const uint32_t minItem = type == kBranchNode ? kChildLength + 1 : 1;
    for (int j = 0; j < count; ++j) {
        const uint32_t from = Slot(j), to = Slot(j + 1);
        // The first test also keeps to - from from wrapping around in unsigned arithmetic.
        if (to < from + minItem || to > directoryStart || to - from > kMaxItemLength)
            damaged("bad slot directory");
    }
    if (Free() != NodeCapacity(type) - 2 * count - static_cast<int>(Slot(count) - start))
        damaged("free bytes do not match the items");
}

} // namespace qx
