// The journal list an output style names, as the formatter uses it: a lookup from a journal
// title to its abbreviation. The program installs the opener (it opens the list document, or
// takes the open one; styles_services.h); tools open none. For a list that cannot be opened
// there is no lookup and titles print as they are.
#pragma once

#include <functional>
#include <string>

#include "platform/service_slot.h"
#include "styles/format/bibliography_formatter.h"

namespace qx {

using JournalListOpener = std::function<JournalTitleLookup(const std::string& path)>;
ServiceSlot<JournalListOpener>& JournalListOpenerSlot();

// The lookup of the journal list at `path`; empty for an empty path or when the opener cannot
// open it (it has said why). The lookup holds the list open while it lives.
JournalTitleLookup OpenJournalListLookup(const std::string& path);

} // namespace qx
