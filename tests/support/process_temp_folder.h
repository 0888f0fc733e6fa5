// Test helper: this process's temporary folder started afresh inside a folder of the test's own.
#pragma once

#include <cstddef>
#include <filesystem>

#include "foundation/files/temp_folder.h"
#include "tests/support/temp_dir.h"

namespace qx::test {

// Points TMPDIR at a fresh folder and makes the process's temporary folder start inside it,
// so a test sees every temporary file the code makes or leaves, wherever an earlier test had
// the process's folder; the process's folder goes with the object.
class ScopedProcessTempFolder {
public:
    ScopedProcessTempFolder() { RemoveProcessTempFolder(); }
    ~ScopedProcessTempFolder() { RemoveProcessTempFolder(); }
    ScopedProcessTempFolder(const ScopedProcessTempFolder&) = delete;
    ScopedProcessTempFolder& operator=(const ScopedProcessTempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_tmp.Path(); }
    // The files left in it (the process's folder and the user's folder above it do not count).
    std::size_t FileCount() const { return m_tmp.FileCount(); }

private:
    ScopedTempFolder m_tmp;
};

} // namespace qx::test
