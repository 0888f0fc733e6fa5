// The end of a paged file's format: slots are named by 32-bit offsets, so no slot may end past
// kSlotOffsetLimit. A file that would grow past its limit raises CFileCapacityException, which
// names the cause rather than a full disk: nothing of the refused slot is written. It carries
// its message (naming the file) as its own text, so every report shows that message.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "foundation/messages/error_reports.h"
#include "platform/exceptions.h"

namespace qx {

inline constexpr uint64_t kSlotOffsetLimit = UINT32_MAX;

class CFileCapacityException : public CFileMessageException {
public:
    CFileCapacityException(const std::filesystem::path& path, unsigned messageId);

    unsigned m_messageId;
};

[[noreturn]] void ThrowCapacity(const std::filesystem::path& path, unsigned messageId);

// Throws a copy of a kept failure as the kind it is: a capacity failure stays one, so its
// message still names the cause.
[[noreturn]] void ThrowKeptFailure(const CFileException& failure);

} // namespace qx
