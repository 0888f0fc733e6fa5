/*
 * Recognises the files of one document kind by their header, then opens, shows and updates its
 * documents. MatchDocType finds a document that is already open or judges the file, and
 * OpenDocumentFileEx uses it to reuse the open document before creating another. A new document is
 * loaded or initialised first and gets its frame last, so a failed load never shows a window.
 * Every frame is made through MakeFrame, which keeps the document alive if the frame fails; the
 * caller then decides whether to close it.
 */
#include "foundation/file_doc_template.h"

#include <cerrno>

#include "foundation/file_based_document.h"
#include "foundation/file_header.h"
#include "platform/archive.h"
#include "platform/docview/doc_host.h"
#include "platform/docview/frame.h"

namespace qx {

CFileDocTemplate::CFileDocTemplate(unsigned resourceId, std::string docStrings,
                                   DocumentFactory newDocument, std::string frameClass,
                                   ViewFactory newView, uint16_t fileKind, uint16_t highestVersion)
    : CDocTemplate(resourceId, std::move(docStrings), std::move(newDocument), std::move(frameClass),
                   std::move(newView)),
      m_fileKind(fileKind), m_highestVersion(highestVersion)
{
}

CDocTemplate::Confidence CFileDocTemplate::MatchDocType(const std::filesystem::path& path,
                                                        CDocument*& match)
{
    const Confidence byName = CDocTemplate::MatchDocType(path, match);
    // An open document settles the match before the file is touched; its own lock could make the
    // file unreadable here.
    if (match)
        return byName;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return byName;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return byName; // locked or unreadable: the open reports why
    try {
        if (file.GetLength() == 0)
            return byName;
        CArchive ar(&file, CArchive::load);
        const bool own = IsOwnFileHeader(ar);
        ar.Close();
        // From here the header overrules the extension both ways: a renamed file of this kind is
        // accepted, and a foreign file with the right extension is refused.
        return own ? yesAttemptNative : noAttempt;
    } catch (const CException&) {
        return noAttempt; // too short for a header: another route may take the file
    }
}

// The magic pair is checked before more is read, so a foreign file of 8 bytes answers false, while
// one that has the pair but ends early throws. With a highest version of 0x0302, 0x0301 is
// accepted and 0x0303 is not.
bool CFileDocTemplate::IsOwnFileHeader(CArchive& ar)
{
    uint32_t magic1 = 0, magic2 = 0;
    ar >> magic1 >> magic2;
    if (magic1 != kFileHeaderMagic1 || magic2 != kFileHeaderMagic2)
        return false;
    uint16_t word1 = 0, word2 = 0, kind = 0, version = 0;
    ar >> word1 >> word2 >> kind >> version;
    return kind == m_fileKind && version <= m_highestVersion;
}

namespace {

// Closes a document that never became visible (its file, if open, is closed properly).
void Discard(CDocument* doc)
{
    // Auto-delete makes the close destroy the object too, so callers must not use `doc`
    // afterwards.
    doc->m_bAutoDelete = true;
    doc->OnCloseDocument();
}

} // namespace

// A failing frame takes its view with it, and a document with auto-delete closes when its last
// view goes. Clearing the flag meanwhile leaves `doc` valid for the caller's error path; the
// earlier value is then put back, whatever it was.
CFrame* CFileDocTemplate::MakeFrame(CDocument& doc)
{
    const bool autoDelete = doc.m_bAutoDelete;
    doc.m_bAutoDelete = false;
    CFrame* frame = CreateNewFrame(doc);
    doc.m_bAutoDelete = autoDelete;
    return frame;
}

CDocument* CFileDocTemplate::OpenDocumentFileEx(const std::filesystem::path* path, unsigned flags)
{
    DocViewHost& host = GetDocViewHost();
    // A replacing open skips the search for an open document, as it wants a new file.
    if (path && !(flags & kOpenReplace)) {
        CDocument* open = nullptr;
        // Only the document found matters here; the confidence is ignored.
        MatchDocType(*path, open);
        if (open) {
            auto* fileDoc = dynamic_cast<CFileBasedDocument*>(open);
            // Checked before any frame is made, so a refused document gains no window.
            if ((flags & kOpenRefuseReadOnly) && fileDoc && fileDoc->IsReadOnly()) {
                CFileException denied(CFileException::accessDenied, EACCES, *path);
                host.ReportSaveLoadException(*path, &denied, true, framework_msg::kFailedToOpenDoc);
                return nullptr;
            }
            if (!(flags & kOpenNoWindow) && open->GetViews().empty()) {
                CFrame* frame = MakeFrame(*open);
                // The document was open before this call, so a failed frame leaves it open, unlike
                // the failure paths below that discard a new one.
                if (!frame) {
                    host.ShowMessage(framework_msg::kFailedToCreateDoc);
                    return nullptr;
                }
                InitialUpdateFrame(*frame, open, true);
                if (!(flags & kOpenNoRecent))
                    host.AddToRecentFileList(open->GetPathName());
            }
            return open;
        }
    }

    CDocument* doc = CreateNewDocument();
    if (!doc) {
        host.ShowMessage(framework_msg::kFailedToCreateDoc);
        return nullptr;
    }
    if (path) {
        auto* fileDoc = dynamic_cast<CFileBasedDocument*>(doc);
        // Only file-based documents understand the flags; others just get the path.
        const bool opened = fileDoc ? fileDoc->OpenFile(*path, flags) : doc->OnOpenDocument(*path);
        if (!opened) {
            Discard(doc);
            return nullptr;
        }
        // The path is set only after a successful load. Either flag, no window or no recent entry,
        // keeps the file off the recent list.
        doc->SetPathName(*path, !(flags & (kOpenNoWindow | kOpenNoRecent)));
    } else {
        SetDefaultTitle(*doc);
        if (!doc->OnNewDocument()) {
            Discard(doc);
            return nullptr;
        }
        // Counted only on success, so a cancelled new document uses up no number.
        ++m_nUntitledCount;
    }
    if (!(flags & kOpenNoWindow) && doc->GetViews().empty()) {
        CFrame* frame = MakeFrame(*doc);
        if (!frame) {
            host.ShowMessage(framework_msg::kFailedToCreateDoc);
            Discard(doc);
            return nullptr;
        }
        InitialUpdateFrame(*frame, doc, true);
    }
    return doc;
}

bool CFileDocTemplate::ShowDocument(CDocument* doc)
{
    CFrame* frame = MakeFrame(*doc);
    if (!frame) {
        GetDocViewHost().ShowMessage(framework_msg::kFailedToCreateDoc);
        auto* fileDoc = dynamic_cast<CFileBasedDocument*>(doc);
        // A document with another view, or one that somebody holds, stays open despite the
        // failure.
        if (doc->GetViews().empty() && (!fileDoc || fileDoc->GetRefCount() == 0))
            doc->OnCloseDocument();
        return false;
    }
    InitialUpdateFrame(*frame, doc, true);
    return true;
}

void CFileDocTemplate::UpdateAllDocuments(CView* sender, uint32_t hint, CObject* object)
{
    // Loops over a copy, because an update may open another document and change the template's own
    // list.
    for (CDocument* doc : std::vector<CDocument*>(GetDocuments())) {
        if (auto* fileDoc = dynamic_cast<CFileBasedDocument*>(doc))
            fileDoc->BroadcastUpdate(sender, hint, object);
        else
            doc->UpdateAllViews(sender, hint, object);
    }
}

} // namespace qx
