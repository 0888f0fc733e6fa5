/*
 * Turns failure causes into sentences for the user and errno values into causes. Code that fails
 * calls a static Throw function, which builds the exception with its cause and path; a handler
 * later asks GetErrorMessage for the text. File errors also carry the errno value, so the system's
 * own wording can follow the sentence.
 */
#include "platform/exceptions.h"

#include <cerrno>
#include <cstring>

namespace qx {

namespace {

// Keeps the sentences readable without a path: "Unexpected end of file while reading the file."
std::string NameOf(const std::filesystem::path& path)
{
    return path.empty() ? std::string("the file") : path.string();
}

} // namespace

const char* CException::what() const noexcept
{
    // Building the message allocates memory and may throw; leaving a noexcept function that way
    // would end the program.
    try {
        m_what = GetErrorMessage();
    } catch (...) {
        return "error";
    }
    // The text lives in m_what, so the pointer holds until the next what() call on this object or
    // until the object is gone.
    return m_what.c_str();
}

std::string CArchiveException::GetErrorMessage() const
{
    const std::string name = NameOf(m_strFileName);
    switch (m_cause) {
    case none:
        return "No error occurred.";
    case readOnly:
        return "Tried to write to an archive opened for loading: " + name + ".";
    case writeOnly:
        return "Tried to read from an archive opened for storing: " + name + ".";
    case endOfFile:
        return "Unexpected end of file while reading " + name + ".";
    case badIndex:
        return "Unexpected file format in " + name + ".";
    case badClass:
        return "Unexpected object class in " + name + ".";
    case badSchema:
        return "Unable to read " + name + ": it has an unexpected or newer format.";
    // Leaves the switch for the general sentence, which also serves a value outside the enum.
    case genericException:
        break;
    }
    return "An unexpected error occurred while accessing " + name + ".";
}

void CArchiveException::Throw(Cause cause, const std::filesystem::path& path)
{
    throw CArchiveException(cause, path);
}

std::string CFileException::GetErrorMessage() const
{
    const std::string name = NameOf(m_strFileName);
    std::string text;
    switch (m_cause) {
    case none:
        // Returns at once, so no errno text is added even if one is stored.
        return "No error occurred.";
    case fileNotFound:
        text = name + " was not found.";
        break;
    case badPath:
        text = "All or part of the path " + name + " is invalid.";
        break;
    case tooManyOpenFiles:
        text = "There were too many open files while opening " + name + ".";
        break;
    case accessDenied:
        text = "Access to " + name + " was denied.";
        break;
    case invalidFile:
        text = "An invalid file handle was used with " + name + ".";
        break;
    case removeCurrentDir:
        text = "The current folder cannot be removed.";
        break;
    case directoryFull:
        text = "There are no more directory entries for " + name + ".";
        break;
    case badSeek:
        text = "An error occurred while setting the position in " + name + ".";
        break;
    case hardIO:
        text = "A hardware input/output error occurred while accessing " + name + ".";
        break;
    case sharingViolation:
        text = "A sharing violation occurred while accessing " + name + ".";
        break;
    case lockViolation:
        text = "A locking violation occurred while accessing " + name + ".";
        break;
    case diskFull:
        text = "The disk is full while accessing " + name + ".";
        break;
    case endOfFile:
        text = "An attempt was made to access " + name + " past its end.";
        break;
    case genericException:
        text = "An unexpected error occurred while accessing " + name + ".";
        break;
    }
    // With diskFull, ENOSPC and the path a.dat this gives "The disk is full while accessing a.dat.
    // (No space left on device)". Zero means no system call failed, and the sentence stays alone.
    if (m_lOsError != 0)
        text += std::string(" (") + std::strerror(m_lOsError) + ")";
    return text;
}

// Several errno values share one cause, so the mapping cannot be reversed; ThrowOsError therefore
// stores the number as well. The causes removeCurrentDir, directoryFull and endOfFile never come
// from here and must be given directly.
CFileException::Cause CFileException::OsErrorToException(int osError)
{
    switch (osError) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    // An existing target counts as denied access: CFile::Open with modeCreateNew and CFile::Rename
    // both report EEXIST this way.
    case EEXIST:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case ESPIPE:
    case EOVERFLOW:
        return badSeek;
    case EIO:
        return hardIO;
    // CFile::Open gets this from flock when another open file holds a conflicting lock.
    case EWOULDBLOCK:
    case EBUSY:
    case ETXTBSY:
        return sharingViolation;
    case ENOLCK:
    case EDEADLK:
        return lockViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    default:
        return genericException;
    }
}

void CFileException::ThrowOsError(int osError, const std::filesystem::path& path)
{
    throw CFileException(OsErrorToException(osError), osError, path);
}

void CFileException::Throw(Cause cause, int osError, const std::filesystem::path& path)
{
    // For callers that know the cause better than errno tells it, such as CFile::Seek, which
    // reports badSeek whatever the number.
    throw CFileException(cause, osError, path);
}

std::string CMemoryException::GetErrorMessage() const
{
    return "Out of memory.";
}

void CMemoryException::Throw()
{
    throw CMemoryException();
}

std::string CNotSupportedException::GetErrorMessage() const
{
    return "The operation is not supported.";
}

void CNotSupportedException::Throw()
{
    throw CNotSupportedException();
}

void CUserException::Throw()
{
    throw CUserException();
}

} // namespace qx
