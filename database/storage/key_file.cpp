#include "database/storage/key_file.h"

#include "database/storage/storage_damage.h"
#include "platform/archive.h"

namespace qx {

KeyFile::KeyFile(uint16_t kind, uint16_t version) : BTPagedFile(kind, version)
{
    SetCompressed(true);
}

void KeyFile::InitHeader()
{
    m_ownTree.Attach(this);
    BTPagedFile::InitHeader();
    if (!HasOwnTree())
        return;
    for (uint32_t i = 0; i < kLeafCountIndexCount; ++i)
        m_ownTree.AddObject(m_indexes[i], kCachTag, i);
}

void KeyFile::ReadHeader()
{
    m_ownTree.Attach(this);
    BTPagedFile::ReadHeader();
    for (LeafCountIndex& index : m_indexes)
        index.Clear();
    if (!HasOwnTree())
        return;
    for (uint32_t i = 0; i < kLeafCountIndexCount; ++i) {
        // The indexes are a cache: one that cannot be read is rebuilt from its tree.
        try {
            m_ownTree.ReadObject(m_indexes[i], kCachTag, i);
        } catch (const CDatabaseDamageException&) {
            m_indexes[i].Clear();
        }
    }
}

void KeyFile::WriteHeader()
{
    if (HasOwnTree())
        for (uint32_t i = 0; i < kLeafCountIndexCount; ++i)
            m_ownTree.ReplaceObject(m_indexes[i], kCachTag, i);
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
