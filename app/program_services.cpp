#include "app/program_services.h"

#include <stdexcept>

#include "app/app_service_slots.h"
#include "app/quillex_app.h"
#include "database/database_services.h"
#include "editing/editing_services.h"
#include "editing/lists/list_documents.h"
#include "exchange/exchange_services.h"
#include "foundation/file_based_document.h"
#include "foundation/file_doc_template.h"
#include "foundation/foundation_services.h"
#include "output/output_services.h"
#include "styles/output_style_doc.h"
#include "styles/styles_services.h"

namespace qx {

namespace {

// After a workform is saved every database window refreshes its lists and previews, and every
// record window rebuilds its rows.
void ShowSavedWorkform(CQuillexApp& app)
{
    auto* databases = dynamic_cast<CFileDocTemplate*>(app.GetTemplate(kDatabaseTemplateId));
    if (!databases)
        return;
    databases->UpdateAllDocuments(nullptr, 0, nullptr);
    for (CDocument* doc : databases->GetDocuments())
        if (auto* database = dynamic_cast<DBDocument*>(doc))
            for (CDocument* record : database->GetRecordTemplate().GetDocuments())
                record->UpdateAllViews(nullptr, 0, nullptr);
}

// Each member with its name, for the check: whether it is set.
std::vector<std::pair<const char*, bool>> MembersOf(const ProgramServices& s)
{
    const DatabaseCommandDialogs& db = s.databaseDialogs;
    const GlobalEditDialogs& edit = s.globalEditDialogs;
    return {
        {"prompts", s.prompts != nullptr},
        {"documents", s.documents != nullptr},
        {"frames", s.frames != nullptr},
        {"progress", bool(s.progress)},
        {"fileProperties", bool(s.fileProperties)},
        {"renameFile", bool(s.renameFile)},
        {"clipboard", s.clipboard != nullptr},
        {"idleTimer", s.idleTimer != nullptr},
        {"printerFonts", bool(s.printerFonts)},
        {"fontCharsets", s.fontCharsets != nullptr},
        {"openDatabase", bool(s.openDatabase)},
        {"databaseDialogs.chooseCopyTarget", bool(db.chooseCopyTarget)},
        {"databaseDialogs.configureDuplicates", bool(db.configureDuplicates)},
        {"databaseDialogs.configureSorts", bool(db.configureSorts)},
        {"databaseDialogs.renumber", bool(db.renumber)},
        {"databaseDialogs.trimClipboardRecordList", bool(db.trimClipboardRecordList)},
        {"databaseDialogs.nameNewGroup", bool(db.nameNewGroup)},
        {"databaseDialogs.importTextFile", bool(db.importTextFile)},
        {"globalEditDialogs.globalEdit", bool(edit.globalEdit)},
        {"globalEditDialogs.findReplace", bool(edit.findReplace)},
        {"globalEditDialogs.moveField", bool(edit.moveField)},
        {"globalEditDialogs.changeWorkform", bool(edit.changeWorkform)},
        {"groupDialogs.rename", bool(s.groupDialogs.rename)},
        {"groupDialogs.choose", bool(s.groupDialogs.choose)},
        {"rebuilder", s.rebuilder != nullptr},
        {"chooseWorkformRemap", bool(s.chooseWorkformRemap)},
        {"sortIndexBuild", bool(s.sortIndexBuild)},
        {"findReplaceTerms", bool(s.findReplaceTerms)},
        {"recordWindows.recordView", bool(s.recordWindows.recordView)},
        {"recordWindows.webView", bool(s.recordWindows.webView)},
        {"goToRecord", bool(s.goToRecord)},
        {"recordTerms", bool(s.recordTerms)},
        {"copyRecords", bool(s.copyRecords)},
        {"webPages", s.webPages != nullptr},
        {"readClipboardText", bool(s.readClipboardText)},
        {"openWorkform", bool(s.openWorkform)},
        {"workformSaved", bool(s.workformSaved)},
        {"outputStyles.readStyle", bool(s.outputStyles.readStyle)},
        {"outputStyles.chooseStyle", bool(s.outputStyles.chooseStyle)},
        {"openJournalList", bool(s.openJournalList)},
        {"openOutputStyle", bool(s.openOutputStyle)},
        {"addRecentJournalList", bool(s.addRecentJournalList)},
        {"recentDatabases.entries", bool(s.recentDatabases.entries)},
        {"recentDatabases.add", bool(s.recentDatabases.add)},
        {"textMeasurer", s.textMeasurer != nullptr},
        {"rtfFonts", s.rtfFonts != nullptr},
        {"searchDialogs.askSaveResults", bool(s.searchDialogs.askSaveResults)},
        {"searchDialogs.chooseTargetDatabase", bool(s.searchDialogs.chooseTargetDatabase)},
    };
}

} // namespace

void AddApplicationServices(ProgramServices& services, CQuillexApp& app)
{
    services.openDatabase = [&app](const std::filesystem::path& path, unsigned flags) {
        return dynamic_cast<DBDocument*>(app.OpenDatabase(path, flags));
    };
    services.openWorkform = [&app](const std::filesystem::path& path) {
        return dynamic_cast<CWorkformDoc*>(app.OpenWorkform(path, kOpenNoWindow));
    };
    services.workformSaved = [&app](CWorkformDoc&) { ShowSavedWorkform(app); };
    // A style open in a window is read as edited, not as last saved.
    services.outputStyles.readStyle = [&app](const std::filesystem::path& path,
                                             OutputStyle& style) {
        auto* doc = dynamic_cast<COutputStyleDoc*>(
            app.OpenOutputStyle(path, kOpenNoWindow | kOpenReadOnly));
        if (!doc)
            return false;
        const DocumentRef hold(doc); // a document opened here closes with the release
        style.inTextSettings = doc->Style().inTextSettings;
        style.referenceListSettings = doc->Style().referenceListSettings;
        return true;
    };
    services.openJournalList = [&app](const std::string& path) -> JournalTitleLookup {
        auto* doc = dynamic_cast<CJournalListDoc*>(
            app.OpenJournalList(path, kOpenNoWindow | kOpenReadOnly));
        if (!doc)
            return {};
        // The lookup keeps the list open for as long as a formatter holds it.
        auto held = std::make_shared<DocumentRef>(doc);
        return [held, doc](const CStyledString& title) {
            CStyledString out;
            doc->GetListFile().LookupListEntry(title, out);
            return out;
        };
    };
    // Formatting reads a style open in its editor, unsaved edits included, else the file
    // without a window.
    services.openOutputStyle = [&app](const std::string& path) -> DocumentRef {
        auto* style = dynamic_cast<COutputStyleDoc*>(
            app.OpenOutputStyle(path, kOpenNoWindow | kOpenReadOnly));
        return style ? DocumentRef(style) : DocumentRef();
    };
    services.addRecentJournalList = [&app](const std::filesystem::path& path) {
        app.GetRecentJournalLists().Add(path);
    };
    // The Import File window offers and adds to the recent databases.
    services.recentDatabases = {
        [&app] { return app.GetRecentDatabases().Entries(); },
        [&app](const std::filesystem::path& path) { app.GetRecentDatabases().Add(path); }};
}

std::vector<std::string> MissingProgramServices(const ProgramServices& services)
{
    std::vector<std::string> missing;
    for (const auto& [name, set] : MembersOf(services))
        if (!set)
            missing.emplace_back(name);
    return missing;
}

void InstallProgramServices(const ProgramServices& s)
{
    if (const auto missing = MissingProgramServices(s); !missing.empty()) {
        std::string names;
        for (const std::string& name : missing)
            names += (names.empty() ? "" : ", ") + name;
        throw std::invalid_argument("program services missing: " + names);
    }
    SetPromptService(s.prompts);
    SetDocViewHost(s.documents);
    SetFrameFactory(s.frames);
    InstallFoundationServices({s.progress, s.fileProperties, s.renameFile, s.clipboard, s.idleTimer,
                               s.printerFonts, s.fontCharsets});
    InstallDatabaseServices({s.openDatabase, s.databaseDialogs, s.globalEditDialogs,
                             s.findReplaceTerms, s.sortIndexBuild, s.recordWindows, s.openWorkform,
                             s.workformSaved, s.rebuilder, s.webPages});

    InstallStylesServices({s.outputStyles, s.openJournalList, s.openOutputStyle});
    InstallEditingServices({s.addRecentJournalList, s.goToRecord, s.recordTerms, s.copyRecords});
    InstallOutputServices({s.textMeasurer, s.rtfFonts});
    InstallExchangeServices({s.recentDatabases, s.readClipboardText});

    GroupDialogsSlot().Install(s.groupDialogs);
    WorkformRemapSlot().Install(s.chooseWorkformRemap);
    SearchDialogsSlot().Install(s.searchDialogs);
}

void RemoveProgramServices()
{
    SearchDialogsSlot().Remove();
    WorkformRemapSlot().Remove();
    GroupDialogsSlot().Remove();

    RemoveExchangeServices();
    RemoveOutputServices();
    RemoveEditingServices();
    RemoveStylesServices();

    RemoveDatabaseServices();
    RemoveFoundationServices();
    SetFrameFactory(nullptr);
    SetDocViewHost(nullptr);
    SetPromptService(nullptr);
}

void InstallHeadlessServices()
{
    InstallEditingHeadlessServices();
    InstallOutputServices(OutputHeadlessServices());
    InstallExchangeServices(ExchangeHeadlessServices());
    GroupDialogsSlot().Install({});
    WorkformRemapSlot().Install([](WorkformRemapMap&) { return true; });
    SearchDialogsSlot().Install(
        {[] { return IDNO; }, [](std::filesystem::path&) { return false; }});
}

} // namespace qx
