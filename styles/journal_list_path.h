// The journal list path of an output style as stored in the file and as used in memory.
//
// In the file a path inside the program folder is written relative to it. On reading, the
// path is made absolute again (relative paths of earlier versions with "\" included); when no file
// is there, the list-file folders are searched for a journal list (".qjl") of the same name,
// ignoring case (an exact name ends the search); failing that, "Medical" and "Medical - Full" stand
// in for each other. Without any match the path stays as read.
#pragma once

#include <string>

#include "styles/output_style_environment.h"

namespace qx {

// The path as the file stores it: relative to the program folder when inside it.
std::string MakeStoredJournalListPath(const std::string& path);

// The path a stored one stands for now (see above).

std::string ResolveJournalListPath(const std::string& stored,
                                   const OutputStyleEnvironment& environment);

} // namespace qx
