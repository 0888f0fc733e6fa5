/*
 * Fills the four service slots from one struct and empties them again in reverse order. The
 * headless set lets code run without windows by answering each request with a lambda that does
 * nothing.
 */
#include "editing/editing_services.h"

#include "styles/styles_services.h"

namespace qx {

void InstallEditingServices(const EditingServices& s)
{
    RecentJournalListSlot().Install(s.addRecentJournalList);
    GoToRecordSlot().Install(s.goToRecord);
    RecordTermsSlot().Install(s.recordTerms);
    RecordCopierSlot().Install(s.copyRecords);
}

void RemoveEditingServices()
{
    RecordCopierSlot().Remove();
    RecordTermsSlot().Remove();
    GoToRecordSlot().Remove();
    RecentJournalListSlot().Remove();
}

EditingServices EditingHeadlessServices()
{
    // Each member gets a callable, since a missing one makes installing throw; false from
    // goToRecord means cancelled.
    EditingServices s;
    s.addRecentJournalList = [](const std::filesystem::path&) {};
    s.goToRecord = [](wxWindow&, DBDocument&, std::string&, unsigned&) { return false; };
    s.recordTerms = [](wxWindow&, DBDocument&, const std::string&, const std::string&,
                       const std::function<void(const CStyledString&)>&) {};
    s.copyRecords = [](DBDocument&, const RecordSet&, bool) {};
    return s;
}

void InstallEditingHeadlessServices()
{
    InstallStylesHeadlessServices();
    InstallEditingServices(EditingHeadlessServices());
}

} // namespace qx
