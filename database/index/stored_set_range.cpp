#include "database/index/stored_set_range.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>
#include <vector>

#include "database/storage/btree_node.h"
#include "database/storage/chunked_object_tree.h"
#include "database/storage/page_store.h"
#include "database/storage/paged_file.h"
#include "database/storage/text_key_tree.h"
#include "platform/parallel_for.h"

namespace qx {
namespace {

constexpr uint32_t kMaxChunks = 0x10000; // chunk numbers are 16-bit
// Leaves read past the listed ones: a range that ends with the list's last leaf is closed by
// the next leaf's first item; in a sound tree nothing of the range lies further on.
constexpr size_t kLeavesPastList = 2;

// Anything that leaves the read to the walk along the chain.
struct NotServed {};

// The main key of an item or key.
ItemBytes MainKeyOf(const ChunkedObjectTree& tree, ItemBytes item)
{
    return item.first(std::min<size_t>(tree.MainKeyLength(item), item.size()));
}

// The first position of the branch whose separator is at or above key, as a descent takes it.
int LowerBound(const ChunkedObjectTree& tree, const NodeView& node, ItemBytes key)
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
bool ListLeaves(ChunkedObjectTree& tree, const StoredSetRange& range, std::vector<uint32_t>& leaves)
{
    const BTreeHeader& header = tree.Header();
    if (header.height < 2 || header.height > kMaxLevels || header.root == 0)
        return false;
    const std::vector<uint8_t> first = ChunkedObjectTree::MakeItem(range.first, 0, {}, false);
    const std::vector<uint8_t> end = range.end.empty()
                                         ? std::vector<uint8_t>()
                                         : ChunkedObjectTree::MakeItem(range.end, 0, {}, false);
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
// range's end) into `sets`, one union for each of the range's.
void UniteRun(const ChunkedObjectTree& tree, const std::vector<uint32_t>& leaves, size_t begin,
              size_t stop, const StoredSetRange& range, std::span<StoredSetUnion> sets)
{
    const PageStore& store = *tree.File();
    // The main key of the item before the run: items of that key continue a set begun before.
    std::vector<uint8_t> previous;
    bool hasPrevious = false;
    if (begin > 0) {
        const LeafItems before(store, leaves, begin - 1);
        const ItemBytes last = MainKeyOf(tree, before.LastItem());
        previous.assign(last.begin(), last.end());
        hasPrevious = true;
    }
    LeafItems items(store, leaves, begin);
    std::vector<uint8_t> image;
    for (bool more = true; more && items.Listed() < stop;) {
        const ItemBytes at = items.Item();
        if (hasPrevious) {
            const int order = tree.ComparePrimaryKeys(at, previous);
            if (order < 0)
                throw NotServed();
            if (order == 0) {
                more = items.Next();
                continue;
            }
        }
        const ItemBytes key = MainKeyOf(tree, at);
        previous.assign(key.begin(), key.end());
        hasPrevious = true;
        if (tree.ComparePrimaryKeys(at, range.first) < 0) {
            more = items.Next();
            continue;
        }
        if (!range.end.empty() && tree.ComparePrimaryKeys(at, range.end) >= 0)
            break;
        const int into = range.into(key);
        if (into < 0) {
            more = items.Next();
            continue;
        }
        if (static_cast<size_t>(into) >= sets.size())
            throw NotServed();
        image.clear();
        uint32_t chunks = 0;
        for (ItemBytes item = at; tree.ComparePrimaryKeys(item, previous) == 0;
             item = items.Item()) {
            // Chunks numbered from 0, one after another: a read by the set's key finds them all.
            if (chunks == kMaxChunks || tree.GetTieValue(item) != chunks)
                throw NotServed();
            ++chunks;
            const ItemBytes data = tree.ChunkData(item);
            image.insert(image.end(), data.begin(), data.end());
            if (!(more = items.Next()))
                break;
        }
        sets[static_cast<size_t>(into)].AddImage(image, range.takes);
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

StoredSetRange TextRange(const std::string& first, const std::string& end,
                         std::function<bool(const std::string& text)> wanted,
                         StoredSetUnion::NameTest takes)
{
    StoredSetRange range;
    range.first = TextKeyTree::MainKey(first);
    if (!end.empty())
        range.end = TextKeyTree::MainKey(end);
    range.into = [wanted = std::move(wanted)](ItemBytes key) {
        return wanted(TextKeyTree::ItemText(key)) ? 0 : -1;
    };
    range.takes = std::move(takes);
    return range;
}

bool UniteRangeFromLeafCopies(ChunkedObjectTree& tree, const StoredSetRange& range,
                              size_t minLeaves, std::span<StoredSetUnion> unions)
{
    const unsigned threads = ParallelThreadCount();
    const PageStore* store = tree.File();
    if (threads < 2 || !store || unions.empty())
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
    // Two runs a thread, so that one slow thread does not hold the rest: each run more is one
    // more partial union to clear and merge.
    const size_t runs = std::min<size_t>(leaves.size(), size_t{threads} * 2);
    const size_t count = unions.size();
    std::vector<StoredSetUnion> sets(runs * count);
    std::atomic<bool> served{true};
    ParallelFor(runs, [&](size_t r) {
        if (!served)
            return;
        const size_t begin = leaves.size() * r / runs;
        const size_t stop = r + 1 == runs ? SIZE_MAX : leaves.size() * (r + 1) / runs;
        try {
            UniteRun(tree, leaves, begin, stop, range,
                     std::span<StoredSetUnion>(sets).subspan(r * count, count));
        } catch (...) {
            served = false;
        }
    });
    if (!served)
        return false;
    // The parts of each union gathered together, then merged.
    for (size_t u = 0; u < count; ++u) {
        std::vector<StoredSetUnion> parts(runs);
        for (size_t r = 0; r < runs; ++r)
            std::swap(parts[r], sets[r * count + u]);
        unions[u].Merge(parts);
    }
    return true;
}

} // namespace qx
