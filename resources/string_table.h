// The string table: the program's user-visible texts, looked up by number.
//
// Texts are 8-bit Windows-1252. An entry may hold several items separated by line feeds
// (count messages: the singular form, then the plural form with "%d"). Messages take their
// arguments as "%1" and "%2".
//
// The entries live in `strings_<area>.inc` files beside this header, one per area of the
// program, each a list of `{id, "text"},` lines included by string_table.cpp. Add an area
// by adding its file and one #include line there; ids are unique across all files. The ids the
// code names stand beside them in `strings_<area>.h`, one name each; the framework's own
// messages and titles are named in platform/framework_messages.h.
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

} // namespace qx
