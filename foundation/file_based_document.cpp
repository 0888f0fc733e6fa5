/*
 * Runs a document's life around one storage file that is held open while the document is in use.
 * OpenFile opens the file and loads it through Serialize; OnSaveDocument writes it either through
 * a temporary file and a rename (SaveWholeFile) or straight into the open file (SaveInPlace),
 * chosen by the header words. ReopenStorage takes hold of the file again whenever a save or a
 * rename has replaced or moved it. References counted by DocumentRef keep a document alive without
 * windows: OnCloseDocument stops short while one is held, and the last Release finishes the close.
 */
#include "foundation/file_based_document.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "foundation/document_dialogs.h"
#include "foundation/file_header.h"
#include "foundation/files/paths.h"
#include "foundation/files/save_temp_file.h"
#include "foundation/settings_table.h"
#include "platform/archive.h"
#include "platform/docview/doc_host.h"
#include "platform/docview/frame.h"
#include "platform/docview/view.h"
#include "platform/q_file.h"

namespace qx {
namespace {

// ReopenStorage uses this mode too, so a document opened read-only becomes writable once it is
// saved under another name.
constexpr unsigned kReadWriteExclusive = CFile::modeReadWrite | CFile::shareExclusive;
constexpr unsigned kReadDenyWrite = CFile::modeRead | CFile::shareDenyWrite;
constexpr const char* kReadOnlySuffix = " (Read-Only)";

void Report(const std::filesystem::path& path, std::exception* error, bool saving,
            unsigned defaultId)
{
    GetDocViewHost().ReportSaveLoadException(path, error, saving, defaultId);
}

// Syncing the folder makes a rename inside it last through a power loss; syncing the file alone
// does not cover its directory entry. An empty folder, from a bare file name, means the current
// one. Failures are ignored because the file is already in place.
void SyncFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

QX_IMPLEMENT_DYNAMIC(CFileBasedDocument, CDocument)
QX_IMPLEMENT_DYNAMIC(CQDocument, CFileBasedDocument)

CFileBasedDocument::CFileBasedDocument()
{
    OnCommand(ID_FILE_PROPERTIES, [this] { OnFileProperties(); });
    OnCommand(ID_FILE_RENAME, [this] { OnFileRename(); });
    OnUpdateCommand(ID_FILE_RENAME,
                    [this](CCmdUI& ui) { ui.Enable(!IsReadOnly() && !GetPathName().empty()); });
    OnUpdateCommand(ID_FILE_SAVE, [this](CCmdUI& ui) { ui.Enable(IsModified()); });
}

CFileBasedDocument::~CFileBasedDocument() = default;

const std::string& CFileBasedDocument::GetTitleString()
{
    return GetStorageFile().GetTitle();
}

void CFileBasedDocument::SetTitleString(const std::string& title)
{
    GetStorageFile().SetTitle(title);
}

const std::string& CFileBasedDocument::GetCommentString()
{
    return GetStorageFile().GetComment();
}

void CFileBasedDocument::SetCommentString(const std::string& comment)
{
    GetStorageFile().SetComment(comment);
}

void CFileBasedDocument::AddRef()
{
    ++m_refCount;
}

// The last release closes the document just when no view shows it and it deletes itself.
// OnCloseDocument may then have destroyed this object, so the result is a literal 0 and the caller
// must not touch the document after receiving it.
int CFileBasedDocument::Release()
{
    const int count = --m_refCount;
    if (count != 0)
        return count;
    if (GetViews().empty() && m_bAutoDelete)
        OnCloseDocument();
    return 0;
}

bool CFileBasedDocument::IsReadOnly()
{
    // A document whose file is not open, such as a new one before its first save, counts as
    // writable.
    CQFile& file = GetStorageFile();
    return file.IsOpen() && !file.IsWritable();
}

bool CFileBasedDocument::StoresWholeFile() const
{
    return GetHeaderWord1() == kStreamFileHeaderWord && GetHeaderWord2() == kStreamFileHeaderWord;
}

void CFileBasedDocument::BroadcastUpdate(CView* sender, uint32_t hint, CObject* object)
{
    UpdateAllViews(sender, hint, object);
    Notify(hint, object);
}

bool CFileBasedDocument::UpdateAllViewsData(bool save)
{
    // Iterates over a copy, so the loop stays valid if UpdateData changes the view list. The first
    // view that refuses ends the walk, with the earlier views already updated.
    for (CView* view : std::vector<CView*>(GetViews()))
        if (!view->UpdateData(save))
            return false;
    return true;
}

void CFileBasedDocument::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        FileHeader header{GetHeaderWord1(), GetHeaderWord2(), GetFileKind(),
                          GetFileVersion(), GetTitleString(), GetCommentString()};
        StoreFileHeader(ar, header);
        m_storedKind = header.kind;
        m_storedVersion = header.version;
        return;
    }
    const FileHeader header = LoadFileHeaderFixed(ar);
    if (header.word1 != GetHeaderWord1() || header.word2 != GetHeaderWord2())
        ar.ThrowException(CArchiveException::badSchema);
    // Kept before the check below, so after a rejected load these still tell what the file held.
    // The version check is one-sided: an older version passes, and m_storedVersion then differs
    // from GetFileVersion().
    m_storedKind = header.kind;
    m_storedVersion = header.version;
    // Another kind, or a version newer than this program reads.
    if (header.kind != GetFileKind() || header.version > GetFileVersion())
        ar.ThrowException(CArchiveException::endOfFile);
    std::string title, comment;
    ar >> title >> comment;
    SetTitleString(title);
    SetCommentString(comment);
}

void CFileBasedDocument::SetTitle(const std::string& title)
{
    // The mark is appended on each call, so callers pass the bare title; a title that already
    // carries it would get it twice.
    CDocument::SetTitle(IsReadOnly() ? title + kReadOnlySuffix : title);
}

void CFileBasedDocument::SetModifiedFlag(bool modified)
{
    CDocument::SetModifiedFlag(modified);
    Notify(kHintModifiedChanged, nullptr);
}

bool CFileBasedDocument::OnNewDocument()
{
    m_storedKind = GetFileKind();
    m_storedVersion = GetFileVersion();
    return CDocument::OnNewDocument();
}

bool CFileBasedDocument::OnOpenDocument(const std::filesystem::path& path)
{
    return OpenFile(path, settings::OpenFilesReadOnly.Get() ? kOpenReadOnly : 0);
}

bool CFileBasedDocument::OpenStorageFile(unsigned fileFlags, CFileException* error)
{
    return GetStorageFile().OpenFile(fileFlags, error);
}

bool CFileBasedDocument::OpenFile(const std::filesystem::path& path, unsigned flags)
{
    CQFile& file = GetStorageFile();
    file.SetPath(path);
    try {
        bool created = false;
        // "If missing" means no file of the document is there: a database missing only its key
        // file, or a file of another kind, opens (or fails) as it is and is never replaced.
        if ((flags & kOpenReplace) || ((flags & kOpenCreateIfMissing) && !file.AnyFileExists())) {
            CDocument::SetPathName(path, false);
            DeleteContents();
            file.Create();
            created = true;
        }
        CFileException error;
        bool opened;
        if (flags & kOpenReadOnly) {
            opened = OpenStorageFile(kReadDenyWrite, &error);
        } else {
            // A file without write permission fails here with accessDenied and is tried again in
            // the mode that only reads. A missing file fails with another cause and goes straight
            // to the report.
            opened = OpenStorageFile(kReadWriteExclusive, &error);
            // Only a file that may not be written, or that someone else is writing, opens
            // read-only instead; any other failure is reported as it is.
            if (!opened && (error.m_cause == CFileException::accessDenied ||
                            error.m_cause == CFileException::sharingViolation)) {
                // Cleared so that a failed second attempt is reported with its own cause and not
                // with that of the first.
                error = CFileException();
                opened = OpenStorageFile(kReadDenyWrite, &error);
            }
        }
        if (!opened) {
            if (error.m_strFileName.empty())
                error.m_strFileName = path;
            Report(path, &error, false, framework_msg::kFailedToOpenDoc);
            return false;
        }
        DeleteContents();
        // The document counts as modified while it loads; the flag is cleared once Serialize and
        // the archive's Close have both succeeded.
        SetModifiedFlag(true);
        // A stream file just created holds nothing yet: the document starts empty.
        if (!(created && file.GetLength() == 0)) {
            file.SeekToBegin();
            CArchive ar(&file, CArchive::load);
            ar.m_pDocument = this;
            Serialize(ar);
            ar.Close();
        } else {
            m_storedKind = GetFileKind();
            m_storedVersion = GetFileVersion();
        }
        SetModifiedFlag(false);
        return true;
    } catch (std::exception& e) {
        file.Abort();
        DeleteContents();
        Report(path, &e, false, framework_msg::kFailedToOpenDoc);
        return false;
    }
}

bool CFileBasedDocument::OnSaveDocument(const std::filesystem::path& path)
{
    CWaitCursor wait;
    // Input still sitting in the views has to reach the document before it is written; a view that
    // refuses cancels the save with no report from here.
    if (!UpdateAllViewsData(true))
        return false;
    try {
        // A never-titled new file gets its properties before anything is written, so a
        // cancelled sheet leaves every file as it was.
        if (!GetStorageFile().IsOpen() && GetTitleString().empty()) {
            bool changed = false;
            if (!RunPropertiesSheet(changed))
                return false;
        }
        // The two paths fail differently: SaveWholeFile throws and is reported below, while
        // SaveInPlace returns false when ReopenStorage has already reported. Either way the
        // modified flag stays as it was.
        if (StoresWholeFile())
            SaveWholeFile(path);
        else if (!SaveInPlace(path))
            return false;
    } catch (std::exception& e) {
        Report(path, &e, true, framework_msg::kFailedToSaveDoc);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

void CFileBasedDocument::SaveWholeFile(const std::filesystem::path& path)
{
    CQFile& file = GetStorageFile();
    // The probe below is skipped for the document's own file, because the exclusive hold this
    // document has on it would look like someone else's.
    const bool sameFile = file.IsOpen() && IsSameFile(file.GetPath(), path);
    if (!sameFile && CFile::GetStatus(path)) {
        // Someone else holds the target: the sharing violation, before anything is written.
        CFile probe;
        CFileException error;
        if (!probe.Open(path, kReadWriteExclusive, &error))
            throw error;
        probe.Close();
    }
    // The rename below works only within one file system, so the temporary file has to be on the
    // same one as the target. It must also exist already, as the open mode does not ask for
    // creation.
    const std::filesystem::path temp = MakeSaveTempFile(path);
    try {
        CFile out;
        CFileException error;
        if (!out.Open(temp, kReadWriteExclusive, &error))
            throw error;
        CArchive ar(&out, CArchive::store);
        ar.m_pDocument = this;
        Serialize(ar);
        // The order matters: the archive empties its buffer into the file, the file is flushed and
        // closed, and only then does the rename put it in place. Until that moment the target
        // keeps its old content, so a failed write costs just the temporary file.
        ar.Close();
        out.Flush();
        out.Close();
        std::filesystem::rename(temp, path);
    } catch (...) {
        std::error_code ignored;
        // The overload with an error code does not throw on a failed removal, so the original
        // exception is the one passed on.
        std::filesystem::remove(temp, ignored);
        throw;
    }
    SyncFolder(path.parent_path());
    // The lock moves to the new file; the old one (if any) is gone from the folder.
    file.Close();
    // ReopenStorage has already told the user; the exception just carries the failure to
    // OnSaveDocument. The target holds the new content by now, but the document stays marked as
    // modified.
    if (!ReopenStorage(path))
        throw CUserException();
}

bool CFileBasedDocument::SaveInPlace(const std::filesystem::path& path)
{
    // Three cases: an open file with another path is copied and the copy becomes the storage, a
    // file not yet open is created, and the document's own open file is written as it stands. All
    // of them end with the same Serialize into the open file.
    CQFile& file = GetStorageFile();
    if (file.IsOpen() && !IsSameFile(file.GetPath(), path)) {
        // Save As of a paged file: the pages move with a copy of the file; pending pages first.
        file.FlushHeader();
        file.CopyTo(path);
        file.Close();
        if (!ReopenStorage(path))
            return false;
    } else if (!file.IsOpen()) {
        file.SetPath(path);
        file.Create();
        if (!ReopenStorage(path))
            return false;
        CDocument::SetPathName(path, false);
    }
    file.SeekToBegin();
    CArchive ar(&file, CArchive::store);
    ar.m_pDocument = this;
    Serialize(ar);
    // Closing the archive pushes its buffered bytes into the file, so it has to come before the
    // header is flushed.
    ar.Close();
    file.FlushHeader();
    return true;
}

bool CFileBasedDocument::ReopenStorage(const std::filesystem::path& path)
{
    // Unlike OpenFile, this has no read-only fallback: a file just saved or renamed must be held
    // for writing. It reports its own failure, so callers returning false need not report again.
    CQFile& file = GetStorageFile();
    file.SetPath(path);
    CFileException error;
    if (file.OpenFile(kReadWriteExclusive, &error))
        return true;
    if (error.m_strFileName.empty())
        error.m_strFileName = path;
    Report(path, &error, true, framework_msg::kInvalidFileName);
    return false;
}

void CFileBasedDocument::OnCloseDocument()
{
    // With one reference held, the first call closes the windows and returns; when that reference
    // goes, Release calls again, and with the count at 0 the contents and the file go too.
    CloseAllFrames();
    if (m_refCount >= 1)
        return; // held: stays open without windows until the last Release
    DeleteContents();
    CQFile& file = GetStorageFile();
    try {
        if (m_closeWithoutWriting)
            file.Abort();
        else
            file.Close();
    } catch (std::exception& e) {
        Report(file.GetPath(), &e, true, framework_msg::kFailedToSaveDoc);
    }
    // Has to stay last: no member may be used after it. A failed close of the file is reported
    // above but does not stop the document from going away.
    if (m_bAutoDelete)
        delete this;
}

void CFileBasedDocument::CloseWithoutWriting()
{
    // Set first because a held document reaches the closing step later, from its last Release, and
    // must still drop its changes then.
    m_closeWithoutWriting = true;
    // Read before OnCloseDocument, which may delete this object; afterwards m_refCount can no
    // longer be consulted.
    const bool held = m_refCount >= 1;
    OnCloseDocument();
    // Held, it lives on without windows until the last Release; its file closes now.
    if (held)
        GetStorageFile().Abort();
}

bool CFileBasedDocument::SaveModified()
{
    // Done before the base class looks at the modified flag, so that input pending in a view can
    // still count as a change.
    if (!UpdateAllViewsData(true))
        return false;
    return CDocument::SaveModified();
}

bool CFileBasedDocument::DoFileSave()
{
    // A document opened read-only cannot be written back to its own file, so the empty path sends
    // it to the framework's prompt for a new name.
    if (IsReadOnly())
        return DoSave({});
    return CDocument::DoFileSave();
}

bool CFileBasedDocument::RunPropertiesSheet(bool& changed)
{
    // The two results are separate: the return value says whether the sheet was confirmed, and
    // `changed` whether the comment became different. Confirming without an edit gives true with
    // `changed` false.
    changed = false;
    FileProperties properties;
    properties.fileName = GetPathName().filename().string();
    properties.folder = GetPathName().parent_path().string();
    properties.comment = GetCommentString();
    properties.readOnly = IsReadOnly();
    if (!RunFilePropertiesSheet(properties))
        return false;
    // Cut before the comparison, so an overlong comment whose kept part equals the present one
    // does not count as a change.
    if (properties.comment.size() > FileProperties::kMaxComment)
        properties.comment.resize(FileProperties::kMaxComment);
    if (!properties.readOnly && properties.comment != GetCommentString()) {
        SetCommentString(properties.comment);
        changed = true;
    }
    return true;
}

void CFileBasedDocument::OnFileProperties()
{
    UpdateAllViewsData(true);
    bool changed = false;
    if (!RunPropertiesSheet(changed) || !changed)
        return;
    SetModifiedFlag(true);
    // The caption is refreshed from the file name (the read-only mark follows the file's state).
    SetTitle(GetPathName().empty() ? GetTitle() : GetPathName().stem().string());
    BroadcastUpdate(nullptr, kHintPropertiesChanged, nullptr);
}

void CFileBasedDocument::OnFileRename()
{
    const std::filesystem::path oldPath = GetPathName();
    if (oldPath.empty() || IsReadOnly())
        return;
    const std::optional<std::string> newName = RunRenameFileDialog(oldPath);
    if (!newName)
        return;
    const std::filesystem::path newPath = ReplaceFileName(oldPath, *newName);
    CQFile& file = GetStorageFile();
    try {
        // Closed for the move, so each way out of here has to reopen the file: under the old name
        // after a failure, under the new one otherwise.
        file.Close();
        file.Rename(newPath);
    } catch (std::exception& e) {
        // Nothing moved: the document goes on with its old file.
        Report(newPath, &e, true, framework_msg::kInvalidFileName);
        ReopenStorage(oldPath);
        return;
    }
    if (!ReopenStorage(newPath))
        return; // reported; the document keeps its contents and can be saved again
    // The document takes the new path last, once the file is open under it.
    SetPathName(newPath, true);
}

CQDocument::CQDocument()
{
    OnUpdateCommand(ID_FILE_SAVE, [](CCmdUI& ui) { ui.Enable(false); });
}

bool CQDocument::OnNewDocument()
{
    // Unlike a stream document, this one gets its file at once: name, properties, then Create.
    // Cancelling either dialog returns before Create, so no file is made.
    if (!CFileBasedDocument::OnNewDocument())
        return false;
    std::filesystem::path name;
    if (!PromptFileName(name, framework_msg::kSaveFileTitle))
        return false;
    CQFile& file = GetStorageFile();
    file.SetPath(name);
    // Set early because the properties sheet shows the file name and folder from GetPathName. The
    // call after the file is open repeats it with true.
    CDocument::SetPathName(name, false);
    bool changed = false;
    if (!RunPropertiesSheet(changed))
        return false;
    CWaitCursor wait;
    try {
        file.Create();
        CFileException error;
        if (!file.OpenFile(kReadWriteExclusive, &error))
            CFileException::Throw(error.m_cause, error.m_lOsError, name);
        SetPathName(name, true);
        return true;
    } catch (std::exception& e) {
        file.Abort();
        Report(name, &e, false, framework_msg::kFailedToOpenDoc);
        return false;
    }
}

DocumentRef::DocumentRef(CFileBasedDocument* doc) : m_doc(doc)
{
    if (m_doc)
        m_doc->AddRef();
}

DocumentRef::DocumentRef(const DocumentRef& other) : DocumentRef(other.m_doc) {}

// Takes over the other's reference without counting again; the emptied source then releases
// nothing.
DocumentRef::DocumentRef(DocumentRef&& other) noexcept : m_doc(other.m_doc)
{
    other.m_doc = nullptr;
}

DocumentRef& DocumentRef::operator=(DocumentRef other) noexcept
{
    // The parameter is already a counted copy or a moved reference. After the swap it holds the
    // old document and releases it on return, which also makes self-assignment harmless.
    std::swap(m_doc, other.m_doc);
    return *this;
}

DocumentRef::~DocumentRef()
{
    Reset();
}

void DocumentRef::Reset()
{
    // The pointer is emptied before Release, which may close and delete the document; a second
    // Reset, or the destructor after it, then finds nothing to release.
    if (CFileBasedDocument* doc = std::exchange(m_doc, nullptr))
        doc->Release();
}

} // namespace qx
