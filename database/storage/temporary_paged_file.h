// A paged file of the process's own on a new temporary path, for the sort trees that live only
// as long as an output pass.
#pragma once

#include "database/storage/paged_file.h"

namespace qx {

// Gives `file` a new temporary path and creates it there, opened for reading and writing and
// shared with no one; raises CFileException (with nothing left on disk) when it cannot be made.
void CreateTemporaryPagedFile(BTPagedFile& file);

// Abandons the file's unwritten pages and removes the file; reports nothing (for destructors).
// Whatever holds its pages lets go of them first.
void RemoveTemporaryPagedFile(BTPagedFile& file) noexcept;

} // namespace qx
