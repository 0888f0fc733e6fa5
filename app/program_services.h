// ProgramServices: everything the program's windows give its core, in one set. The running
// program builds it once at start-up (program_services_ui.h) and installs it for as long as it
// runs; a tool or a headless test installs its own fakes instead.
//
// Every member is required: InstallProgramServices refuses a set with a member missing, so a
// window that nothing installed shows up at start-up rather than as a command that silently
// does nothing. InstallProgramServices hands each layer its part through the layer's door
// (<layer>/<layer>_services.h). Objects are not owned: they must outlive the installation.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/convert/rebuild_database_command.h"
#include "app/database_window/group_commands.h"
#include "app/internet_search/inet_search_doc.h"
#include "database/db_document.h"
#include "database/db_record_template.h"
#include "database/fields/journal_title_upgrade.h"
#include "database/fields/workform_doc.h"
#include "database/global_edit/global_edit_commands.h"
#include "editing/record_window_askers.h"
#include "exchange/tagged/import_targets.h"
#include "exchange/web/browser_link.h"
#include "foundation/document_dialogs.h"
#include "foundation/font_charset_resolver.h"
#include "foundation/tasks/idle_timer_task.h"
#include "foundation/tasks/progress.h"
#include "foundation/window/clipboard_session.h"
#include "foundation/window/font_settings.h"
#include "output/citations/numbering_layout.h"
#include "output/rtf_font_table.h"
#include "platform/docview/doc_host.h"
#include "platform/prompt.h"
#include "styles/db_stored_settings.h"
#include "styles/format/journal_list_lookup.h"
#include "styles/output_style_opener.h"

namespace qx {

class CQuillexApp;

struct ProgramServices {
    // Messages, documents and the windows documents open in.
    PromptService* prompts = nullptr;
    DocViewHost* documents = nullptr;
    FrameFactory* frames = nullptr;
    // The progress window of long operations, with its Stop button.
    ProgressFactory progress;
    // File Properties and Rename of file-based documents.
    FilePropertiesRunner fileProperties;
    RenameFileRunner renameFile;
    // The system's clipboard, the timer of idle tasks, the printer's fonts and the character
    // sets of font names.
    ClipboardBackend* clipboard = nullptr;
    IdleTimerBackend* idleTimer = nullptr;
    PrinterFontSource printerFonts;
    const FontCharsetResolver* fontCharsets = nullptr;

    // Databases opened the program's way, the dialogs of their commands, and Rebuild.
    DatabaseDocumentOpener openDatabase;
    DatabaseCommandDialogs databaseDialogs;
    GlobalEditDialogs globalEditDialogs;
    GroupDialogs groupDialogs;
    DatabaseRebuilder* rebuilder = nullptr;
    WorkformRemapChooser chooseWorkformRemap;
    // The sort indexes a database window builds when it first needs one.
    SortIndexBuildFunction sortIndexBuild;
    // Insert Term beside the texts of Global Find/Replace.
    FindReplaceTermPicker findReplaceTerms;
    // The views of record windows, and what they borrow from the database window: Go to
    // Record, Insert Term and the formatted copy of records.
    RecordWindowClasses recordWindows;
    GoToRecordAsker goToRecord;
    RecordTermAsker recordTerms;
    RecordCopier copyRecords;
    // Records of web pages.
    WebPageRecordSource* webPages = nullptr;
    ClipboardTextReader readClipboardText;

    // Files opened through the application: workforms, output styles and journal lists, and
    // the recent lists the program keeps of databases and journal lists.
    WorkformOpener openWorkform;
    WorkformSavedHandler workformSaved;
    OutputStyleServices outputStyles;
    JournalListOpener openJournalList;
    OutputStyleOpener openOutputStyle;
    std::function<void(const std::filesystem::path&)> addRecentJournalList;
    RecentDatabaseList recentDatabases;

    // Formatted output measured and written with the system's fonts.
    TextMeasurer* textMeasurer = nullptr;
    RtfFontProvider* rtfFonts = nullptr;

    // The questions of the remote search windows.
    CInetSearchDoc::Dialogs searchDialogs;
};

// Fills the members that the application object answers: databases, workforms, output styles
// and journal lists opened through it (an open document is answered as it is), its recent
// lists, and the refresh of the windows after a workform is saved. `app` must outlive them.
void AddApplicationServices(ProgramServices& services, CQuillexApp& app);

// The names of the members `services` lacks, in declaration order; empty when it is complete.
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
