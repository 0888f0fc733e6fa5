#include "database/storage/leaf_count_index.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>

#include "database/storage/btree.h"
#include "database/storage/storage_damage.h"
#include "platform/archive.h"
#include "platform/parallel_for.h"

namespace qx {

QX_IMPLEMENT_SERIAL(LeafCountIndex, CObject, 1)

// Here rather than with the tree: the tree knows the index only as its listener.
void BTree::SetLeafCountIndex(LeafCountIndex* index)
{
    m_leafCounts = index;
    m_listener = index;
    if (m_listener)
        m_listener->OnAttached(*this);
}

LeafCountIndex::~LeafCountIndex()
{
    if (m_tree && m_tree->GetLeafCountIndex() == this)
        m_tree->SetLeafCountIndex(nullptr);
}

namespace {

// Leaves Grow reads along the chain before it counts the rest on workers: a lookup next to
// the leaves counted so far needs a leaf or two.
constexpr size_t kChainLeaves = 8;
// Leaves one worker piece counts: a leaf takes a few microseconds.
constexpr size_t kLeavesPerPiece = 16;

void StoreBigEndian(CArchive& ar, uint32_t value)
{
    const uint8_t bytes[4] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                              static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    ar.Write(bytes, sizeof bytes);
}

uint32_t LoadBigEndian(CArchive& ar)
{
    uint8_t bytes[4];
    ar.ReadExact(bytes, sizeof bytes);
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
           (static_cast<uint32_t>(bytes[2]) << 8) | bytes[3];
}

// What a worker learns of a leaf; ok false when it could not be copied or is not sound.
struct LeafHead {
    uint32_t next = 0;
    uint32_t count = 0;
    bool ok = false;
};

// The leaves [from, to) of the list, copied and counted on worker threads. A tree whose items
// are all objects is counted from each leaf's header alone.
std::vector<LeafHead> ReadLeafHeads(const BTree& tree, const std::vector<uint32_t>& leaves,
                                    size_t from, size_t to)
{
    const PageStore* store = tree.File();
    const bool headOnly = tree.EveryItemIsAnObject();
    auto readLeaf = [&](uint32_t leaf, LeafHead& head) {
        try {
            uint8_t image[kPageSize];
            if (!store || !store->CopyPageBytes(leaf, image, headOnly ? kLeafItemsAt : kPageSize))
                return;
            const NodeView node(image);
            if (headOnly) {
                // Every item takes a byte and a directory entry at least.
                if (!node.IsLeaf() || node.Count() <= 0 || node.Free() < 0 ||
                    3 * node.Count() + node.Free() > kLeafCapacity)
                    return;
                head.count = static_cast<uint32_t>(node.Count());
            } else {
                node.Validate(store->DamagePath(), leaf);
                if (!node.IsLeaf())
                    return;
                head.count = tree.CountObjectsInLeaf(node);
            }
            head.next = node.Next();
            head.ok = true;
        } catch (...) {
            // Left to the chain walk, which raises it if the lookup really needs this leaf.
        }
    };
    std::vector<LeafHead> heads(to - from);
    const size_t pieces = (heads.size() + kLeavesPerPiece - 1) / kLeavesPerPiece;
    ParallelFor(pieces, [&](size_t piece) {
        const size_t stop = std::min(heads.size(), (piece + 1) * kLeavesPerPiece);
        for (size_t k = piece * kLeavesPerPiece; k < stop; ++k)
            readLeaf(leaves[from + k], heads[k]);
    });
    return heads;
}

} // namespace

LeafCountIndex& LeafCountIndex::operator=(LeafCountIndex&& other) noexcept
{
    try {
        other.Settle();
    } catch (...) {
        other.Clear(); // its stored entries could not be read: it was not built
    }
    m_entries = std::move(other.m_entries);
    DropTail();
    m_counts.Clear();
    m_chain.clear();
    m_loader = nullptr;
    m_checked = other.m_checked;
    m_modified = true;
    other.Clear();
    return *this;
}

void LeafCountIndex::SetPendingLoad(Loader loader)
{
    DropTail();
    m_entries.clear();
    m_counts.Clear();
    m_chain.clear();
    m_loader = std::move(loader);
    m_checked = false;
    m_modified = false;
}

void LeafCountIndex::RunLoader() const
{
    const Loader loader = std::move(m_loader);
    m_loader = nullptr;
    std::vector<Entry> entries;
    bool loaded = false;
    try {
        loaded = loader(entries);
    } catch (...) {
        m_modified = true; // not built: rebuilt and stored again
        throw;
    }
    if (!loaded) {
        m_modified = true;
        return;
    }
    // Counts given while the entries were unread stay aside until the next Settle.
    m_entries = std::move(entries);
}

void LeafCountIndex::TreeReplaced()
{
    DropTail();
    if (m_inMemory) {
        m_entries.clear();
        m_counts.Clear();
        m_chain.clear();
    }
    m_checked = false;
}

int LeafCountIndex::Find(uint32_t leaf) const
{
    Current();
    // Outwards from the last leaf found: splits of keys added in order fall next to it.
    const size_t size = m_entries.size();
    const size_t hint = std::min(m_hint, size);
    for (size_t d = 0; d <= hint || hint + d < size; ++d) {
        if (hint + d < size && m_entries[hint + d].page == leaf) {
            m_hint = hint + d;
            return static_cast<int>(m_hint);
        }
        if (d > 0 && d <= hint && m_entries[hint - d].page == leaf) {
            m_hint = hint - d;
            return static_cast<int>(m_hint);
        }
    }
    return -1;
}

void LeafCountIndex::Settle() const
{
    Current();
    if (m_counts.Size() == 0)
        return;
    for (Entry& entry : m_entries) {
        if (const uint32_t count = m_counts.Find(entry.page))
            entry.count = count - 1;
    }
    m_counts.Clear();
}

void LeafCountIndex::ApplyChainChanges() const
{
    constexpr uint32_t kNone = UINT32_MAX;
    const auto size = static_cast<uint32_t>(m_entries.size());
    // Where the entries of the leaves the changes name stand (position + 1), found in one pass;
    // kNamed until found. With a leaf listed twice (a damaged chain), the first. A removed
    // entry's leaf goes back to 0.
    constexpr uint32_t kNamed = UINT32_MAX;
    OffsetTable<uint32_t> position;
    for (const ChainChange& change : m_chain) {
        const uint32_t named = change.previous == kRemovedLeaf ? change.leaf : change.previous;
        if (named != 0)
            position.Set(named, kNamed);
    }
    if (position.Size() > 0) {
        for (uint32_t i = 0; i < size; ++i)
            if (position.Find(m_entries[i].page) == kNamed)
                position.Set(m_entries[i].page, i + 1);
    }
    // Added leaves: each run after one entry (or before the first, run `size`) doubly linked.
    // All kept by change, not by entry, and the entries rebuilt in place: a large tree's index
    // is megabytes, and tables by entry beside a new copy of it set the peak memory of a large
    // import.
    struct Added {
        uint32_t page, run, prev, next;
    };
    std::vector<Added> added;
    OffsetTable<uint32_t> heads; // head + 1 by run + 1
    std::vector<uint32_t> runs;  // runs given a leaf, each once
    std::vector<uint32_t> removed;
    OffsetTable<uint32_t> live; // added leaves still listed, by page: index + 1
    const auto headOf = [&](uint32_t run) { return heads.Find(run + 1) - 1; };
    const auto setHead = [&](uint32_t run, uint32_t head) { heads.Set(run + 1, head + 1); };
    const auto entryOf = [&](uint32_t page) {
        const uint32_t at = position.Find(page);
        return at != 0 && at != kNamed ? at - 1 : kNone;
    };
    const auto link = [&](uint32_t page, uint32_t run, uint32_t prev) {
        const auto index = static_cast<uint32_t>(added.size());
        if (prev == kNone && heads.Find(run + 1) == 0)
            runs.push_back(run);
        const uint32_t next = prev == kNone ? headOf(run) : added[prev].next;
        added.push_back({page, run, prev, next});
        if (prev == kNone)
            setHead(run, index);
        else
            added[prev].next = index;
        if (next != kNone)
            added[next].prev = index;
        live.Set(page, index + 1);
    };
    for (const ChainChange& change : m_chain) {
        if (change.previous == kRemovedLeaf) {
            if (const uint32_t index = live.Find(change.leaf)) {
                const Added& gone = added[index - 1];
                if (gone.prev == kNone)
                    setHead(gone.run, gone.next);
                else
                    added[gone.prev].next = gone.next;
                if (gone.next != kNone)
                    added[gone.next].prev = gone.prev;
                live.Erase(change.leaf);
            } else if (const uint32_t at = entryOf(change.leaf); at != kNone) {
                removed.push_back(at);
                position.Set(change.leaf, 0);
            }
        } else if (change.previous == 0) {
            link(change.leaf, size, kNone);
        } else if (const uint32_t index = live.Find(change.previous)) {
            link(change.leaf, added[index - 1].run, index - 1);
        } else if (const uint32_t at = entryOf(change.previous); at != kNone) {
            link(change.leaf, at, kNone);
        }
    }
    // In place: the removed entries out, moving the rest forward; then from the end back, each
    // run's leaves in after its entry, moving the entries before them back.
    std::sort(removed.begin(), removed.end());
    std::sort(runs.begin(), runs.end());
    runs.erase(std::unique(runs.begin(), runs.end()), runs.end());
    // Runs in the order they come out (the front first): (the entries before it, its last leaf).
    std::vector<std::pair<uint32_t, uint32_t>> order;
    size_t addedCount = 0;
    for (const uint32_t run : runs) {
        uint32_t last = headOf(run);
        if (last == kNone)
            continue;
        for (++addedCount; added[last].next != kNone; ++addedCount)
            last = added[last].next;
        order.emplace_back(run == size ? 0 : run + 1, last);
    }
    std::sort(order.begin(), order.end());
    const size_t kept = size - removed.size(), total = kept + addedCount;
    if (total > size)
        m_entries.resize(total);
    {
        size_t to = 0, next = 0, r = 0;
        for (uint32_t i = 0; i <= size; ++i) {
            for (; next < order.size() && order[next].first == i; ++next)
                order[next].first = static_cast<uint32_t>(to);
            if (i == size)
                break;
            if (r < removed.size() && removed[r] == i)
                ++r;
            else
                m_entries[to++] = m_entries[i];
        }
    }
    size_t to = total, from = kept;
    for (size_t k = order.size(); k-- > 0;) {
        const auto [before, last] = order[k];
        while (from > before)
            m_entries[--to] = m_entries[--from];
        for (uint32_t at = last; at != kNone; at = added[at].prev)
            m_entries[--to] = Entry{added[at].page, 0};
    }
    m_entries.resize(total);
    m_chain.clear();
    m_hint = std::min(m_hint, m_entries.size());
}

void LeafCountIndex::InsertAfter(uint32_t previousLeaf, uint32_t newLeaf)
{
    DropTail();
    Load();
    m_modified = true;
    // A count given while the leaf had no entry was dropped: the new entry starts at 0.
    m_counts.Erase(newLeaf);
    // Nothing can name an entry of an index not built: only an insert at the front adds one.
    if (previousLeaf != 0 && m_entries.empty() && m_chain.empty())
        return;
    m_chain.push_back({previousLeaf, newLeaf});
    if (m_chain.size() > KeptAsideLimit())
        ApplyChainChanges();
}

void LeafCountIndex::SetCount(uint32_t leaf, uint32_t count)
{
    DropTail();
    // Called on write-backs, so it never reads pages: unread entries take the count later.
    if (m_loader) {
        m_counts.Set(leaf, count + 1);
        m_modified = true;
        return;
    }
    if (m_entries.empty() && m_chain.empty())
        return;
    m_modified = true;
    if (m_chain.empty() && m_hint < m_entries.size() && m_entries[m_hint].page == leaf) {
        m_entries[m_hint].count = count;
        m_counts.Erase(leaf);
        return;
    }
    m_counts.Set(leaf, count + 1);
    // A large import changes every leaf of its trees: kept aside until the next flush, their
    // counts would take more room than the entries.
    if (m_counts.Size() > KeptAsideLimit())
        Settle();
}

void LeafCountIndex::RemoveEntry(uint32_t leaf)
{
    DropTail();
    Load();
    m_modified = true;
    m_counts.Erase(leaf);
    if (m_entries.empty() && m_chain.empty())
        return;
    m_chain.push_back({kRemovedLeaf, leaf});
    if (m_chain.size() > KeptAsideLimit())
        ApplyChainChanges();
}

void LeafCountIndex::Rebuild()
{
    Clear();
    if (!m_tree)
        return;
    Grow(0, UINT64_MAX);
    m_checked = true;
}

bool LeafCountIndex::Prepare()
{
    if (!m_tree)
        return false;
    Settle();
    if (m_inMemory)
        return true; // grown by the lookups
    if (m_entries.empty()) {
        Rebuild();
        return true;
    }
    if (!m_checked) {
        const BTreeHeader& header = m_tree->Header();
        uint64_t total = 0;
        for (const Entry& entry : m_entries)
            total += entry.count;
        if (m_entries.front().page != header.firstLeaf ||
            m_entries.back().page != header.lastLeaf || total != header.objectCount)
            Rebuild();
        m_checked = true;
    }
    return true;
}

void LeafCountIndex::Grow(uint32_t page, uint64_t objects)
{
    uint64_t total = 0;
    for (const Entry& entry : m_entries)
        total += entry.count;
    if (page != 0 ? Find(page) >= 0 : total > objects)
        return;
    if (WalkChain(page, objects, total, kChainLeaves))
        return;
    GrowFromBranches(page, objects, total);
    WalkChain(page, objects, total, SIZE_MAX);
}

bool LeafCountIndex::WalkChain(uint32_t page, uint64_t objects, uint64_t& total, size_t leaves)
{
    if (!m_entries.empty() && (page != 0 ? m_entries.back().page == page : total > objects))
        return true;
    uint32_t leaf = m_tree->Header().firstLeaf;
    if (!m_entries.empty()) {
        PageRef last = m_tree->GetNode(m_entries.back().page);
        leaf = NodeView(last.Image()).Next();
    }
    // Every leaf holds an item, so a chain longer than the item count has a loop.
    const uint64_t most = m_tree->Header().itemCount;
    for (; leaves > 0; --leaves) {
        if (leaf == 0 || (page == 0 && total > objects))
            return true;
        if (m_entries.size() >= most)
            ThrowDamage(m_tree->File()->DamagePath(), "leaf chain longer than the tree's items");
        PageRef read = m_tree->GetNode(leaf);
        const NodeView node(read.Image());
        if (!node.IsLeaf())
            ThrowDamage(m_tree->File()->DamagePath(), "branch in the leaf chain");
        const uint32_t count = m_tree->CountObjectsInLeaf(node);
        m_entries.push_back({leaf, count});
        total += count;
        if (leaf == page)
            return true;
        leaf = node.Next();
    }
    return leaf == 0 || (page == 0 && total > objects);
}

bool LeafCountIndex::CollectLeaves(std::vector<uint32_t>& leaves) const
{
    const BTreeHeader& header = m_tree->Header();
    const PageStore* store = m_tree->File();
    if (!store || header.height < 2)
        return false;
    const std::filesystem::path& path = store->DamagePath();
    // Level by level from the root, each level's branches copied and read on workers.
    std::vector<uint32_t> level{header.root};
    for (int height = header.height; height > 1; --height) {
        std::vector<std::vector<uint32_t>> children(level.size());
        std::atomic<bool> failed{false};
        ParallelFor(level.size(), [&](size_t i) {
            try {
                uint8_t image[kPageSize];
                const NodeView node(image);
                if (!store->CopyPageBytes(level[i], image, kPageSize)) {
                    failed = true;
                    return;
                }
                node.Validate(path, level[i]);
                if (node.IsLeaf()) {
                    failed = true;
                    return;
                }
                for (int j = 0; j < node.Count(); ++j)
                    children[i].push_back(node.Child(j));
                children[i].push_back(node.RightChild());
            } catch (...) {
                failed = true; // the chain walk meets whatever damage lies on its way
            }
        });
        if (failed)
            return false;
        size_t count = 0;
        for (const auto& nodes : children)
            count += nodes.size();
        // Every leaf holds an item.
        if (count > header.itemCount)
            return false;
        level.clear();
        level.reserve(count);
        for (const auto& nodes : children)
            level.insert(level.end(), nodes.begin(), nodes.end());
    }
    leaves = std::move(level);
    return !leaves.empty() && leaves.front() == header.firstLeaf &&
           leaves.back() == header.lastLeaf;
}

void LeafCountIndex::GrowFromBranches(uint32_t page, uint64_t objects, uint64_t& total)
{
    std::vector<uint32_t> leaves;
    if (m_entries.empty() || !LeafList(leaves) || leaves.size() < m_entries.size())
        return;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (leaves[i] != m_entries[i].page)
            return;
    if (leaves.size() == m_entries.size())
        return;
    {
        PageRef last = m_tree->GetNode(m_entries.back().page);
        if (NodeView(last.Image()).Next() != leaves[m_entries.size()])
            return;
    }
    size_t end = leaves.size();
    if (page != 0) {
        const auto at = std::find(leaves.begin() + static_cast<ptrdiff_t>(m_entries.size()),
                                  leaves.end(), page);
        if (at == leaves.end())
            return;
        end = static_cast<size_t>(at - leaves.begin()) + 1;
    }

    size_t from = m_entries.size();
    while (from < end) {
        size_t batch = end - from;
        if (page == 0 && objects != UINT64_MAX) {
            // Leaves enough for the objects still wanted, at the mean count so far.
            const uint64_t mean = std::max<uint64_t>(1, total / m_entries.size());
            const uint64_t wanted = (objects - total) / mean + 1;
            batch = static_cast<size_t>(std::min<uint64_t>(batch, wanted + wanted / 4 + 64));
        }
        const std::vector<LeafHead> heads = ReadLeafHeads(*m_tree, leaves, from, from + batch);
        for (size_t k = 0; k < batch; ++k) {
            const size_t i = from + k;
            const LeafHead& head = heads[k];
            // With the last entry's link checked above, the chain runs as the list does.
            const uint32_t next = i + 1 < leaves.size() ? leaves[i + 1] : 0;
            if (!head.ok || head.next != next)
                return;
            m_entries.push_back({leaves[i], head.count});
            total += head.count;
            if (leaves[i] == page || (page == 0 && total > objects))
                return;
        }
        from += batch;
    }
}

std::vector<LeafCountIndex::Entry>& LeafCountIndex::Tail()
{
    if (m_tailChanges != m_tree->Changes() ||
        (!m_tail.empty() && m_tail.back().page != m_tree->Header().lastLeaf))
        DropTail();
    return m_tail;
}

bool LeafCountIndex::LeafList(std::vector<uint32_t>& leaves)
{
    if (m_tailChanges != m_tree->Changes())
        DropTail();
    if (m_leafList.empty()) {
        std::vector<uint32_t> read;
        if (!CollectLeaves(read))
            return false;
        m_leafList = std::move(read);
        m_tailChanges = m_tree->Changes();
    }
    leaves = m_leafList;
    return true;
}

bool LeafCountIndex::GrowTail(uint32_t page, uint64_t n)
{
    const uint64_t items = m_tree->Header().itemCount;
    // Worked on aside: reading leaves through the tree may write pages back, which drops m_tail.
    std::vector<Entry> tail = Tail();
    uint64_t inTail = 0;
    for (const Entry& entry : tail)
        inTail += entry.count;
    auto holds = [&] {
        return page != 0 ? !tail.empty() && tail.front().page == page : n >= items - inTail;
    };
    if (inTail > items)
        return false;
    if (holds() || (page != 0 && std::any_of(tail.begin(), tail.end(),
                                             [page](const Entry& e) { return e.page == page; })))
        return true;
    std::vector<uint32_t> leaves;
    if (!LeafList(leaves) || leaves.size() < tail.size())
        return false;
    size_t start = leaves.size() - tail.size();
    for (size_t k = 0; k < tail.size(); ++k)
        if (leaves[start + k] != tail[k].page)
            return false;
    size_t target = 0;
    if (page != 0) {
        const auto found =
            std::find(leaves.begin(), leaves.begin() + static_cast<ptrdiff_t>(start), page);
        if (found == leaves.begin() + static_cast<ptrdiff_t>(start))
            return false;
        target = static_cast<size_t>(found - leaves.begin());
    }
    // Counted from whichever end leaves fewer leaves to count.
    const uint64_t mean = std::max<uint64_t>(1, items / leaves.size());
    const uint64_t frontLeaves = page != 0 ? target : n / mean;
    const uint64_t covered = m_entries.size();
    const uint64_t fromFront = frontLeaves > covered ? frontLeaves - covered : 0;
    const uint64_t fromEnd = page != 0 ? start - target : (items - inTail - n) / mean;
    if (fromEnd >= fromFront)
        return false;
    while (!holds()) {
        if (start == 0)
            return false;
        size_t from = target;
        if (page == 0) {
            const uint64_t wanted = (items - inTail - n) / mean + 1;
            from = start - static_cast<size_t>(std::min<uint64_t>(start, wanted + wanted / 4 + 16));
        }
        const std::vector<LeafHead> heads = ReadLeafHeads(*m_tree, leaves, from, start);
        std::vector<Entry> before;
        for (size_t i = from; i < start; ++i) {
            const LeafHead& head = heads[i - from];
            if (!head.ok || head.next != (i + 1 < leaves.size() ? leaves[i + 1] : 0))
                return false;
            before.push_back({leaves[i], head.count});
            inTail += head.count;
        }
        if (inTail > items)
            return false;
        tail.insert(tail.begin(), before.begin(), before.end());
        start = from;
    }
    m_tail = std::move(tail);
    m_tailChanges = m_tree->Changes();
    return true;
}

bool LeafCountIndex::LeafInTail(size_t i, PageRef& leaf)
{
    const std::vector<Entry> tail = m_tail; // reading the leaf may write pages back
    leaf = m_tree->GetNode(tail[i].page);
    const NodeView node(leaf.Image());
    const uint32_t next = i + 1 < tail.size() ? tail[i + 1].page : 0;
    if (node.IsLeaf() && static_cast<uint32_t>(node.Count()) == tail[i].count &&
        node.Next() == next && (i == 0 || node.Prev() == tail[i - 1].page)) {
        m_tail = tail;
        return true;
    }
    DropTail();
    return false;
}

bool LeafCountIndex::CountsFromEnd() const
{
    // Objects before a leaf are the tree's objects less those from the leaf on: only where
    // the header's two counts agree.
    const BTreeHeader& header = m_tree->Header();
    return m_tree->EveryItemIsAnObject() && header.objectCount == header.itemCount;
}

bool LeafCountIndex::CountFromEnd(uint32_t page, int32_t index, uint32_t& count)
{
    if (!CountsFromEnd() || !GrowTail(page, 0))
        return false;
    uint64_t fromLeaf = 0;
    size_t i = m_tail.size();
    while (i > 0 && m_tail[i - 1].page != page)
        fromLeaf += m_tail[--i].count;
    if (i == 0)
        return false;
    fromLeaf += m_tail[--i].count;
    PageRef leaf;
    if (!LeafInTail(i, leaf))
        return false;
    const NodeView node(leaf.Image());
    count = static_cast<uint32_t>(m_tree->Header().itemCount - fromLeaf) +
            static_cast<uint32_t>(std::clamp(index, 0, node.Count()));
    return true;
}

bool LeafCountIndex::FindFromEnd(uint32_t n, uint32_t& page, int32_t& index)
{
    if (!CountsFromEnd() || n >= m_tree->Header().itemCount)
        return false;
    uint64_t covered = 0;
    for (const Entry& entry : m_entries)
        covered += entry.count;
    if (n < covered || !GrowTail(0, n))
        return false;
    uint64_t inTail = 0;
    for (const Entry& entry : m_tail)
        inTail += entry.count;
    uint64_t rest = n - (m_tree->Header().itemCount - inTail);
    size_t i = 0;
    while (i < m_tail.size() && rest >= m_tail[i].count)
        rest -= m_tail[i++].count;
    PageRef leaf;
    if (i == m_tail.size() || !LeafInTail(i, leaf))
        return false;
    page = m_tail[i].page;
    index = static_cast<int32_t>(rest);
    return true;
}

void LeafCountIndex::Restart()
{
    DropTail();
    if (!m_inMemory) {
        Rebuild();
        return;
    }
    m_entries.clear();
    m_counts.Clear();
    m_chain.clear();
}

bool LeafCountIndex::LeafAgrees(size_t i, uint32_t prev, uint32_t next, uint32_t count) const
{
    const uint32_t wantPrev = i > 0 ? m_entries[i - 1].page : 0;
    const uint32_t wantNext = i + 1 < m_entries.size() ? m_entries[i + 1].page : 0;
    // The last entry of an index in memory may end before the chain does.
    const bool nextAgrees = next == wantNext || (m_inMemory && i + 1 == m_entries.size());
    return prev == wantPrev && nextAgrees && count == m_entries[i].count;
}

bool LeafCountIndex::FindNth(uint32_t n, uint32_t& page, int32_t& index)
{
    if (!Prepare())
        return false;
    if (m_inMemory && FindFromEnd(n, page, index))
        return true;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (m_inMemory)
            Grow(0, n);
        uint32_t rest = n;
        size_t i = 0;
        while (i < m_entries.size() && rest >= m_entries[i].count)
            rest -= m_entries[i++].count;
        if (i == m_entries.size())
            return false;
        PageRef leaf = m_tree->GetNode(m_entries[i].page);
        const NodeView node(leaf.Image());
        if (attempt == 0 && (!node.IsLeaf() || !LeafAgrees(i, node.Prev(), node.Next(),
                                                           m_tree->CountObjectsInLeaf(node)))) {
            Restart();
            continue;
        }
        for (int j = 0; j < node.Count(); ++j) {
            if (m_tree->GetTieValue(node.Item(j)) != 0)
                continue;
            if (rest-- == 0) {
                page = m_entries[i].page;
                index = j;
                return true;
            }
        }
        return false;
    }
    return false;
}

bool LeafCountIndex::IndexOf(uint32_t page, int32_t index, uint32_t& count)
{
    if (!Prepare())
        return false;
    if (m_inMemory && Find(page) < 0 && CountFromEnd(page, index, count))
        return true;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (m_inMemory)
            Grow(page, 0);
        const int at = Find(page);
        if (at < 0)
            return false;
        const size_t i = static_cast<size_t>(at);
        PageRef leaf = m_tree->GetNode(page);
        const NodeView node(leaf.Image());
        if (attempt == 0 && (!node.IsLeaf() || !LeafAgrees(i, node.Prev(), node.Next(),
                                                           m_tree->CountObjectsInLeaf(node)))) {
            Restart();
            continue;
        }
        uint32_t before = 0;
        for (size_t k = 0; k < i; ++k)
            before += m_entries[k].count;
        const int end = std::min(index, node.Count());
        for (int j = 0; j < end; ++j)
            if (m_tree->GetTieValue(node.Item(j)) == 0)
                ++before;
        count = before;
        return true;
    }
    return false;
}

void LeafCountIndex::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        Settle();
        ar.WriteCount(static_cast<uint32_t>(m_entries.size()));
        for (const Entry& entry : m_entries) {
            StoreBigEndian(ar, entry.page);
            StoreBigEndian(ar, entry.count);
        }
        return;
    }
    const uint32_t count = ar.ReadCount();
    ar.RequireBytes(uint64_t{count} * 8);
    std::vector<Entry> entries(count);
    for (Entry& entry : entries) {
        entry.page = LoadBigEndian(ar);
        entry.count = LoadBigEndian(ar);
    }
    m_entries = std::move(entries);
    DropTail();
    m_counts.Clear();
    m_chain.clear();
    m_loader = nullptr;
    m_checked = false;
    m_modified = true;
}

} // namespace qx
