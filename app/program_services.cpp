/*
 * Fills, checks, installs and removes the set of services that the core calls back into. A caller
 * lets AddApplicationServices supply the members answered by the application object, adds the
 * others itself, and hands the set to InstallProgramServices, which checks it through
 * MissingProgramServices before touching anything. Installed services sit in global slots and
 * layer-wide setters, so a later installation replaces the earlier one for the whole program.
 * RemoveProgramServices undoes the installation in reverse order. InstallHeadlessServices takes a
 * separate path with fixed answers and without the completeness check.
 */
#include "app/program_services.h"

#include <stdexcept>

#include "app/convert/rebuild_database_command.h"
#include "app/database_window/group_commands.h"
#include "app/internet_search/inet_search_doc.h"
#include "app/quillex_app.h"
#include "database/database_command_dialogs.h"
#include "editing/lists/list_documents.h"
#include "foundation/file_based_document.h"
#include "foundation/file_doc_template.h"
#include "styles/output_style_doc.h"

namespace qx {

namespace {

// After a workform is saved every database window refreshes its lists and previews, and every
// record window rebuilds its rows.
void ShowSavedWorkform(CQuillexApp& app)
{
    // The cast gives null both when the template is absent and when it is of another kind; either
    // way there is nothing to refresh.
    auto* databases = dynamic_cast<CFileDocTemplate*>(app.GetTemplate(kDatabaseTemplateId));
    if (!databases)
        return;
    databases->UpdateAllDocuments(nullptr, 0, nullptr);
    // Record documents belong to the record template of their own database, so they are reached
    // through each open database in turn. Documents that are not a DBDocument are passed over.
    for (CDocument* doc : databases->GetDocuments())
        if (auto* database = dynamic_cast<DBDocument*>(doc))
            for (CDocument* record : database->GetRecordTemplate().GetDocuments())
                record->UpdateAllViews(nullptr, 0, nullptr);
}

// Each member with its name, for the check: whether it is set.
std::vector<std::pair<const char*, bool>> MembersOf(const ProgramServices& s)
{
    // Short names for the parts, to keep the table readable. They refer into `s` and are used only
    // while the table is built; the result holds just string literals and flags.
    const FoundationServices& f = s.foundation;
    const DatabaseServices& d = s.database;
    const DatabaseCommandDialogs& db = d.databaseDialogs;
    const GlobalEditDialogs& edit = d.globalEditDialogs;
    const StylesServices& st = s.styles;
    const EditingServices& e = s.editing;
    // This table is the whole of the check: a member without a row here is passed on by
    // InstallProgramServices even when it is unset. Add a row along with each new required member,
    // in declaration order, because the error text lists the names in the order of the rows.
    return {
        {"prompts", s.prompts != nullptr},
        {"documents", s.documents != nullptr},
        {"frames", s.frames != nullptr},
        {"foundation.progress", bool(f.progress)},
        {"foundation.fileProperties", bool(f.fileProperties)},
        {"foundation.renameFile", bool(f.renameFile)},
        {"foundation.clipboard", f.clipboard != nullptr},
        {"foundation.idleTimer", f.idleTimer != nullptr},
        {"foundation.printerFonts", bool(f.printerFonts)},
        {"foundation.fontCharsets", f.fontCharsets != nullptr},
        {"database.openDatabase", bool(d.openDatabase)},
        {"database.databaseDialogs.chooseCopyTarget", bool(db.chooseCopyTarget)},
        {"database.databaseDialogs.configureDuplicates", bool(db.configureDuplicates)},
        {"database.databaseDialogs.configureSorts", bool(db.configureSorts)},
        {"database.databaseDialogs.renumber", bool(db.renumber)},
        {"database.databaseDialogs.trimClipboardRecordList", bool(db.trimClipboardRecordList)},
        {"database.databaseDialogs.nameNewGroup", bool(db.nameNewGroup)},
        {"database.databaseDialogs.importTextFile", bool(db.importTextFile)},
        {"database.globalEditDialogs.globalEdit", bool(edit.globalEdit)},
        {"database.globalEditDialogs.findReplace", bool(edit.findReplace)},
        {"database.globalEditDialogs.moveField", bool(edit.moveField)},
        {"database.globalEditDialogs.changeWorkform", bool(edit.changeWorkform)},
        {"database.findReplaceTerms", bool(d.findReplaceTerms)},
        {"database.sortIndexBuild", bool(d.sortIndexBuild)},
        {"database.recordWindows.recordView", bool(d.recordWindows.recordView)},
        {"database.recordWindows.webView", bool(d.recordWindows.webView)},
        {"database.openWorkform", bool(d.openWorkform)},
        {"database.workformSaved", bool(d.workformSaved)},
        {"database.rebuilder", d.rebuilder != nullptr},
        {"database.webPages", d.webPages != nullptr},
        {"styles.outputStyles.readStyle", bool(st.outputStyles.readStyle)},
        {"styles.outputStyles.chooseStyle", bool(st.outputStyles.chooseStyle)},
        {"styles.openJournalList", bool(st.openJournalList)},
        {"styles.openOutputStyle", bool(st.openOutputStyle)},
        {"editing.addRecentJournalList", bool(e.addRecentJournalList)},
        {"editing.goToRecord", bool(e.goToRecord)},
        {"editing.recordTerms", bool(e.recordTerms)},
        {"editing.copyRecords", bool(e.copyRecords)},
        {"output.textMeasurer", s.output.textMeasurer != nullptr},
        {"output.rtfFonts", s.output.rtfFonts != nullptr},
        {"exchange.recentDatabases.entries", bool(s.exchange.recentDatabases.entries)},
        {"exchange.recentDatabases.add", bool(s.exchange.recentDatabases.add)},
        {"exchange.readClipboardText", bool(s.exchange.readClipboardText)},
        {"groupDialogs.rename", bool(s.groupDialogs.rename)},
        {"groupDialogs.choose", bool(s.groupDialogs.choose)},
        {"chooseWorkformRemap", bool(s.chooseWorkformRemap)},
        {"searchDialogs.askSaveResults", bool(s.searchDialogs.askSaveResults)},
        {"searchDialogs.chooseTargetDatabase", bool(s.searchDialogs.chooseTargetDatabase)},
    };
}

} // namespace

void AddApplicationServices(ProgramServices& services, CQuillexApp& app)
{
    // The lambdas below hold `app` by reference, which is why it must outlive every copy of the
    // services. The cast turns a failed opening, or a document of another kind, into null, so
    // callers must test the result.
    services.database.openDatabase = [&app](const std::filesystem::path& path, unsigned flags) {
        return dynamic_cast<DBDocument*>(app.OpenDatabase(path, flags));
    };
    // Opened without a window, since the caller wants the workform's content and not an editor on
    // the screen.
    services.database.openWorkform = [&app](const std::filesystem::path& path) {
        return dynamic_cast<CWorkformDoc*>(app.OpenWorkform(path, kOpenNoWindow));
    };
    // The saved document itself is ignored: the refresh goes to all open databases, whichever
    // workform changed.
    services.database.workformSaved = [&app](CWorkformDoc&) { ShowSavedWorkform(app); };
    // A style open in a window is read as edited, not as last saved.
    services.styles.outputStyles.readStyle = [&app](const std::filesystem::path& path,
                                                    OutputStyle& style) {
        auto* doc = dynamic_cast<COutputStyleDoc*>(
            app.OpenOutputStyle(path, kOpenNoWindow | kOpenReadOnly));
        // On failure `style` is left exactly as the caller passed it.
        if (!doc)
            return false;
        const DocumentRef hold(doc); // a document opened here closes with the release
        // Only these two members are assigned; anything else in `style` keeps the caller's value.
        // `hold` must live until both are read, because releasing it may close the document they
        // come from.
        style.inTextSettings = doc->Style().inTextSettings;
        style.referenceListSettings = doc->Style().referenceListSettings;
        return true;
    };
    services.styles.openJournalList = [&app](const std::string& path) -> JournalTitleLookup {
        auto* doc = dynamic_cast<CJournalListDoc*>(
            app.OpenJournalList(path, kOpenNoWindow | kOpenReadOnly));
        // A lookup made from nothing tells the caller that no journal list could be opened.
        if (!doc)
            return {};
        // The lookup keeps the list open for as long as a formatter holds it.
        auto held = std::make_shared<DocumentRef>(doc);
        // `held` is not used in the body but must stay in the capture: it keeps the raw pointer
        // `doc` valid. Being shared, one DocumentRef serves all copies of the lookup, and the list
        // is released when the last copy goes.
        return [held, doc](const CStyledString& title) {
            CStyledString out;
            doc->GetListFile().LookupListEntry(title, out);
            return out;
        };
    };
    // Formatting reads a style open in its editor, unsaved edits included, else the file
    // without a window.
    services.styles.openOutputStyle = [&app](const std::string& path) -> DocumentRef {
        auto* style = dynamic_cast<COutputStyleDoc*>(
            app.OpenOutputStyle(path, kOpenNoWindow | kOpenReadOnly));
        // The returned reference is what keeps the style open, so the caller must hold it while
        // reading; an empty reference means that the style could not be opened.
        return style ? DocumentRef(style) : DocumentRef();
    };
    services.editing.addRecentJournalList = [&app](const std::filesystem::path& path) {
        app.GetRecentJournalLists().Add(path);
    };
    // The Import File window offers and adds to the recent databases.
    services.exchange.recentDatabases = {
        [&app] { return app.GetRecentDatabases().Entries(); },
        [&app](const std::filesystem::path& path) { app.GetRecentDatabases().Add(path); }};
}

std::vector<std::string> MissingProgramServices(const ProgramServices& services)
{
    std::vector<std::string> missing;
    // Follows the order of the table in MembersOf and gathers all the gaps, so that one error
    // message can name them together.
    for (const auto& [name, set] : MembersOf(services))
        if (!set)
            missing.emplace_back(name);
    return missing;
}

void InstallProgramServices(const ProgramServices& s)
{
    // The check stands before the first setter, so a refused set leaves the services already in
    // place untouched. With the prompts and the rebuilder unset, the text ends in "missing:
    // prompts, database.rebuilder".
    if (const auto missing = MissingProgramServices(s); !missing.empty()) {
        std::string names;
        for (const std::string& name : missing)
            names += (names.empty() ? "" : ", ") + name;
        throw std::invalid_argument("program services missing: " + names);
    }
    // The setters for prompts, documents and frames receive bare pointers, so the objects must
    // stay alive until RemoveProgramServices. These three come first, then the layers from
    // foundation upwards, and the application's own slots last.
    SetPromptService(s.prompts);
    SetDocViewHost(s.documents);
    SetFrameFactory(s.frames);
    InstallFoundationServices(s.foundation);
    InstallDatabaseServices(s.database);
    InstallStylesServices(s.styles);
    InstallEditingServices(s.editing);
    InstallOutputServices(s.output);
    InstallExchangeServices(s.exchange);
    GroupDialogsSlot().Install(s.groupDialogs);
    WorkformRemapSlot().Install(s.chooseWorkformRemap);
    SearchDialogsSlot().Install(s.searchDialogs);
}

void RemoveProgramServices()
{
    // Exactly the reverse of InstallProgramServices, so what was installed last goes first and the
    // prompts stay available until the end. Keep the two lists in step when a service is added.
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
    // The group dialogs are installed as an empty set: the slot is filled, but its members hold no
    // function.
    GroupDialogsSlot().Install({});
    // Answers as if the user had accepted the mapping unchanged, so a rebuild can go on without a
    // window.
    WorkformRemapSlot().Install([](WorkformRemapMap&) { return true; });
    // The question about saving search results is answered No, and the choice of a target database
    // is answered as cancelled, with the path left alone.
    SearchDialogsSlot().Install(
        {[] { return IDNO; }, [](std::filesystem::path&) { return false; }});
}

} // namespace qx
