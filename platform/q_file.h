// CQFile: the file base of every paged file and of the earlier-version file reader.
//
// A CFile that knows its own path (SetPath; distinct from the name CFile::Open records), carries
// the two descriptive texts of a file header (title and comment), and offers whole-file
// operations around five header hooks that subclasses fill. The hooks run at these points only:
//   Create:             InitHeader, WriteHeader, OnClosed, then the handle is closed;
//   OpenFile:           (with modeCreate: InitHeader, WriteHeader), then ReadHeader;
//   Close:              WriteHeader (writable files only), handle closed, OnClosed;
//   Abort:              handle closed without writing, then OnAborted (default: OnClosed);
//   FlushHeader:        WriteHeader, then the handle is flushed (open, writable files only).
// Failures throw CFileException (cause, errno, path); OpenFile answers false instead.
#pragma once

#include <filesystem>
#include <string>

#include "platform/file.h"

namespace qx {

class CQFile : public CFile {
    QX_DECLARE_DYNAMIC(CQFile)
public:
    CQFile() = default;

    // Closes the handle if open, running no hook.
    void Abort() override;
    void Close() override;

    virtual void SetPath(const std::filesystem::path& path) { m_path = path; }
    const std::filesystem::path& GetPath() const { return m_path; }

    // Replaces any file at the path by a new one holding what InitHeader and WriteHeader write,
    // opened shareExclusive. The file is closed afterwards.
    virtual void Create();
    // Close, then remove the file at the path.
    virtual void Delete();
    // Copies every byte of this open file, as it stands on disk, to a new file at destination
    // (replacing one there), flushed to the disk. This file is left open at its end. An empty file
    // copies to an empty destination.
    virtual void CopyTo(const std::filesystem::path& destination);
    // Renames the file at the path (never over an existing file) and adopts the new path.
    virtual void RenameAndSetPath(const std::filesystem::path& newPath);
    // Renames the file at the path (never over an existing file); the stored path stays.
    virtual void Rename(const std::filesystem::path& newPath);
    // Opens the path with the CFile flags. False when the open fails (*error describes it);
    // otherwise stores the flags, runs InitHeader and WriteHeader for modeCreate, then ReadHeader.
    virtual bool OpenFile(unsigned flags, CFileException* error);
    virtual void FlushHeader();
    virtual bool IsOpen() const { return m_hFile != hFileNull; }
    // False only when the file is open and its open flags lack modeReadWrite.
    virtual bool IsWritable() const;
    virtual bool Exists() const;
    // Whether any file this storage keeps is at its path: a storage made of several files
    // (a database's data and key files) is whole only when all exist, but is not missing while
    // any does, and a create must then replace none of them.
    virtual bool AnyFileExists() const { return Exists(); }

    // Header hooks; empty here.
    virtual void InitHeader() {}
    virtual void ReadHeader() {}
    virtual void OnClosed() {}
    virtual void OnAborted() { OnClosed(); }
    virtual void WriteHeader() {}

    unsigned GetOpenFlags() const { return m_openFlags; }
    const std::string& GetTitle() const { return m_title; }
    void SetTitle(const std::string& title) { m_title = title; }
    const std::string& GetComment() const { return m_comment; }
    void SetComment(const std::string& comment) { m_comment = comment; }

    // Largest buffer CopyTo uses.
    static constexpr unsigned kCopyBufferSize = 102400;

private:
    unsigned m_openFlags = 0;
    std::filesystem::path m_path;
    std::string m_title;
    std::string m_comment;
};

} // namespace qx
