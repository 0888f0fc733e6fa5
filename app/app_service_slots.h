// The slots of the application layer's own services, installed with the rest by
// InstallProgramServices (program_services.h); for the units that use them and for tests that
// swap in one fake.
#pragma once

#include "app/convert/rebuild_database_command.h"
#include "app/database_window/group_commands.h"
#include "app/internet_search/inet_search_doc.h"
#include "platform/service_slot.h"

namespace qx {

ServiceSlot<GroupDialogs>& GroupDialogsSlot();
ServiceSlot<WorkformRemapChooser>& WorkformRemapSlot();
ServiceSlot<CInetSearchDoc::Dialogs>& SearchDialogsSlot();

} // namespace qx
