// Overflow and underflow of B-tree nodes, and the separator changes they send upwards.
//
// Changes travel up the path of the left node of a pair: the parent step of that path holds
// the node's separator (position below the parent's count) or has the node as its rightmost
// child (position equal to the count), in which case the node's separator sits higher up and
// the parent's own largest key is what changes.
#include <numeric>

#include "database/storage/btree.h"
#include "database/storage/btree_split.h"

namespace qx {

// Writes items from up to, but not including, to into the page and leaves its links alone. The
// list must not point into this page, because SetItems clears the item area before it copies.
void BTree::WriteNode(PageRef& page, const BTreeItemList& items, size_t from, size_t to,
                      uint32_t rightChild)
{
    std::vector<ItemBytes> spans;
    spans.reserve(to - from);
    for (size_t i = from; i < to; ++i)
        spans.emplace_back(items[i]);
    NodeView node(page.Image());
    node.SetItems(spans);
    if (!node.IsLeaf())
        node.SetRightChild(rightChild);
    page.MarkDirty();
    page.Buffer()->checked = true;
    if (node.IsLeaf())
        RecountLeaf(page);
}

// Joins a pair of neighbours into one list in key order. The changed node's contents come from
// items, since its image may still hold the old ones; the other node is read from its image. This
// must run before either page is rewritten.
BTree::Gathered BTree::Gather(const Path& leftPath, PageRef& left, PageRef& right,
                              bool changedIsLeft, bool rootSplit, BTreeItemList items,
                              uint32_t rightChild, const Bytes* newMax)
{
    const NodeView l(left.Image()), r(right.Image());
    Gathered g;
    g.storedCount = l.Count() + r.Count() + 1;
    g.items = changedIsLeft ? std::move(items) : BTreeItemList(l);
    if (!l.IsLeaf() && !rootSplit) {
        // The separator dividing the pair comes down between the two nodes' items, with the
        // left node's rightmost child as its child.
        ItemBytes key;
        // The separator above still holds the old largest key of the left node, so a new one takes
        // its place here.
        if (changedIsLeft && newMax) {
            key = *newMax;
        } else {
            // Climbs from the nearest parent while the path goes through a rightmost child, which
            // has no separator there. With position 3 of 3 and then position 1 of 4 above it, the
            // key is separator 1 of the upper node.
            auto bound = leftPath.rbegin();
            while (bound != leftPath.rend() && bound->pos >= NodeView(bound->page.Image()).Count())
                ++bound;
            if (bound == leftPath.rend())
                Damaged("no separator divides two neighbouring nodes");
            key = NodeView(bound->page.Image()).Key(bound->pos);
        }
        g.items.PushBack(key, changedIsLeft ? rightChild : l.RightChild());
    }
    if (changedIsLeft) {
        g.items.AppendNode(r);
        // In a root split the right node is freshly formatted and has no child yet, so the one
        // passed in is used. For leaves the value means nothing, and WriteNode ignores it.
        g.rightChild = rootSplit ? rightChild : r.RightChild();
    } else {
        g.items.Append(items);
        g.rightChild = rightChild;
    }
    return g;
}

// Writes each node's share and returns one separator for each node but the last. Leaves keep all
// items and only copy a key upwards, while branches give up one item between shares: 7 items with
// counts 3 and 3 send item 3 up. The last node needs no separator, because what refers to it from
// above stays valid.
std::vector<BTree::Separator>
BTree::Distribute(const Gathered& g, const std::vector<size_t>& counts, std::vector<PageRef>& nodes)
{
    const bool leaf = NodeView(nodes.front().Image()).IsLeaf();
    std::vector<Separator> seps;
    size_t at = 0;
    for (size_t k = 0; k < nodes.size(); ++k) {
        const bool last = k + 1 == nodes.size();
        const size_t end = at + counts[k];
        if (leaf) {
            WriteNode(nodes[k], g.items, at, end, 0);
            if (!last)
                seps.push_back({KeyOf(g.items[end - 1]), nodes[k].Offset()});
            at = end;
            continue;
        }
        // The item after a branch node's share goes up; its child becomes the node's
        // rightmost child.
        const ItemBytes up = last ? ItemBytes() : g.items[end];
        const uint32_t rightChild =
            last ? g.rightChild : LoadU32(up.data() + up.size() - kChildLength);
        WriteNode(nodes[k], g.items, at, end, rightChild);
        if (!last)
            seps.push_back({Bytes(up.begin(), up.end() - kChildLength), nodes[k].Offset()});
        at = end + 1;
    }
    return seps;
}

namespace {

// An item's fill includes its 2-byte directory entry, so a 30-byte item counts as 32 and sums
// compare directly with the node capacity.
std::vector<int> FillsOf(const BTreeItemList& items)
{
    std::vector<int> fills;
    fills.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        fills.push_back(static_cast<int>(items[i].size()) + 2);
    return fills;
}

} // namespace

// Spreads contents that do not fit node over it and a neighbour, adding a third page between them
// if two are not enough. The next neighbour is preferred, since path then already belongs to the
// left node of the pair. A node without neighbours must be the root, and it gets a new right
// neighbour and a new root above.
void BTree::Overflow(Path& path, PageRef& node, BTreeItemList items, uint32_t rightChild,
                     const Bytes* newMax)
{
    ++m_changes;
    NodeView n(node.Image());
    const bool leaf = n.IsLeaf();
    PageRef left, right;
    Path leftPath;
    bool changedIsLeft = true, rootSplit = false;
    if (n.Next() != 0) {
        left = node;
        right = GetNode(n.Next());
        leftPath = path;
    } else if (n.Prev() != 0) {
        leftPath = PathToPrevious(path);
        left = GetNode(n.Prev());
        right = node;
        changedIsLeft = false;
    } else {
        if (!path.empty())
            Damaged("node alone on a level below the root");
        left = node;
        right = m_file->AllocatePage(this);
        NodeView(right.Image()).Format(n.Type(), node.Offset(), 0);
        right.Buffer()->checked = true;
        n.SetNext(right.Offset());
        node.MarkDirty();
        rootSplit = true;
        if (leaf && m_listener)
            m_listener->OnLeafAdded(node.Offset(), right.Offset());
    }
    NodeView l(left.Image()), r(right.Image());
    if (l.Type() != r.Type() || l.Next() != right.Offset() || r.Prev() != left.Offset())
        Damaged("level chain does not match the tree");
    // Taken before Distribute rewrites the pages, as the split aims at the old fill. Leaves with
    // 100 and 300 bytes free give a first target of 2032 - 200 = 1832.
    const int freeLeft = l.Free(), freeRight = r.Free();
    const bool rightIsLast = r.Next() == 0;

    const Gathered g = Gather(leftPath, left, right, changedIsLeft, rootSplit, std::move(items),
                              rightChild, newMax);
    const std::vector<int> fills = FillsOf(g.items);
    const std::vector<size_t> counts =
        leaf ? SplitLeafItems(fills, freeLeft, freeRight, rightIsLast)
             : SplitBranchItems(fills, freeLeft, freeRight, g.storedCount);
    if (counts.empty())
        Damaged("items do not fit three nodes");

    std::vector<PageRef> nodes{left};
    // The new page goes in the middle, so the outer two keep their places in the chain and the
    // right one keeps its entry above. Left and right are marked dirty when Distribute writes
    // them.
    if (counts.size() == 3) {
        PageRef middle = m_file->AllocatePage(this);
        NodeView(middle.Image()).Format(l.Type(), left.Offset(), right.Offset());
        middle.Buffer()->checked = true;
        l.SetNext(middle.Offset());
        r.SetPrev(middle.Offset());
        if (leaf && m_listener)
            m_listener->OnLeafAdded(left.Offset(), middle.Offset());
        nodes.push_back(std::move(middle));
    }
    nodes.push_back(right);
    std::vector<Separator> seps = Distribute(g, counts, nodes);

    if (!rootSplit) {
        ApplyToParent(leftPath, Carry{false, std::move(seps)});
        return;
    }
    // Only a root split moves an end of the leaf chain; otherwise a new leaf lies between two
    // existing ones.
    if (leaf) {
        m_header.firstLeaf = left.Offset();
        m_header.lastLeaf = right.Offset();
    }
    // The old root page lives on as the left node, so the new root takes one or two separators and
    // the last node as its rightmost child.
    PageRef root = m_file->AllocatePage(this);
    NodeView(root.Image()).Format(kBranchNode, 0, 0);
    BTreeItemList rootItems;
    for (const Separator& sep : seps)
        rootItems.PushBack(sep.key, sep.child);
    WriteNode(root, rootItems, 0, rootItems.size(), nodes.back().Offset());
    m_header.root = root.Offset();
    ++m_header.height;
}

// Merges an underfull node with a neighbour if both fit in one page, otherwise evens them out, and
// failing that stores it as it is. The items are the node's full new contents, and newMax, if set,
// is its new largest key, which must reach the separator above on every way out.
void BTree::Underflow(Path& path, PageRef& node, BTreeItemList items, uint32_t rightChild,
                      const Bytes* newMax)
{
    ++m_changes;
    NodeView n(node.Image());
    const bool leaf = n.IsLeaf();
    const auto writeAsIs = [&](const BTreeItemList& own) {
        WriteNode(node, own, 0, own.size(), rightChild);
        // The root has no separator, so its new largest key is dropped.
        if (newMax && !path.empty())
            ApplyToParent(path, Carry{false, {Separator{*newMax, node.Offset()}}});
    };
    if (n.Next() == 0 && n.Prev() == 0) {
        writeAsIs(items);
        return;
    }
    PageRef left, right;
    Path leftPath;
    bool changedIsLeft = true;
    if (n.Next() != 0) {
        left = node;
        right = GetNode(n.Next());
        leftPath = path;
    } else {
        leftPath = PathToPrevious(path);
        left = GetNode(n.Prev());
        right = node;
        changedIsLeft = false;
    }
    NodeView l(left.Image()), r(right.Image());
    if (l.Type() != r.Type() || l.Next() != right.Offset() || r.Prev() != left.Offset())
        Damaged("level chain does not match the tree");
    const int freeLeft = l.Free(), freeRight = r.Free();

    BTreeItemList own = items; // kept for the case that nothing fits
    const Gathered g =
        Gather(leftPath, left, right, changedIsLeft, false, std::move(items), rightChild, newMax);
    const std::vector<int> fills = FillsOf(g.items);
    const int total = std::accumulate(fills.begin(), fills.end(), 0);

    // The right node survives because its largest key, and so its separator, stays the same; only
    // the left node's entry has to go. Leaf fills of 900 and 1000 make 1900, which is within 2032,
    // so they merge. For branches the total includes the separator that came down.
    if (total <= NodeCapacity(l.Type())) {
        // Merge into the right node; the left node's page is freed.
        WriteNode(right, g.items, 0, g.items.size(), g.rightChild);
        const uint32_t leftOffset = left.Offset(), leftPrev = l.Prev();
        r.SetPrev(leftPrev);
        if (leftPrev != 0) {
            PageRef before = GetNode(leftPrev);
            NodeView(before.Image()).SetNext(right.Offset());
            before.MarkDirty();
        }
        if (leaf) {
            if (m_header.firstLeaf == leftOffset)
                m_header.firstLeaf = right.Offset();
            if (m_listener)
                m_listener->OnLeafRemoved(leftOffset);
        }
        m_file->FreePage(leftOffset);
        ApplyToParent(leftPath, Carry{true, {}});
        return;
    }
    const std::vector<size_t> counts = leaf ? BalanceLeafItems(fills, freeLeft, freeRight)
                                            : BalanceBranchItems(fills, freeLeft, freeRight);
    // No cut gives two valid nodes, so the neighbour stays untouched and the node goes back with
    // its own items, not the gathered ones.
    if (counts.empty()) {
        // An underfull node is still a valid one.
        writeAsIs(own);
        return;
    }
    std::vector<PageRef> nodes{left, right};
    std::vector<Separator> seps = Distribute(g, counts, nodes);
    ApplyToParent(leftPath, Carry{false, std::move(seps)});
}

// Leaves the header's first and last leaf and the listener alone, so a caller that frees a leaf
// must see to those itself.
void BTree::UnlinkAndFree(PageRef& node)
{
    const NodeView n(node.Image());
    const uint32_t prev = n.Prev(), next = n.Next(), offset = node.Offset();
    if (prev != 0) {
        PageRef before = GetNode(prev);
        NodeView(before.Image()).SetNext(next);
        before.MarkDirty();
    }
    if (next != 0) {
        PageRef after = GetNode(next);
        NodeView(after.Image()).SetPrev(prev);
        after.MarkDirty();
    }
    m_file->FreePage(offset);
}

// Applies a merge or new separators to the last node of the path, then passes on whatever that
// changes further up, through Overflow, Underflow or itself. The path is not brought up to date,
// so its positions may be stale afterwards.
void BTree::ApplyToParent(Path& path, const Carry& carry)
{
    ++m_changes;
    if (path.empty())
        Damaged("separator change above the root");
    PageRef parent = path.back().page;
    const int p = path.back().pos;
    Path above(path.begin(), path.end() - 1);
    const bool isRoot = above.empty();
    NodeView pv(parent.Image());
    const int count = pv.Count();
    if (p > count)
        Damaged("path position outside its node");

    Bytes newMax; // the parent's own largest key, when it changes
    bool hasNewMax = false;
    if (p < count) {
        if (carry.merged) {
            pv.RemoveItem(p);
        } else {
            BTreeItemList replacement;
            // Starts with what the old separator gives back. Replacing a 24-byte item by items of
            // 24 and 30 bytes makes -26 + 26 + 32 = 32, and growth equal to the free bytes already
            // counts as overflow.
            int growth = -static_cast<int>(pv.Item(p).size()) - 2;
            for (const Separator& sep : carry.seps) {
                replacement.PushBack(sep.key, sep.child);
                growth += static_cast<int>(replacement.back().size()) + 2;
            }
            if (growth >= pv.Free()) {
                BTreeItemList items(pv);
                items.Erase(static_cast<size_t>(p));
                for (size_t i = 0; i < replacement.size(); ++i)
                    items.Insert(static_cast<size_t>(p) + i, replacement[i]);
                // No new largest key is passed, as that belongs to the rightmost child, which did
                // not change.
                Overflow(above, parent, std::move(items), pv.RightChild(), nullptr);
                return;
            }
            pv.ReplaceItem(p, replacement[0]);
            if (replacement.size() > 1)
                pv.InsertItem(p + 1, replacement[1]);
        }
    } else if (carry.merged) {
        if (count == 0) {
            // The parent's only child is gone: the parent goes too.
            if (isRoot)
                Damaged("root lost its only child");
            UnlinkAndFree(parent);
            ApplyToParent(above, Carry{true, {}});
            return;
        }
        // The last separator's child becomes the rightmost child.
        const ItemBytes key = pv.Key(count - 1);
        // Copied out because key points into the image that RemoveItem is about to shift.
        newMax.assign(key.begin(), key.end());
        hasNewMax = true;
        pv.SetRightChild(pv.Child(count - 1));
        pv.RemoveItem(count - 1);
    } else if (carry.seps.size() > 1) {
        // The rightmost child was split in two: the first part gets a separator here, the second
        // becomes the rightmost child, and its key is now the parent's largest.
        const Bytes b = SeparatorItem(carry.seps[0]);
        newMax = carry.seps[1].key;
        hasNewMax = true;
        if (static_cast<int>(b.size()) + 2 >= pv.Free()) {
            BTreeItemList items(pv);
            items.PushBack(b);
            Overflow(above, parent, std::move(items), carry.seps[1].child, &newMax);
            return;
        }
        pv.InsertItem(count, b);
        pv.SetRightChild(carry.seps[1].child);
    } else {
        // The parent does not change; its largest key does.
        if (!isRoot)
            ApplyToParent(above, Carry{false, {Separator{carry.seps[0].key, parent.Offset()}}});
        return;
    }
    parent.MarkDirty();
    // More than 1014 free bytes means less than half full, which only the root may be. Underflow
    // takes over reporting the new largest key, so it must not be sent up again below.
    if (!isRoot && pv.Free() > kBranchCapacity / 2) {
        Underflow(above, parent, BTreeItemList(pv), pv.RightChild(), hasNewMax ? &newMax : nullptr);
        return;
    }
    if (hasNewMax && !isRoot)
        ApplyToParent(above, Carry{false, {Separator{std::move(newMax), parent.Offset()}}});
}

} // namespace qx
