/*
 * Builds the running program's services from real windows and keeps them installed for the
 * lifetime of one ProgramServiceSet. The constructor makes the long-lived objects, points the
 * service set at them, adds the dialog functions, installs the set and then registers the frames
 * for each kind of document window. The main window may come later: SetMainFrame passes it to the
 * frame factory, and the dialogs ask the shell for it when they are called. The destructor
 * withdraws everything from the core before the objects are destroyed.
 */
#include "app/program_services_ui.h"

#include <wx/app.h>

#include "app/context_help_ui.h"
#include "app/database_window/database_window_ui.h"
#include "app/database_window/go_to_record_dialog_ui.h"
#include "app/database_window/group_dialogs_ui.h"
#include "app/database_window/record_list_output_ui.h"
#include "app/database_window/record_transfer_ui.h"
#include "app/help_book_ui.h"
#include "app/insert_term/record_insert_term_ui.h"
#include "app/insert_term/search_insert_term_ui.h"
#include "app/internet_search/bkwr_search_frame_ui.h"
#include "app/internet_search/inet_search_frame_ui.h"
#include "app/internet_search/pmed_search_frame_ui.h"
#include "app/main_frame_ui.h"
#include "app/quillex_app.h"
#include "app/web_import/url_frame_ui.h"
#include "app/web_import/url_record.h"
#include "database/fields/update_journal_titles_dlg_ui.h"
#include "database/fields/workform_list.h"
#include "database/global_edit/global_edit_dialogs_ui.h"
#include "database/pages/database_sheets_ui.h"
#include "editing/lists/list_window_ui.h"
#include "editing/record_edit_frame_ui.h"
#include "editing/record_edit_view_ui.h"
#include "editing/workform_view_ui.h"
#include "foundation/doc_view_host_ui.h"
#include "foundation/file_doc_manager.h"
#include "foundation/file_properties_ui.h"
#include "foundation/rename_file_dialog_ui.h"
#include "foundation/tasks/idle_timer_ui.h"
#include "foundation/tasks/progress_dialog_ui.h"
#include "foundation/window/clipboard_session_ui.h"
#include "foundation/window/window_ui.h"
#include "output/citations/text_measurer_ui.h"
#include "output/rtf_font_provider_ui.h"
#include "platform/docview/mdi_frame_ui.h"
#include "platform/prompt_ui.h"
#include "styles/output_style_chooser_ui.h"

namespace qx {

namespace {

// The document host of the running program: its recent files go to the application's list
// and the File menu.
class ShellDocViewHost : public WxDocViewHost {
public:
    ShellDocViewHost(CQuillexApp& app, ServiceShell& shell) : m_app(app), m_shell(shell) {}
    // The list is updated even while there is no main window; only the refresh of the menu is
    // skipped then.
    void AddToRecentFileList(const std::filesystem::path& path) override
    {
        m_app.AddToRecentFileList(path);
        if (CMainFrame* frame = m_shell.GetMainFrame())
            frame->UpdateRecentFilesMenu();
    }

private:
    CQuillexApp& m_app;
    ServiceShell& m_shell;
};

} // namespace

// The objects behind the services, made in the order they are declared.
struct ProgramServiceSet::Objects {
    // The help callbacks ask the shell for its main window at each call instead of keeping the
    // pointer, because it may be null now and set later. The window passed to the second callback
    // is ignored, so context help too is shown over the main window.
    Objects(CQuillexApp& app, ServiceShell& shell)
        : documents(app, shell), rebuilder(app),
          help(
              [&shell](const std::string& page) {
                  return shell.GetHelp().ShowPage(shell.GetMainFrame(), page);
              },
              [&shell](wxWindow*, unsigned context) {
                  shell.GetHelp().ShowContext(shell.GetMainFrame(), context);
              })
    {
    }

    WxPromptService prompts;
    ShellDocViewHost documents;
    // Starts without a parent window; SetMainFrame supplies it once the main window exists.
    WxFrameFactory frames{nullptr};
    WxClipboard clipboard;
    WxIdleTimer idleTimer;
    FixedFontCharsetResolver fontCharsets;
    ProgramDatabaseRebuilder rebuilder;
    URLRecordSource webPages;
    ScreenTextMeasurer textMeasurer;
    SystemRtfFontProvider rtfFonts;
    ProgramHelpProvider help;
    // The help provider that was active before ours, put back by the destructor; it is not owned
    // here.
    wxHelpProvider* previousHelp = nullptr;
};

ProgramServiceSet::ProgramServiceSet(CQuillexApp& app, ServiceShell& shell)
    : m_objects(std::make_unique<Objects>(app, shell))
{
    Objects& o = *m_objects;
    ProgramServices& s = m_services;
    // These addresses stay good because Objects lives on the heap behind m_objects and the set
    // cannot be copied.
    s.prompts = &o.prompts;
    s.documents = &o.documents;
    s.frames = &o.frames;
    s.foundation.progress = CProgressDialog::Factory();
    s.foundation.fileProperties = CFilePropertiesSheet::Runner();
    s.foundation.renameFile = CRenameFileDlg::Runner();
    s.foundation.clipboard = &o.clipboard;
    s.foundation.idleTimer = &o.idleTimer;
    s.foundation.printerFonts = SystemPrinterFonts();
    s.foundation.fontCharsets = &o.fontCharsets;

    AddApplicationServices(s, app);
    // Assigns the whole group at once, so the three single members set below must come after it or
    // they would be overwritten.
    s.database.databaseDialogs = MakeDatabaseCommandDialogs();
    s.database.databaseDialogs.nameNewGroup = &RunNewGroupNameDialog;
    s.database.databaseDialogs.trimClipboardRecordList = &TrimClipboardRecordList;
    // The document that the import returns is dropped, as the command needs no answer.
    s.database.databaseDialogs.importTextFile = [&shell](const std::filesystem::path& database) {
        shell.ImportTextFile(database);
    };
    s.database.globalEditDialogs = MakeGlobalEditDialogs();
    s.groupDialogs = MakeGroupDialogs();
    s.database.rebuilder = &o.rebuilder;
    // The main window is looked up when the dialog opens, not when the service is made.
    s.chooseWorkformRemap = [&shell](WorkformRemapMap& map) {
        return ChooseWorkformRemap(map, TheWorkformList(), shell.GetMainFrame());
    };
    s.database.sortIndexBuild = &RunSortIndexBuild;
    // What the record windows and the global edit dialogs borrow from the database window.
    s.database.findReplaceTerms = &RunFindReplaceInsertTerm;
    s.database.recordWindows = {&RecordEditView::Create, &CreateWebPageViews};
    s.editing.goToRecord = [](wxWindow& parent, DBDocument& doc, std::string& text,
                              unsigned& order) {
        // The dialog works on a copy of the text and the order, so Cancel leaves the caller's
        // values unchanged; they are written back only after OK.
        GoToRecordRequest request{text, order};
        if (!RunGoToRecordDialog(&parent, doc, request))
            return false;
        text = request.text;
        order = request.order;
        return true;
    };
    s.editing.recordTerms = RecordInsertTermAsker();
    s.editing.copyRecords = &CopySpecialRecords;
    s.database.webPages = &o.webPages;
    s.exchange.readClipboardText = &ReadClipboardText;
    // Sets this one member and leaves readStyle, filled by AddApplicationServices, in place.
    s.styles.outputStyles.chooseStyle = [](std::filesystem::path& path) {
        return ChooseOutputStyleFile(wxTheApp->GetTopWindow(), path);
    };
    s.output.textMeasurer = &o.textMeasurer;
    s.output.rtfFonts = &o.rtfFonts;
    s.searchDialogs = SearchWindowDialogs();
    // All members must be set by now: an unset one makes this throw, and the constructor fails
    // before the help provider is exchanged.
    InstallProgramServices(s);
    // What's This? and the dialogs' Help buttons show a page of the help book.
    o.previousHelp = wxHelpProvider::Set(&o.help);

    // The frames of each kind of document window.
    InstallDatabaseWindow(o.frames);
    InstallPubMedSearchWindow(o.frames, app.GetDocManager());
    InstallInternetSearchWindow(o.frames, app.GetDocManager());
    InstallRecordEditWindows(o.frames);
    InstallWebPageWindows(o.frames);
    InstallWorkformWindows(o.frames);
    InstallListWindows(o.frames);
}

ProgramServiceSet::~ProgramServiceSet()
{
    // Must run while m_objects is alive, since wxWidgets would otherwise keep a pointer to a
    // destroyed provider. The pointer returned here is our own member `help`, so it must not be
    // deleted.
    wxHelpProvider::Set(m_objects->previousHelp);
    // Runs in the destructor's body, before the members go, so the core has let go of the pointers
    // by the time the objects are destroyed.
    RemoveProgramServices();
}

void ProgramServiceSet::SetMainFrame(wxAuiMDIParentFrame* frame)
{
    m_objects->frames.SetParent(frame);
}

void ProgramServiceSet::SetMenuBarMaker(std::function<wxMenuBar*(unsigned menuId)> maker)
{
    m_objects->frames.SetMenuBarMaker(std::move(maker));
}

} // namespace qx
