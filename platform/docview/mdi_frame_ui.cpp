/*
 * Puts documents into tabs of a wxWidgets main window and connects wx events to the command
 * targets. WxFrameFactory picks a maker by the template's frame class, then adds views, menu bar
 * and layout to the new frame. A close event goes through CFrame::OnClose, which may refuse it.
 * Menu commands and update events take the same route, the active child frame first and the
 * application second, stopping at the first that handles them.
 */
#include "platform/docview/mdi_frame_ui.h"

#include <wx/toplevel.h>

#include "platform/display_text_ui.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/document.h"
#include "platform/docview/view.h"

namespace qx {

CMDIChildFrame::CMDIChildFrame(wxAuiMDIParentFrame* parent, const std::string& title)
{
    // Made here rather than by the base's constructor, so that the realize handling below is
    // already this class's when the window is made.
    Create(parent, wxID_ANY, DisplayTextToWx(title));
    Bind(wxEVT_CLOSE_WINDOW, &CMDIChildFrame::OnCloseWindow, this);
}

#ifdef __WXGTK__
void CMDIChildFrame::GTKHandleRealized()
{
    wxWindow::GTKHandleRealized();
}
#endif

void CMDIChildFrame::ActivateFrame()
{
    Activate();
}

namespace {

wxTopLevelWindow* MainWindowOf(const wxWindow* window)
{
    return dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(const_cast<wxWindow*>(window)));
}

} // namespace

bool CMDIChildFrame::IsFrameMinimized() const
{
    const wxTopLevelWindow* main = MainWindowOf(this);
    // Either state hides the tab from the user, so RestoreFrame undoes both.
    return IsIconized() || (main && main->IsIconized());
}

void CMDIChildFrame::RestoreFrame()
{
    if (IsIconized())
        Restore();
    if (wxTopLevelWindow* main = MainWindowOf(this); main && main->IsIconized())
        main->Iconize(false);
}

int CMDIChildFrame::GetWindowOrder() const
{
    wxAuiMDIParentFrame* parent = GetMDIParentFrame();
    wxAuiNotebook* tabs = parent ? parent->GetNotebook() : nullptr;
    // Also -1 when the notebook does not hold this page, since wxNOT_FOUND is -1.
    return tabs ? tabs->GetPageIndex(const_cast<CMDIChildFrame*>(this)) : -1;
}

void CMDIChildFrame::ShowFrame(bool visible)
{
    Show(visible);
}

bool CMDIChildFrame::IsFrameVisible() const
{
    return IsShown();
}

void CMDIChildFrame::SetFrameTitle(const std::string& title)
{
    // Setting a tab's text, even the same text, lays out and repaints the whole notebook.
    const wxString text = DisplayTextToWx(title);
    if (text != GetTitle())
        SetTitle(text);
}

std::string CMDIChildFrame::GetFrameTitle() const
{
    return WxToDisplayText(GetTitle());
}

void CMDIChildFrame::DestroyWindow()
{
    Destroy();
}

void CMDIChildFrame::OnCloseWindow(wxCloseEvent& event)
{
    // When OnClose agrees it has already taken the frame down, so no member is used afterwards. A
    // refusal becomes a veto, which wx permits only when CanVeto is true.
    if (!OnClose() && event.CanVeto())
        event.Veto();
}

wxWindow* FrameWindow(CFrame& frame)
{
    // A cast across to the other base class of the object; null for a frame that is no wx window,
    // such as a HeadlessFrame.
    return dynamic_cast<wxWindow*>(&frame);
}

void WxFrameFactory::RegisterFrameClass(const std::string& name, FrameMaker maker)
{
    // Registering a name again replaces its maker.
    m_makers[name] = std::move(maker);
}

CFrame* WxFrameFactory::CreateFrame(CDocTemplate& tmpl, CDocument& doc)
{
    // Without the main window there is nothing to open a window in.
    if (!m_parent)
        return nullptr;
    CMDIChildFrame* frame = nullptr;
    auto it = m_makers.find(tmpl.GetFrameClass());
    if (it != m_makers.end())
        frame = it->second(m_parent, tmpl, doc);
    else
        frame = new CMDIChildFrame(m_parent, doc.GetTitle());
    // A registered maker may decline by returning null, which the caller receives as a failed
    // creation.
    if (!frame)
        return nullptr;
    frame->SetHelpContext(tmpl.GetResourceId());
    // The result is not needed: a template that gives no view leaves an empty frame, and the
    // layout step below is skipped.
    frame->CreateViews(tmpl, doc);
    if (m_menuBars)
        if (wxMenuBar* bar = m_menuBars(tmpl.GetResourceId()))
            frame->SetMenuBar(bar);
    // A frame that laid out its own views keeps its layout.
    if (!frame->GetViews().empty() && !frame->GetSizer()) {
        // Only the first view is laid out, and only if it is a wx window. Proportion 1 with
        // wxEXPAND makes it fill the tab in both directions.
        if (auto* window = dynamic_cast<wxWindow*>(frame->GetViews().front())) {
            auto* sizer = new wxBoxSizer(wxVERTICAL);
            sizer->Add(window, 1, wxEXPAND);
            frame->SetSizer(sizer);
        }
    }
    return frame;
}

CFrame* ActiveDocFrame(wxAuiMDIParentFrame* parent)
{
    // Null too when the active child is not a CMDIChildFrame.
    return parent ? dynamic_cast<CMDIChildFrame*>(parent->GetActiveChild()) : nullptr;
}

bool RouteCommand(wxAuiMDIParentFrame* parent, CCmdTarget* app, unsigned id)
{
    // A null update object means the command is to be carried out, not merely asked for its state.
    if (CFrame* frame = ActiveDocFrame(parent); frame && frame->OnCmdMsg(id, nullptr))
        return true;
    return app && app->OnCmdMsg(id, nullptr);
}

namespace {

// Collects the state an update handler sets and hands it to the wx event.
class WxCmdUI : public CCmdUI {
public:
    explicit WxCmdUI(wxUpdateUIEvent& event)
        : CCmdUI(static_cast<unsigned>(event.GetId())), m_event(event)
    {
    }
    void Enable(bool on) override
    {
        CCmdUI::Enable(on);
        m_event.Enable(on);
    }
    void SetCheck(int check) override
    {
        CCmdUI::SetCheck(check);
        // A wx event knows only on and off, so a check value of 2 shows as checked, like 1.
        m_event.Check(check != 0);
    }
    void SetText(const std::string& text) override
    {
        CCmdUI::SetText(text);
        m_event.SetText(DisplayTextToWx(text));
    }

private:
    // Held by reference, so this object must not outlive the event being handled.
    wxUpdateUIEvent& m_event;
};

// The active frame, then the application, as one command target.
class RouteTarget : public CCmdTarget {
public:
    // Borrows both pointers for one update; either may be null and is then skipped.
    RouteTarget(CFrame* frame, CCmdTarget* app) : m_frame(frame), m_app(app) {}
    bool OnCmdMsg(unsigned id, CCmdUI* update, bool probe) override
    {
        // The application is asked only when the frame did not handle the command.
        return (m_frame && m_frame->OnCmdMsg(id, update, probe)) ||
               (m_app && m_app->OnCmdMsg(id, update, probe));
    }

private:
    CFrame* m_frame;
    CCmdTarget* m_app;
};

} // namespace

void RouteUpdateUI(wxAuiMDIParentFrame* parent, CCmdTarget* app, wxUpdateUIEvent& event)
{
    RouteTarget target(ActiveDocFrame(parent), app);
    WxCmdUI ui(event);
    ui.DoUpdate(target);
}

} // namespace qx
