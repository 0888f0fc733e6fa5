/*
 * Joins the message lists of the program's areas into one array, sorts a copy by id on first use,
 * and serves both single lookups and the full listing from that copy.
 */
#include "resources/string_table.h"

#include <algorithm>
#include <vector>

namespace qx {
namespace {

// The lists may come in any order and their id ranges may interleave, because Sorted() puts the
// entries in order.
const StringTableEntry kEntries[] = {
#include "resources/strings_conversion.inc"
#include "resources/strings_database.inc"
#include "resources/strings_database_document.inc"
#include "resources/strings_database_window.inc"
#include "resources/strings_delimited.inc"
#include "resources/strings_documents.inc"
#include "resources/strings_formatted_copy.inc"
#include "resources/strings_foundation.inc"
#include "resources/strings_framework.inc"
#include "resources/strings_global_edit.inc"
#include "resources/strings_groups.inc"
#include "resources/strings_import.inc"
#include "resources/strings_internet_search.inc"
#include "resources/strings_journal_titles.inc"
#include "resources/strings_lists.inc"
#include "resources/strings_menus.inc"
#include "resources/strings_options.inc"
#include "resources/strings_passes.inc"
#include "resources/strings_record_edit.inc"
#include "resources/strings_search.inc"
#include "resources/strings_search_tab.inc"
#include "resources/strings_shell.inc"
#include "resources/strings_style_editor.inc"
#include "resources/strings_web_import.inc"
#include "resources/strings_wp_link.inc"
};

const std::vector<StringTableEntry>& Sorted()
{
    static const std::vector<StringTableEntry> sorted = [] {
        std::vector<StringTableEntry> v(std::begin(kEntries), std::end(kEntries));
        // Stable, so if an id were repeated, the entry included first would stay first and be the
        // one the lookup finds.
        std::stable_sort(v.begin(), v.end(),
                         [](const auto& a, const auto& b) { return a.id < b.id; });
        return v;
    }();
    return sorted;
}

} // namespace

const char* FindResourceString(unsigned id)
{
    const auto& v = Sorted();
    // For an id without an entry this yields the next higher entry, or the end when none is
    // higher, so both must be ruled out before the text is returned.
    auto it = std::lower_bound(v.begin(), v.end(), id,
                               [](const StringTableEntry& e, unsigned i) { return e.id < i; });
    return it != v.end() && it->id == id ? it->text : nullptr;
}

std::span<const StringTableEntry> StringTableEntries()
{
    return Sorted();
}

} // namespace qx
