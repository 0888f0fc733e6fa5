// Start-up wiring of the document kinds: the output style template and its environment.
#include "app/doc_templates.h"

#include <gtest/gtest.h>

#include "database/fields/workform_doc.h"
#include "database/fields/workform_list.h"
#include "foundation/file_doc_manager.h"
#include "foundation/file_doc_template.h"
#include "foundation/file_kind_folders.h"
#include "foundation/files/paths.h"
#include "platform/docview/frame.h"
#include "platform/docview/view.h"
#include "styles/output_style_doc.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

class DocTemplatesTest : public ::testing::Test {
protected:
    // Later tests of the same process read styles with what was there before.
    const OutputStyleEnvironment previousEnvironment = COutputStyleDoc::GetEnvironment();
    void SetUp() override
    {
        SetFrameFactory(&frames);
        SetProgramFolder(dir.Path());
        UpdateFileKindFolders();
        DocViewFactories views;
        views.outputStyle = [](CFrame&, CDocument&) { return new CView; };
        RegisterDocTemplates(manager, views);
        InstallOutputStyleEnvironment(workforms);
    }
    void TearDown() override
    {
        manager.CloseAllDocuments(true);
        SetFrameFactory(nullptr);
        COutputStyleDoc::SetEnvironment(previousEnvironment);
        SetProgramFolder({});
        UpdateFileKindFolders();
    }
    CFileDocTemplate* StyleTemplate()
    {
        for (const auto& tmpl : manager.GetTemplates())
            if (tmpl->GetResourceId() == kOutputStyleTemplateId)
                return dynamic_cast<CFileDocTemplate*>(tmpl.get());
        return nullptr;
    }

    test::ScopedConfigDir config;
    test::TempDir dir;
    HeadlessFrameFactory frames;
    WorkformList workforms{1};
    CFileDocManager manager;
};

TEST_F(DocTemplatesTest, OutputStyleTemplateIsRegisteredWithItsStrings)
{
    CFileDocTemplate* tmpl = StyleTemplate();
    ASSERT_TRUE(tmpl);
    EXPECT_EQ(tmpl->GetFileKind(), 0x8005);
    EXPECT_EQ(tmpl->GetHighestVersion(), 0x0500);
    EXPECT_EQ(tmpl->GetDocString(CDocTemplate::docName), "Untitled Output Style");
    EXPECT_EQ(tmpl->GetDocString(CDocTemplate::fileNewName), "Output Style");
    EXPECT_EQ(tmpl->GetDocString(CDocTemplate::filterName), "Output Styles (*.qos)");
    EXPECT_EQ(tmpl->GetDocString(CDocTemplate::filterExt), ".qos");
    EXPECT_NE(COutputStyleDoc::GetEnvironment().listFolders.find("Lists"), std::string::npos);
}

TEST_F(DocTemplatesTest, NewStyleSavesAndOpensThroughTheManager)
{
    CFileDocTemplate* tmpl = StyleTemplate();
    ASSERT_TRUE(tmpl);
    // File New needs the environment's "<Default>" labels.
    auto* created =
        dynamic_cast<COutputStyleDoc*>(tmpl->OpenDocumentFileEx(nullptr, kOpenNoWindow));
    ASSERT_TRUE(created);
    EXPECT_TRUE(created->HasEntryFormat(kDefaultReferenceType));
    const auto path = dir.File("Style.QOS");
    ASSERT_TRUE(created->DoSave(path));
    created->OnCloseDocument();

    auto* opened = dynamic_cast<COutputStyleDoc*>(manager.OpenDocumentFile(path));
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->HasEntryFormat(kDefaultReferenceType));
    EXPECT_EQ(manager.OpenDocumentFile(path), opened);
    opened->GetViews().front()->GetParentFrame()->OnClose(); // the window closes the style
    EXPECT_EQ(manager.GetOpenDocumentCount(), 0);

    // A file of another kind is not taken for a style whatever its extension: its own kind
    // takes it.
    const auto other = dir.File("form.qos");
    {
        CWorkformDoc form;
        ASSERT_TRUE(form.OnNewDocument()); // a fresh id: the program's workforms stay as they were
        form.SetTitleString("Form");
        ASSERT_TRUE(form.OnSaveDocument(other));
    }
    CDocument* doc = manager.OpenDocumentFile(other);
    EXPECT_FALSE(dynamic_cast<COutputStyleDoc*>(doc));
    EXPECT_TRUE(dynamic_cast<CWorkformDoc*>(doc));
}

} // namespace
} // namespace qx
