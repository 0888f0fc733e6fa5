#include "database/storage/file_capacity.h"

#include "foundation/files/paths.h"
#include "foundation/messages/messages.h"

namespace qx {

std::string CFileCapacityException::GetErrorMessage() const
{
    return FormatString(LoadResourceString(m_messageId), {GetFileDisplayName(m_strFileName, "")});
}

void ThrowCapacity(const std::filesystem::path& path, unsigned messageId)
{
    throw CFileCapacityException(path, messageId);
}

} // namespace qx
