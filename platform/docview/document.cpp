/*
 * Implements the life of a document: its views, title and path, saving and closing. Removing the
 * last view triggers OnCloseDocument, which closes the frames, empties the data and, with
 * auto-delete on, deletes the object. Save commands run through DoFileSave and DoSave to
 * OnSaveDocument, and the new path is adopted only when that succeeds. Code that may close the
 * document must not touch its members afterwards.
 */
#include "platform/docview/document.h"

#include <unistd.h>

#include <algorithm>

#include "platform/docview/doc_host.h"
#include "platform/docview/doc_manager.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/frame.h"
#include "platform/docview/view.h"

namespace qx {

QX_IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

CDocument::CDocument()
{
    OnCommand(ID_FILE_CLOSE, [this] {
        if (SaveModified())
            OnCloseDocument();
    });
    OnCommand(ID_FILE_SAVE, [this] { DoFileSave(); });
    OnCommand(ID_FILE_SAVE_AS, [this] { DoSave({}); });
}

CDocument::~CDocument()
{
    // Views are only detached, not deleted, so none keeps a pointer to the dead document.
    for (CView* view : m_viewList)
        view->m_pDocument = nullptr;
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(const std::string& title)
{
    m_strTitle = title;
    UpdateFrameTitles();
}

void CDocument::UpdateFrameTitles()
{
    std::vector<CFrame*> seen;
    for (CView* view : m_viewList) {
        CFrame* frame = view->GetParentFrame();
        // Several views can share one frame; `seen` makes sure its caption is refreshed once.
        if (frame && std::find(seen.begin(), seen.end(), frame) == seen.end()) {
            seen.push_back(frame);
            frame->OnUpdateFrameTitle();
        }
    }
}

void CDocument::SetPathName(const std::filesystem::path& path, bool addToMRU)
{
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    // If no absolute form can be made, the path is kept as given. "/d/x/../a.qdt" is stored as
    // "/d/a.qdt" and titled "a".
    m_strPathName = (ec ? path : full).lexically_normal();
    SetTitle(m_strPathName.stem().string());
    if (addToMRU)
        GetDocViewHost().AddToRecentFileList(m_strPathName);
}

void CDocument::SetModifiedFlag(bool modified)
{
    m_bModified = modified;
}

void CDocument::AddView(CView* view)
{
    if (std::find(m_viewList.begin(), m_viewList.end(), view) != m_viewList.end())
        return;
    m_viewList.push_back(view);
    view->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* view)
{
    auto it = std::find(m_viewList.begin(), m_viewList.end(), view);
    if (it == m_viewList.end())
        return;
    m_viewList.erase(it);
    view->m_pDocument = nullptr;
    // Must stay last: with no views left and auto-delete on, this call can delete the document.
    OnChangedViewList();
}

void CDocument::OnChangedViewList()
{
    if (m_viewList.empty() && m_bAutoDelete)
        OnCloseDocument();
}

void CDocument::UpdateAllViews(CView* sender, uint32_t hint, CObject* object)
{
    // A view's reaction may close other views; only views still attached are told.
    const std::vector<CView*> views = m_viewList;
    for (CView* view : views) {
        if (view == sender ||
            std::find(m_viewList.begin(), m_viewList.end(), view) == m_viewList.end())
            continue;
        view->OnUpdate(sender, hint, object);
    }
}

bool CDocument::OnNewDocument()
{
    DeleteContents();
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnOpenDocument(const std::filesystem::path&)
{
    // The base version ignores the path and reads nothing; it only resets the document, so loading
    // belongs in an override.
    DeleteContents();
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnSaveDocument(const std::filesystem::path&)
{
    SetModifiedFlag(false);
    return true;
}

void CDocument::OnCloseDocument()
{
    // Frames go before the data, so views are detached by the time the contents are emptied.
    CloseAllFrames();
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

void CDocument::CloseAllFrames()
{
    // The document must survive its own view list emptying meanwhile.
    const bool autoDelete = m_bAutoDelete;
    m_bAutoDelete = false;
    // The front view is fetched anew on each pass because destroying one frame may detach several
    // views. The loop ends only if DestroyFrame leads to RemoveView for the frame's views.
    while (!m_viewList.empty()) {
        CView* view = m_viewList.front();
        CFrame* frame = view->GetParentFrame();
        if (frame) {
            PreCloseFrame(frame);
            frame->DestroyFrame();
        } else {
            RemoveView(view);
        }
    }
    // OnCloseDocument tests this flag next, so the original value has to be back by then.
    m_bAutoDelete = autoDelete;
}

bool CDocument::PromptFileName(std::filesystem::path& name, unsigned titleId)
{
    if (m_pDocTemplate && m_pDocTemplate->GetDocManager())
        return m_pDocTemplate->GetDocManager()->DoPromptFileName(name, titleId, false,
                                                                 m_pDocTemplate);
    return GetDocViewHost().PromptFileName(name, titleId, false, m_pDocTemplate);
}

bool CDocument::SaveModified()
{
    if (!IsModified())
        return true;
    std::string name = m_strPathName.empty() ? m_strTitle : m_strPathName.filename().string();
    if (name.empty())
        name = "Untitled";
    switch (GetDocViewHost().AskSaveChanges(name)) {
    case kIdYes:
        return DoFileSave();
    case kIdNo:
        return true;
    // Any answer other than Yes or No counts as cancel, which keeps the document open.
    default:
        return false;
    }
}

bool CDocument::CanCloseFrame(CFrame* frame)
{
    for (CView* view : m_viewList) {
        CFrame* other = view->GetParentFrame();
        // Views without a frame do not count as another place where the document is shown.
        if (other && other != frame)
            return true;
    }
    return SaveModified();
}

bool CDocument::DoSave(const std::filesystem::path& path, bool replace)
{
    std::filesystem::path newName = path;
    if (newName.empty()) {
        // The current path is the suggestion. For an untitled document being renamed, title "Doc1"
        // and extension ".qdt" suggest "Doc1.qdt"; `+=` joins them without a separator.
        newName = m_strPathName;
        if (replace && newName.empty()) {
            newName = m_strTitle;
            if (m_pDocTemplate)
                newName += m_pDocTemplate->GetDocString(CDocTemplate::filterExt);
        }
        if (!PromptFileName(newName, replace ? framework_msg::kSaveFileTitle
                                             : framework_msg::kSaveFileCopyTitle))
            return false;
    }
    CWaitCursor wait;
    if (!OnSaveDocument(newName))
        return false;
    // With `replace` false, the document keeps its path and title and the recent-file list is left
    // alone.
    if (replace)
        SetPathName(newName);
    return true;
}

bool CDocument::DoFileSave()
{
    // An existing file that cannot be written leads to the file dialog. A file that has
    // disappeared is saved under its old path without asking.
    if (m_strPathName.empty() ||
        (::access(m_strPathName.c_str(), F_OK) == 0 && ::access(m_strPathName.c_str(), W_OK) != 0))
        return DoSave({});
    return DoSave(m_strPathName);
}

bool CDocument::OnCmdMsg(unsigned id, CCmdUI* update, bool probe)
{
    if (DispatchOwn(id, update, probe))
        return true;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(id, update, probe);
}

} // namespace qx
