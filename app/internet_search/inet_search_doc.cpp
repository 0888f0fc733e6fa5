/*
 * Manages a result database that lives in a private temporary folder and goes with the document.
 * OpenTemporaryDatabase makes the folder and file; m_resultsChanged then records whether results
 * are unsaved. On closing, SaveModified uses that flag to decide whether to ask, and SaveResultsAs
 * copies the records out, while DoSave copies the whole database to a file the user names. The
 * save question and the choice of target database go through functions held in SearchDialogsSlot.
 */
#include "app/internet_search/inet_search_doc.h"

#include <cstdlib>
#include <system_error>
#include <vector>

#include "database/database_opener.h"
#include "database/db_database.h"
#include "database/document_records.h"
#include "database/record_set.h"
#include "exchange/internet_search/internet_options.h"
#include "foundation/file_based_document.h"
#include "foundation/files/temp_folder.h"
#include "platform/docview/doc_host.h"
#include "platform/docview/frame.h"
#include "platform/exceptions.h"
#include "platform/prompt.h"
#include "resources/strings_internet_search.h"

namespace qx {

namespace {

// A new folder only this user can enter, in the process's temporary folder (which goes with
// the process, or at the next start after a kill).
std::filesystem::path MakePrivateFolder()
{
    const std::filesystem::path base = GetProcessTempFolder();
    std::string pattern = (base / "qxXXXXXX").native();
    // mkdtemp writes the final name over the X characters, so it needs a writable, null-terminated
    // copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) // mode 0700
        return {};
    return std::filesystem::path(name.data());
}

} // namespace

ServiceSlot<CInetSearchDoc::Dialogs>& SearchDialogsSlot()
{
    static ServiceSlot<CInetSearchDoc::Dialogs> slot("searchDialogs");
    return slot;
}

CInetSearchDoc::CInetSearchDoc(std::string title) : m_kindTitle(std::move(title))
{
    // The results' file is private to the window: neither renamed nor given properties.
    for (unsigned id : {ID_FILE_RENAME, ID_FILE_PROPERTIES}) {
        OnCommand(id, [] {});
        OnUpdateCommand(id, [](CCmdUI& ui) { ui.Enable(false); });
    }
}

CInetSearchDoc::~CInetSearchDoc()
{
    try {
        // The database is closed before its folder is removed, and no exception may leave a
        // destructor.
        if (IsDatabaseOpen())
            GetDatabase().Close();
    } catch (...) {
        // The files go anyway.
    }
    if (!m_folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
}

bool CInetSearchDoc::OpenTemporaryDatabase()
{
    m_folder = MakePrivateFolder();
    if (m_folder.empty())
        CFileException::ThrowOsError(errno, GetProcessTempFolder());
    m_path = m_folder / "results.qdt";
    if (!OpenFile(m_path, kOpenCreateIfMissing))
        return false;
    SetPathName(m_path, false);
    SetTitle(m_kindTitle);
    return true;
}

void CInetSearchDoc::SetTitle(const std::string&)
{
    // The argument is dropped, so a title derived from results.qdt cannot replace the kind's
    // title.
    DBDocument::SetTitle(m_kindTitle);
}

bool CInetSearchDoc::HasRecords()
{
    return IsDatabaseOpen() && GetAllRecords().Count() > 0;
}

bool CInetSearchDoc::SaveModified()
{
    if (!DBDocument::SaveModified())
        return false;
    if (!ShouldAskToSaveResults(m_resultsChanged, HasRecords()))
        return true;
    const int answer = SearchDialogsSlot().Get().askSaveResults();
    // True lets the close go on. Save passes on the result of the copy, so a failed or cancelled
    // copy keeps the window open; Discard gives true and Cancel false.
    if (answer == IDYES)
        return SaveResultsAs();
    return answer == IDNO;
}

void CInetSearchDoc::PreCloseFrame(CFrame* frame)
{
    // Sent before the base class acts on the frame, so the search views can stop while it still
    // exists.
    BroadcastUpdate(nullptr, kHintSearchFrameClosing, frame);
    DBDocument::PreCloseFrame(frame);
}

bool CInetSearchDoc::DoSave(const std::filesystem::path&, bool)
{
    std::filesystem::path target;
    if (!PromptFileName(target, framework_msg::kSaveFileCopyTitle))
        return false;
    std::error_code ec;
    // With an error code, equivalent gives false for a target that does not exist yet, so a new
    // file name passes both checks.
    bool taken = std::filesystem::equivalent(target, m_path, ec);
    for (DBDocument* doc : GetLiveDatabaseDocuments())
        if (doc != this && std::filesystem::equivalent(target, doc->GetPathName(), ec))
            taken = true;
    if (taken) {
        // Copying over a database in use would change its files under it.
        CFileException error(CFileException::sharingViolation, 0, target);
        GetDocViewHost().ReportSaveLoadException(target, &error, true,
                                                 framework_msg::kFailedToSaveDoc);
        return false;
    }
    CWaitCursor wait;
    // The document is saved to its own file before the copy is taken, so the copy holds its
    // current state.
    if (!OnSaveDocument(m_path))
        return false;
    try {
        GetDatabase().CopyTo(target);
    } catch (std::exception& e) {
        GetDocViewHost().ReportSaveLoadException(target, &e, true, framework_msg::kFailedToSaveDoc);
        return false;
    }
    m_resultsChanged = false;
    return true;
}

bool CInetSearchDoc::ClearResults()
{
    m_resultsChanged = false;
    if (!HasRecords())
        return true;
    // The deletion gets a set of its own, since deleting records changes the document's set of all
    // records.
    const RecordSet all(GetAllRecords());
    return Records().DeleteRecords(all, kMsgSavingDatabase);
}

bool CInetSearchDoc::SaveResultsAs()
{
    std::filesystem::path target;
    if (!SearchDialogsSlot().Get().chooseTargetDatabase(target))
        return false;
    std::error_code ec;
    if (std::filesystem::equivalent(target, m_path, ec))
        return false; // never into the results themselves
    const RecordSet records(GetAllRecords());
    const bool copied =
        DocumentRecords::CopyRecordsToDatabase(m_path, records, target, kMsgSavingDatabase);
    // Cleared only after a successful copy; otherwise the flag stays up for the next close.
    if (copied)
        m_resultsChanged = false;
    return copied;
}

} // namespace qx
