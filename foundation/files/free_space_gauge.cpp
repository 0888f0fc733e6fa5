/*
 * Answers from the last probe less the bytes written since, or probes again when that figure is
 * stale.
 */
#include "foundation/files/free_space_gauge.h"

#include <algorithm>

#include "foundation/files/file_services.h"

namespace qx {

FreeSpaceGauge::FreeSpaceGauge() : m_probe(&GetFreeDiskSpace) {}

uint64_t FreeSpaceGauge::Free(const std::filesystem::path& path, uint64_t written)
{
    const bool stale = !m_known || path != m_path || written < m_written ||
                       written - m_written >= kRecheckBytes || m_free < kLowSpaceBytes;
    if (stale) {
        m_free = m_probe(path);
        m_path = path;
        m_written = written;
        m_known = true;
        return m_free;
    }
    // The unknown value is a marker, not an amount; subtracting from it would make it look like a
    // real figure.
    if (m_free == kFreeSpaceUnknown)
        return m_free;
    return m_free - std::min(m_free, written - m_written);
}

} // namespace qx
