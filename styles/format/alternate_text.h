// Alternate texts: a name marked in a field with guillemets, «like this», prints as the text the
// user keeps for it in "ALTERNAT.TXT", or as the bare name when there is none.
//
// File format (plain ANSI text, one entry a line; a later line for the same name wins):
//   name{alternate}   the name is the text before the first "{", the alternate the text after
//                     it up to the first "}" (or the line end); both trimmed of white space
//   name              the alternate is empty: «name» prints nothing
// A line longer than 2047 characters is read as several lines. Names compare exactly.
#pragma once

#include <filesystem>
#include <istream>
#include <map>
#include <string>

#include "foundation/styled_string.h"

namespace qx {

using AlternateTextMap = std::map<std::string, std::string>;

inline constexpr const char* kAlternateTextFileName = "ALTERNAT.TXT";
inline constexpr char kOpenGuillemet = '\xAB';
inline constexpr char kCloseGuillemet = '\xBB';

// Empties the map, then reads "ALTERNAT.TXT" from the folder of `databasePath` (a file in the
// folder; may be empty), or when that cannot be opened, from the program's folder.
void LoadAlternateText(const std::filesystem::path& databasePath, AlternateTextMap& map);

// Adds the entries of one file; false when it cannot be opened (true for an empty file).
bool ReadAlternateTextFile(const std::filesystem::path& path, AlternateTextMap& map);
// Adds the entries of the file's bytes read from `in`.
void ReadAlternateText(std::istream& in, AlternateTextMap& map);

// The field text with every carriage return turned into a line feed and, when `enabled`, every
// «name» replaced by its alternate (or the name) and stray guillemets removed. A replacement is
// never searched again, so an alternate that holds «…» cannot loop.
CStyledString SubstituteAlternateText(const CStyledString& text, bool enabled,
                                      const AlternateTextMap& map);

} // namespace qx
