#include "database/storage/key_file.h"

#include "database/storage/storage_damage.h"
#include "platform/archive.h"
#include "resources/strings_database.h"

namespace qx {

KeyFile::KeyFile(uint16_t kind, uint16_t version, PageCache& cache)
    : BTPagedFile(kind, version, cache)
{
    SetCompressed(true);
    SetCapacityMessage(IDS_INDEX_FILE_AT_LIMIT);
}

void KeyFile::InitHeader()
{
    m_ownTree.Attach(this);
    BTPagedFile::InitHeader();
    if (!HasOwnTree())
        return;
    for (uint32_t i = 0; i < kLeafCountIndexCount; ++i) {
        m_ownTree.AddObject(m_indexes[i], kCachTag, i);
        m_indexes[i].MarkSaved();
    }
}

void KeyFile::ReadHeader()
{
    m_ownTree.Attach(this);
    BTPagedFile::ReadHeader();
    for (LeafCountIndex& index : m_indexes)
        index.Clear();
    if (!HasOwnTree())
        return;
    // Read when first needed: the indexes of a large file take thousands of pages.
    for (uint32_t i = 0; i < kLeafCountIndexCount; ++i)
        m_indexes[i].SetPendingLoad([this, i](std::vector<LeafCountIndex::Entry>& entries) {
            return LoadIndex(i, entries);
        });
}

bool KeyFile::LoadIndex(uint32_t i, std::vector<LeafCountIndex::Entry>& entries)
{
    // The indexes are a cache: one that cannot be read is rebuilt from its tree.
    LeafCountIndex stored;
    try {
        if (!m_ownTree.ReadObject(stored, kCachTag, i))
            return false;
    } catch (const CDatabaseDamageException&) {
        return false;
    }
    entries = std::move(stored.MutableEntries());
    return true;
}

void KeyFile::WriteHeader()
{
    // Only indexes that changed: a session that changed nothing writes nothing.
    if (HasOwnTree())
        for (uint32_t i = 0; i < kLeafCountIndexCount; ++i)
            if (m_indexes[i].IsModified()) {
                m_ownTree.ReplaceObject(m_indexes[i], kCachTag, i);
                m_indexes[i].MarkSaved();
            }
    BTPagedFile::WriteHeader();
}

void KeyFile::SerializeHeader(CArchive& ar)
{
    BTPagedFile::SerializeHeader(ar);
    if (HasOwnTree())
        m_ownTree.Serialize(ar);
}

void KeyFile::OnClosed()
{
    BTPagedFile::OnClosed();
    for (LeafCountIndex& index : m_indexes)
        index.Clear();
    m_ownTree.Attach(nullptr);
}

void KeyFile::OnAborted()
{
    KeyFile::OnClosed();
}

} // namespace qx
