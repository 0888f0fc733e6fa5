#include "output/replacing_output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qx {

namespace {

[[noreturn]] void ThrowFileError(int error, const std::filesystem::path& path) {
    throw std::system_error(error, std::generic_category(), path.string());
}

}  // namespace

ReplacingOutputFile::ReplacingOutputFile(const std::filesystem::path& destination)
    : m_destination(destination) {
    std::filesystem::path folder = destination.parent_path();
    if (folder.empty()) folder = ".";
    std::string pattern = (folder / ("." + destination.filename().string() + ".qxXXXXXX")).string();
    m_fd = ::mkstemp(pattern.data());
    if (m_fd < 0) ThrowFileError(errno, destination);
    m_temporary = pattern;
    // mkstemp makes the file 0600; an exported document gets the usual mode for new files.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(m_fd, 0666 & ~mask);
}

ReplacingOutputFile::~ReplacingOutputFile() {
    if (!m_committed) Discard();
}

void ReplacingOutputFile::Write(const char* bytes, std::size_t count) {
    if (m_fd < 0) ThrowFileError(EBADF, m_destination);
    while (count > 0) {
        const ssize_t written = ::write(m_fd, bytes, count);
        if (written < 0) {
            if (errno == EINTR) continue;
            ThrowFileError(errno, m_destination);
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
}

void ReplacingOutputFile::Commit() {
    if (m_fd < 0) ThrowFileError(EBADF, m_destination);
    int error = 0;
    if (::fsync(m_fd) != 0) error = errno;
    if (::close(m_fd) != 0 && error == 0) error = errno;
    m_fd = -1;
    if (error == 0 && std::rename(m_temporary.c_str(), m_destination.c_str()) != 0) error = errno;
    if (error != 0) {
        Discard();
        ThrowFileError(error, m_destination);
    }
    m_committed = true;
}

void ReplacingOutputFile::Discard() noexcept {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

}  // namespace qx
