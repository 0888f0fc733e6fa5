// The cursor operations over number-key and text-key trees.
#include <algorithm>

#include "database/storage/btree_cursor.h"
#include "database/storage/leaf_count_index.h"
#include "database/storage/number_key_tree.h"
#include "database/storage/text_key_tree.h"
#include "foundation/text/char_tables.h"

namespace qx {
namespace {

// Typed keys are at most this long (the upper-casing buffer of typed texts).
constexpr size_t kMaxTypedText = 255;

} // namespace

// A result of 0 is ambiguous: it means either no item under the cursor or an item whose key is 0.
uint32_t BTreeCursor::GetNumberKey() const
{
    return OnExistingItem() ? LoadNumberKey(GetKey()) : 0;
}

bool BTreeCursor::ReadNumberObjectInto(CObject& fresh, uint32_t key)
{
    // The cast yields null both for no tree and for a tree of another kind, so either returns
    // false.
    auto* tree = dynamic_cast<const NumberKeyTree*>(m_tree);
    return tree && tree->ReadObjectInto(fresh, NumberKeyTree::MainKey(key));
}

std::string BTreeCursor::GetKeyText() const
{
    return OnExistingItem() ? TextKeyTree::ItemText(GetKey()) : std::string();
}

// The text is sought as given, without the upper-casing IndexOfText does; chunk 0 sorts ahead of
// the text's later chunks.
bool BTreeCursor::SeekText(const std::string& text)
{
    return m_tree && m_tree->Seek(*this, TextKeyTree::SetItemText(text, 0));
}

bool BTreeCursor::ReadObjectInto(CObject& fresh)
{
    auto* tree = dynamic_cast<const TextKeyTree*>(m_tree);
    // The key is rebuilt from the text alone, which drops the item's chunk number.
    return tree && OnExistingItem() &&
           tree->ReadObjectInto(fresh, TextKeyTree::MainKey(GetKeyText()));
}

int32_t BTreeCursor::IndexOfText(const std::string& text)
{
    if (!m_tree || m_tree->ObjectCount() == 0)
        return -1;
    std::string upper = text.substr(0, std::min(text.size(), kMaxTypedText));
    UpperCaseString(upper);
    if (m_tree->Header().root == 0)
        return 0;
    // The result is ignored: a text without an exact match still gets a position, counted from
    // where the cursor lands.
    m_tree->Seek(*this, TextKeyTree::SetItemText(upper, 0));
    if (LeafCountIndex* index = m_tree->GetLeafCountIndex()) {
        uint32_t count = 0;
        if (index->IndexOf(m_page, m_index, count))
            return static_cast<int32_t>(count);
    }
    // Reached when the tree has no index or the index cannot place this leaf.
    return static_cast<int32_t>(CountObjectsBefore());
}

} // namespace qx
