#include "app/search/stored_set_union.h"

#include "database/packed_chunk.h"
#include "database/storage/btree_cursor.h"
#include "database/storage/btree_node.h"
#include "database/storage/chunked_object_tree.h"
#include "database/storage/page_store.h"
#include "database/storage/storage_damage.h"
#include "foundation/styled_string_archive.h"
#include "platform/archive.h"
#include "platform/file.h"

namespace qx {
namespace {

constexpr uint32_t kMaxChunks = 0x10000; // chunk numbers are 16-bit

// The packed form of a chunk without members: a zero byte repeated to 128.
bool IsEmptyImage(const uint8_t* packed, uint8_t length)
{
    return length == 3 && packed[0] == 0 && packed[1] == 0 &&
           packed[2] == RecordSet::kChunkBytes - 1;
}

} // namespace

// ORs the chunks of a record set's image (record_set.h) into the union. The name and counts
// are read through an archive; the chunks, mostly empty, straight from the bytes.
void StoredSetUnion::AddImage(const NameTest& takes)
{
    CMemFile file(m_image.data(), m_image.size());
    CArchive ar(&file, CArchive::load, 512); // the usual image is a few hundred bytes
    CStyledString name;
    LoadStyledString(ar, name);
    if (takes && !takes(name.GetText()))
        return;
    uint32_t storedCount = 0;
    uint16_t chunkCount = 0;
    ar >> storedCount >> chunkCount;
    const uint8_t* at = m_image.data() + (m_image.size() - ar.BytesLeft());
    const uint8_t* const end = m_image.data() + m_image.size();
    for (size_t c = 0; c < chunkCount; ++c) {
        if (at == end)
            ar.ThrowException(CArchiveException::endOfFile);
        const uint8_t length = *at++;
        const size_t size = length == 0 ? RecordSet::kChunkBytes : length;
        if (length >= RecordSet::kChunkBytes || static_cast<size_t>(end - at) < size)
            ar.ThrowException(CArchiveException::endOfFile);
        const uint8_t* bytes = at;
        at += size;
        if (length != 0 && IsEmptyImage(bytes, length))
            continue;
        if (m_chunks.size() <= c)
            m_chunks.resize(c + 1);
        RecordSet::Chunk& into = m_chunks[c];
        if (length == 0) {
            for (size_t i = 0; i < RecordSet::kChunkBytes; ++i)
                into[i] |= bytes[i];
        } else if (!OrPackedRecordChunk(bytes, length, into)) {
            ar.ThrowException(CArchiveException::endOfFile);
        }
    }
}

void StoredSetUnion::AddAt(ChunkedObjectTree& tree, const BTreeCursor& cursor,
                           const NameTest& takes)
{
    // The chunks of one key are its consecutive items; at most kMaxChunks of them, so a
    // damaged (looping) leaf chain still ends.
    m_image.clear();
    BTreeCursor at = cursor;
    std::vector<uint8_t> first;
    for (uint32_t chunks = 0; chunks < kMaxChunks; ++chunks) {
        PageRef page = tree.GetNode(at.Page());
        const NodeView node(page.Image());
        if (at.Index() >= node.Count())
            break;
        const ItemBytes item = node.Item(at.Index());
        if (chunks == 0)
            first.assign(item.begin(), item.end());
        else if (tree.ComparePrimaryKeys(item, first) != 0)
            break;
        const ItemBytes data = tree.ChunkData(item);
        m_image.insert(m_image.end(), data.begin(), data.end());
        if (!tree.Advance(at))
            break;
    }
    try {
        AddImage(takes);
    } catch (const CArchiveException& e) {
        ThrowDamage(tree.File() ? tree.File()->DamagePath() : std::filesystem::path(),
                    "a record set does not load from its chunks: " + e.GetErrorMessage());
    }
}

RecordSet StoredSetUnion::Take()
{
    // Loaded from an image of raw chunks: a set of many members costs a copy per chunk, not a
    // call per member.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        StoreStyledString(ar, CStyledString());
        ar << uint32_t{0} << static_cast<uint16_t>(m_chunks.size());
        for (const RecordSet::Chunk& chunk : m_chunks) {
            ar << uint8_t{0};
            ar.Write(chunk.data(), chunk.size());
        }
        ar.Close();
    }
    m_chunks.clear();
    RecordSet set;
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    set.Serialize(ar);
    return set;
}

} // namespace qx
