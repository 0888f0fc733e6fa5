// ReplacingOutputFile: the CFile of a new output document. Its bytes go to a temporary file
// beside the destination, which Close moves over the destination only once the document is
// complete, so an output that is cancelled or fails half-way never destroys an existing file
// of that name. Abort, or destruction without Close, removes the temporary file.
//
// An existing destination is held with an exclusive lock from creation to Close, so a file the
// program (or anyone) holds open cannot be exported over: creation fails with a sharing
// violation, as opening it for writing would.
#pragma once

#include <filesystem>

#include "platform/file.h"

namespace qx {

class ReplacingOutputFile : public CFile {
public:
    // Creates the temporary file in the destination's folder (so the final rename stays on one
    // file system). Throws CFileException naming the destination when the destination cannot
    // be written (locked, read-only, missing folder) or the temporary file cannot be created.
    explicit ReplacingOutputFile(const std::filesystem::path& destination);
    ~ReplacingOutputFile() override;

    // Makes the bytes durable and moves them over the destination. Throws CFileException on
    // failure, after removing the temporary file (the destination is left as it was).
    void Close() override;
    // Drops the output: the temporary file is removed, the destination left as it was.
    void Abort() override;

    bool IsCommitted() const { return m_committed; }

private:
    void Discard() noexcept;

    std::filesystem::path m_temporary;
    CFile m_destinationLock;
    bool m_committed = false;
};

} // namespace qx
