/*
 * Keeps a frame, its views and their document linked, and takes them apart in a fixed order when
 * the frame closes. Views join through AttachView, and the one held as active decides which
 * document gives the caption and where commands go first. Closing asks the document, then either
 * closes it or destroys just this frame; destruction detaches the views before the window goes.
 */
#include "platform/docview/frame.h"

#include <algorithm>

#include "platform/docview/doc_template.h"
#include "platform/docview/document.h"
#include "platform/docview/view.h"

namespace qx {

CFrame::~CFrame()
{
    // Views may outlive the frame; with the pointer cleared, their destructor does not call
    // ForgetView on a dead frame.
    for (CView* view : m_views)
        view->m_pFrame = nullptr;
}

bool CFrame::CreateViews(CDocTemplate& tmpl, CDocument& doc)
{
    CView* view = tmpl.CreateView(*this, doc);
    if (!view)
        return false;
    AttachView(view, doc);
    return true;
}

void CFrame::AttachView(CView* view, CDocument& doc)
{
    m_views.push_back(view);
    // Set before AddView, so whatever runs there already finds the view's frame. The first view
    // becomes active without an OnActivateView call.
    view->m_pFrame = this;
    if (!m_pActiveView)
        m_pActiveView = view;
    doc.AddView(view);
}

void CFrame::SetActiveView(CView* view)
{
    if (view == m_pActiveView)
        return;
    CView* old = m_pActiveView;
    // Changed before both calls, so either handler sees the new view as active.
    m_pActiveView = view;
    if (old)
        old->OnActivateView(false, view, old);
    if (view)
        view->OnActivateView(true, view, old);
}

CDocument* CFrame::GetActiveDocument() const
{
    if (m_pActiveView && m_pActiveView->GetDocument())
        return m_pActiveView->GetDocument();
    for (CView* view : m_views)
        if (view->GetDocument())
            return view->GetDocument();
    return nullptr;
}

void CFrame::InitialUpdateFrame(CDocument*, bool visible)
{
    for (CView* view : std::vector<CView*>(m_views))
        view->OnInitialUpdate();
    OnUpdateFrameTitle();
    if (visible) {
        ShowFrame(true);
        ActivateFrame();
    }
}

bool CFrame::OnClose()
{
    CDocument* doc = GetActiveDocument();
    if (doc && !doc->CanCloseFrame(this))
        return false;
    if (doc && doc->m_bAutoDelete) {
        // Is this the document's last frame? Then the document closes, and with it the frame.
        bool otherFrame = false;
        // With views in frames A and B, closing A finds B's view, and just A goes.
        for (CView* view : doc->GetViews())
            if (view->GetParentFrame() != this)
                otherFrame = true;
        if (!otherFrame) {
            doc->PreCloseFrame(this);
            doc->OnCloseDocument();
            return true;
        }
    }
    DestroyFrame();
    return true;
}

void CFrame::DestroyFrame()
{
    DetachViews();
    DestroyWindow();
}

void CFrame::DetachViews()
{
    m_pActiveView = nullptr;
    for (CView* view : std::vector<CView*>(m_views))
        if (CDocument* doc = view->GetDocument())
            doc->RemoveView(view);
}

void CFrame::ForgetView(CView* view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
    // No successor is chosen; GetActiveDocument falls back to the first view that has a document.
    if (m_pActiveView == view)
        m_pActiveView = nullptr;
}

void CFrame::OnUpdateFrameTitle()
{
    if (CDocument* doc = GetActiveDocument())
        SetFrameTitle(doc->GetTitle());
}

bool CFrame::OnCmdMsg(unsigned id, CCmdUI* update, bool probe)
{
    if (m_pActiveView && m_pActiveView->OnCmdMsg(id, update, probe))
        return true;
    return DispatchOwn(id, update, probe);
}

void HeadlessFrame::DestroyWindow()
{
    // Deleting a view erases it from m_views through ForgetView, so the loop needs a copy.
    for (CView* view : std::vector<CView*>(GetViews()))
        delete view;
    delete this;
}

CFrame* HeadlessFrameFactory::CreateFrame(CDocTemplate& tmpl, CDocument& doc)
{
    if (m_failNext) {
        m_failNext = false;
        return nullptr;
    }
    auto* frame = new HeadlessFrame;
    ++m_created;
    frame->CreateViews(tmpl, doc); // a template without a view factory gives an empty frame
    return frame;
}

} // namespace qx
