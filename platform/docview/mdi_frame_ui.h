// The program's frames: one wxAuiMDIChildFrame per document window inside the main
// wxAuiMDIParentFrame, made by WxFrameFactory with the menu bar of its kind, and the routing of
// menu commands and update events from the main frame to the active child's view, document and
// template, then to the application.
//
// A view shown in a child frame is a wx window (its parent is FrameWindow(frame)) that is also
// a CView; the window system deletes it with its frame.
#pragma once

#include <functional>
#include <map>
#include <string>

#include <wx/aui/tabmdi.h>

#include "platform/docview/doc_host.h"
#include "platform/docview/frame.h"

namespace qx {

class CMDIChildFrame : public wxAuiMDIChildFrame, public CFrame {
public:
    CMDIChildFrame(wxAuiMDIParentFrame* parent, const std::string& title);

    void ActivateFrame() override;
    // Child windows are tabs of the main window: minimised with it.
    bool IsFrameMinimized() const override;
    void RestoreFrame() override;
    void ShowFrame(bool visible) override;
    bool IsFrameVisible() const override;
    void SetFrameTitle(const std::string& title) override;
    std::string GetFrameTitle() const override;
    int GetWindowOrder() const override;
#ifdef __WXGTK__
    // A tab is a plain child window in GTK: the top-level window's realize work (decorations,
    // icons, resize grip) would take it for a GtkWindow and warn, so only the plain window's
    // is done.
    void GTKHandleRealized() override;
#endif

    // The help context of the window (What's This?, F1): its template's resource id, unless
    // the window says otherwise.
    virtual unsigned GetHelpContext() const
    {
        return m_helpContext;
    }
    void SetHelpContext(unsigned context)
    {
        m_helpContext = context;
    }

protected:
    void DestroyWindow() override;

private:
    void OnCloseWindow(wxCloseEvent& event);

    unsigned m_helpContext = 0;
};

// The wx window a view made for `frame` takes as its parent.
wxWindow* FrameWindow(CFrame& frame);

class WxFrameFactory : public FrameFactory {
public:
    using FrameMaker = std::function<CMDIChildFrame*(wxAuiMDIParentFrame* parent,
                                                     CDocTemplate& tmpl, CDocument& doc)>;

    // Frames are children of `parent`; with none (before the main window is made or after it
    // went) no frame is made.
    explicit WxFrameFactory(wxAuiMDIParentFrame* parent) : m_parent(parent) {}
    void SetParent(wxAuiMDIParentFrame* parent) { m_parent = parent; }
    // Frames of templates whose frame class is `name` are made by `maker`; other names get the
    // plain CMDIChildFrame.
    void RegisterFrameClass(const std::string& name, FrameMaker maker);
    // Every frame made afterwards gets the menu bar `maker` makes for its template's resource
    // id (the main window shows it while the frame is in front); without one, frames have none.
    void SetMenuBarMaker(std::function<wxMenuBar*(unsigned resourceId)> maker)
    {
        m_menuBars = std::move(maker);
    }
    CFrame* CreateFrame(CDocTemplate& tmpl, CDocument& doc) override;

private:
    wxAuiMDIParentFrame* m_parent;
    std::map<std::string, FrameMaker> m_makers;
    std::function<wxMenuBar*(unsigned resourceId)> m_menuBars;
};

// The active child frame of `parent` as a CFrame, or null.
CFrame* ActiveDocFrame(wxAuiMDIParentFrame* parent);

// Runs command `id` through the active child frame (view, document, template, frame), then
// `app`; false when nobody handles it.
bool RouteCommand(wxAuiMDIParentFrame* parent, CCmdTarget* app, unsigned id);
// Sets the enabled, checked and text state of `event` the same way.
void RouteUpdateUI(wxAuiMDIParentFrame* parent, CCmdTarget* app, wxUpdateUIEvent& event);

} // namespace qx
