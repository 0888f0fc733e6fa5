/*
 * Makes the documents and frames of one kind and tracks the open documents. OpenDocumentFile
 * drives the sequence: create and register the document, build its frame, fill it from a file or
 * as new, then show the frame. Each failure on the way undoes the earlier steps and returns null.
 * The list holds plain pointers: a document leaves it from its own destructor, and the template
 * clears the back pointers of those that outlive it.
 */
#include "platform/docview/doc_template.h"

#include <algorithm>

#include "platform/docview/doc_host.h"
#include "platform/docview/document.h"
#include "platform/docview/frame.h"
#include "platform/docview/view.h"

namespace qx {
CDocTemplate::CDocTemplate(unsigned resourceId, std::string docStrings, DocumentFactory newDocument,
                           std::string frameClass, ViewFactory newView)
    : m_nIDResource(resourceId), m_docStrings(std::move(docStrings)),
      m_newDocument(std::move(newDocument)), m_frameClass(std::move(frameClass)),
      m_newView(std::move(newView))
{
}

CDocTemplate::~CDocTemplate()
{
    CloseAllDocuments(true);
    // Documents that stay open (held elsewhere) no longer have a template.
    for (CDocument* doc : m_docList)
        doc->m_pDocTemplate = nullptr;
}

CDocTemplate::DocumentFactory CDocTemplate::FactoryOf(const CRuntimeClass* documentClass)
{
    return [documentClass]() -> CDocument* {
        CObject* object = documentClass ? documentClass->CreateObject() : nullptr;
        // A null object passes through the cast and the delete harmlessly, so a null class or a
        // failed creation yields null. An object of another kind is deleted here, as nobody else
        // holds it.
        auto* doc = dynamic_cast<CDocument*>(object);
        if (!doc)
            delete object;
        return doc;
    };
}

std::string CDocTemplate::GetDocString(DocStringIndex index) const
{
    size_t start = 0;
    // Each pass moves `start` just past the next newline. For "A\nB\nC" and index 1, `start`
    // becomes 2 and `end` 3, giving "B"; index 5 runs out of newlines and gives an empty string.
    for (int i = 0; i < index; ++i) {
        start = m_docStrings.find('\n', start);
        if (start == std::string::npos)
            return {};
        ++start;
    }
    const size_t end = m_docStrings.find('\n', start);
    return m_docStrings.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

void CDocTemplate::AddDocument(CDocument* doc)
{
    // Already registered here, so a second call does not list the document twice.
    if (doc->m_pDocTemplate == this)
        return;
    m_docList.push_back(doc);
    doc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* doc)
{
    m_docList.erase(std::remove(m_docList.begin(), m_docList.end(), doc), m_docList.end());
    if (doc->m_pDocTemplate == this)
        doc->m_pDocTemplate = nullptr;
}

CDocTemplate::Confidence CDocTemplate::MatchDocType(const std::filesystem::path& path,
                                                    CDocument*& match)
{
    match = nullptr;
    for (CDocument* doc : m_docList) {
        // Untitled documents have no path and can never match.
        if (!doc->GetPathName().empty() && IsSameFile(doc->GetPathName(), path)) {
            match = doc;
            return yesAlreadyOpen;
        }
    }
    const std::string ext = GetDocString(filterExt);
    if (!ext.empty() && EqualsNoCase(path.extension().string(), ext))
        return yesAttemptNative;
    // The base version accepts any file at this level, so a kind that must refuse files has to
    // override it.
    return yesAttemptForeign;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    CDocument* doc = m_newDocument ? m_newDocument() : nullptr;
    if (doc)
        AddDocument(doc);
    return doc;
}

CFrame* CDocTemplate::CreateNewFrame(CDocument& doc)
{
    FrameFactory* factory = GetFrameFactory();
    return factory ? factory->CreateFrame(*this, doc) : nullptr;
}

CView* CDocTemplate::CreateView(CFrame& frame, CDocument& doc)
{
    return m_newView ? m_newView(frame, doc) : nullptr;
}

void CDocTemplate::InitialUpdateFrame(CFrame& frame, CDocument* doc, bool visible)
{
    frame.InitialUpdateFrame(doc, visible);
}

void CDocTemplate::SetDefaultTitle(CDocument& doc)
{
    const std::string name = GetDocString(docName);
    // With a count of 0 and the name "Doc", the title is "Doc1". The counter itself moves only in
    // OpenDocumentFile after OnNewDocument succeeds, so a failed attempt does not use up a number.
    doc.SetTitle(name.empty() ? std::string("Untitled")
                              : name + std::to_string(m_nUntitledCount + 1));
}

CDocument* CDocTemplate::OpenDocumentFile(const std::filesystem::path* path, bool makeVisible)
{
    DocViewHost& host = GetDocViewHost();
    CDocument* doc = CreateNewDocument();
    if (!doc) {
        host.ShowMessage(framework_msg::kFailedToCreateDoc);
        return nullptr;
    }
    // The document must not close itself while it has no frame yet.
    const bool autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = false;
    CFrame* frame = CreateNewFrame(*doc);
    doc->m_bAutoDelete = autoDelete;
    if (!frame) {
        host.ShowMessage(framework_msg::kFailedToCreateDoc);
        // No frame took charge of the document, so it is deleted directly; its destructor takes it
        // off the list.
        delete doc;
        return nullptr;
    }
    bool ok;
    if (!path) {
        SetDefaultTitle(*doc);
        ok = doc->OnNewDocument();
        if (ok)
            ++m_nUntitledCount;
    } else {
        CWaitCursor wait;
        ok = doc->OnOpenDocument(*path);
    }
    if (!ok) {
        // Removing the frame closes a document that it showed; otherwise it goes here.
        const bool closesWithFrame = !doc->GetViews().empty() && doc->m_bAutoDelete;
        // `doc` may be gone after this call, which is why `closesWithFrame` is worked out
        // beforehand.
        frame->DestroyFrame();
        if (!closesWithFrame)
            delete doc;
        return nullptr;
    }
    // The path is set only after a successful load, so a failed open does not enter the
    // recent-file list.
    if (path)
        doc->SetPathName(*path);
    InitialUpdateFrame(*frame, doc, makeVisible);
    return doc;
}

bool CDocTemplate::SaveAllModified()
{
    for (CDocument* doc : std::vector<CDocument*>(m_docList))
        if (!doc->SaveModified())
            return false;
    return true;
}

void CDocTemplate::CloseAllDocuments(bool)
{
    // Closing one document may close others; a document held elsewhere stays in the list.
    for (CDocument* doc : std::vector<CDocument*>(m_docList))
        if (std::find(m_docList.begin(), m_docList.end(), doc) != m_docList.end())
            doc->OnCloseDocument();
}

} // namespace qx
