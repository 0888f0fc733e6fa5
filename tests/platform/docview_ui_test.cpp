// Document frames as wx MDI children, and command routing from the main frame.
#include <gtest/gtest.h>

#include <glib.h>
#include <wx/app.h>
#include <wx/panel.h>

#include <string>
#include <vector>

#include "platform/docview/doc_manager.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/document.h"
#include "platform/docview/mdi_frame_ui.h"
#include "platform/docview/view.h"

namespace qx {
namespace {

constexpr unsigned kViewCommand = 41001;
constexpr unsigned kAppCommand = 41002;
// Shows when documents are really gone, since windows and what hangs on them may be deleted only
// once events are handled.
int g_liveDocs = 0;

struct Doc : CDocument {
    Doc() { ++g_liveDocs; }
    ~Doc() override { --g_liveDocs; }
};

// Window and view are one object: the child frame that is the panel's parent deletes it, and the
// view ends with it.
struct PanelView : wxPanel, CView {
    explicit PanelView(wxWindow* parent) : wxPanel(parent)
    {
        OnCommand(kViewCommand, [this] { ++runs; });
        OnUpdateCommand(kViewCommand, [](CCmdUI& ui) { ui.SetCheck(1); });
    }
    int runs = 0;
};

struct App : CCmdTarget {
    App()
    {
        OnCommand(kAppCommand, [this] { ++runs; });
    }
    int runs = 0;
};

TEST(DocViewUi, DocumentsOpenInChildFramesAndCloseWithThem)
{
    // Top-level windows live on the heap and go through Destroy, which leaves the deletion to the
    // event loop.
    auto* parent = new wxAuiMDIParentFrame(nullptr, wxID_ANY, wxS("main"));
    parent->Show();
    WxFrameFactory factory(parent);
    SetFrameFactory(&factory);
    CDocManager manager;
    manager.AddDocTemplate(std::make_unique<CDocTemplate>(
        1, "\nThing\nThing\n\n.thg", [] { return new Doc; }, "",
        [](CFrame& frame, CDocument&) { return new PanelView(FrameWindow(frame)); }));
    CDocTemplate& tmpl = *manager.GetTemplates().front();

    CDocument* doc = tmpl.OpenDocumentFile(nullptr);
    ASSERT_TRUE(doc);
    // Handles the pending events, so that the new child has become the active one before it is
    // asked for.
    wxTheApp->Yield(true);
    auto* child = dynamic_cast<CMDIChildFrame*>(parent->GetActiveChild());
    ASSERT_TRUE(child);
    EXPECT_EQ(child->GetTitle(), wxS("Thing1"));
    auto* view = dynamic_cast<PanelView*>(doc->GetViews().front());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->GetParent(), child);

    App app;
    // Routing starts at the active child, whose view handles the first command, and reaches the
    // app for the second. Nothing handles 41003, so it answers false.
    EXPECT_TRUE(RouteCommand(parent, &app, kViewCommand));
    EXPECT_TRUE(RouteCommand(parent, &app, kAppCommand));
    EXPECT_FALSE(RouteCommand(parent, &app, 41003));
    EXPECT_EQ(view->runs, 1);
    EXPECT_EQ(app.runs, 1);
    // The view's update handler sets a check mark; the app command has no update handler and is
    // enabled for having a command handler; 41003 is explicitly disabled.
    wxUpdateUIEvent checked(kViewCommand), enabled(kAppCommand), none(41003);
    RouteUpdateUI(parent, &app, checked);
    RouteUpdateUI(parent, &app, enabled);
    RouteUpdateUI(parent, &app, none);
    EXPECT_TRUE(checked.GetSetChecked() && checked.GetChecked());
    EXPECT_TRUE(enabled.GetSetEnabled() && enabled.GetEnabled());
    EXPECT_TRUE(none.GetSetEnabled() && !none.GetEnabled());

    doc->SetTitle("Renamed");
    EXPECT_EQ(child->GetTitle(), wxS("Renamed"));
    child->Close(); // closing the only frame closes the document
    wxTheApp->Yield(true);
    EXPECT_EQ(g_liveDocs, 0);

    // The second round closes from the manager's side instead of the window's.
    tmpl.OpenDocumentFile(nullptr);
    EXPECT_EQ(g_liveDocs, 1);
    manager.CloseAllDocuments(true);
    wxTheApp->Yield(true);
    EXPECT_EQ(g_liveDocs, 0);
    // The factory is a local variable, so the global pointer is cleared before it goes out of
    // scope.
    SetFrameFactory(nullptr);
    parent->Destroy();
    wxTheApp->Yield(true);
}

// The toolkit's warnings and criticals while it lives (GTK and GObject write them to standard
// error, where nobody reads them).
class ToolkitWarnings {
public:
    ToolkitWarnings()
    {
        // One handler for each log domain, each given this object as its user data. The domain
        // names are literals, so keeping bare pointers to them is fine.
        for (const char* domain : {"Gtk", "GLib-GObject", "Gdk"})
            m_handlers.emplace_back(domain, g_log_set_handler(domain,
                                                              GLogLevelFlags(G_LOG_LEVEL_WARNING |
                                                                             G_LOG_LEVEL_CRITICAL),
                                                              &ToolkitWarnings::Note, this));
    }
    ~ToolkitWarnings()
    {
        // The handlers hold a pointer to this object, so they must be gone before it is.
        for (const auto& [domain, id] : m_handlers)
            g_log_remove_handler(domain, id);
    }
    std::vector<std::string> messages;

private:
    // Static because GLib calls a plain function; the object comes back through `self`.
    static void Note(const gchar*, GLogLevelFlags, const gchar* message, gpointer self)
    {
        static_cast<ToolkitWarnings*>(self)->messages.emplace_back(message);
    }
    std::vector<std::pair<const char*, guint>> m_handlers;
};

TEST(DocViewUi, ATabMadeInTheShownMainWindowRaisesNoToolkitWarnings)
{
    auto* parent = new wxAuiMDIParentFrame(nullptr, wxID_ANY, wxS("main"));
    parent->Show();
    wxTheApp->Yield(true);
    // Listening starts only after the main window is shown and its events are handled, so messages
    // from its own creation don't count.
    ToolkitWarnings warnings;
    auto* child = new CMDIChildFrame(parent, "tab");
    child->Show();
    wxTheApp->Yield(true);
    // Comparing whole lists makes a failure print the messages themselves.
    EXPECT_EQ(warnings.messages, std::vector<std::string>{});
    child->Destroy();
    wxTheApp->Yield(true);
    parent->Destroy();
    wxTheApp->Yield(true);
}

} // namespace
} // namespace qx
