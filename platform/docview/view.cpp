/*
 * Gives views their default behaviour: a first display is a full update, commands try the view
 * before its document, and a dying view removes itself from both frame and document.
 */
#include "platform/docview/view.h"

#include "platform/docview/document.h"
#include "platform/docview/frame.h"

namespace qx {

QX_IMPLEMENT_DYNAMIC(CView, CCmdTarget)

CView::~CView()
{
    if (m_pFrame)
        m_pFrame->ForgetView(this);
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, uint32_t, CObject*) {}

bool CView::UpdateData(bool)
{
    // The base has no controls, so nothing can be refused.
    return true;
}

void CView::OnActivateView(bool, CView*, CView*) {}

bool CView::OnCmdMsg(unsigned id, CCmdUI* update, bool probe)
{
    if (DispatchOwn(id, update, probe))
        return true;
    return m_pDocument && m_pDocument->OnCmdMsg(id, update, probe);
}

} // namespace qx
