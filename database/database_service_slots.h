// The slots behind database_services.h, for the units that use them and for tests that swap in
// one fake. Everything else installs the layer's services through its door.
#pragma once

#include "database/db_document.h"
#include "database/db_record_template.h"
#include "database/fields/journal_title_upgrade.h"
#include "database/fields/workform_doc.h"
#include "database/global_edit/global_edit_commands.h"
#include "platform/service_slot.h"

namespace qx {

ServiceSlot<DatabaseDocumentOpener>& DatabaseOpenerSlot();
ServiceSlot<DatabaseCommandDialogs>& DatabaseDialogsSlot();
ServiceSlot<GlobalEditDialogs>& GlobalEditDialogsSlot();
ServiceSlot<FindReplaceTermPicker>& FindReplaceTermsSlot();
ServiceSlot<SortIndexBuildFunction>& SortIndexBuildSlot();
ServiceSlot<RecordWindowClasses>& RecordWindowsSlot();
ServiceSlot<WorkformOpener>& WorkformOpenerSlot();
ServiceSlot<WorkformSavedHandler>& WorkformSavedSlot();

// The opening of tools: an open DBDocument of that path as it is, else a new one opened
// without a window.
DBDocument* OpenDatabaseWithoutWindow(const std::filesystem::path& path, unsigned openFlags);

} // namespace qx
