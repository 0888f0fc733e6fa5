// Services over files: free space, temporary files, archiving an object into or out of an open
// file, and a byte reader with a small window over a file.
#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/file.h"

namespace qx {

class CObject;

// Free space answered when the system cannot tell: large enough for any operation to go ahead.
inline constexpr uint64_t kFreeSpaceUnknown = UINT64_MAX;

// Bytes available to this user on the file system that holds the path (or, when the path does
// not exist yet, its nearest existing folder); kFreeSpaceUnknown when the system cannot tell.
uint64_t GetFreeDiskSpace(const std::filesystem::path& path);

// Creates a new empty file with a unique name in this process's temporary folder
// (foundation/files/temp_folder.h), named "qx" and six random characters, readable and
// writable by this user only, and answers its path. The name is taken and the file created in
// one step. CFileException when no file can be created.
std::filesystem::path MakeTempFileName();
// A unique name for a temporary file in the same folder, not yet taken: the caller creates
// the file with CFile::modeCreateNew, which fails rather than open anything already there.
std::filesystem::path MakeTempFilePath();

// Positions the file at 0, stores the object into it (or loads it, with load) through an
// archive with a buffer of bufferSize bytes, closes the archive and positions the file at 0
// again. When Serialize throws, the archive is dropped without writing its buffer and the
// exception goes on.
void SerializeToFile(CObject& object, CFile& file, bool load, unsigned bufferSize = 4096);

// Reads single bytes of an open file by offset through a 1024-byte window. The file is not
// owned and must stay open while the reader is used.
class FileByteReader {
public:
    static constexpr unsigned kWindowSize = 1024;

    explicit FileByteReader(CFile& file) : m_file(file) {}

    // The byte at offset. Outside the window, the window is refilled with up to 1024 bytes from
    // offset on. CFileException endOfFile (with the file's path) when no byte is there; the
    // file's own exceptions when it cannot be positioned or read.
    uint8_t GetAt(uint64_t offset);

private:
    CFile& m_file;
    uint8_t m_window[kWindowSize];
    uint64_t m_start = 0; // file offset of m_window[0]
    unsigned m_valid = 0; // bytes of the window that hold file data
};

} // namespace qx
