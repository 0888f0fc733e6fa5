// A disk that fills up under CFile for tests: among the writes and length changes of the files
// it is told to count, the one numbered `room` (from 0) fails with diskFull, as ENOSPC would.
// Header-only; main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <utility>

#include "platform/exceptions.h"
#include "platform/file_watch.h"

namespace qx::test {

class FullDisk : public FileChangeWatcher {
public:
    using Filter = std::function<bool(const std::filesystem::path&)>;

    // room -1 never fills: the disk only counts.
    FullDisk(long room, Filter counts)
        : m_writesLeft(room), m_counts(std::move(counts)), m_previous(SetFileChangeWatcher(this))
    {
    }
    ~FullDisk() override { SetFileChangeWatcher(m_previous); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    long Writes() const { return m_writes; }

    void OnWrite(const std::filesystem::path& path, uint64_t, const void*, size_t) override
    {
        Use(path);
    }
    void OnSetLength(const std::filesystem::path& path, uint64_t) override { Use(path); }
    void OnSync(const std::filesystem::path&) override {}
    void OnRemove(const std::filesystem::path&) override {}
    void OnRename(const std::filesystem::path&, const std::filesystem::path&) override {}

private:
    void Use(const std::filesystem::path& path)
    {
        if (!m_counts(path))
            return;
        ++m_writes;
        if (m_writesLeft >= 0 && m_writesLeft-- == 0)
            CFileException::Throw(CFileException::diskFull, ENOSPC, path);
    }

    long m_writesLeft;
    long m_writes = 0;
    Filter m_counts;
    FileChangeWatcher* m_previous;
};

} // namespace qx::test
