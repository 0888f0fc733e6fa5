// The file operations the journal's writer (journal_writer.h) and its rollback
// (journal_rollback.h) share.
#pragma once

#include <cstdint>
#include <filesystem>

namespace qx {

// The file's length; kJournalNoFile when there is no file at the path.
uint64_t JournalFileLength(const std::filesystem::path& path);
// Removes the file when it is there, telling the installed file-change watcher first
// (platform/file_watch.h) so that the tests' power-loss model sees it; a failure is left
// unsaid (what was removed guarded nothing any more).
void RemoveJournalFile(const std::filesystem::path& path);
// The folder's entry of a new, renamed or removed file reaches the disk. `required`: a failure
// raises CFileException (a file system that cannot sync folders at all keeps its entries in
// order and passes).
void SyncFolderOf(const std::filesystem::path& path, bool required);

} // namespace qx
