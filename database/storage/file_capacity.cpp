/*
 * Builds the capacity failure's text from a string resource and the file's display name, and
 * throws kept failures again by value with their kind intact.
 */
#include "database/storage/file_capacity.h"

#include "foundation/files/paths.h"
#include "foundation/messages/messages.h"

namespace qx {

CFileCapacityException::CFileCapacityException(const std::filesystem::path& path,
                                               unsigned messageId)
    : CFileMessageException(
          FormatString(LoadResourceString(messageId), {GetFileDisplayName(path, "")}),
          genericException, 0, path),
      m_messageId(messageId)
{
}

void ThrowCapacity(const std::filesystem::path& path, unsigned messageId)
{
    throw CFileCapacityException(path, messageId);
}

void ThrowKeptFailure(const CFileException& failure)
{
    // Throwing `failure` itself would copy only its static type, CFileException, and lose
    // m_messageId.
    if (const auto* capacity = dynamic_cast<const CFileCapacityException*>(&failure))
        throw CFileCapacityException(*capacity);
    throw CFileException(failure);
}

} // namespace qx
