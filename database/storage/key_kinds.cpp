// The key comparisons of the three key kinds. Either side may be a whole item, a separator's
// key or a search key, possibly damaged: nothing is read past a span's end.
#include <algorithm>
#include <cstring>

#include "database/storage/named_object_tree.h"
#include "database/storage/number_key_tree.h"
#include "database/storage/text_key_tree.h"

namespace qx {
namespace {

// The u32 at offset, missing bytes read as 0.
uint32_t LoadU32Within(ItemBytes item, size_t at)
{
    uint8_t bytes[4] = {0, 0, 0, 0};
    if (at < item.size())
        std::copy_n(item.begin() + static_cast<ptrdiff_t>(at), std::min<size_t>(4, item.size() - at), bytes);
    return LoadU32(bytes);
}

int CompareU32(uint32_t a, uint32_t b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

}  // namespace

uint32_t LoadNumberKey(ItemBytes item)
{
    return LoadU32Within(item, 0);
}

ChunkedObjectTree::Bytes NumberKeyTree::MainKey(uint32_t key)
{
    Bytes bytes(kMainKeyLength);
    StoreU32(bytes.data(), key);
    return bytes;
}

uint32_t NumberKeyTree::MainKeyLength(ItemBytes item) const
{
    return static_cast<uint32_t>(std::min<size_t>(kMainKeyLength, item.size()));
}

int NumberKeyTree::ComparePrimaryKeys(ItemBytes a, ItemBytes b) const
{
    return CompareU32(LoadU32Within(a, 0), LoadU32Within(b, 0));
}

ChunkedObjectTree::Bytes NamedObjectTree::MainKey(uint32_t tag, uint32_t id)
{
    Bytes bytes(kMainKeyLength);
    StoreU32(bytes.data(), tag);
    StoreU32(bytes.data() + 4, id);
    return bytes;
}

uint32_t NamedObjectTree::MainKeyLength(ItemBytes item) const
{
    return static_cast<uint32_t>(std::min<size_t>(kMainKeyLength, item.size()));
}

int NamedObjectTree::ComparePrimaryKeys(ItemBytes a, ItemBytes b) const
{
    if (const int order = CompareU32(LoadU32Within(a, 0), LoadU32Within(b, 0)))
        return order;
    return CompareU32(LoadU32Within(a, 4), LoadU32Within(b, 4));
}

ChunkedObjectTree::Bytes TextKeyTree::MainKey(const std::string& text)
{
    const size_t length = std::min(text.size(), std::strlen(text.c_str()));
    Bytes bytes(text.begin(), text.begin() + static_cast<ptrdiff_t>(length));
    bytes.push_back(0);
    return bytes;
}

ChunkedObjectTree::Bytes TextKeyTree::SetItemText(const std::string& text, uint16_t chunk)
{
    return MakeItem(MainKey(text), chunk, {}, false);
}

std::string TextKeyTree::ItemText(ItemBytes item)
{
    const auto nul = std::find(item.begin(), item.end(), uint8_t{0});
    return std::string(item.begin(), nul);
}

uint32_t TextKeyTree::MainKeyLength(ItemBytes item) const
{
    const auto nul = std::find(item.begin(), item.end(), uint8_t{0});
    return static_cast<uint32_t>(nul == item.end() ? item.size() : (nul - item.begin()) + 1);
}

int TextKeyTree::ComparePrimaryKeys(ItemBytes a, ItemBytes b) const
{
    for (size_t i = 0;; ++i) {
        const uint8_t x = i < a.size() ? a[i] : 0;
        const uint8_t y = i < b.size() ? b[i] : 0;
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
    }
}

}  // namespace qx
