// Exception types of the framework stand-in.
//
// Every failure that ends a command is one of these, thrown at the point of failure:
//   CArchiveException  damaged or unexpected archive contents (cause and the file's path);
//   CFileException     input/output failures (cause, path and the OS error number);
//   CMemoryException   exhausted memory;
//   CNotSupportedException  an operation a file kind does not offer;
//   CUserException     the failure was already reported: the command ends silently.
// Command handlers catch CException and report GetErrorMessage() once.
#pragma once

#include <exception>
#include <filesystem>
#include <string>

namespace qx {

class CException : public std::exception {
public:
    ~CException() override = default;
    // A sentence for the user, naming the file where there is one.
    virtual std::string GetErrorMessage() const = 0;
    const char* what() const noexcept override;

private:
    mutable std::string m_what;
};

class CArchiveException : public CException {
public:
    enum Cause {
        none,
        genericException,
        readOnly,
        endOfFile,
        writeOnly,
        badIndex,
        badClass,
        badSchema,
    };

    explicit CArchiveException(Cause cause = none, std::filesystem::path path = {})
        : m_cause(cause), m_strFileName(std::move(path))
    {
    }
    std::string GetErrorMessage() const override;

    // Throws a CArchiveException with the cause and the path (empty when unknown).
    [[noreturn]] static void Throw(Cause cause, const std::filesystem::path& path = {});

    Cause m_cause;
    std::filesystem::path m_strFileName;
};

class CFileException : public CException {
public:
    enum Cause {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    explicit CFileException(Cause cause = none, int osError = 0, std::filesystem::path path = {})
        : m_cause(cause), m_lOsError(osError), m_strFileName(std::move(path))
    {
    }
    std::string GetErrorMessage() const override;

    // The cause that stands for an errno value (ENOENT -> fileNotFound, EACCES -> accessDenied,
    // EWOULDBLOCK -> sharingViolation, ENOSPC -> diskFull, ...; unknown -> genericException).
    static Cause OsErrorToException(int osError);
    // Throws a CFileException with the cause mapped from osError, osError itself and the path.
    [[noreturn]] static void ThrowOsError(int osError, const std::filesystem::path& path = {});
    [[noreturn]] static void Throw(Cause cause, int osError = 0,
                                   const std::filesystem::path& path = {});

    Cause m_cause;
    int m_lOsError; // errno of the failed call, 0 when none
    std::filesystem::path m_strFileName;
};

class CMemoryException : public CException {
public:
    std::string GetErrorMessage() const override;
    [[noreturn]] static void Throw();
};

class CNotSupportedException : public CException {
public:
    std::string GetErrorMessage() const override;
    [[noreturn]] static void Throw();
};

// Ends a command whose failure the user has already been told about; handlers stay silent.
class CUserException : public CException {
public:
    std::string GetErrorMessage() const override { return {}; }
    [[noreturn]] static void Throw();
};

} // namespace qx
