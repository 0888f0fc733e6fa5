// The database layer's door: the services its core asks of the program (how databases and
// workforms open, the dialogs of the database commands and of global editing, the views of
// record windows, the sort index build, the refresh after a workform is saved), installed in
// one call. The program installs its own (app/program_services.h); tools, fuzzers, benchmarks
// and test mains the quiet answers (InstallDatabaseHeadlessServices). Objects are not owned:
// they must outlive the installation.
#pragma once

#include "database/database_command_dialogs.h"
#include "database/database_opener.h"
#include "database/db_database.h"
#include "database/db_record_template.h"
#include "database/document_sorts.h"
#include "database/fields/workform_doc.h"
#include "database/global_edit/global_edit_commands.h"

namespace qx {

struct DatabaseServices {
    DatabaseDocumentOpener openDatabase;
    // Dialog sets install as they are: a member left empty makes its command do nothing.
    DatabaseCommandDialogs databaseDialogs;
    GlobalEditDialogs globalEditDialogs;
    // Insert Term beside the texts of Global Find/Replace.
    FindReplaceTermPicker findReplaceTerms;
    SortIndexBuildFunction sortIndexBuild;
    // A view factory left empty gives a plain view.
    RecordWindowClasses recordWindows;
    WorkformOpener openWorkform;
    WorkformSavedHandler workformSaved;
    // Null: the rebuild without questions; no web-page records.
    DatabaseRebuilder* rebuilder = nullptr;
    WebPageRecordSource* webPages = nullptr;
};

// Installs every member; throws std::invalid_argument, naming it, for a missing function.
void InstallDatabaseServices(const DatabaseServices& services);
void RemoveDatabaseServices();
// What a program without windows answers: databases open without a window, the commands'
// dialogs do nothing and Insert Term picks nothing, plain record views, the real sort index build,
// no workform documents opened, nothing refreshed after a save.
DatabaseServices DatabaseHeadlessServices();
// The foundation layer's quiet answers too.
void InstallDatabaseHeadlessServices();

} // namespace qx
