// The folder of this process's temporary files (index caches, sorted lists, downloads).
//
// The files live in "<temporary folder>/qx-<uid>" (made 0700, owned by this user, never a
// link; $TMPDIR, else /tmp), in a folder of this process's own, "run-" and six random
// characters, which the process holds locked while it runs. Nobody else can put a file or a
// link where a temporary file is about to be made, and nothing in them is readable by others.
// The process removes its folder when it ends normally; the folders of processes that ended
// otherwise (killed, crashed) are removed by the next process that makes its own or that
// sweeps at start-up. Thread-safe.
#pragma once

#include <filesystem>

namespace qx {

// This process's folder, made on first use. CFileException (with the temporary folder's path
// and the system's cause) when it cannot be made.
std::filesystem::path GetProcessTempFolder();

// Removes the folders of processes that are no longer running (their lock is free). Failures
// are ignored: a folder that stays is tried again at the next start.
void SweepTempFolders();

// Removes this process's folder and everything in it now (it is made again if needed). Runs
// by itself at a normal exit.
void RemoveProcessTempFolder();

} // namespace qx
