/*
 * Turns a journal list's path into a lookup through an installed opener, which an empty path never
 * reaches.
 */
#include "styles/format/journal_list_lookup.h"

namespace qx {

ServiceSlot<JournalListOpener>& JournalListOpenerSlot()
{
    static ServiceSlot<JournalListOpener> slot("openJournalList");
    return slot;
}

JournalTitleLookup OpenJournalListLookup(const std::string& path)
{
    if (path.empty())
        return {};
    return JournalListOpenerSlot().Get()(path);
}

} // namespace qx
