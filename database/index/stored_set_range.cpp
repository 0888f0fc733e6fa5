#include "database/index/stored_set_range.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "database/storage/btree_node.h"
#include "database/storage/page_store.h"
#include "database/storage/paged_file.h"
#include "database/storage/text_key_tree.h"
#include "platform/parallel_for.h"

namespace qx {
namespace {

constexpr uint32_t kMaxChunks = 0x10000; // chunk numbers are 16-bit
// Leaves read past the listed ones by the last run: the walk that ends past the list's last
// leaf (a range that ends with it) looks at the next leaf's first item only.
constexpr size_t kLeavesPastList = 2;

// Anything that leaves the read to the walk along the chain.
struct NotServed {};

std::string_view TextOf(ItemBytes item)
{
    const auto* bytes = reinterpret_cast<const char*>(item.data());
    const void* nul = item.empty() ? nullptr : std::memchr(bytes, 0, item.size());
    return {bytes, nul ? static_cast<size_t>(static_cast<const char*>(nul) - bytes) : item.size()};
}

// The first position of the branch whose separator is at or above key, as a descent takes it.
int LowerBound(const TextKeyTree& tree, const NodeView& node, ItemBytes key)
{
    int lo = 0, hi = node.Count();
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (tree.CompareKeys(key, node.Key(mid)) > 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// The leaves from the one `first` descends to through the one `end` descends to (the last
// leaf without an end), in order, from the branches read through the tree.
bool ListLeaves(TextKeyTree& tree, const StoredSetRange& range, std::vector<uint32_t>& leaves)
{
    const BTreeHeader& header = tree.Header();
    if (header.height < 2 || header.height > kMaxLevels || header.root == 0)
        return false;
    const std::vector<uint8_t> first = TextKeyTree::SetItemText(range.first, 0);
    const std::vector<uint8_t> end =
        range.end.empty() ? std::vector<uint8_t>() : TextKeyTree::SetItemText(range.end, 0);
    std::vector<uint32_t> level{header.root};
    for (int height = header.height; height > 1; --height) {
        std::vector<uint32_t> below;
        for (size_t i = 0; i < level.size(); ++i) {
            const PageRef page = tree.GetNode(level[i]);
            const NodeView node(page.Image());
            if (node.IsLeaf())
                return false;
            const int from = i == 0 ? LowerBound(tree, node, first) : 0;
            const int to =
                i + 1 < level.size() || end.empty() ? node.Count() : LowerBound(tree, node, end);
            for (int p = from; p <= to; ++p) {
                const uint32_t child = node.ChildAt(p);
                if (child == 0)
                    return false;
                below.push_back(child);
            }
            // Every leaf holds an item.
            if (below.size() > header.itemCount)
                return false;
        }
        level = std::move(below);
    }
    leaves = std::move(level);
    return !leaves.empty();
}

// The items of consecutive leaves along their links, from a listed leaf: every leaf is copied
// and checked, and each listed leaf must link to the next listed one.
class LeafItems {
public:
    LeafItems(const PageStore& store, const std::vector<uint32_t>& leaves, size_t listed)
        : m_store(store), m_leaves(leaves), m_listed(listed)
    {
        Open(leaves[listed]);
    }

    size_t Listed() const { return m_listed; }
    ItemBytes Item() const { return NodeView(m_image.get()).Item(m_index); }
    ItemBytes LastItem() const { return NodeView(m_image.get()).Item(m_count - 1); }
    // The next item, in this leaf or the next one; false past the chain's end.
    bool Next()
    {
        if (++m_index < m_count)
            return true;
        const uint32_t next = NodeView(m_image.get()).Next();
        if (next == 0)
            return false;
        if (++m_listed >= m_leaves.size() + kLeavesPastList)
            throw NotServed();
        Open(next);
        return true;
    }

private:
    void Open(uint32_t offset)
    {
        if (!m_store.CopyPageBytes(offset, m_image.get(), kPageSize))
            throw NotServed();
        const NodeView node(m_image.get());
        node.Validate(m_store.DamagePath(), offset);
        if (!node.IsLeaf() || node.Count() <= 0)
            throw NotServed();
        if (m_listed + 1 < m_leaves.size() && node.Next() != m_leaves[m_listed + 1])
            throw NotServed();
        m_count = node.Count();
        m_index = 0;
    }

    const PageStore& m_store;
    const std::vector<uint32_t>& m_leaves;
    size_t m_listed;
    std::unique_ptr<uint8_t[]> m_image{new uint8_t[kPageSize]};
    int m_count = 0;
    int m_index = 0;
};

// Unites the sets that begin in the listed leaves [begin, stop) (stop past the list: to the
// range's end) into `sets`.
void UniteRun(const TextKeyTree& tree, const std::vector<uint32_t>& leaves, size_t begin,
              size_t stop, const StoredSetRange& range, StoredSetUnion& sets)
{
    const PageStore& store = *tree.File();
    // The text of the item before the run: items of that text continue a set begun before.
    std::string previous;
    bool hasPrevious = false;
    if (begin > 0) {
        const LeafItems before(store, leaves, begin - 1);
        previous = TextOf(before.LastItem());
        hasPrevious = true;
    }
    LeafItems items(store, leaves, begin);
    std::string text;
    std::vector<uint8_t> image;
    for (bool more = true; more && items.Listed() < stop;) {
        const std::string_view at = TextOf(items.Item());
        if (hasPrevious) {
            const int order = at.compare(previous);
            if (order < 0)
                throw NotServed();
            if (order == 0) {
                more = items.Next();
                continue;
            }
        }
        previous = at;
        hasPrevious = true;
        if (at < range.first) {
            more = items.Next();
            continue;
        }
        if (!range.end.empty() && at >= range.end)
            break;
        text = at;
        if (!range.wanted(text)) {
            more = items.Next();
            continue;
        }
        image.clear();
        uint32_t chunks = 0;
        for (ItemBytes item = items.Item(); TextOf(item) == text; item = items.Item()) {
            // Chunks numbered from 0, one after another: a read by the set's key finds them all.
            if (chunks == kMaxChunks || tree.GetTieValue(item) != chunks)
                throw NotServed();
            ++chunks;
            const ItemBytes data = tree.ChunkData(item);
            image.insert(image.end(), data.begin(), data.end());
            if (!(more = items.Next()))
                break;
        }
        sets.AddImage(image, range.takes);
    }
}

} // namespace

std::string TextsWithPrefixEnd(std::string prefix)
{
    while (!prefix.empty() && static_cast<uint8_t>(prefix.back()) == 0xFF)
        prefix.pop_back();
    if (!prefix.empty())
        prefix.back() = static_cast<char>(static_cast<uint8_t>(prefix.back()) + 1);
    return prefix;
}

bool UniteRangeFromLeafCopies(TextKeyTree& tree, const StoredSetRange& range, size_t minLeaves,
                              StoredSetUnion& into)
{
    const unsigned threads = ParallelThreadCount();
    const PageStore* store = tree.File();
    if (threads < 2 || !store)
        return false;
    std::vector<uint32_t> leaves;
    try {
        if (!ListLeaves(tree, range, leaves))
            return false;
    } catch (...) {
        return false; // the walk meets the damage on its way
    }
    if (leaves.size() < std::max<size_t>(minLeaves, 1))
        return false;
    {
        uint8_t probe[1];
        if (!store->CopyPageBytes(leaves.front(), probe, 1))
            return false;
    }
    // Leaves the cache lacks are read into it here, once: a copy would inflate them again on
    // every read.
    if (const auto* file = dynamic_cast<const BTPagedFile*>(store)) {
        try {
            for (const uint32_t leaf : leaves)
                if (!file->Cache().Peek(*file, leaf))
                    tree.GetNode(leaf);
        } catch (...) {
            return false;
        }
    }
    // A few runs a thread, so that one slow thread does not hold the rest.
    const size_t runs = std::min<size_t>(leaves.size(), size_t{threads} * 4);
    std::vector<StoredSetUnion> sets(runs);
    std::atomic<bool> served{true};
    ParallelFor(runs, [&](size_t r) {
        if (!served)
            return;
        const size_t begin = leaves.size() * r / runs;
        const size_t stop = r + 1 == runs ? SIZE_MAX : leaves.size() * (r + 1) / runs;
        try {
            UniteRun(tree, leaves, begin, stop, range, sets[r]);
        } catch (...) {
            served = false;
        }
    });
    if (!served)
        return false;
    into.Merge(sets);
    return true;
}

} // namespace qx
