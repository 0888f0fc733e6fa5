// Every item of a tree in key order, as stored: compares trees whatever their page layout.
#pragma once

#include <cstdint>
#include <vector>

#include "database/storage/btree.h"
#include "database/storage/btree_cursor.h"
#include "database/storage/btree_node.h"

namespace qx::test {

inline std::vector<std::vector<uint8_t>> StoredItems(const BTree& tree)
{
    std::vector<std::vector<uint8_t>> items;
    BTreeCursor cursor(&tree);
    if (!cursor.MoveFirst())
        return items;
    do {
        PageRef page = tree.GetNode(cursor.Page());
        const NodeView node(page.Image());
        if (cursor.Index() < node.Count()) {
            const ItemBytes item = node.Item(cursor.Index());
            items.emplace_back(item.begin(), item.end());
        }
    } while (tree.Advance(cursor));
    return items;
}

} // namespace qx::test
