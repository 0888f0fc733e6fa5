// A style file opens through the program's document manager into a child of the main window.
#include "app/doc_templates.h"

#include <gtest/gtest.h>
#include <wx/app.h>

#include "database/fields/workform_list.h"
#include "foundation/file_based_document.h"
#include "foundation/file_doc_manager.h"
#include "output/style_editor/output_style_view_ui.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/mdi_frame_ui.h"
#include "styles/output_style_doc.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

// Saves a new style to disk, then opens it through a document manager whose frames come from a
// factory tied to a real main window. The child window must carry the file's name without its
// extension and hold one style view, and closing it must close the document. The frame factory and
// the style environment are shared by the whole process, so both are put back at the end.
TEST(DocTemplatesUi, StyleFileOpensInAChildFrame)
{
    test::TempDir dir;
    const OutputStyleEnvironment previousEnvironment = COutputStyleDoc::GetEnvironment();
    WorkformList workforms(1);
    InstallOutputStyleEnvironment(workforms);
    const auto path = dir.File("Vancouver.qos");
    {
        COutputStyleDoc style;
        ASSERT_TRUE(style.OnNewDocument());
        ASSERT_TRUE(style.OnSaveDocument(path));
    }

    auto* parent = new wxAuiMDIParentFrame(nullptr, wxID_ANY, wxS("main"));
    parent->Show();
    WxFrameFactory factory(parent);
    SetFrameFactory(&factory);
    {
        // The manager lives in this inner block so that it is gone before the factory is unset and
        // the main window destroyed.
        CFileDocManager manager;
        DocViewFactories views;
        views.outputStyle = &COutputStyleView::Create;
        RegisterDocTemplates(manager, views);
        auto* doc = dynamic_cast<COutputStyleDoc*>(manager.OpenDocumentFile(path));
        ASSERT_TRUE(doc);
        // Lets the new child finish opening before its title and state are read.
        wxTheApp->Yield(true);
        auto* child = dynamic_cast<CMDIChildFrame*>(parent->GetActiveChild());
        ASSERT_TRUE(child);
        EXPECT_EQ(child->GetTitle(), wxS("Vancouver"));
        EXPECT_FALSE(child->IsFrameMinimized());
        ASSERT_EQ(doc->GetViews().size(), 1u);
        EXPECT_TRUE(dynamic_cast<COutputStyleView*>(doc->GetViews().front()));

        child->Close(); // closing the window closes the style
        wxTheApp->Yield(true);
        EXPECT_EQ(manager.GetOpenDocumentCount(), 0);
    }
    SetFrameFactory(nullptr);
    COutputStyleDoc::SetEnvironment(previousEnvironment);
    parent->Destroy();
    wxTheApp->Yield(true);
}

} // namespace
} // namespace qx
