// The key comparisons of the three key kinds. Either side may be a whole item, a separator's
// key or a search key, possibly damaged: nothing is read past a span's end.
#include <algorithm>
#include <cstring>

#include "database/storage/named_object_tree.h"
#include "database/storage/number_key_tree.h"
#include "database/storage/text_key_tree.h"

namespace qx {
namespace {

// Bytes of the text before its NUL (the whole span when it has none).
size_t TextLength(ItemBytes item)
{
    if (item.empty())
        return 0;
    const void* nul = std::memchr(item.data(), 0, item.size());
    return nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - item.data()) : item.size();
}

// The u32 at offset, missing bytes read as 0.
uint32_t LoadU32Within(ItemBytes item, size_t at)
{
    uint8_t bytes[4] = {0, 0, 0, 0};
    if (at < item.size())
        std::copy_n(item.begin() + static_cast<ptrdiff_t>(at),
                    std::min<size_t>(4, item.size() - at), bytes);
    return LoadU32(bytes);
}

int CompareU32(uint32_t a, uint32_t b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

} // namespace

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
    return std::string(reinterpret_cast<const char*>(item.data()), TextLength(item));
}

namespace {

// Where the chunk number starts after a text of length `text`: past its NUL, when it has one.
size_t MainKeyEnd(ItemBytes item, size_t text)
{
    return text == item.size() ? text : text + 1;
}

// Bytes past the end read as the NUL that ends a text, so the shorter text sorts first.
int CompareTexts(ItemBytes a, size_t lengthA, ItemBytes b, size_t lengthB)
{
    const size_t common = std::min(lengthA, lengthB);
    if (const int order = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common); order != 0)
        return order < 0 ? -1 : 1;
    return lengthA == lengthB ? 0 : lengthA < lengthB ? -1 : 1;
}

// The chunk number after the text of length `text` and its NUL (GetTieValue).
uint16_t TieAfter(ItemBytes item, size_t text)
{
    const size_t at = MainKeyEnd(item, text);
    return at + 2 <= item.size() ? LoadU16(item.data() + at) : 0;
}

} // namespace

uint32_t TextKeyTree::MainKeyLength(ItemBytes item) const
{
    return static_cast<uint32_t>(MainKeyEnd(item, TextLength(item)));
}

int TextKeyTree::ComparePrimaryKeys(ItemBytes a, ItemBytes b) const
{
    return CompareTexts(a, TextLength(a), b, TextLength(b));
}

int TextKeyTree::CompareKeys(ItemBytes a, ItemBytes b) const
{
    // Every search compares keys: the texts' lengths serve both the texts and the chunk numbers.
    const size_t lengthA = TextLength(a), lengthB = TextLength(b);
    if (const int order = CompareTexts(a, lengthA, b, lengthB))
        return order;
    const uint16_t x = TieAfter(a, lengthA), y = TieAfter(b, lengthB);
    return x < y ? -1 : x > y ? 1 : 0;
}

} // namespace qx
