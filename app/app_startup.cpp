// The application's start-up settings pass, its recent lists and the dialogs' starting folders.
#include <array>
#include <system_error>

#include "app/open_paths.h"
#include "app/quillex_app.h"
#include "database/db_document.h"
#include "database/fields/workform_doc.h"
#include "database/fields/workform_list.h"
#include "database/page_cache_setting.h"
#include "foundation/file_based_document.h"
#include "foundation/file_doc_manager.h"
#include "foundation/file_doc_template.h"
#include "foundation/file_kind_folders.h"
#include "foundation/files/paths.h"
#include "foundation/files/user_folders.h"
#include "foundation/text/char_tables.h"
#include "platform/docview/doc_template.h"
#include "platform/profile.h"
#include "styles/output_style_doc.h"

namespace qx {

namespace {

constexpr const char* kApplicationOptions = "Application Options";
constexpr const char* kDirectories = "Directories";
constexpr const char* kInitialApplicationPath = "Initial Application Path";

// Reads every workform file of the workform folders into the program's workform list; a file
// that does not open is left out.
void LoadWorkformFiles()
{
    std::vector<std::filesystem::path> files;
    GetFileKindFolders(FileKind::Workform).FindFiles(files);
    for (const auto& file : files) {
        auto* doc = new CWorkformDoc;
        DocumentRef hold(doc); // the release closes and deletes it
        if (doc->OpenFile(file, kOpenNoWindow | kOpenReadOnly))
            TheWorkformList().AddFromDocument(*doc);
    }
}

struct InitialFolderRule {
    unsigned templateId;
    const char* setting;
    std::optional<FileKind> kind; // the kind whose preferred folder fills an empty value
};

// Text files to import come from the desktop's Downloads folder, when there is one.
constexpr std::array<InitialFolderRule, 8> kInitialFolders{{
    {kDatabaseTemplateId, "Initial Database Path", FileKind::Database},
    {kInternetSearchTemplateId, "Initial Database Path", FileKind::Database},
    {kPubMedSearchTemplateId, "Initial Database Path", FileKind::Database},
    {kOutputStyleTemplateId, "Initial Output Style Path", FileKind::OutputStyle},
    {kJournalListTemplateId, "Initial Lists Path", FileKind::List},
    {kTermListTemplateId, "Initial Lists Path", FileKind::List},
    {kWorkformTemplateId, "Initial Workform Path", FileKind::Workform},
    {kImportFileTemplateId, "Initial Text Path", std::nullopt},
}};

const InitialFolderRule* RuleFor(CDocTemplate* tmpl)
{
    if (!tmpl)
        return nullptr;
    for (const auto& rule : kInitialFolders)
        if (rule.templateId == tmpl->GetResourceId())
            return &rule;
    return nullptr;
}

} // namespace

void CQuillexApp::LoadStartupSettings()
{
    UpdateFileKindFolders();
    LoadWorkformFiles();
    BuildLetterFoldTable();
    ApplyPageCacheSetting();
    WriteProfileString(kApplicationOptions, "Application Pathname", GetProgramFolder().string());

    const std::pair<CRecentFileList*, FileKind> lists[] = {{&m_recentDatabases, FileKind::Database},
                                                           {&m_recentJournalLists, FileKind::List}};
    for (const auto& [list, kind] : lists) {
        list->ReadList();
        list->PruneMissing();
        std::vector<std::filesystem::path> found;
        if (list->Entries().empty())
            GetFileKindFolders(kind).FindFiles(found);
        list->SeedIfEmpty(found);
        list->WriteList();
    }
    m_recentFiles.ReadList();
}

void CQuillexApp::SaveRecentLists()
{
    m_recentDatabases.WriteList();
    m_recentJournalLists.WriteList();
    m_recentFiles.WriteList();
}

bool CQuillexApp::ReopenRestoredFiles()
{
    if (GetProfileInt(kApplicationOptions, "Reload Last File", 1) == 0)
        return false;
    bool any = false;
    for (const auto& path : CFileDocManager::ReadRestoredFiles())
        if (OpenDocumentFile(path.string()))
            any = true;
    return any;
}

void CQuillexApp::AddToRecentFileList(const std::filesystem::path& path)
{
    m_recentFiles.Add(path);
    // A database opened, made or renamed in a window: the choosers of other windows offer it.
    if (FindOpenDocumentInTemplate(GetTemplate(kDatabaseTemplateId), path))
        m_recentDatabases.Add(path);
}

std::filesystem::path CQuillexApp::GetInitialDirectory(CDocTemplate* tmpl)
{
    const InitialFolderRule* rule = RuleFor(tmpl);
    const char* setting = rule ? rule->setting : kInitialApplicationPath;
    // A folder the user chose last time, while it exists.
    if (const std::string chosen = GetProfileString(kDirectories, setting); !chosen.empty())
        if (std::error_code ec; std::filesystem::is_directory(chosen, ec))
            return chosen;
    // Otherwise the user's folder of the kind, worked out afresh and never stored, so it
    // follows the desktop's folders as they come and go.
    if (!rule)
        return StartFolderOfKind(FileKind::Database);
    if (rule->kind)
        return StartFolderOfKind(*rule->kind);
    if (auto downloads = GetUserSpecialFolder(UserFolder::Downloads); !downloads.empty())
        return downloads;
    return DefaultStartFolder();
}

void CQuillexApp::SetInitialDirectory(CDocTemplate* tmpl, const std::filesystem::path& folder)
{
    const InitialFolderRule* rule = RuleFor(tmpl);
    // The search windows read the database folder but keep none of their own.
    const bool ownSetting = rule && rule->templateId != kInternetSearchTemplateId &&
                            rule->templateId != kPubMedSearchTemplateId;
    if (ownSetting)
        WriteProfileString(kDirectories, rule->setting, folder.string());
    WriteProfileString(kDirectories, kInitialApplicationPath, folder.string());
}

} // namespace qx
