/*
 * Loads a whole file into one private writable buffer. Read takes the size from fstat, allocates,
 * then fills the buffer in a loop. m_mapped records how the memory was obtained and, when nonzero,
 * the length munmap needs; Free depends on it, and the destructor, move assignment and each new
 * Read release memory through Free.
 */
#include "platform/file_bytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace qx {

FileBytes::~FileBytes()
{
    Free();
}

FileBytes::FileBytes(FileBytes&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_mapped(std::exchange(other.m_mapped, 0))
{
}

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept
{
    if (this != &other) {
        Free();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_mapped = std::exchange(other.m_mapped, 0);
    }
    return *this;
}

void FileBytes::Free()
{
    if (m_mapped)
        munmap(m_data, m_mapped);
    else
        delete[] m_data;
    m_data = nullptr;
    m_size = m_mapped = 0;
}

bool FileBytes::Read(const std::filesystem::path& path)
{
    Free();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    bool ok = fstat(fd, &info) == 0;
    const auto size = ok && info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
    if (size > 0) {
        void* map = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (map != MAP_FAILED) {
            m_data = static_cast<char*>(map);
            m_mapped = size;
        } else {
            m_data = new char[size];
        }
        m_size = size;
    }
    // One read may deliver less than asked, so each pass continues at done: with size 10 and a
    // first read of 4, the next asks for 6 bytes at offset 4.
    for (size_t done = 0; ok && done < size;) {
        const ssize_t got = read(fd, m_data + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = false;
            if (got == 0)
                errno = EIO; // the file got shorter while it was read
            break;
        }
        done += static_cast<size_t>(got);
    }
    // close and Free may change errno, so the cause of a failed read is kept across both.
    const int readErrno = errno;
    close(fd);
    if (!ok) {
        Free();
        errno = readErrno;
    }
    return ok;
}

} // namespace qx
