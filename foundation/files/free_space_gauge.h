// FreeSpaceGauge: the free space of the disk a writer writes to, asked of the system once per so
// many bytes written instead of before every write (a statvfs for each saved record showed in
// import profiles).
//
// The writer keeps a running total of what it has written (for a database, how far its files
// reach) and passes it to Free with the path it writes. Between two questions to the system the
// gauge answers the last figure less what was written since; it asks again once that passes the
// recheck bytes, when the total goes down (files reopened or made smaller), when the path
// changes, and every time while the disk is nearly full, so that a save near the end of the
// disk is judged on the system's own figure. Single-threaded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <utility>

namespace qx {

class FreeSpaceGauge {
public:
    // Answers the free bytes for a path (kFreeSpaceUnknown when the system cannot tell).
    using Probe = std::function<uint64_t(const std::filesystem::path&)>;

    // Bytes written between two questions to the system.
    static constexpr uint64_t kRecheckBytes = uint64_t{1} << 20;
    // Below this much free space every call asks the system.
    static constexpr uint64_t kLowSpaceBytes = uint64_t{64} << 20;

    // By default the probe is GetFreeDiskSpace (file_services.h).
    FreeSpaceGauge();
    explicit FreeSpaceGauge(Probe probe) : m_probe(std::move(probe)) {}

    // The free bytes on the disk of path once `written` bytes are written (the writer's total).
    uint64_t Free(const std::filesystem::path& path, uint64_t written);

private:
    Probe m_probe;
    bool m_known = false;
    std::filesystem::path m_path; // what the last answer was for
    uint64_t m_free = 0;          // the system's last answer
    uint64_t m_written = 0;       // the total it was given at
};

} // namespace qx
