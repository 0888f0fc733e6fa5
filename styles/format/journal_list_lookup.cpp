#include "styles/format/journal_list_lookup.h"

namespace qx {

namespace {

JournalListOpener& Opener()
{
    static JournalListOpener opener;
    return opener;
}

} // namespace

void SetJournalListOpener(JournalListOpener opener)
{
    Opener() = std::move(opener);
}

JournalTitleLookup OpenJournalListLookup(const std::string& path)
{
    if (path.empty() || !Opener())
        return {};
    return Opener()(path);
}

} // namespace qx
