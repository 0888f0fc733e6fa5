// A watcher of the changes files go through, told of each before it is made: CFile's writes,
// length changes, syncs, removals and renames, and the database journal's own. Tests install
// one to model what a power loss would keep of them (tests/support/power_loss_disk.h); the
// program installs none, and then each change costs one test of a null pointer. A watcher
// may throw to stop the change. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace qx {

class FileChangeWatcher {
public:
    virtual ~FileChangeWatcher() = default;
    virtual void OnWrite(const std::filesystem::path& path, uint64_t offset, const void* bytes,
                         size_t count) = 0;
    // A new length (0 also when a file is created or truncated by its opening).
    virtual void OnSetLength(const std::filesystem::path& path, uint64_t length) = 0;
    // Everything written to the file so far reaches the disk.
    virtual void OnSync(const std::filesystem::path& path) = 0;
    virtual void OnRemove(const std::filesystem::path& path) = 0;
    virtual void OnRename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
};

// The watcher in use, nullptr when none.
FileChangeWatcher* GetFileChangeWatcher();
// Installs a watcher (not owned; nullptr removes it); answers the previous one.
FileChangeWatcher* SetFileChangeWatcher(FileChangeWatcher* watcher);

} // namespace qx
