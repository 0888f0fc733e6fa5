// The string table: the program's user-visible texts, looked up by number.
//
// Texts are 8-bit Windows-1252. An entry may hold several items separated by line feeds
// (count messages: the singular form, then the plural form with "%d"). Messages take their
// arguments as "%1" and "%2".
//
// The entries live in `strings_<area>.inc` files beside this header, one per area of the
// program, each a list of `{id, "text"},` lines included by string_table.cpp. Add an area
// by adding its file and one #include line there; ids are unique across all files. The ids the
// code names stand beside them in `strings_<area>.h`, one name each.
#pragma once

#include <cstddef>
#include <span>

namespace qx {

struct StringTableEntry {
    unsigned id;
    const char* text;
};

// The text of the entry, or nullptr when the id has none.
const char* FindResourceString(unsigned id);

// Every entry, in id order.
std::span<const StringTableEntry> StringTableEntries();

// Ids of the framework's standard messages and titles.
constexpr unsigned AFX_IDS_OPENFILE = 61440;
constexpr unsigned AFX_IDS_SAVEFILE = 61441;
constexpr unsigned AFX_IDP_INVALID_FILENAME = 61696;
constexpr unsigned AFX_IDP_FAILED_TO_OPEN_DOC = 61697;
constexpr unsigned AFX_IDP_FAILED_TO_SAVE_DOC = 61698;
constexpr unsigned AFX_IDP_ASK_TO_SAVE = 61699;
constexpr unsigned AFX_IDP_FAILED_TO_CREATE_DOC = 61700;
constexpr unsigned AFX_IDP_COMMAND_FAILURE = 61705;
constexpr unsigned AFX_IDP_FAILED_INVALID_FORMAT = 61728;
constexpr unsigned AFX_IDP_FAILED_INVALID_PATH = 61729;
constexpr unsigned AFX_IDP_FAILED_DISK_FULL = 61730;
constexpr unsigned AFX_IDP_FAILED_ACCESS_READ = 61731;
constexpr unsigned AFX_IDP_FAILED_ACCESS_WRITE = 61732;
constexpr unsigned AFX_IDP_FAILED_IO_ERROR_READ = 61733;
constexpr unsigned AFX_IDP_FAILED_IO_ERROR_WRITE = 61734;

} // namespace qx
