/*
 * Finds out why a file did not open by testing the path from the outside in: its status, an open
 * for reading, the advisory lock, then the first header bytes. The first test that fails gives the
 * answer, so a later one can rely on the earlier ones having passed. The reason then selects a
 * string table id, and the id a text with the file's title. Nothing is held between calls, and the
 * answer describes the file at the time of the look, which may differ from the moment the open
 * failed.
 */
#include "foundation/messages/open_failure.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <system_error>

#include "foundation/file_header.h"
#include "foundation/messages/error_reports.h"
#include "foundation/messages/messages.h"
#include "platform/framework_messages.h"
#include "resources/strings_documents.h"

namespace qx {

namespace {

uint32_t Le32(const uint8_t* p)
{
    // Little-endian whatever the machine: bytes 01 02 03 04 give 0x04030201. The top byte is
    // widened to unsigned first, because as an int a value of 0x80 or more would be shifted into
    // the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t Le16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// The highest version this program reads of a kind, 0 for a kind it does not know.
uint16_t HighestVersionOf(uint16_t kind)
{
    switch (kind) {
    case kDatabaseFileKind:
        return kDatabaseFileVersion;
    case kWorkformFileKind:
        return kWorkformFileVersion;
    case kOutputStyleFileKind:
        return kOutputStyleFileVersion;
    case kTermListFileKind:
    case kJournalListFileKind:
        return kListFileVersion;
    case kSiblingOutputStyleFileKind:
        return kSiblingOutputStyleFileVersion;
    default:
        // 0 doubles as "unknown kind", so a kind listed above needs a version above 0, and a kind
        // left out of the switch is reported as notOurs.
        return 0;
    }
}

// Closes the descriptor on whichever return the diagnosis takes; copying is barred because two
// owners would close the same number twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

OpenFailure DiagnoseOpenFailure(const std::filesystem::path& path)
{
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status))
        return OpenFailure::notFound;
    if (std::filesystem::is_directory(status))
        return OpenFailure::folder;
    // O_NONBLOCK keeps the open from waiting, as it would on a named pipe without a writer. The
    // lock taken below goes away when the descriptor is closed.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.Get() < 0)
        return errno == EACCES || errno == EPERM ? OpenFailure::noPermission
                                                 : OpenFailure::notFound;
    // A writer of this program holds its files with an exclusive advisory lock.
    if (::flock(file.Get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return OpenFailure::locked;
    std::array<uint8_t, kFileHeaderFixedSize> header{};
    size_t got = 0;
    // A read may deliver fewer bytes than asked for, so the loop goes on until the header is full
    // or nothing more comes.
    while (got < header.size()) {
        const ssize_t n = ::read(file.Get(), header.data() + got, header.size() - got);
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    if (got == 0)
        return OpenFailure::empty;
    // The length is tested first, so the magic numbers, kind and version are decoded from bytes
    // that were really read.
    if (got < header.size() || Le32(&header[0]) != kFileHeaderMagic1 ||
        Le32(&header[4]) != kFileHeaderMagic2)
        return OpenFailure::notOurs;
    const uint16_t highest = HighestVersionOf(Le16(&header[12]));
    if (highest == 0)
        return OpenFailure::notOurs;
    // Damaged is what remains by elimination: if the highest known version is 3, a file of version
    // 4 is newer, while one of version 3 or less should have opened.
    return Le16(&header[14]) > highest ? OpenFailure::newerVersion : OpenFailure::damaged;
}

unsigned OpenFailureMessageId(OpenFailure reason)
{
    switch (reason) {
    case OpenFailure::notFound:
        return framework_msg::kFailedInvalidPath;
    case OpenFailure::folder:
        return IDS_OPEN_FAILED_FOLDER;
    case OpenFailure::noPermission:
        return IDS_OPEN_FAILED_NO_PERMISSION;
    case OpenFailure::locked:
        return framework_msg::kFileSharing;
    case OpenFailure::empty:
        return IDS_OPEN_FAILED_EMPTY;
    case OpenFailure::newerVersion:
        return IDS_OPEN_FAILED_NEWER_VERSION;
    case OpenFailure::damaged:
        return IDS_OPEN_FAILED_DAMAGED;
    case OpenFailure::notOurs:
        // Leaves the switch for the invalid format message, which any value outside the
        // enumeration gets too.
        break;
    }
    return framework_msg::kFailedInvalidFormat;
}

std::string OpenFailureMessage(OpenFailure reason, const std::filesystem::path& path)
{
    return LoadMessageText(OpenFailureMessageId(reason), {FileNameArg(GetFileTitle(path))});
}

} // namespace qx
