/*
 * Copies the workforms of an older installation into the program's own folder and list. The ini
 * file gives up to two folders, FileKindFolders collects their files, and ImportOne opens, checks,
 * saves and registers them one at a time. Its outcome only feeds the counters, so one failed file
 * does not stop the others. Values from the ini go through FolderValue before they are used as
 * paths.
 */
#include "exchange/convert/earlier_workform_import.h"

#include <algorithm>
#include <system_error>

#include "database/fields/workform_doc.h"
#include "database/fields/workform_list.h"
#include "foundation/file_based_document.h"
#include "foundation/file_kind_folders.h"
#include "foundation/files/paths.h"
#include "foundation/messages/messages.h"
#include "foundation/profile_items.h"
#include "platform/docview/doc_host.h"
#include "platform/profile.h"
#include "platform/prompt.h"
#include "platform/settings.h"
#include "resources/strings_conversion.h"

namespace qx {

namespace fs = std::filesystem;

namespace {

constexpr size_t kIniValueLimit = 4095;
constexpr const char* kEarlierWorkformExtension = ".FRM";

// The entry of `folder` named `name` whatever its letter case; `folder / name` when none is.
fs::path FindNoCase(const fs::path& folder, const std::string& name)
{
    // An exact match wins, so the folder is scanned only when the name is not found as written.
    // Errors go to `ec` instead of being thrown: a folder that cannot be read gives the exact
    // path, which need not exist.
    const fs::path exact = folder / name;
    std::error_code ec;
    if (fs::exists(exact, ec))
        return exact;
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        if (EqualsNoCase(it->path().filename().string(), name))
            return it->path();
    return exact;
}

fs::path FolderValue(std::string value)
{
    std::replace(value.begin(), value.end(), '\\', '/');
    return fs::path(value);
}

enum class Outcome { Imported, Known, Failed };

Outcome ImportOne(const fs::path& file, WorkformList& list, const FileKindFolders& folders)
{
    CWorkformDoc doc;
    // The document lives on the stack, so closing it must not delete it.
    doc.m_bAutoDelete = false;
    // Closes the document on every return path. It is declared after `doc` and so destroyed before
    // it, while the document is still alive.
    struct Closer {
        CWorkformDoc& doc;
        ~Closer() { doc.OnCloseDocument(); }
    } closer{doc};
    if (!doc.OpenFile(file, kOpenReadOnly))
        return Outcome::Failed;
    // The id is stored in the document, so this test can only follow a successful open.
    if (list.Exists(doc.m_workformId))
        return Outcome::Known;
    std::string stem = file.filename().string();
    // Cuts the length of ".FRM", whatever its case: "Book.frm" has 8 characters and keeps 4,
    // "Book". The minimum keeps a shorter name from wrapping the size.
    stem.resize(stem.size() - std::min(stem.size(), std::string(kEarlierWorkformExtension).size()));
    const fs::path target = folders.MakeUniqueFileName(stem, ".QWF");
    if (target.empty()) {
        // Saving to no name would fail without saying which workform was lost.
        MessageBoxById(IDS_EARLIER_WORKFORM_NO_NAME, {FileNameArg(file.filename())},
                       MB_OK | MB_ICONEXCLAMATION);
        return Outcome::Failed;
    }
    doc.SetPathName(target, false);
    if (!doc.SaveWorkform(target, false)) // the workform keeps its id
        return Outcome::Failed;
    // Added only after a successful save, so the list gets no workform whose file was not written.
    list.AddFromDocument(doc);
    return Outcome::Imported;
}

} // namespace

fs::path EarlierSettingsFilePath()
{
    const std::string chosen = GetProfileString("Directories", "Earlier Settings File");
    // A chosen path is taken as it stands, without the search that ignores letter case.
    if (!chosen.empty())
        return fs::path(chosen);
    return FindNoCase(SettingsStore::DefaultPath().parent_path(), kEarlierSettingsFileName);
}

std::string ReadIniString(const fs::path& ini, const std::string& section, const std::string& key,
                          const std::string& defaultText)
{
    std::string value =
        RegistryProfileReader("", ini.string()).GetString(section, key, defaultText.c_str());
    if (value.size() > kIniValueLimit)
        value.resize(kIniValueLimit);
    return value;
}

EarlierWorkformImport ImportEarlierWorkforms(const fs::path& ini, WorkformList& list,
                                             const FileKindFolders& workformFolders)
{
    FileKindFolders search(kEarlierWorkformExtension, kEarlierWorkformExtension);
    // A value such as "C:\Old\Prog.exe" has its separators turned first, since GetFolderPrefix
    // could not be relied on to split at "\" on every platform.
    const std::string program = ReadIniString(ini, "Application Options", "Application Pathname");
    if (!program.empty()) {
        // A bare program name has no folder to search (not the current one).
        if (const fs::path folder = GetFolderPrefix(FolderValue(program)); !folder.empty())
            search.AddFolder(FindNoCase(folder, "Forms"));
    }
    search.AddFolder(FolderValue(ReadIniString(ini, "Directories", "Workform File Path")));

    // The files are gathered before the first import, so files saved during the loop do not change
    // what it visits.
    std::vector<fs::path> files;
    search.FindFiles(files);
    EarlierWorkformImport result;
    for (const fs::path& file : files) {
        switch (ImportOne(file, list, workformFolders)) {
        case Outcome::Imported:
            ++result.imported;
            break;
        case Outcome::Known:
            ++result.known;
            break;
        case Outcome::Failed:
            ++result.failed;
            break;
        }
    }
    return result;
}

EarlierWorkformImport ImportEarlierWorkforms()
{
    return ImportEarlierWorkforms(EarlierSettingsFilePath(), TheWorkformList(),
                                  GetFileKindFolders(FileKind::Workform));
}

} // namespace qx
