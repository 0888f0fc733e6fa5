// The exchange layer's door: what import and the browser link ask of the program (the recent
// databases, the text on the clipboard), installed in one call. The program installs its own
// (app/program_services.h); tools, fuzzers, benchmarks and test mains the quiet answers
// (InstallExchangeHeadlessServices).
#pragma once

#include "exchange/tagged/import_targets.h"
#include "exchange/web/browser_link.h"

namespace qx {

struct ExchangeServices {
    RecentDatabaseList recentDatabases;
    ClipboardTextReader readClipboardText;
};

// Installs every member; throws std::invalid_argument, naming it, for a missing one.
void InstallExchangeServices(const ExchangeServices& services);
void RemoveExchangeServices();
// What a program without windows answers: no recent databases, nothing on the clipboard.
ExchangeServices ExchangeHeadlessServices();
// The styles, database and foundation layers' quiet answers too.
void InstallExchangeHeadlessServices();

} // namespace qx
