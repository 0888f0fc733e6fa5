/*
 * Throws the damage exception and builds its message, putting the detail in brackets after the
 * base text when there is one.
 */
#include "database/storage/storage_damage.h"

namespace qx {

std::string CDatabaseDamageException::GetErrorMessage() const
{
    std::string text = CArchiveException::GetErrorMessage();
    if (!m_detail.empty())
        text += " (" + m_detail + ")";
    return text;
}

void ThrowDamage(const std::filesystem::path& path, std::string detail)
{
    throw CDatabaseDamageException(path, std::move(detail));
}

} // namespace qx
