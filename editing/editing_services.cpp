#include "editing/editing_services.h"

#include "editing/editing_service_slots.h"
#include "styles/styles_services.h"

namespace qx {

void InstallEditingServices(const EditingServices& s)
{
    RecentJournalListSlot().Install(s.addRecentJournalList);
}

void RemoveEditingServices()
{
    RecentJournalListSlot().Remove();
}

EditingServices EditingHeadlessServices()
{
    return {[](const std::filesystem::path&) {}};
}

void InstallEditingHeadlessServices()
{
    InstallStylesHeadlessServices();
    InstallEditingServices(EditingHeadlessServices());
}

} // namespace qx
