// COutputStyleView: the view of an output style document inside its child frame. For now it
// shows the style's title only; the editor pages (in-text citations, bibliography) are added
// by the style editor. Being a view, it ties the frame to the document: closing the window
// closes the style.
#pragma once

#include <wx/panel.h>

#include "platform/docview/view.h"

class wxStaticText;

namespace qx {

class CFrame;

class COutputStyleView : public wxPanel, public CView {
public:
    explicit COutputStyleView(wxWindow* parent);

    void OnUpdate(CView* sender, uint32_t hint, CObject* object) override;

    // The view factory of the output style template (its parent is the frame's window).
    static CView* Create(CFrame& frame, CDocument& doc);

private:
    wxStaticText* m_title;
};

} // namespace qx
