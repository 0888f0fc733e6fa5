/*
 * Fills and empties the slots through which the exchange code reaches the recent databases and the
 * clipboard text, and supplies quiet answers for programs without windows.
 */
#include "exchange/exchange_services.h"

#include <stdexcept>

#include "styles/styles_services.h"

namespace qx {

void InstallExchangeServices(const ExchangeServices& s)
{
    // Tested before either slot is touched, so this refusal leaves both as they were.
    if (!s.recentDatabases.entries || !s.recentDatabases.add)
        throw std::invalid_argument("recentDatabases cannot be installed empty");
    RecentDatabasesSlot().Install(s.recentDatabases);
    ClipboardTextSlot().Install(s.readClipboardText);
}

void RemoveExchangeServices()
{
    ClipboardTextSlot().Remove();
    RecentDatabasesSlot().Remove();
}

ExchangeServices ExchangeHeadlessServices()
{
    ExchangeServices s;
    s.recentDatabases.entries = [] { return std::vector<std::filesystem::path>(); };
    // Adding does nothing, but the function must be there to pass the install check.
    s.recentDatabases.add = [](const std::filesystem::path&) {};
    s.readClipboardText = [] { return std::optional<std::string>(); };
    return s;
}

void InstallExchangeHeadlessServices()
{
    InstallStylesHeadlessServices();
    InstallExchangeServices(ExchangeHeadlessServices());
}

} // namespace qx
