/*
 * Moves one bundle of services into the separate slots and pointers that the database code reads.
 * Installing fills them in a fixed order and removal empties them in reverse. The headless bundle
 * goes through the same installer.
 */
#include "database/database_services.h"

#include "foundation/foundation_services.h"

namespace qx {

// There is no rollback: if a slot throws for a missing function, those before it stay installed
// and those after it are not reached.
void InstallDatabaseServices(const DatabaseServices& s)
{
    DatabaseOpenerSlot().Install(s.openDatabase);
    DatabaseDialogsSlot().Install(s.databaseDialogs);
    GlobalEditDialogsSlot().Install(s.globalEditDialogs);
    FindReplaceTermsSlot().Install(s.findReplaceTerms);
    SortIndexBuildSlot().Install(s.sortIndexBuild);
    RecordWindowsSlot().Install(s.recordWindows);
    WorkformOpenerSlot().Install(s.openWorkform);
    WorkformSavedSlot().Install(s.workformSaved);
    SetDatabaseRebuilder(s.rebuilder);
    SetWebPageRecordSource(s.webPages);
}

void RemoveDatabaseServices()
{
    SetWebPageRecordSource(nullptr);
    SetDatabaseRebuilder(nullptr);
    WorkformSavedSlot().Remove();
    WorkformOpenerSlot().Remove();
    RecordWindowsSlot().Remove();
    SortIndexBuildSlot().Remove();
    FindReplaceTermsSlot().Remove();
    GlobalEditDialogsSlot().Remove();
    DatabaseDialogsSlot().Remove();
    DatabaseOpenerSlot().Remove();
}

DatabaseServices DatabaseHeadlessServices()
{
    DatabaseServices s;
    s.openDatabase = &OpenDatabaseWithoutWindow;
    s.sortIndexBuild = &RunSortIndexBuild;
    // Does nothing instead of being left empty, since installation throws for a missing function.
    // The callback is never called, so no term is inserted.
    s.findReplaceTerms = [](wxWindow&, DBDocument&,
                            const std::function<void(const std::string&)>&) {};
    s.openWorkform = [](const std::filesystem::path&) -> CWorkformDoc* { return nullptr; };
    s.workformSaved = [](CWorkformDoc&) {};
    return s;
}

void InstallDatabaseHeadlessServices()
{
    InstallFoundationHeadlessServices();
    InstallDatabaseServices(DatabaseHeadlessServices());
}

} // namespace qx
