// ProgramServices: everything the program's windows give its core, in one set. The running
// program builds it once at start-up (program_services_ui.h) and installs it for as long as it
// runs; a tool or a headless test installs its own fakes instead.
//
// Every member is required: InstallProgramServices refuses a set with a member missing, so a
// window that nothing installed shows up at start-up rather than as a command that silently
// does nothing. InstallProgramServices hands each layer its part through the layer's door
// (<layer>/<layer>_services.h). Objects are not owned: they must outlive the installation.
#pragma once

#include <string>
#include <vector>

#include "app/convert/rebuild_database_command.h"
#include "app/database_window/group_commands.h"
#include "app/internet_search/inet_search_doc.h"
#include "database/database_services.h"
#include "editing/editing_services.h"
#include "exchange/exchange_services.h"
#include "foundation/foundation_services.h"
#include "output/output_services.h"
#include "platform/docview/doc_host.h"
#include "platform/prompt.h"
#include "styles/styles_services.h"

namespace qx {

class CQuillexApp;

struct ProgramServices {
    // Messages, documents and the windows documents open in.
    PromptService* prompts = nullptr;
    DocViewHost* documents = nullptr;
    FrameFactory* frames = nullptr;
    // Each layer's part, handed to the layer's door.
    FoundationServices foundation;
    DatabaseServices database;
    StylesServices styles;
    EditingServices editing;
    OutputServices output;
    ExchangeServices exchange;
    // The application's own: the group dialogs, the workform remap of Rebuild and the
    // questions of the remote search windows.
    GroupDialogs groupDialogs;
    WorkformRemapChooser chooseWorkformRemap;
    CInetSearchDoc::Dialogs searchDialogs;
};

// Fills the members that the application object answers: databases, workforms, output styles
// and journal lists opened through it (an open document is answered as it is), its recent
// lists, and the refresh of the windows after a workform is saved. `app` must outlive them.
void AddApplicationServices(ProgramServices& services, CQuillexApp& app);

// The names of the members `services` lacks, in declaration order ("foundation.progress",
// "database.databaseDialogs.renumber"); empty when it is complete.
std::vector<std::string> MissingProgramServices(const ProgramServices& services);

// Hands every member to the part of the core that uses it. Throws std::invalid_argument naming
// the missing members, installing nothing, when the set is not complete.
void InstallProgramServices(const ProgramServices& services);
// Takes them back: the core has no services afterwards.
void RemoveProgramServices();

// What the program without windows answers, each layer's quiet answers installed through its
// door: for the command-line tools, fuzzers, benchmarks and test mains. Tests that want fakes
// install their own over them.
void InstallHeadlessServices();

} // namespace qx
