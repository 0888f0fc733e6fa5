// CDocumentTitleView: a plain view that shows its document's title, for the document kinds
// whose own windows have not come yet (databases, workforms). Being a view, it ties the frame
// to the document: closing the window closes the document.
#pragma once

#include <wx/panel.h>

#include "platform/docview/view.h"

class wxStaticText;

namespace qx {

class CFrame;

class CDocumentTitleView : public wxPanel, public CView {
public:
    explicit CDocumentTitleView(wxWindow* parent);

    void OnUpdate(CView* sender, uint32_t hint, CObject* object) override;

    // A view factory of the templates (its parent is the frame's window).
    static CView* Create(CFrame& frame, CDocument& doc);

private:
    wxStaticText* m_title;
};

} // namespace qx
