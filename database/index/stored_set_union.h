// StoredSetUnion: the union of many record sets stored in an index tree (text or number
// keys), made from their images. A set of an author's few records decodes to every chunk from its
// first member to the end of the database; uniting hundreds of them as RecordSets walked and
// recounted those chunks once per set. Here only the chunks that hold members are ORed in, and the
// count is made once.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "database/record_set.h"

namespace qx {

class BTreeCursor;
class ChunkedObjectTree;

class StoredSetUnion {
public:
    // Whether a set, by its name, is to be taken.
    using NameTest = std::function<bool(const std::string& name)>;

    // Adds the members of the set stored under the key of the cursor's item (the first chunk
    // of its key, as BTreeCursor::MoveNext leaves it), read from the items there, unless
    // `takes` refuses the set's name (its text). An image that does not load raises
    // CDatabaseDamageException. With `next`: true when the item after the set's last chunk
    // holds another key, and `next` is left on it (in a sound tree, the next key's first chunk).
    bool AddAt(ChunkedObjectTree& tree, const BTreeCursor& cursor, const NameTest& takes = {},
               BTreeCursor* next = nullptr);
    // Adds the members of the set whose whole stored image (its chunks' data in order) is
    // `image`, unless `takes` refuses its name. An image that does not load raises
    // CArchiveException; `image` is only lent.
    void AddImage(std::vector<uint8_t>& image, const NameTest& takes = {});
    // Adds the members of other unions (on worker threads); they start again empty.
    void Merge(std::span<StoredSetUnion> parts);
    // The union (unnamed, unmarked); the union starts again empty.
    RecordSet Take();

private:
    void AddImage(const NameTest& takes);

    std::vector<RecordSet::Chunk> m_chunks; // from record 0
    std::vector<uint8_t> m_image;           // the image being read
    std::vector<uint8_t> m_key;             // its first item
};

} // namespace qx
