// The editing layer's door: what its documents and record windows ask of the program (the
// recent journal lists; Go to Record, Insert Term and the formatted copy of the database
// window), installed in one call. The program installs its own (app/program_services.h); tools,
// fuzzers, benchmarks and test mains the quiet answers (InstallEditingHeadlessServices).
#pragma once

#include "editing/lists/list_documents.h"
#include "editing/record_window_askers.h"

namespace qx {

struct EditingServices {
    RecentJournalListHandler addRecentJournalList;
    GoToRecordAsker goToRecord;
    RecordTermAsker recordTerms;
    RecordCopier copyRecords;
};

// Installs every member; throws std::invalid_argument, naming it, for a missing one.
void InstallEditingServices(const EditingServices& services);
void RemoveEditingServices();
// What a program without windows answers: no recent journal lists; Go to Record and Insert
// Term are cancelled, a copy copies nothing.
EditingServices EditingHeadlessServices();
// The styles, database and foundation layers' quiet answers too.
void InstallEditingHeadlessServices();

} // namespace qx
