// Typed search text (UTF-8 from an edit control or a command line) in the stored code page
// (Windows-1252) that the lexer, the fold table and the indexes read: curly double quotes
// become 0x93 and 0x94; a character the code page lacks becomes "?".
#pragma once

#include <string>
#include <string_view>

namespace qx {

std::string ConvertTypedSearchText(std::string_view utf8);

} // namespace qx
