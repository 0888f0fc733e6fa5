/*
 * Keeps record sets as values in B-trees and answers searches by uniting them. Changes to a set go
 * through one pair of templates, which read the whole set, alter it in memory and write it back,
 * with overloads of Store choosing the call that suits the kind of tree. Range lookups clear the
 * result first, place a cursor and unite the set of each key they pass. The prefix lookup first
 * tries to work on copies of leaves and walks the cursor when that gives no answer.
 */
#include "database/index/record_set_tree.h"

#include <span>

#include "database/index/stored_set_range.h"
#include "database/storage/btree_cursor.h"
#include "database/storage/number_key_tree.h"
#include "database/storage/text_key_tree.h"
#include "foundation/styled_string.h"

namespace qx {
namespace {

void Store(TextKeyTree& tree, const std::string& text, RecordSet& set)
{
    tree.StoreObject(set, text);
}
void Store(NumberKeyTree& tree, uint32_t key, RecordSet& set)
{
    tree.ReplaceObject(set, key);
}

// Writes that may empty a set come through here, so that an empty set removes its key instead of
// being stored.
template <class Tree, class Key> void StoreOrRemove(Tree& tree, const Key& key, RecordSet& set)
{
    if (set.Count() == 0)
        tree.RemoveObject(key);
    else
        Store(tree, key, set);
}

template <class Tree, class Key>
void AddTo(Tree& tree, const Key& key, int32_t n, const CStyledString* name)
{
    if (n < 0) // never a member: storing would leave a key with an empty set
        return;
    RecordSet set;
    // The answer is not needed: a missing key leaves the set empty and n becomes its first member.
    tree.ReadObject(set, key);
    if (set.Contains(n))
        return;
    // Reached only when n is new, so adding an existing member again never renames the set.
    if (name && !name->IsEmpty())
        set.SetName(*name);
    set.Add(n);
    Store(tree, key, set);
}

template <class Tree, class Key> void RemoveFrom(Tree& tree, const Key& key, int32_t n)
{
    RecordSet set;
    if (!tree.ReadObject(set, key))
        return;
    // An empty stored set goes on, so that its key is removed below. With {4, 9} stored, removing
    // 7 returns here, removing 4 stores {9}, and removing 9 after that drops the key.
    if (!set.Contains(n) && set.Count() > 0)
        return;
    set.Remove(n);
    StoreOrRemove(tree, key, set);
}

void UniteAtCursor(BTreeCursor& cursor, RecordSet& result)
{
    RecordSet set;
    if (cursor.ReadObject(set))
        result.UnionWith(set);
}

// Seeks text and answers whether it is a key. A seek may rest past the last item of a leaf
// that has a next one; the cursor then moves on to the first item after text.
bool SeekForward(TextKeyTree& tree, BTreeCursor& cursor, const std::string& text)
{
    // The answer is kept before the cursor may move on, since it tells about text and not about
    // the item the cursor ends on.
    const bool found = cursor.SeekText(text);
    if (cursor.Page() != 0 && cursor.State() == BTreeCursor::afterLast)
        tree.Advance(cursor);
    return found;
}

bool OnItem(const BTreeCursor& cursor)
{
    return cursor.Page() != 0 && cursor.State() == BTreeCursor::onItem;
}

} // namespace

RecordSet ReadRecordSet(TextKeyTree& tree, const std::string& text)
{
    RecordSet set;
    tree.ReadObject(set, text);
    return set;
}

void AddToRecordSet(TextKeyTree& tree, const std::string& text, int32_t n,
                    const CStyledString* name)
{
    AddTo(tree, text, n, name);
}

void RemoveFromRecordSet(TextKeyTree& tree, const std::string& text, int32_t n)
{
    RemoveFrom(tree, text, n);
}

void AddToRecordSet(NumberKeyTree& tree, uint32_t key, int32_t n)
{
    AddTo(tree, key, n, nullptr);
}

void RemoveFromRecordSet(NumberKeyTree& tree, uint32_t key, int32_t n)
{
    RemoveFrom(tree, key, n);
}

void StoreRecordSet(TextKeyTree& tree, const std::string& text, RecordSet& set)
{
    StoreOrRemove(tree, text, set);
}

void StoreRecordSet(NumberKeyTree& tree, uint32_t key, RecordSet& set)
{
    StoreOrRemove(tree, key, set);
}

void LookupRecordSet(TextKeyTree& tree, const std::string& text, RecordSet& result)
{
    result = ReadRecordSet(tree, text);
}

void RecordSetsBefore(TextKeyTree& tree, const std::string& text, RecordSet& result)
{
    result = RecordSet();
    BTreeCursor cursor(&tree);
    // Whether text is a key does not matter: the loop steps back before it reads, so the set of
    // text itself is never united.
    cursor.SeekText(text);
    while (cursor.MovePrev())
        UniteAtCursor(cursor, result);
}

void RecordSetsAfter(TextKeyTree& tree, const std::string& text, RecordSet& result)
{
    result = RecordSet();
    BTreeCursor cursor(&tree);
    // Only an exact hit is stepped over. Otherwise the cursor already rests on the first later
    // key, and another step would lose that key's set.
    if (SeekForward(tree, cursor, text))
        cursor.MoveNext();
    for (; OnItem(cursor); cursor.MoveNext())
        UniteAtCursor(cursor, result);
}

void RecordSetsWithPrefix(TextKeyTree& tree, const std::string& prefix, RecordSet& result,
                          size_t workerLeaves)
{
    result = RecordSet();
    // An empty prefix matches every key and has no end text to bound a range, so it goes straight
    // to the cursor walk.
    if (!prefix.empty()) {
        const StoredSetRange range =
            TextRange(prefix, TextsWithPrefixEnd(prefix), [](const std::string&) { return true; });
        StoredSetUnion sets;
        // The result is taken over only on success; otherwise it is still empty for the walk
        // below.
        if (UniteRangeFromLeafCopies(tree, range, workerLeaves, std::span(&sets, 1))) {
            result = sets.Take();
            return;
        }
    }
    BTreeCursor cursor(&tree);
    SeekForward(tree, cursor, prefix);
    for (; OnItem(cursor); cursor.MoveNext()) {
        // Keys sharing a prefix lie side by side in the tree, so the first one that differs ends
        // the walk.
        if (cursor.GetKeyText().compare(0, prefix.size(), prefix) != 0)
            break;
        UniteAtCursor(cursor, result);
    }
}

} // namespace qx
