/*
 * Stores variable-length items in key order in a B-tree whose nodes are pages of a PageStore, with
 * leaves linked in both directions. A lookup descends from the root and records each branch and
 * the child position taken; inserts and removals use that path to carry changed separators back
 * up. A separator is an upper bound for the keys under its child, so an equal key goes left. Full
 * leaves pass through Overflow and sparse ones through Underflow, and CollapseRoot then drops a
 * root with a single child. m_changes dates the insertion hint, which spares rising keys the
 * descent.
 */
#include "database/storage/btree.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "database/storage/btree_split.h"
#include "database/storage/storage_damage.h"
#include "platform/archive.h"

namespace qx {
namespace {

// A change of the root adds at most two separators of the largest size; with this much free
// the root of a full-height tree cannot split.
constexpr int kRootRoomAtMaxHeight = 2 * (static_cast<int>(kMaxItemLength) + 2);

} // namespace

PageStore::~PageStore()
{
    // A tree can outlive its store. With m_file cleared, Bind(nullptr) in the tree's destructor
    // returns at once and does not reach into the destroyed m_trees.
    for (BTree* tree : m_trees)
        tree->m_file = nullptr;
}

BTree::~BTree()
{
    Bind(nullptr);
    if (m_listener)
        m_listener->OnTreeGone(*this);
}

// Keeps both sides in step: the tree is listed in m_trees of the store that m_file names. Binding
// to the same store returns early, which also prevents a duplicate entry. The header is not
// touched here; Attach and Serialize replace it.
void BTree::Bind(PageStore* file)
{
    if (m_file == file)
        return;
    if (m_file) {
        m_file->ForgetOwner(this);
        std::erase(m_file->m_trees, this);
    }
    m_file = file;
    ++m_changes;
    if (m_file)
        m_file->m_trees.push_back(this);
}

void BTree::Attach(PageStore* file)
{
    Bind(file);
    m_header = BTreeHeader{};
    // Bind counts no change when the store stays the same, but the header is new all the same, so
    // the hint has to expire here too.
    ++m_changes;
    HeaderReplaced();
}

void BTree::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << m_header.root << m_header.firstLeaf << m_header.lastLeaf << m_header.itemCount
           << m_header.objectCount << m_header.height;
        return;
    }
    // Loading goes into a local header first, so a rejected one leaves the tree as it was. Root
    // and height must both be zero or both non-zero: root 5 with height 0 is damage, and so is
    // root 0 with height 2.
    BTreeHeader header;
    ar >> header.root >> header.firstLeaf >> header.lastLeaf >> header.itemCount >>
        header.objectCount >> header.height;
    if (header.height > kMaxLevels || (header.root == 0) != (header.height == 0))
        ThrowDamage(ar.GetPath(), "B-tree header with a bad root or height");
    m_header = header;
    ++m_changes;
    HeaderReplaced();
}

void BTree::Damaged(const char* what) const
{
    static const std::filesystem::path none;
    ThrowDamage(m_file ? m_file->DamagePath() : none, what);
}

PageRef BTree::GetPage(uint32_t offset) const
{
    if (!m_file)
        Damaged("tree without a file");
    // The owner is told before its pages are written back; a read changes nothing of the tree.
    return m_file->GetPage(offset, const_cast<BTree*>(this), true);
}

PageRef BTree::GetNode(uint32_t offset) const
{
    PageRef page = GetPage(offset);
    // The flag stays with the buffer, so a node is validated on its first fetch and later fetches
    // that find the flag set skip the work.
    if (!page.Buffer()->checked) {
        NodeView(page.Image()).Validate(m_file->DamagePath(), offset);
        page.Buffer()->checked = true;
    }
    return page;
}

// An item counts as an object when its tie value is 0, so a leaf with ties 0, 1, 2, 0 gives 2. The
// number goes to the listener; m_header.objectCount is not changed by it.
uint32_t BTree::CountObjectsInLeaf(const NodeView& leaf) const
{
    uint32_t count = 0;
    for (int j = 0; j < leaf.Count(); ++j)
        if (GetTieValue(leaf.Item(j)) == 0)
            ++count;
    return count;
}

void BTree::RecountLeaf(const PageRef& leaf)
{
    if (m_listener)
        m_listener->OnLeafCounted(leaf.Offset(), CountObjectsInLeaf(NodeView(leaf.Image())));
}

void BTree::BeforeWriteBack(PageBuffer& page)
{
    // The items of a page that has not been validated are not walked, and branches have no objects
    // to count.
    if (m_listener && page.checked && page.image[kNodeTypeAt] == kLeafNode)
        m_listener->OnLeafCounted(page.offset, CountObjectsInLeaf(NodeView(page.image)));
}

// A key may later become a separator, where SeparatorItem appends kChildLength bytes to it, so a
// key must leave that much room below the item limit. With wholeItem false only the total length
// is tested, which is all that a bare search key needs.
void BTree::CheckItem(ItemBytes item, bool wholeItem) const
{
    if (item.empty() || item.size() > kMaxItemLength)
        Damaged("item longer than the B-tree limit");
    if (wholeItem) {
        const uint32_t keyLength = GetKeyLength(item);
        if (keyLength == 0 || keyLength > item.size() || keyLength > kMaxItemLength - kChildLength)
            Damaged("key longer than the B-tree limit");
    }
}

BTree::Bytes BTree::KeyOf(ItemBytes leafItem) const
{
    const uint32_t keyLength = GetKeyLength(leafItem);
    if (keyLength == 0 || keyLength > leafItem.size() || keyLength > kMaxItemLength - kChildLength)
        Damaged("leaf item with a bad key length");
    return Bytes(leafItem.begin(), leafItem.begin() + keyLength);
}

BTree::Bytes BTree::SeparatorItem(const Separator& separator)
{
    Bytes item = separator.key;
    item.resize(item.size() + kChildLength);
    StoreU32(item.data() + separator.key.size(), separator.child);
    return item;
}

// Binary search that answers the match or else the position where key belongs. With keys 10, 20,
// 30, a search for 25 looks at 20, then at 30, and answers 2; 35 answers 3, which in a branch
// selects the right child. Positions before from are not looked at, so the caller must know that
// key lies after them.
int BTree::SearchNode(const NodeView& node, ItemBytes key, bool& found, int from) const
{
    const bool leaf = node.IsLeaf();
    int lo = from, hi = node.Count();
    found = false;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const int order = CompareKeys(key, leaf ? node.Item(mid) : node.Key(mid));
        if (order < 0) {
            hi = mid;
        } else if (order == 0) {
            found = true;
            return mid;
        } else {
            lo = mid + 1;
        }
    }
    return lo;
}

// Reads only branches and answers the leaf's offset without opening the leaf. Height 3 gives a
// path of two steps; height 1 gives an empty path and the root itself. Whether the offset really
// leads to a leaf is for the caller to check, as Descend does.
uint32_t BTree::DescendBranches(ItemBytes key, Path& path) const
{
    path.clear();
    if (m_header.height > kMaxLevels || (m_header.root == 0) != (m_header.height == 0))
        Damaged("B-tree header with a bad root or height");
    path.reserve(m_header.height);
    uint32_t offset = m_header.root;
    bool found = false;
    for (int level = m_header.height; level > 1; --level) {
        PageRef page = GetNode(offset);
        const NodeView node(page.Image());
        if (node.IsLeaf())
            Damaged("leaf above the leaf level");
        const int p = SearchNode(node, key, found);
        offset = node.ChildAt(p);
        if (offset == 0)
            Damaged("branch without the needed child");
        path.push_back({std::move(page), p});
    }
    return offset;
}

bool BTree::Descend(ItemBytes key, Path& path, PageRef& leaf, int& pos) const
{
    leaf = GetNode(DescendBranches(key, path));
    const NodeView node(leaf.Image());
    if (!node.IsLeaf())
        Damaged("branch at the leaf level");
    bool found = false;
    pos = SearchNode(node, key, found);
    return found;
}

// Works like a counter with carry: it backs up over steps already at their last child, advances
// the first one that is not, and follows leftmost children down from there. Positions 1, 3 with
// three separators in the lower node become 2, 0. False means that the path was at the last leaf,
// and the path is then unchanged.
bool BTree::StepToNextLeaf(Path& path) const
{
    size_t level = path.size();
    while (level > 0 && path[level - 1].pos >= NodeView(path[level - 1].page.Image()).Count())
        --level;
    if (level == 0)
        return false;
    ++path[level - 1].pos;
    // The leftmost branch below the step taken.
    for (; level < path.size(); ++level) {
        const uint32_t child = NodeView(path[level - 1].page.Image()).ChildAt(path[level - 1].pos);
        if (child == 0)
            Damaged("branch without the needed child");
        path[level] = {GetNode(child), 0};
        if (NodeView(path[level].page.Image()).IsLeaf())
            Damaged("leaf above the leaf level");
    }
    return true;
}

// The lowest branch where the path did not take the right child has the tightest upper bound, so
// the search runs from the bottom up. An empty result marks the last leaf. The bytes lie in a page
// image held by the path, so copy them before the path is cleared.
ItemBytes BTree::LeafBound(const Path& path)
{
    for (auto step = path.rbegin(); step != path.rend(); ++step) {
        const NodeView node(step->page.Image());
        if (step->pos < node.Count())
            return node.Key(step->pos);
    }
    return {};
}

// Finds the leaf and position without a descent when key falls between the remembered item and the
// leaf's upper bound. With a hint at 40 and a bound of 60, keys 41 to 60 qualify, while 40 and 61
// take the normal way. False says only that the hint does not serve, not that the key is missing.
bool BTree::FindFromHint(ItemBytes key, PageRef& leaf, int& pos, bool& found)
{
    // Every separator on the path below the remembered item is below key too: key descends
    // to that item's leaf when it is not past the smallest separator above it.
    if (!m_useHint || m_hint.leaf == 0 || m_hint.changes != m_changes ||
        CompareKeys(key, m_hint.key) <= 0 || (m_hint.bounded && CompareKeys(key, m_hint.bound) > 0))
        return false;
    PageRef page = GetNode(m_hint.leaf);
    const NodeView node(page.Image());
    if (!node.IsLeaf() || m_hint.pos >= node.Count())
        return false;
    pos = SearchNode(node, key, found, m_hint.pos + 1);
    leaf = std::move(page);
    return true;
}

// Leaves bound and bounded alone, so it fits only while the hint stays in the leaf they were
// computed for; after a descent RememberInsert sets them again. An unusable key length switches
// the hint off through leaf 0.
void BTree::MoveHint(const PageRef& leaf, int pos)
{
    const ItemBytes item = NodeView(leaf.Image()).Item(pos);
    const uint32_t keyLength = GetKeyLength(item);
    if (keyLength == 0 || keyLength > item.size()) {
        m_hint.leaf = 0;
        return;
    }
    m_hint.key.assign(item.begin(), item.begin() + keyLength);
    m_hint.leaf = leaf.Offset();
    m_hint.pos = pos;
    m_hint.changes = m_changes;
}

void BTree::RememberInsert(const Path& path, const PageRef& leaf, int pos)
{
    MoveHint(leaf, pos);
    ItemBytes bound;
    // The smallest separator to the right of the path limits the leaf: 90 above and 60 below give
    // 60. On the rightmost path there is none, and the hint then accepts any larger key.
    for (const Step& step : path) {
        const NodeView node(step.page.Image());
        if (step.pos < node.Count()) {
            const ItemBytes key = node.Key(step.pos);
            if (bound.empty() || CompareKeys(key, bound) < 0)
                bound = key;
        }
    }
    m_hint.bounded = !bound.empty();
    m_hint.bound.assign(bound.begin(), bound.end());
}

// Finds the path to the left neighbour on the same level. Inside one parent a step back is enough;
// for a first child the parent's own previous path is built by recursion. Positions 2, 0 become 1,
// n, where n is the separator count of the parent's left neighbour and so selects its rightmost
// child. At the leftmost node the recursion runs out of path and reports damage, so a previous
// node must exist.
BTree::Path BTree::PathToPrevious(const Path& path)
{
    if (path.empty())
        Damaged("level chain does not match the tree");
    Path previous(path);
    if (previous.back().pos > NodeView(previous.back().page.Image()).Count())
        Damaged("path position outside its node");
    if (previous.back().pos > 0) {
        --previous.back().pos;
        return previous;
    }
    // The node is its parent's first child: its previous node is the rightmost child of the
    // parent's previous node.
    const uint32_t parentPrev = NodeView(previous.back().page.Image()).Prev();
    previous.pop_back();
    Path up = PathToPrevious(previous);
    const Step& last = up.back();
    if (NodeView(last.page.Image()).ChildAt(last.pos) != parentPrev || parentPrev == 0)
        Damaged("level chain does not match the tree");
    PageRef page = GetNode(parentPrev);
    const int count = NodeView(page.Image()).Count();
    up.push_back({std::move(page), count});
    return up;
}

// Expects a tree without a root. The one leaf is root, first leaf and last leaf at once.
// objectCount keeps its value, since it is not derived from the item stored here.
void BTree::CreateRoot(ItemBytes item)
{
    PageRef page = m_file->AllocatePage(this);
    NodeView node(page.Image());
    node.Format(kLeafNode, 0, 0);
    node.SetItems({item});
    page.Buffer()->checked = true;
    page.MarkDirty();
    m_header.root = m_header.firstLeaf = m_header.lastLeaf = page.Offset();
    m_header.height = 1;
    ++m_changes;
    m_header.itemCount = 1;
    if (m_listener) {
        m_listener->OnLeafAdded(0, page.Offset());
        RecountLeaf(page);
    }
}

// True means that the tree was empty and the item already sits in its new root leaf, so the caller
// must not insert it again. The item is checked before anything changes.
bool BTree::BeginInsert(ItemBytes item)
{
    CheckItem(item, true);
    LoadLeafCounts();
    if (!m_file)
        Damaged("tree without a file");
    if (m_header.root != 0)
        return false;
    CreateRoot(item);
    return true;
}

int BTree::Insert(ItemBytes item)
{
    if (BeginInsert(item))
        return 0;
    PageRef leaf;
    int pos = 0;
    bool found = false;
    if (FindFromHint(item, leaf, pos, found)) {
        if (found)
            return kKeyExists;
        // A full leaf is left untouched by the failed attempt. Control then falls through to a
        // descent, which collects the path that a split needs.
        if (InsertIntoLeaf(leaf, pos, item)) {
            MoveHint(leaf, pos);
            return 0;
        }
    }
    Path path;
    if (Descend(item, path, leaf, pos)) {
        RememberInsert(path, leaf, pos);
        return kKeyExists;
    }
    InsertAt(path, leaf, pos, item);
    return 0;
}

// Expects items in ascending key order and tries to place them with a single descent. The answer
// is the number of leading items stored; when collided is set, it is also the index of the item
// whose key exists, and the items after it are not tried.
size_t BTree::InsertRun(std::span<const ItemBytes> items, bool& collided)
{
    collided = false;
    const auto oneByOne = [&](size_t from) {
        for (size_t i = from; i < items.size(); ++i) {
            if (Insert(items[i]) == kKeyExists) {
                collided = true;
                return i;
            }
        }
        return items.size();
    };
    if (items.size() < 2 || m_header.root == 0 || !m_file)
        return oneByOne(0);
    int fill = 0;
    for (const ItemBytes item : items) {
        CheckItem(item, true);
        // An item costs its own bytes plus 2 for its slot, so three items of 10 bytes need 36.
        fill += static_cast<int>(item.size()) + 2;
    }
    LoadLeafCounts();
    Path path;
    PageRef leaf;
    int pos = 0;
    if (Descend(items.front(), path, leaf, pos))
        return oneByOne(0); // the first key exists
    NodeView node(leaf.Image());
    // Only a run that no stored key falls inside goes in whole: otherwise one by one finds the
    // collision or the item's place.
    if (pos < node.Count() ? CompareKeys(node.Item(pos), items.back()) <= 0 : node.Next() != 0)
        return oneByOne(0);
    const auto at = [pos](size_t i) { return pos + static_cast<int>(i); };
    if (fill <= node.Free()) {
        for (size_t i = 0; i < items.size(); ++i)
            node.InsertItem(at(i), items[i]);
        leaf.MarkDirty();
        m_header.itemCount += static_cast<uint32_t>(items.size());
        RecountLeaf(leaf);
        RememberInsert(path, leaf, at(items.size() - 1));
        return items.size();
    }
    BTreeItemList gathered(node);
    for (size_t i = 0; i < items.size(); ++i)
        gathered.Insert(static_cast<size_t>(at(i)), items[i]);
    std::vector<int> fills;
    fills.reserve(gathered.size());
    for (size_t i = 0; i < gathered.size(); ++i)
        fills.push_back(static_cast<int>(gathered[i].size()) + 2);
    // At the level limit a split must not reach a root that is short of room. Going one by one
    // leaves that decision to InsertAt, which raises an error only when an item really needs a
    // split.
    if (m_header.height >= kMaxLevels &&
        NodeView(GetNode(m_header.root).Image()).Free() <= kRootRoomAtMaxHeight)
        return oneByOne(0);
    if (!OverflowFits(node, fills)) {
        // More than the leaf and its neighbour spread over three nodes hold: half at a time.
        path.clear();
        leaf = PageRef();
        // Ten items become two runs of five. A run of one goes through Insert, so the halving
        // ends. The second half is tried only if the first had no collision, and its answer is
        // counted on from done.
        const size_t half = items.size() / 2;
        const size_t done = InsertRun(items.first(half), collided);
        return collided ? done : done + InsertRun(items.subspan(half), collided);
    }
    ++m_changes;
    m_header.itemCount += static_cast<uint32_t>(items.size());
    Overflow(path, leaf, std::move(gathered), 0, nullptr);
    path.clear();
    leaf = PageRef();
    CollapseRoot();
    return items.size();
}

// Tries the split on item sizes alone, so that InsertRun can still back out with nothing changed.
// The sizes must stand in key order across both nodes: when the previous node is the partner, its
// items come first and this leaf takes the right-hand place.
bool BTree::OverflowFits(const NodeView& leaf, const std::vector<int>& fills)
{
    // The pairing Overflow makes: the next node, else the previous one, else a new right node.
    std::vector<int> all;
    int freeLeft = leaf.Free(), freeRight = kLeafCapacity;
    bool rightIsLast = true;
    const auto fillsOf = [](const NodeView& node, std::vector<int>& out) {
        for (int j = 0; j < node.Count(); ++j)
            out.push_back(static_cast<int>(node.Item(j).size()) + 2);
    };
    if (leaf.Next() != 0) {
        PageRef next = GetNode(leaf.Next());
        const NodeView r(next.Image());
        all = fills;
        fillsOf(r, all);
        freeRight = r.Free();
        rightIsLast = r.Next() == 0;
    } else if (leaf.Prev() != 0) {
        PageRef prev = GetNode(leaf.Prev());
        const NodeView l(prev.Image());
        fillsOf(l, all);
        all.insert(all.end(), fills.begin(), fills.end());
        freeRight = freeLeft;
        freeLeft = l.Free();
    } else {
        all = fills;
    }
    return !SplitLeafItems(all, freeLeft, freeRight, rightIsLast).empty();
}

// Answers 1 when the key was new and 0 when it was already present, whether or not the stored
// bytes had to change.
int BTree::InsertOrReplace(ItemBytes item)
{
    if (BeginInsert(item))
        return 1;
    Path path;
    PageRef leaf;
    int pos = 0;
    bool found = false;
    const bool hinted = FindFromHint(item, leaf, pos, found);
    if (hinted && !found && InsertIntoLeaf(leaf, pos, item)) {
        MoveHint(leaf, pos);
        return 1;
    }
    if (!hinted || !found) {
        if (!Descend(item, path, leaf, pos)) {
            InsertAt(path, leaf, pos, item);
            return 1;
        }
        RememberInsert(path, leaf, pos);
    }
    // The item keeps its key and position: the hint stays good unless the leaf overflows.
    if (hinted)
        MoveHint(leaf, pos);
    NodeView node(leaf.Image());
    const ItemBytes stored = node.Item(pos);
    // An unchanged item leaves its page clean: rewriting whole objects then costs no page write.
    if (stored.size() == item.size() && std::equal(item.begin(), item.end(), stored.begin()))
        return 0;
    // The slot exists already, so only the difference has to fit: 30 bytes replacing 22 need 8
    // free bytes, and a shorter item gives a negative growth.
    const int growth = static_cast<int>(item.size()) - static_cast<int>(stored.size());
    if (growth <= node.Free()) {
        node.ReplaceItem(pos, item);
        leaf.MarkDirty();
        RecountLeaf(leaf);
        return 0;
    }
    if (hinted)
        Descend(item, path, leaf, pos); // the removal needs the path
    // The grown item does not fit, so it is taken out and inserted afresh. The removal may move
    // items or merge nodes, which makes the old path and position useless and calls for a second
    // descent. If it was the only item, the tree is now empty and needs a new root instead.
    RemoveAt(path, leaf, pos);
    path.clear();
    leaf = PageRef();
    if (m_header.root == 0) {
        CreateRoot(item);
        return 0;
    }
    Descend(item, path, leaf, pos);
    InsertAt(path, leaf, pos, item);
    return 0;
}

bool BTree::InsertIntoLeaf(PageRef& leaf, int pos, ItemBytes item)
{
    NodeView node(leaf.Image());
    if (node.Free() < static_cast<int>(item.size()) + 2)
        return false;
    node.InsertItem(pos, item);
    leaf.MarkDirty();
    ++m_header.itemCount;
    RecountLeaf(leaf);
    return true;
}

void BTree::InsertAt(Path& path, PageRef& leaf, int pos, ItemBytes item)
{
    if (InsertIntoLeaf(leaf, pos, item)) {
        RememberInsert(path, leaf, pos);
        return;
    }
    // A split can move items to other leaves, so the hint is made stale before it starts.
    ++m_changes;
    NodeView node(leaf.Image());
    // Tested before the split changes a page: at the level limit, a root without room for two
    // separators of the largest size could split and add a level.
    if (m_header.height >= kMaxLevels) {
        PageRef root = GetNode(m_header.root);
        if (NodeView(root.Image()).Free() <= kRootRoomAtMaxHeight)
            Damaged("B-tree would grow past its level limit");
    }
    BTreeItemList items(node);
    items.Insert(static_cast<size_t>(pos), item);
    ++m_header.itemCount;
    Overflow(path, leaf, std::move(items), 0, nullptr);
    // A separator that shrinks on the way up can leave a branch underfull and merge the root's
    // last two children; a root left with one child must go, or the next split below it finds
    // a node without neighbours.
    path.clear();
    leaf = PageRef();
    CollapseRoot();
}

int BTree::Remove(ItemBytes key)
{
    CheckItem(key, false);
    LoadLeafCounts();
    if (m_header.root == 0 || !m_file)
        return kKeyMissing;
    Path path;
    PageRef leaf;
    int pos = 0;
    if (!Descend(key, path, leaf, pos))
        return kKeyMissing;
    RemoveAt(path, leaf, pos);
    return 0;
}

// Removes the item at key together with the items after it that the callback accepts. The
// callback's second argument is the distance from the first item, starting at 1. The run stops at
// the end of the leaf, so the answer can be short of the whole run and a caller may have to ask
// again for the rest.
size_t BTree::RemoveRun(ItemBytes key, const std::function<bool(ItemBytes, size_t)>& follows)
{
    CheckItem(key, false);
    LoadLeafCounts();
    if (m_header.root == 0 || !m_file)
        return 0;
    Path path;
    PageRef leaf;
    int pos = 0;
    if (!Descend(key, path, leaf, pos))
        return 0;
    const NodeView node(leaf.Image());
    int count = 1;
    while (pos + count < node.Count() &&
           follows(node.Item(pos + count), static_cast<size_t>(count)))
        ++count;
    RemoveAt(path, leaf, pos, count);
    return static_cast<size_t>(count);
}

// Takes out the whole leaves between the leaf of first and the first leaf whose bound is past
// last, without opening them. The two end leaves keep their items, even those inside the range.
// With leaf bounds 10, 20, 30 and none, first 5 and last 25 free just the leaf bounded by 20.
size_t BTree::FreeLeavesWithin(ItemBytes first, ItemBytes last,
                               const std::function<uint32_t(ItemBytes, ItemBytes)>& itemsBetween,
                               Bytes* lastFreed)
{
    CheckItem(first, false);
    CheckItem(last, false);
    LoadLeafCounts();
    if (m_header.height < 2 || !m_file)
        return 0;
    const auto leafOf = [](const Path& path) {
        return NodeView(path.back().page.Image()).ChildAt(path.back().pos);
    };
    // The leaves after first's whose largest key is not past last, found from the branches.
    Path path;
    const uint32_t before = DescendBranches(first, path);
    ItemBytes bound = LeafBound(path);
    if (bound.empty() || CompareKeys(bound, last) >= 0)
        return 0;
    std::vector<Bytes> bounds{Bytes(bound.begin(), bound.end())}; // before's, then each leaf's
    std::vector<uint32_t> leaves;
    uint32_t after = 0;
    for (;;) {
        if (!StepToNextLeaf(path))
            Damaged("separator without a leaf after it");
        bound = LeafBound(path);
        if (bound.empty() || CompareKeys(bound, last) > 0) {
            after = leafOf(path);
            break;
        }
        leaves.push_back(leafOf(path));
        bounds.emplace_back(bound.begin(), bound.end());
    }
    path.clear();
    if (leaves.empty())
        return 0;
    PageRef left = GetNode(before), right = GetNode(after);
    NodeView l(left.Image()), r(right.Image());
    // No page has been changed yet, so a leaf chain that disagrees with the branches can still be
    // answered with 0.
    if (!l.IsLeaf() || !r.IsLeaf() || l.Next() != leaves.front() || r.Prev() != leaves.back())
        return 0;
    for (size_t i = 0; i < leaves.size(); ++i) {
        // Found again by its largest key each time: taking a leaf out may move branch items.
        if (DescendBranches(bounds[i + 1], path) != leaves[i])
            Damaged("level chain does not match the tree");
        // The leaf stays unread, so the callback works out its item count from the bounds on
        // either side of it. The min keeps the unsigned total from wrapping below zero.
        m_header.itemCount -= std::min(m_header.itemCount, itemsBetween(bounds[i], bounds[i + 1]));
        ApplyToParent(path, Carry{true, {}});
        path.clear();
        if (m_listener)
            m_listener->OnLeafRemoved(leaves[i]);
        m_file->FreeUnreadPage(leaves[i]);
    }
    // The freed leaves never had their links mended one by one; the two end leaves are joined once
    // across the whole gap.
    l.SetNext(after);
    r.SetPrev(before);
    left.MarkDirty();
    right.MarkDirty();
    left = PageRef();
    right = PageRef();
    CollapseRoot();
    if (lastFreed)
        *lastFreed = std::move(bounds.back());
    return leaves.size();
}

void BTree::RemoveAt(Path& path, PageRef& leaf, int pos)
{
    RemoveAt(path, leaf, pos, 1);
}

void BTree::RemoveAt(Path& path, PageRef& leaf, int pos, int removed)
{
    m_changes += static_cast<uint64_t>(removed);
    NodeView node(leaf.Image());
    const int count = node.Count();
    m_header.itemCount -= std::min<uint32_t>(m_header.itemCount, static_cast<uint32_t>(removed));
    // A root leaf losing all its items empties the tree. objectCount outlives the header reset, so
    // InsertOrReplace can take out its only item and put it back without losing that number.
    if (path.empty() && count == removed) {
        if (m_listener)
            m_listener->OnLeafRemoved(leaf.Offset());
        const uint32_t offset = leaf.Offset();
        leaf = PageRef();
        m_file->FreePage(offset);
        const uint32_t objects = m_header.objectCount;
        m_header = BTreeHeader{};
        m_header.objectCount = objects;
        return;
    }
    const bool wasLast = pos + removed == count;
    // The room the items and their slots free. A run rebalances once, not at each item past
    // half: the items left are the same.
    int size = 0;
    for (int i = pos; i < pos + removed; ++i)
        size += static_cast<int>(node.Item(i).size()) + 2;
    // Free space now plus the room gained shows how empty the leaf will be. If the capacity were
    // 1000, 300 free and 250 gained would make 550, past the half of 500, and Underflow would
    // rebalance. A root leaf has no neighbours to share with and is exempt.
    if (!path.empty() && node.Free() + size > kLeafCapacity / 2) {
        BTreeItemList items(node);
        for (int i = 0; i < removed; ++i)
            items.Erase(static_cast<size_t>(pos));
        Bytes newMax;
        if (wasLast && !items.empty())
            newMax = KeyOf(items.back());
        Underflow(path, leaf, std::move(items), 0, newMax.empty() ? nullptr : &newMax);
    } else {
        for (int i = 0; i < removed; ++i)
            node.RemoveItem(pos);
        leaf.MarkDirty();
        RecountLeaf(leaf);
        // Removing at the end lowers the leaf's largest key, so its separator is rewritten. With
        // 10 items and 3 removed from position 7, item 6 is the new largest. A leaf with a parent
        // that loses everything has gone to Underflow above, so an item is left here.
        if (wasLast && !path.empty())
            ApplyToParent(
                path,
                Carry{false, {Separator{KeyOf(node.Item(count - removed - 1)), leaf.Offset()}}});
    }
    CollapseRoot();
}

void BTree::CollapseRoot()
{
    // A branch without separators has only its right child, which takes over as root. The loop
    // goes on because that child may be in the same state. Once a leaf becomes the root, it is
    // also the first and last leaf.
    while (m_header.height > 1) {
        PageRef root = GetNode(m_header.root);
        const NodeView node(root.Image());
        if (node.IsLeaf() || node.Count() > 0)
            return;
        ++m_changes;
        const uint32_t child = node.RightChild();
        root = PageRef();
        m_file->FreePage(m_header.root);
        PageRef page = GetNode(child);
        const NodeView newRoot(page.Image());
        if (newRoot.Prev() != 0 || newRoot.Next() != 0)
            Damaged("only child of the root has neighbours");
        m_header.root = child;
        --m_header.height;
        if (newRoot.IsLeaf())
            m_header.firstLeaf = m_header.lastLeaf = child;
    }
}

void BTree::RemoveAll()
{
    ++m_changes;
    if (m_header.root != 0) {
        if (m_header.height > kMaxLevels)
            Damaged("B-tree header with a bad root or height");
        // The walk down the left edge notes the first node of each level and checks the node types
        // before any page is freed. The levels are then freed along their Next chains, leaves
        // first.
        std::vector<uint32_t> firstOfLevel;
        uint32_t offset = m_header.root;
        for (int level = m_header.height; level >= 1; --level) {
            if (offset == 0)
                Damaged("branch without the needed child");
            firstOfLevel.push_back(offset);
            PageRef page = GetNode(offset);
            const NodeView node(page.Image());
            if (node.IsLeaf() != (level == 1))
                Damaged("node at the wrong level");
            if (level > 1)
                offset = node.Count() > 0 ? node.Child(0) : node.RightChild();
        }
        std::unordered_set<uint32_t> freed;
        for (auto it = firstOfLevel.rbegin(); it != firstOfLevel.rend(); ++it) {
            for (uint32_t at = *it; at != 0;) {
                // Catches a page reached twice, on one level or on two, before it would be freed a
                // second time.
                if (!freed.insert(at).second)
                    Damaged("level chain runs in a circle");
                PageRef page = GetNode(at);
                const uint32_t next = NodeView(page.Image()).Next();
                page = PageRef();
                m_file->FreePage(at);
                at = next;
            }
        }
    }
    // Unlike the removal of the last item, this clears objectCount as well.
    m_header = BTreeHeader{};
    if (m_listener)
        m_listener->OnTreeEmptied();
}

// Places the cursor on key or where key would stand. Past the leaf's last item it keeps that leaf
// and is marked afterLast, even when more leaves follow; Advance then moves to the first item of
// the next leaf. In an empty tree the cursor is left as it was.
bool BTree::Seek(BTreeCursor& cursor, ItemBytes key) const
{
    if (m_header.root == 0 || !m_file)
        return false;
    Path path;
    PageRef leaf;
    int pos = 0;
    const bool found = Descend(key, path, leaf, pos);
    const int count = NodeView(leaf.Image()).Count();
    cursor.SetPosition(leaf.Offset(), pos,
                       pos < count ? BTreeCursor::onItem : BTreeCursor::afterLast);
    return found;
}

bool BTree::Advance(BTreeCursor& cursor) const
{
    if (cursor.Page() == 0)
        return false;
    PageRef page = GetNode(cursor.Page());
    const NodeView node(page.Image());
    if (cursor.Index() < node.Count() - 1) {
        cursor.SetPosition(cursor.Page(), cursor.Index() + 1, cursor.State());
        return true;
    }
    if (node.Next() == 0) {
        // Page 0 ends the walk: Advance and StepBack both answer false from here until the cursor
        // is positioned again.
        cursor.SetPosition(0, 0, BTreeCursor::afterLast);
        return false;
    }
    cursor.SetPosition(node.Next(), 0, BTreeCursor::onItem);
    return true;
}

bool BTree::StepBack(BTreeCursor& cursor) const
{
    if (cursor.Page() == 0)
        return false;
    if (cursor.Index() > 0) {
        cursor.SetPosition(cursor.Page(), cursor.Index() - 1, cursor.State());
        return true;
    }
    PageRef page = GetNode(cursor.Page());
    const uint32_t prev = NodeView(page.Image()).Prev();
    if (prev == 0) {
        // Unlike the far end, the start keeps the page, so the cursor still names the first leaf.
        cursor.SetPosition(cursor.Page(), 0, BTreeCursor::beforeFirst);
        return false;
    }
    PageRef previous = GetNode(prev);
    const int count = NodeView(previous.Image()).Count();
    // An empty leaf would give index -1 below, so it is reported as damage.
    if (count == 0)
        Damaged("empty leaf in the leaf chain");
    cursor.SetPosition(prev, count - 1, BTreeCursor::onItem);
    return true;
}

} // namespace qx
