// The editing layer's door: what its documents ask of the program (the recent journal lists),
// installed in one call. The program installs its own (app/program_services.h); tools, fuzzers,
// benchmarks and test mains the quiet answers (InstallEditingHeadlessServices).
#pragma once

#include "editing/lists/list_documents.h"

namespace qx {

struct EditingServices {
    RecentJournalListHandler addRecentJournalList;
};

// Installs every member; throws std::invalid_argument, naming it, for a missing one.
void InstallEditingServices(const EditingServices& services);
void RemoveEditingServices();
// What a program without windows answers: no recent journal lists.
EditingServices EditingHeadlessServices();
// The styles, database and foundation layers' quiet answers too.
void InstallEditingHeadlessServices();

} // namespace qx
