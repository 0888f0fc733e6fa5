// Read-only mappings of files, so that copies on many threads cost a page fault once instead
// of a system call each.
//
// A file's mapping comes from a FileMapper handed to whoever maps it: FileMapper::System()
// maps with mmap, a test may hand a fake. The system's copies are guarded: reading mapped
// bytes the file no longer holds (cut short by a program that ignores our lock, an
// input/output error) raises SIGBUS, which a process-wide handler turns into a failed copy on
// the copying thread; a SIGBUS anywhere else goes to the handler that was there before.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/mutex.h"

namespace qx {

// A read-only mapping of a file's first Size() bytes, unmapped when destroyed.
class MappedFile {
public:
    virtual ~MappedFile() = default;
    virtual const uint8_t* Data() const = 0;
    virtual uint64_t Size() const = 0;
    // Copies count bytes from offset (offset + count within Size()); false when reading them
    // faulted because the file no longer holds them. Safe on any thread.
    virtual bool Copy(uint64_t offset, uint8_t* to, size_t count) const = 0;
};

class FileMapper {
public:
    virtual ~FileMapper() = default;
    // A mapping of the open file descriptor's current length; nullptr when it cannot be mapped
    // (an empty file, or the system refuses). Safe on any thread.
    virtual std::unique_ptr<MappedFile> MapForReading(int fd) = 0;
    // Maps with mmap; copies guarded as above.
    static FileMapper& System();
};

// One file's mapping, made by the first thread that needs it and then read by many threads
// without a lock. Drop and DropIfShorter belong to the file's owner, called while no other
// thread copies.
class LazyMapping {
public:
    explicit LazyMapping(FileMapper& mapper = FileMapper::System()) : m_mapper(&mapper) {}
    ~LazyMapping() { Drop(); }
    LazyMapping(const LazyMapping&) = delete;
    LazyMapping& operator=(const LazyMapping&) = delete;

    // Owner only, while nothing is mapped.
    void SetMapper(FileMapper& mapper) EXCLUDES(m_mutex);
    // The mapping of fd, made on first use; nullptr when the file cannot be mapped (asked
    // once until the next Drop). Any thread.
    const MappedFile* Get(int fd) const EXCLUDES(m_mutex);
    // The mapping when one is made, never mapping. Any thread.
    const MappedFile* Current() const
    {
        return m_tried.load(std::memory_order_acquire) ? m_published.load(std::memory_order_relaxed)
                                                       : nullptr;
    }
    // Unmaps, so that the next Get maps the file anew.
    void Drop() EXCLUDES(m_mutex);
    // Before writing bytes up to end: a mapping that ends before them is dropped, so that the
    // next one covers them.
    void DropIfShorter(uint64_t end)
    {
        if (const MappedFile* mapping = Current(); mapping && mapping->Size() < end)
            Drop();
    }

private:
    mutable Mutex m_mutex;
    FileMapper* m_mapper GUARDED_BY(m_mutex);
    mutable std::unique_ptr<MappedFile> m_mapping GUARDED_BY(m_mutex);
    // m_mapping's pointer and whether a mapping was tried, published by m_tried's release
    // store for readers that take no lock.
    mutable std::atomic<const MappedFile*> m_published{nullptr};
    mutable std::atomic<bool> m_tried{false};
};

} // namespace qx
