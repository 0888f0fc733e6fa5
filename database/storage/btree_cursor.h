// BTreeCursor: a position in the items of a B-tree (leaf page, item index within it, state),
// and the object-level walks over it.
//
// The key kinds (chunked_object_tree.h) store an object as consecutive items (chunks) with tie
// values 0, 1, 2, ...; the object moves below land on the first chunk (tie value 0) of each
// object. BTree::Seek places a cursor; BTree::Advance and BTree::StepBack move it item by item.
//
// A position (page, index, state) is valid only while the tree is unchanged: an insertion or a
// removal may move items between leaves, so callers keep positions only across reads and re-seek
// after a change. Moves answer false at the ends; reading a page may raise the file's exceptions
// and database damage, and so does a leaf chain that runs out of key order or loops (so a walk
// over a damaged file always ends). A cursor without a tree answers false (or an empty key) to
// everything.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qx {

class BTree;
class CObject;

class BTreeCursor {
public:
    enum State : int { onItem = 0, beforeFirst = 1, afterLast = 2 };

    // Page 0, index 0, state beforeFirst.
    explicit BTreeCursor(const BTree* tree = nullptr) : m_tree(tree) {}

    void SetPosition(uint32_t page, int32_t index, int state)
    {
        m_page = page;
        m_index = index;
        m_state = state;
    }
    const BTree* Tree() const { return m_tree; }
    uint32_t Page() const { return m_page; }
    int32_t Index() const { return m_index; }
    int State() const { return m_state; }

    // The key bytes (BTree::GetKeyLength) of the current item; empty when not on an item.
    std::vector<uint8_t> GetKey() const;

    // First object: true and onItem when the tree has items, else false and beforeFirst.
    bool MoveFirst();
    // First chunk of the last object; false (afterLast) for an empty tree.
    bool MoveLast();
    // First item whose main key differs from the current one; false at the end (page 0,
    // afterLast). A cursor with page 0 stays where it is.
    bool MoveNext();
    // First chunk of the previous object; false at the beginning (beforeFirst, on the first
    // item). A cursor with page 0 stays where it is.
    bool MovePrev();
    // Object n (from 0): through the tree's LeafCountIndex when it has one, else by counting
    // from the first leaf. False when the tree has n objects or fewer.
    bool MoveToIndex(uint32_t n);
    // The number of objects before the cursor's position (counted without an index, from the
    // first leaf up to the cursor's leaf and index).
    uint32_t CountObjectsBefore() const;

    // --- Over number-key trees (NumberKeyTree).
    // The u32 key at the start of the current item; 0 without a tree or off an item.
    uint32_t GetNumberKey() const;
    // NumberKeyTree::ReadObject of key on the cursor's tree (false for another kind of tree).
    template <class T> bool ReadNumberObject(T& object, uint32_t key);

    // --- Over text-key trees (TextKeyTree).
    // The text of the current item; empty without a tree or off an item.
    std::string GetKeyText() const;
    // Seeks (text, chunk 0); true when that key exists.
    bool SeekText(const std::string& text);
    // TextKeyTree::ReadObject of the current item's text (false for another kind of tree).
    template <class T> bool ReadObject(T& object);
    // -1 when the tree holds no objects; else seeks the text upper-cased (Windows-1252 case
    // table, at most 255 bytes) and answers the number of objects before the position found.
    int32_t IndexOfText(const std::string& text);

private:
    // Objects met out of key order mean a damaged (possibly looping) leaf chain: damage, so
    // a walk of MoveNext or MovePrev calls always ends.
    [[noreturn]] void ThrowKeysOutOfOrder() const;
    // Whether the cursor is on an existing item of its tree (page set, index inside the leaf).
    bool OnExistingItem() const;
    // Loads into the given fresh object; the typed templates above move it into place only
    // when the load succeeded.
    bool ReadNumberObjectInto(CObject& fresh, uint32_t key);
    bool ReadObjectInto(CObject& fresh);

    uint32_t m_page = 0; // current leaf; 0 after falling off the end
    int32_t m_index = 0; // item within the leaf
    int m_state = beforeFirst;
    const BTree* m_tree;
};

template <class T> bool BTreeCursor::ReadNumberObject(T& object, uint32_t key)
{
    T loaded;
    if (!ReadNumberObjectInto(loaded, key))
        return false;
    object = std::move(loaded);
    return true;
}

template <class T> bool BTreeCursor::ReadObject(T& object)
{
    T loaded;
    if (!ReadObjectInto(loaded))
        return false;
    object = std::move(loaded);
    return true;
}

} // namespace qx
