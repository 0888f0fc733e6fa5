// The document/view layer without windows: templates, documents, views, frames, routing.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "platform/docview/doc_host.h"
#include "platform/docview/doc_manager.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/document.h"
#include "platform/docview/frame.h"
#include "platform/docview/view.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

// kDocCommand has a handler in both the view and the document, which shows who is asked first;
// kNoHandler is registered nowhere.
constexpr unsigned kDocCommand = 40001;
constexpr unsigned kViewCommand = 40002;
constexpr unsigned kTemplateCommand = 40003;
constexpr unsigned kNoHandler = 40004;

// Plays the user: `answer` replies to the save question and `promptAnswer` to the file name
// prompt, where an empty path means cancelled. Messages, questions and recent files are recorded
// for the tests.
struct RecordingHost : DocViewHost {
    std::vector<unsigned> messages;
    std::vector<std::filesystem::path> recent;
    int answer = kIdNo;
    std::filesystem::path promptAnswer;
    int asked = 0;
    void ShowMessage(unsigned id, const std::string&, const std::string&) override
    {
        messages.push_back(id);
    }
    void ReportSaveLoadException(const std::filesystem::path&, std::exception*, bool,
                                 unsigned id) override
    {
        // Goes into the same list as plain messages, so comparing the whole list also rules out an
        // unexpected load or save report.
        messages.push_back(id);
    }
    int AskSaveChanges(const std::string&) override
    {
        ++asked;
        return answer;
    }
    void AddToRecentFileList(const std::filesystem::path& p) override { recent.push_back(p); }
    bool PromptFileName(std::filesystem::path& name, unsigned, bool, CDocTemplate*) override
    {
        if (promptAnswer.empty())
            return false;
        name = promptAnswer;
        return true;
    }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void ActivateMainFrame() override {}
};

// Closing a document deletes it, after which its pointer can't be asked anything; this count tells
// whether it is gone.
int g_liveDocs = 0;

struct TestDoc : CDocument {
    TestDoc()
    {
        ++g_liveDocs;
        OnCommand(kDocCommand, [this] { log += "doc;"; });
    }
    ~TestDoc() override { --g_liveDocs; }
    bool OnOpenDocument(const std::filesystem::path& path) override
    {
        std::ifstream in(path);
        // The base class is reached only when a line could be read, so a missing file and an empty
        // one both fail the open.
        return in && std::getline(in, text) && CDocument::OnOpenDocument(path);
    }
    bool OnSaveDocument(const std::filesystem::path& path) override
    {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the base class is called.
        std::ofstream(path) << text << "\n";
        saved.push_back(path);
        return CDocument::OnSaveDocument(path);
    }
    std::string text;
    std::string log;
    std::vector<std::filesystem::path> saved;
};

struct TestView : CView {
    TestView()
    {
        OnCommand(kViewCommand, [this] { log += "view;"; });
        OnCommand(kDocCommand, [this] { log += "view-first;"; });
    }
    void OnUpdate(CView*, uint32_t hint, CObject*) override
    {
        // The hint is noted before the frame is destroyed, since this view may go with it. A
        // closeOnHint of 0 means never, so the initial update with hint 0 can't close anything.
        hints.push_back(hint);
        if (closeOnHint && hint == closeOnHint)
            GetParentFrame()->DestroyFrame();
    }
    std::vector<uint32_t> hints;
    uint32_t closeOnHint = 0;
    std::string log;
};

struct TestTemplate : CDocTemplate {
    // The parts between the newlines are an empty window title, the document name, the name for
    // new documents, the filter text and the extension.
    explicit TestTemplate(std::string ext = ".tst")
        : CDocTemplate(
              1, "\nThing\nThing\nThing files\n" + ext + "\n", [] { return new TestDoc; }, {},
              [](CFrame&, CDocument&) { return new TestView; })
    {
        OnCommand(kTemplateCommand, [this] { ++templateRuns; });
    }
    int templateRuns = 0;
};

class DocViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDocViewHost(&host);
        SetFrameFactory(&frames);
        auto t = std::make_unique<TestTemplate>();
        // The manager takes ownership below; tmpl is a borrowed pointer that is good as long as
        // the manager keeps the template.
        tmpl = t.get();
        manager.AddDocTemplate(std::move(t));
    }
    void TearDown() override
    {
        // Documents a test left open are closed while the host and the frame factory are still
        // set. The count then fails any test that lost a document without deleting it.
        manager.CloseAllDocuments(true);
        EXPECT_EQ(g_liveDocs, 0);
        SetDocViewHost(nullptr);
        SetFrameFactory(nullptr);
    }
    static TestView* ViewOf(CDocument* doc)
    {
        // The cast is unchecked: it holds because TestTemplate makes only TestViews, and the
        // document must have at least one view.
        return static_cast<TestView*>(doc->GetViews().front());
    }
    std::filesystem::path Write(const std::string& name, const std::string& text)
    {
        std::ofstream(dir.File(name)) << text << "\n";
        return dir.File(name);
    }

    // Members are destroyed from the last to the first, so the manager goes before the frame
    // factory and the host.
    RecordingHost host;
    HeadlessFrameFactory frames;
    CDocManager manager;
    TestTemplate* tmpl = nullptr;
    test::TempDir dir;
};

TEST_F(DocViewTest, NewDocumentsAreNumberedShownAndUpdated)
{
    // A null path asks for a new, untitled document, whose title is the template's name with a
    // running number.
    CDocument* a = tmpl->OpenDocumentFile(nullptr);
    CDocument* b = tmpl->OpenDocumentFile(nullptr);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetTitle(), "Thing1");
    EXPECT_EQ(b->GetTitle(), "Thing2");
    CFrame* frame = a->GetViews().front()->GetParentFrame();
    EXPECT_TRUE(frame->IsFrameVisible());
    EXPECT_EQ(frame->GetFrameTitle(), "Thing1");
    EXPECT_EQ(ViewOf(a)->hints, std::vector<uint32_t>{0}); // initial update
    EXPECT_EQ(manager.GetOpenDocumentCount(), 2);
    a->SetTitle("Renamed");
    EXPECT_EQ(frame->GetFrameTitle(), "Renamed");
}

TEST_F(DocViewTest, ClosingTheLastFrameClosesTheDocumentButNotBefore)
{
    CDocument* doc = tmpl->OpenDocumentFile(nullptr);
    CFrame* first = doc->GetViews().front()->GetParentFrame();
    // Made directly by the factory, this frame brings a second view of the same document.
    CFrame* second = frames.CreateFrame(*tmpl, *doc);
    ASSERT_EQ(doc->GetViews().size(), 2u);
    doc->SetModifiedFlag();
    EXPECT_TRUE(first->OnClose()); // another frame still shows it: no question
    EXPECT_EQ(host.asked, 0);
    EXPECT_EQ(g_liveDocs, 1);
    // Closing the last frame does ask, because the document is modified. Cancel refuses the close
    // and keeps the document; no gives up the changes and deletes it, so `doc` must not be used
    // after that.
    host.answer = kIdCancel;
    EXPECT_FALSE(second->OnClose());
    EXPECT_EQ(g_liveDocs, 1);
    host.answer = kIdNo;
    EXPECT_TRUE(second->OnClose());
    EXPECT_EQ(g_liveDocs, 0);
}

TEST_F(DocViewTest, SaveAsThroughThePromptTakesTheNewName)
{
    auto* doc = static_cast<TestDoc*>(tmpl->OpenDocumentFile(nullptr));
    doc->text = "hello";
    doc->SetModifiedFlag();
    // Yes is not enough here: the document has no path yet, so saving goes on to the file name
    // prompt, whose empty answer makes SaveModified fail and leaves the document modified.
    host.answer = kIdYes;
    EXPECT_FALSE(doc->SaveModified()); // the prompt is cancelled
    host.promptAnswer = dir.File("saved.tst");
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_EQ(doc->GetPathName(), dir.File("saved.tst"));
    // The title is the file name without its extension.
    EXPECT_EQ(doc->GetTitle(), "saved");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(host.recent.back(), dir.File("saved.tst"));
}

TEST_F(DocViewTest, CommandsRouteViewDocumentTemplate)
{
    auto* doc = static_cast<TestDoc*>(tmpl->OpenDocumentFile(nullptr));
    CFrame* frame = doc->GetViews().front()->GetParentFrame();
    EXPECT_TRUE(frame->OnCmdMsg(kViewCommand, nullptr));
    EXPECT_TRUE(frame->OnCmdMsg(kDocCommand, nullptr)); // the view's handler comes first
    EXPECT_TRUE(frame->OnCmdMsg(kTemplateCommand, nullptr));
    EXPECT_FALSE(frame->OnCmdMsg(kNoHandler, nullptr));
    EXPECT_EQ(ViewOf(doc)->log, "view;view-first;");
    // The document has a handler for kDocCommand too, but the view's took the command, so it never
    // ran.
    EXPECT_EQ(doc->log, "");
    EXPECT_EQ(tmpl->templateRuns, 1);

    struct Case {
        unsigned id;
        bool enabled;
    } cases[] = {
        {kViewCommand, true}, {kTemplateCommand, true}, {kNoHandler, false}, {ID_FILE_SAVE, true}};
    for (const Case& c : cases) {
        // No update handlers are registered here, so a command is enabled exactly when something
        // on the route handles it. ID_FILE_SAVE is enabled although no test class registers it:
        // its handler comes with the document/view layer.
        CCmdUI ui(c.id);
        ui.DoUpdate(*frame);
        EXPECT_EQ(ui.m_bEnabled, c.enabled) << c.id;
    }
    EXPECT_EQ(tmpl->templateRuns, 1); // updates never run commands
}

TEST_F(DocViewTest, OpenByPathMatchesReusesAndReportsFailures)
{
    // Added second, so that choosing it can't be mistaken for falling back to the first template.
    auto other = std::make_unique<TestTemplate>(".oth");
    TestTemplate* otherTmpl = other.get();
    manager.AddDocTemplate(std::move(other));

    const auto path = Write("a.OTH", "alpha");
    CDocument* doc = manager.OpenDocumentFile(path);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->GetDocTemplate(), otherTmpl); // extension, letter case ignored
    EXPECT_EQ(static_cast<TestDoc*>(doc)->text, "alpha");
    EXPECT_EQ(doc->GetTitle(), "a");

    // The same file under another spelling is the open document, whose frame comes forward.
    auto* frame = static_cast<HeadlessFrame*>(doc->GetViews().front()->GetParentFrame());
    const int before = frame->m_activations;
    EXPECT_EQ(manager.OpenDocumentFile(dir.Path() / "." / "a.OTH"), doc);
    EXPECT_EQ(frame->m_activations, before + 1);

    // Unknown extension: the first template, on a tie.
    CDocument* plain = manager.OpenDocumentFile(Write("b.txt", "beta"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->GetDocTemplate(), tmpl);

    // A load that fails leaves nothing open.
    const int open = manager.GetOpenDocumentCount();
    // TestDoc refuses a file it can't read, so the document made for it has to be thrown away
    // again.
    EXPECT_EQ(manager.OpenDocumentFile(dir.File("missing.tst")), nullptr);
    EXPECT_EQ(manager.GetOpenDocumentCount(), open);
    // A frame that cannot be made is reported.
    frames.m_failNext = true;
    EXPECT_EQ(tmpl->OpenDocumentFile(nullptr), nullptr);
    // Exactly one message: the failed load above added none of its own.
    EXPECT_EQ(host.messages, std::vector<unsigned>{framework_msg::kFailedToCreateDoc});
    EXPECT_EQ(manager.GetOpenDocumentCount(), open);
}

TEST_F(DocViewTest, UpdatesSkipTheSenderAndViewsClosedMeanwhile)
{
    CDocument* doc = tmpl->OpenDocumentFile(nullptr);
    frames.CreateFrame(*tmpl, *doc);
    frames.CreateFrame(*tmpl, *doc);
    // A copy of the list, because the document's own one shrinks when the second view closes its
    // frame.
    auto views = doc->GetViews();
    auto* sender = static_cast<TestView*>(views[0]);
    auto* closer = static_cast<TestView*>(views[1]);
    auto* last = static_cast<TestView*>(views[2]);
    closer->closeOnHint = 7;
    doc->UpdateAllViews(sender, 5);
    doc->UpdateAllViews(nullptr, 7); // the second view closes its own frame
    // The 0 is the initial update, and 5 was skipped because this view sent it. The last view has
    // no 0, since its frame came straight from the factory and not through OpenDocumentFile.
    EXPECT_EQ(sender->hints, (std::vector<uint32_t>{0, 7}));
    EXPECT_EQ(last->hints, (std::vector<uint32_t>{5, 7}));
    EXPECT_EQ(doc->GetViews().size(), 2u);
}

struct NamedDoc : CDocument {
    QX_DECLARE_SERIAL(NamedDoc)
};
QX_IMPLEMENT_SERIAL(NamedDoc, CDocument, 1)

TEST(DocTemplateClasses, DocumentsAreMadeFromRunTimeClassesByName)
{
    // The class is looked up by its registered name at run time, and the factory then creates
    // documents from what was found.
    CDocTemplate t(1, "\nNamed", CDocTemplate::FactoryOf(CRuntimeClass::FromName("NamedDoc")));
    CDocument* doc = t.CreateNewDocument();
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->IsKindOf(QX_RUNTIME_CLASS(CDocument)));
    EXPECT_STREQ(doc->GetRuntimeClass()->m_lpszClassName, "NamedDoc");
    EXPECT_FALSE(doc->IsKindOf(QX_RUNTIME_CLASS(CView)));
    // The document was only created, never opened in a frame, so the test has to delete it.
    delete doc;
    // A class that can't be created still yields a callable factory, which answers null.
    EXPECT_EQ(CDocTemplate::FactoryOf(QX_RUNTIME_CLASS(CView))(), nullptr); // not creatable
}

TEST(DocTemplateStrings, PartsAreSplitAtNewlines)
{
    CDocTemplate t(1, "Win\nDoc\n\nFilter (*.x)\n.x", nullptr);
    EXPECT_EQ(t.GetDocString(CDocTemplate::windowTitle), "Win");
    EXPECT_EQ(t.GetDocString(CDocTemplate::docName), "Doc");
    // Two newlines in a row make an empty part that keeps its place, and a part beyond the end of
    // the string is empty as well.
    EXPECT_EQ(t.GetDocString(CDocTemplate::fileNewName), "");
    EXPECT_EQ(t.GetDocString(CDocTemplate::filterExt), ".x");
    EXPECT_EQ(t.GetDocString(CDocTemplate::regFileTypeName), "");
    EXPECT_EQ(t.OpenDocumentFile(nullptr), nullptr); // no document factory
}

} // namespace
} // namespace qx
