// Views: what shows a document inside a frame.
//
// A view belongs to one document and one frame. Attaching (CDocument::AddView) and detaching
// happen through the frame that makes and destroys the view; the destructor detaches a view
// that is still attached. A view class for the program is usually also a wx window (multiple
// inheritance); headless views are plain objects owned by their headless frame.
#pragma once

#include <cstdint>

#include "platform/docview/cmd_target.h"

namespace qx {

class CDocument;
class CFrame;
class CObject;

class CView : public CCmdTarget {
    QX_DECLARE_DYNAMIC(CView)
public:
    CView() = default;
    ~CView() override;
    CView(const CView&) = delete;
    CView& operator=(const CView&) = delete;

    CDocument* GetDocument() const { return m_pDocument; }
    CFrame* GetParentFrame() const { return m_pFrame; }

    // First display: the base calls OnUpdate (null, 0, null).
    virtual void OnInitialUpdate();
    // The document changed; `hint` and `object` say how (0 and null: redraw everything).
    virtual void OnUpdate(CView* sender, uint32_t hint, CObject* object);
    // Moves control contents into the document (true) or back (false); false when a value is
    // refused (the view has told the user).
    virtual bool UpdateData(bool saveAndValidate);
    virtual void OnActivateView(bool activate, CView* activated, CView* deactivated);

    // The view's own handlers, then its document's (and so the template's).
    bool OnCmdMsg(unsigned id, CCmdUI* update, bool probe = false) override;

private:
    friend class CDocument;
    friend class CFrame;
    CDocument* m_pDocument = nullptr;
    CFrame* m_pFrame = nullptr;
};

} // namespace qx
