// Damage found in a database file.
//
// Every reader of stored pages (paged-file headers, free lists, compressed slots, B-tree nodes)
// reports what it cannot trust with this exception: an archive exception of cause badIndex that
// names the file, so command handlers show their usual "repair with Rebuild" message. The detail
// says what was wrong, for logs and tests; it never decides anything.
#pragma once

#include <filesystem>
#include <string>

#include "platform/exceptions.h"

namespace qx {

class CDatabaseDamageException : public CArchiveException {
public:
    CDatabaseDamageException(std::filesystem::path path, std::string detail)
        : CArchiveException(badIndex, std::move(path)), m_detail(std::move(detail))
    {
    }
    std::string GetErrorMessage() const override;

    std::string m_detail;
};

[[noreturn]] void ThrowDamage(const std::filesystem::path& path, std::string detail);

} // namespace qx
