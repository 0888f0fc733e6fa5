// Document bases, the common file header, file templates and the file document manager,
// with two small document kinds: a stream kind and a paged (list-like) kind.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "foundation/document_dialogs.h"
#include "foundation/file_based_document.h"
#include "foundation/file_doc_manager.h"
#include "foundation/file_doc_template.h"
#include "foundation/file_header.h"
#include "foundation/foundation_services.h"
#include "foundation/settings_table.h"
#include "platform/archive.h"
#include "platform/docview/frame.h"
#include "platform/docview/view.h"
#include "platform/framework_messages.h"
#include "platform/profile.h"
#include "platform/q_file.h"
#include "resources/strings_documents.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// One failed open or save as the host was told of it. The two causes let a test tell a malformed
// file from a file system failure without keeping the exception alive.
struct Report {
    unsigned id;
    bool saving;
    int archiveCause; // -1 when not an archive exception
    int fileCause;    // -1 when not a file exception
};

// Answers the questions of the document code without any user interface and records what would
// have been shown. Plain messages and exception reports go to separate lists, because the tests
// check which of the two routes a failure took.
struct Host : DocViewHost {
    std::vector<Report> reports;
    std::vector<unsigned> messages;
    fs::path promptAnswer;
    void ShowMessage(unsigned id, const std::string&, const std::string&) override
    {
        messages.push_back(id);
    }
    void ReportSaveLoadException(const fs::path&, std::exception* e, bool saving,
                                 unsigned id) override
    {
        // A user exception is not recorded, so the reports hold just the failures that a test has
        // to account for.
        if (dynamic_cast<const CUserException*>(e))
            return;
        auto* a = dynamic_cast<const CArchiveException*>(e);
        auto* f = dynamic_cast<const CFileException*>(e);
        reports.push_back({id, saving, a ? int(a->m_cause) : -1, f ? int(f->m_cause) : -1});
    }
    // Answering No lets a modified document close without being saved, so closing in TearDown does
    // not write files.
    int AskSaveChanges(const std::string&) override { return kIdNo; }
    void AddToRecentFileList(const fs::path&) override {}
    bool PromptFileName(fs::path& name, unsigned, bool, CDocTemplate*) override
    {
        // An empty answer plays the cancelled dialog, which is what a test gets unless it sets
        // one.
        if (promptAnswer.empty())
            return false;
        // An answer that ends in a separator has no file name, so the suggested name is kept in
        // that directory: "d/" with "a.qwf" gives "d/a.qwf". An answer with a file name replaces
        // the whole path below.
        name = promptAnswer.parent_path() / name.filename();
        if (!promptAnswer.filename().empty())
            name = promptAnswer;
        return true;
    }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void ActivateMainFrame() override {}
};

// Counts the living documents of both kinds, including those a test puts on the stack. The tests
// read it to see whether closing a window or dropping a reference destroyed a document, and
// TearDown requires it to be back at 0.
int g_live = 0;

// A stream document: the header, then one string.
struct NoteDoc : CFileBasedDocument {
    NoteDoc() { ++g_live; }
    ~NoteDoc() override { --g_live; }
    CQFile& GetStorageFile() override { return file; }
    uint16_t GetFileKind() const override { return kWorkformFileKind; }
    uint16_t GetFileVersion() const override { return kWorkformFileVersion; }
    uint16_t GetHeaderWord1() const override { return kStreamFileHeaderWord; }
    uint16_t GetHeaderWord2() const override { return kStreamFileHeaderWord; }
    void DeleteContents() override { body.clear(); }
    void Serialize(CArchive& ar) override
    {
        // The base class has to run first: it reads or writes the header, title and comment, and
        // the body follows directly after them. Swapping the order would change the file layout
        // that the byte comparison below fixes.
        CFileBasedDocument::Serialize(ar);
        EXPECT_EQ(ar.m_pDocument, this);
        if (ar.IsStoring())
            ar << body;
        else
            ar >> body;
    }
    CQFile file;
    std::string body;
};

// A paged document: the header in place at the start of a file that holds more.
struct ListDoc : CQDocument {
    ListDoc() { ++g_live; }
    ~ListDoc() override { --g_live; }
    // The document owns its storage file and the base class reaches it through this accessor, so
    // file and document live equally long.
    CQFile& GetStorageFile() override { return file; }
    uint16_t GetFileKind() const override { return kTermListFileKind; }
    uint16_t GetFileVersion() const override { return kListFileVersion; }
    uint16_t GetHeaderWord1() const override { return kPagedFileHeaderWord; }
    uint16_t GetHeaderWord2() const override { return kPagedFileHeaderWord; }
    CQFile file;
};

// A view that draws nothing and keeps the hints it receives, in order, so a test can see what a
// document told its views.
struct HintView : CView {
    void OnUpdate(CView*, uint32_t hint, CObject*) override { hints.push_back(hint); }
    std::vector<uint32_t> hints;
};

// The same record for a listener that is registered with the document directly and is not one of
// its views.
struct HintListener : NotificationListener {
    int OnSourceNotify(uint32_t hint, CObject*) override
    {
        hints.push_back(hint);
        return 0;
    }
    std::vector<uint32_t> hints;
};

// Reads the whole file as raw bytes. A path that cannot be opened gives an empty result, not an
// error, so a test that cares about existence checks it separately.
Bytes ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& path, const Bytes& bytes)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // bytes are on disk before a test opens the file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// A header as a file of another program would carry it, followed by a one-byte body "x".
Bytes Header(uint16_t word, uint16_t kind, uint16_t version)
{
    // Eight fixed bytes are followed by four 16-bit words, low byte first, so version 0x0301 is
    // stored as 01 03. The header word appears twice, which puts the title's length byte at offset
    // 16 and makes the result 20 bytes long.
    Bytes b = {0xB4, 0xF4, 0x5C, 0x00, 0x0C, 0xC1, 0x9A, 0x00};
    for (uint16_t v : {word, word, kind, version}) {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    }
    for (int c : {0, 0, 1, int('x')}) // empty title, empty comment, body
        b.push_back(uint8_t(c));
    return b;
}

// The size must be at least 17, since the byte at offset 16 is overwritten. With 17, the file ends
// right after a length byte that promises five characters, so reading the title runs into the end
// of the file.
Bytes Truncated(Bytes bytes, size_t size)
{
    bytes.resize(size);
    bytes[16] = 5; // a title longer than what is left
    return bytes;
}

// Gives each test a manager with one stream template and one paged template, a recording host, a
// headless frame factory and a temporary directory. Tests that replace a service slot or the
// read-only setting rely on TearDown to put it back.
class FileDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDocViewHost(&host);
        SetFrameFactory(&frames);
        auto viewFactory = [](CFrame&, CDocument&) { return new HintView; };
        auto notes = std::make_unique<CFileDocTemplate>(
            1, "\nNote\nNote\nNotes\n.qwf", [] { return new NoteDoc; }, "", viewFactory,
            kWorkformFileKind, kWorkformFileVersion);
        auto lists = std::make_unique<CFileDocTemplate>(
            2, "\nList\nList\nLists\n.qjl", [] { return new ListDoc; }, "", viewFactory,
            kTermListFileKind, kListFileVersion);
        // The raw pointers are taken before the templates are moved into the manager. They stay
        // valid because the move passes on ownership and not the objects themselves.
        noteTemplate = notes.get();
        listTemplate = lists.get();
        manager.AddDocTemplate(std::move(notes));
        manager.AddDocTemplate(std::move(lists));
    }
    void TearDown() override
    {
        // Documents are closed while the host and the frame factory are still installed, since
        // closing can call back into them. The local references of a test are gone by now, so a
        // count above 0 means a document was leaked.
        manager.CloseAllDocuments(true);
        EXPECT_EQ(g_live, 0);
        SetDocViewHost(nullptr);
        SetFrameFactory(nullptr);
        // The slots and the setting are global and would otherwise carry the replacements of one
        // test into the next.
        FilePropertiesSlot().Install(FoundationHeadlessServices().fileProperties);
        RenameFileSlot().Install(FoundationHeadlessServices().renameFile);
        settings::OpenFilesReadOnly.Set(0);
    }
    // Creates a windowed note and saves it at the path. The title is set before the save because a
    // stream document that never had one goes through the file properties slot, where the save can
    // be cancelled.
    NoteDoc* NewNote(const std::string& body, const fs::path& path)
    {
        auto* doc = static_cast<NoteDoc*>(noteTemplate->OpenDocumentFileEx(nullptr, 0));
        doc->body = body;
        doc->SetTitleString("Title");
        doc->SetCommentString("comment");
        EXPECT_TRUE(doc->DoSave(path));
        return doc;
    }
    // The document must have at least one view, so this cannot be used on one opened with
    // kOpenNoWindow or after its window was closed.
    static CFrame* FrameOf(CDocument* doc) { return doc->GetViews().front()->GetParentFrame(); }

    Host host;
    HeadlessFrameFactory frames;
    CFileDocManager manager;
    CFileDocTemplate* noteTemplate = nullptr;
    CFileDocTemplate* listTemplate = nullptr;
    test::TempDir dir;
    test::ScopedConfigDir config;
};

TEST_F(FileDocumentTest, SavedStreamDocumentHasTheCommonHeaderAndReopens)
{
    const fs::path path = dir.File("notes.qwf");
    NoteDoc* doc = NewNote("hello", path);
    EXPECT_EQ(doc->GetTitle(), "notes");
    // 36 bytes: 16 of header, then three strings, each after a one-byte length, taking 6, 8 and 6
    // bytes. The words 04 80 and 00 03 are the kind 0x8004 and the version 0x0300, low byte first.
    const Bytes expected = {0xB4, 0xF4, 0x5C, 0x00, 0x0C, 0xC1, 0x9A, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
                            0x04, 0x80, 0x00, 0x03, 5,    'T',  'i',  't',  'l',  'e',  7,    'c',
                            'o',  'm',  'm',  'e',  'n',  't',  5,    'h',  'e',  'l',  'l',  'o'};
    EXPECT_EQ(ReadAll(path), expected);

    // Saving a shorter body in place leaves nothing of the longer one behind.
    doc->body = "hi";
    EXPECT_TRUE(doc->DoFileSave());
    // "hi" is three characters shorter than "hello", so the file must shrink from 36 to 33 bytes.
    EXPECT_EQ(ReadAll(path).size(), expected.size() - 3);
    FrameOf(doc)->OnClose();
    EXPECT_EQ(g_live, 0);

    // The path is passed in quotation marks, which the manager has to remove before it looks for
    // the file.
    auto* again = static_cast<NoteDoc*>(manager.OpenDocumentFile("\"" + path.string() + "\""));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->body, "hi");
    EXPECT_EQ(again->GetTitleString(), "Title");
    EXPECT_EQ(again->GetCommentString(), "comment");
    EXPECT_EQ(again->GetStoredFileVersion(), kWorkformFileVersion);
    EXPECT_FALSE(again->IsReadOnly());
}

TEST_F(FileDocumentTest, ForeignKindsNewerVersionsAndDamagedHeadersAreRefused)
{
    // A cause of -1 marks the case that must load. Wrong leading bytes or header words give
    // badSchema, whereas a foreign kind or a newer version gives endOfFile, the same cause as a
    // file that really is cut short.
    struct Case {
        const char* name;
        Bytes bytes;
        int archiveCause;
    } cases[] = {
        {"older version loads", Header(0xFFFF, kWorkformFileKind, 0x0200), -1},
        {"newer version", Header(0xFFFF, kWorkformFileKind, 0x0301), CArchiveException::endOfFile},
        {"output style kind", Header(0xFFFF, kOutputStyleFileKind, 0x0300),
         CArchiveException::endOfFile},
        {"paged header words", Header(0x0000, kWorkformFileKind, 0x0300),
         CArchiveException::badSchema},
        {"foreign magic", Bytes(24, 0x41), CArchiveException::badSchema},
        {"truncated in the title", Truncated(Header(0xFFFF, kWorkformFileKind, 0x0300), 17),
         CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        const fs::path path = dir.File("case.qwf");
        WriteAll(path, c.bytes);
        host.reports.clear();
        CDocument* doc = noteTemplate->OpenDocumentFileEx(&path, 0);
        if (c.archiveCause < 0) {
            ASSERT_TRUE(doc) << c.name;
            // The document keeps the version found in the file, 0x0200, and not the current one.
            EXPECT_EQ(static_cast<NoteDoc*>(doc)->GetStoredFileVersion(), 0x0200);
            EXPECT_EQ(static_cast<NoteDoc*>(doc)->body, "x");
            // Closed inside the loop because the next case overwrites the same path and expects no
            // living document after its failure.
            static_cast<CFileBasedDocument*>(doc)->OnCloseDocument();
            continue;
        }
        EXPECT_EQ(doc, nullptr) << c.name;
        ASSERT_EQ(host.reports.size(), 1u) << c.name;
        EXPECT_EQ(host.reports[0].archiveCause, c.archiveCause) << c.name;
        EXPECT_EQ(host.reports[0].id, framework_msg::kFailedToOpenDoc);
        // A failed load must also destroy the document that the template had created for it.
        EXPECT_EQ(g_live, 0) << c.name;
    }
}

TEST_F(FileDocumentTest, FilesAreRecognisedByHeaderWhateverTheirExtension)
{
    // The expected confidence of both templates for one file. A readable header decides against
    // the extension, so "a.qjl" belongs to the notes. A list of version 0x0301 is accepted and
    // 0x0303 is not, and five bytes are too few for a header. With an empty file the extension is
    // all there is to go by.
    struct Case {
        const char* name;
        Bytes bytes;
        CDocTemplate::Confidence notes, lists;
    } cases[] = {
        {"a.qjl", Header(0xFFFF, kWorkformFileKind, 0x0300), CDocTemplate::yesAttemptNative,
         CDocTemplate::noAttempt},
        {"b.txt", Header(0x0000, kTermListFileKind, 0x0301), CDocTemplate::noAttempt,
         CDocTemplate::yesAttemptNative},
        {"newer.qjl", Header(0x0000, kTermListFileKind, 0x0303), CDocTemplate::noAttempt,
         CDocTemplate::noAttempt},
        {"short.qwf", {'a', 'b', 'c', 'd', 'e'}, CDocTemplate::noAttempt, CDocTemplate::noAttempt},
        {"empty.qjl", {}, CDocTemplate::yesAttemptForeign, CDocTemplate::yesAttemptNative},
    };
    for (const Case& c : cases) {
        WriteAll(dir.File(c.name), c.bytes);
        CDocument* open = nullptr;
        EXPECT_EQ(noteTemplate->MatchDocType(dir.File(c.name), open), c.notes) << c.name;
        EXPECT_EQ(listTemplate->MatchDocType(dir.File(c.name), open), c.lists) << c.name;
    }
    CDocument* doc = manager.OpenDocumentFile(dir.File("a.qjl"));
    ASSERT_TRUE(doc);
    EXPECT_TRUE(dynamic_cast<NoteDoc*>(doc));
    // A file too short for a header is nobody's: reported, never thrown.
    EXPECT_EQ(manager.OpenDocumentFile(dir.File("short.qwf")), nullptr);
    // No template took the file, so there is no exception to report and the failure arrives as a
    // plain message. The empty file below does reach a template and is therefore found among the
    // reports.
    EXPECT_EQ(host.messages, std::vector<unsigned>{framework_msg::kFailedInvalidFormat});
    // An empty file goes to the template of its extension, which fails to load it.
    EXPECT_EQ(manager.OpenDocumentFile(dir.File("empty.qjl")), nullptr);
    EXPECT_EQ(host.reports.back().archiveCause, CArchiveException::endOfFile);
}

TEST_F(FileDocumentTest, HeldDocumentsOutliveTheirWindowsUntilTheLastRelease)
{
    const fs::path path = dir.File("held.qwf");
    NoteDoc* doc = NewNote("x", path);
    {
        // Two references are held here, and both end with this block. Closing the window in
        // between removes the views but neither destroys the document nor closes its file.
        DocumentRef hold(doc);
        DocumentRef copy = hold;
        EXPECT_EQ(doc->GetRefCount(), 2);
        FrameOf(doc)->OnClose();
        EXPECT_EQ(g_live, 1);
        EXPECT_TRUE(doc->GetViews().empty());
        EXPECT_TRUE(doc->GetStorageFile().IsOpen());
        // Opening it again gives the held document a frame instead of a second copy.
        EXPECT_EQ(manager.OpenDocumentFile(path), doc);
        EXPECT_EQ(doc->GetViews().size(), 1u);
    }
    // The last release with a window open does not close it; closing the window does.
    EXPECT_EQ(g_live, 1);
    FrameOf(doc)->OnClose();
    EXPECT_EQ(g_live, 0);

    // Without a window: closed by the release that takes the count to 0.
    auto* hidden = static_cast<NoteDoc*>(noteTemplate->OpenDocumentFileEx(&path, kOpenNoWindow));
    ASSERT_TRUE(hidden);
    EXPECT_TRUE(hidden->GetViews().empty());
    // The temporary reference raises the count from 0 to 1 and Reset takes it back to 0. With no
    // window left to keep it, the document is destroyed at that moment.
    DocumentRef(hidden).Reset();
    EXPECT_EQ(g_live, 0);

    // A frame that cannot be made for a held document leaves it alive for its holder.
    hidden = static_cast<NoteDoc*>(noteTemplate->OpenDocumentFileEx(&path, kOpenNoWindow));
    DocumentRef hold(hidden);
    // The manager finds the held document and tries to give it a frame. When that fails it returns
    // null, but it must not clean up by destroying the document as it would after a failed load,
    // because the holder's reference still points to it.
    frames.m_failNext = true;
    EXPECT_EQ(manager.OpenDocumentFile(path), nullptr);
    EXPECT_EQ(g_live, 1);
    EXPECT_EQ(hold->GetPathName(), path);
}

TEST_F(FileDocumentTest, ReadOnlyOpensAndASecondWriterGetsTheSharingViolation)
{
    const fs::path path = dir.File("shared.qwf");
    NoteDoc* writer = NewNote("x", path);

    // This document sits on the stack and is opened directly, with no template, window or manager
    // involved.
    NoteDoc second;
    // A sharing violation makes OpenFile try again read-only, so false here means that a file held
    // by a writer was refused for reading as well.
    EXPECT_FALSE(second.OpenFile(path, 0));
    ASSERT_EQ(host.reports.size(), 1u);
    EXPECT_EQ(host.reports[0].fileCause, CFileException::sharingViolation);
    FrameOf(writer)->OnClose();

    settings::OpenFilesReadOnly.Set(1);
    auto* reader = static_cast<NoteDoc*>(manager.OpenDocumentFile(path));
    ASSERT_TRUE(reader);
    EXPECT_TRUE(reader->IsReadOnly());
    EXPECT_EQ(reader->GetTitle(), "shared (Read-Only)");
    CCmdUI rename(ID_FILE_RENAME);
    // The update runs through the frame, the way a menu would ask, and has to find renaming
    // disabled because the document is read-only.
    rename.DoUpdate(*FrameOf(reader));
    EXPECT_FALSE(rename.m_bEnabled);
    // A writer next to a reader falls back to read-only, as a deny-write share would.
    EXPECT_TRUE(second.OpenFile(path, 0));
    EXPECT_TRUE(second.IsReadOnly());
    // No window closes a document on the stack, so its file is closed by hand.
    second.GetStorageFile().Close();
    // Refused when asked for a document that is open read-only.
    EXPECT_EQ(noteTemplate->OpenDocumentFileEx(&path, kOpenRefuseReadOnly), nullptr);
    EXPECT_EQ(host.reports.back().fileCause, CFileException::accessDenied);
    EXPECT_TRUE(host.reports.back().saving);
    // Saving a read-only document asks for a new name (here: none given).
    EXPECT_FALSE(reader->DoFileSave());
}

TEST_F(FileDocumentTest, OnlyAnAccessOrSharingFailureFallsBackToReadOnly)
{
    // A note whose opening for writing fails with a chosen cause; reading always works.
    struct FailingNote : NoteDoc {
        CFileException::Cause cause = CFileException::none;
        bool OpenStorageFile(unsigned flags, CFileException* error) override
        {
            // Only an opening for both reading and writing fails on purpose. The read-only retry
            // passes through to the real implementation, which lets the test tell a fallback from
            // a plain failure.
            if ((flags & CFile::modeReadWrite) && cause != CFileException::none) {
                *error = CFileException(cause, 0, file.GetPath());
                return false;
            }
            return NoteDoc::OpenStorageFile(flags, error);
        }
    };
    const fs::path path = dir.File("note.qwf");
    // The file is written and its document closed first, so that the failures below come from the
    // chosen cause and not from another open document.
    FrameOf(NewNote("x", path))->OnClose();
    const struct {
        CFileException::Cause cause;
        bool opensReadOnly;
    } cases[] = {{CFileException::accessDenied, true},
                 {CFileException::sharingViolation, true},
                 {CFileException::tooManyOpenFiles, false},
                 {CFileException::hardIO, false}};
    for (const auto& c : cases) {
        host.reports.clear();
        FailingNote note;
        note.cause = c.cause;
        EXPECT_EQ(note.OpenFile(path, 0), c.opensReadOnly) << c.cause;
        if (c.opensReadOnly) {
            EXPECT_TRUE(note.IsReadOnly());
            // The body shows that the fallback really loaded the file and did not merely open it.
            EXPECT_EQ(note.body, "x");
            note.GetStorageFile().Close();
        } else {
            ASSERT_EQ(host.reports.size(), 1u) << c.cause;
            // Without a fallback, the cause of the first attempt has to reach the user unchanged,
            // in a single report.
            EXPECT_EQ(host.reports[0].fileCause, c.cause);
        }
    }
}

TEST_F(FileDocumentTest, SaveAsMovesPagedFilesAndNeverCopiesAFileOntoItself)
{
    // A paged document whose file holds pages after the header.
    host.promptAnswer = dir.File("terms.qjl");
    // A new paged document asks for its file at once, unlike a note, so the prompt answer must be
    // set beforehand and the path is known right after creation.
    auto* doc = static_cast<ListDoc*>(listTemplate->OpenDocumentFileEx(nullptr, 0));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->GetPathName(), dir.File("terms.qjl"));
    doc->SetCommentString("c");
    ASSERT_TRUE(doc->DoSave(doc->GetPathName()));
    {
        // The pages are appended without the document knowing of them. A save that rewrote the
        // file from what the document holds would lose them, and the comparisons below would show
        // it.
        std::ofstream(dir.File("terms.qjl"), std::ios::binary | std::ios::app) << "PAGES";
    }
    const Bytes before = ReadAll(dir.File("terms.qjl"));
    // The same file under another spelling: saved in place.
    ASSERT_TRUE(doc->DoSave(dir.Path() / "." / "terms.qjl"));
    EXPECT_EQ(ReadAll(dir.File("terms.qjl")), before);
    ASSERT_TRUE(doc->DoSave(dir.File("copy.qjl")));
    // Saving under a new name must carry over the pages as well as the header, and the document
    // then continues on the copy.
    EXPECT_EQ(ReadAll(dir.File("copy.qjl")), before);
    EXPECT_EQ(doc->GetPathName(), dir.File("copy.qjl"));
    CCmdUI save(ID_FILE_SAVE);
    // The document is marked as modified so that the disabled command cannot be explained by there
    // being nothing to save.
    doc->SetModifiedFlag();
    save.DoUpdate(*FrameOf(doc));
    EXPECT_FALSE(save.m_bEnabled); // never offered for databases and lists

    // A never-titled stream document whose properties are cancelled writes nothing anywhere.
    const Bytes existing = {1, 2, 3};
    WriteAll(dir.File("keep.qwf"), existing);
    auto* note = static_cast<NoteDoc*>(noteTemplate->OpenDocumentFileEx(nullptr, 0));
    FilePropertiesSlot().Install([](FileProperties&) { return false; });
    // Both an existing and a new target are tried: the cancellation has to come before the first
    // is truncated or the second is created.
    EXPECT_FALSE(note->DoSave(dir.File("keep.qwf")));
    EXPECT_FALSE(note->DoSave(dir.File("new.qwf")));
    EXPECT_EQ(ReadAll(dir.File("keep.qwf")), existing);
    EXPECT_FALSE(fs::exists(dir.File("new.qwf")));
}

TEST_F(FileDocumentTest, PropertiesRenameAndNotifications)
{
    NoteDoc* doc = NewNote("x", dir.File("old.qwf"));
    HintListener listener;
    doc->AddListener(&listener);
    auto* view = static_cast<HintView*>(doc->GetViews().front());

    FilePropertiesSlot().Install([](FileProperties& p) {
        EXPECT_EQ(p.fileName, "old.qwf");
        // The comment is longer than the limit on purpose: of 300 characters, the first 255 are
        // kept.
        p.comment = std::string(300, 'c');
        return true;
    });
    FrameOf(doc)->OnCmdMsg(ID_FILE_PROPERTIES, nullptr);
    EXPECT_EQ(doc->GetCommentString(), std::string(255, 'c'));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(view->hints.back(), kHintPropertiesChanged);
    // The listener was added after the first save, so it sees exactly these two hints: the change
    // of the modified state comes before the one for the properties.
    EXPECT_EQ(listener.hints,
              (std::vector<uint32_t>{kHintModifiedChanged, kHintPropertiesChanged}));

    WriteAll(dir.File("taken.qwf"), {1});
    // The result is the id of the message to show, or 0 for a usable name. "taken" is refused
    // because it is completed with the extension of the old file and "taken.qwf" exists.
    EXPECT_EQ(CheckNewFileName(dir.File("old.qwf"), "a:b"), IDS_BAD_FILE_NAME_CHARS);
    EXPECT_EQ(CheckNewFileName(dir.File("old.qwf"), "taken"), IDS_RENAME_TARGET_EXISTS);
    EXPECT_EQ(CheckNewFileName(dir.File("old.qwf"), "fresh.QWF"), 0u);

    // A rename onto an existing file fails, is reported, and leaves the document as it was.
    RenameFileSlot().Install([](const fs::path&) { return std::optional<std::string>("taken"); });
    FrameOf(doc)->OnCmdMsg(ID_FILE_RENAME, nullptr);
    EXPECT_FALSE(host.reports.empty());
    EXPECT_EQ(doc->GetPathName(), dir.File("old.qwf"));
    // The storage has to be open again even though the rename failed, or the document could not be
    // saved any more.
    EXPECT_TRUE(doc->GetStorageFile().IsOpen());

    RenameFileSlot().Install([](const fs::path&) { return std::optional<std::string>("new"); });
    FrameOf(doc)->OnCmdMsg(ID_FILE_RENAME, nullptr);
    // The typed name "new" has no extension and takes over ".qwf" from the old name, while the
    // title leaves it out.
    EXPECT_EQ(doc->GetPathName(), dir.File("new.qwf"));
    EXPECT_EQ(doc->GetTitle(), "new");
    EXPECT_FALSE(fs::exists(dir.File("old.qwf")));
    EXPECT_TRUE(doc->GetStorageFile().IsOpen());
    EXPECT_EQ(doc->GetStorageFile().GetPath(), dir.File("new.qwf"));
}

TEST_F(FileDocumentTest, RestoredFilesAndFileDialogExtensions)
{
    NoteDoc* a = NewNote("a", dir.File("a.qwf"));
    NewNote("b", dir.File("b.qwf"));
    // This document has no window. It is held below so that it is still alive when the list of
    // files to restore is written, and it must be missing from that list.
    auto* hidden = static_cast<NoteDoc*>(noteTemplate->OpenDocumentFileEx(nullptr, kOpenNoWindow));
    hidden->SetTitleString("t");
    ASSERT_TRUE(hidden->DoSave(dir.File("hidden.qwf")));
    DocumentRef hold(hidden);
    host.promptAnswer = dir.File("list.qjl");
    listTemplate->OpenDocumentFileEx(nullptr, 0);
    // The template without a file-new name is never recorded.
    auto quiet = std::make_unique<CFileDocTemplate>(
        3, "\nQuiet\n\n\n.qzz", [] { return new NoteDoc; }, "",
        [](CFrame&, CDocument&) { return new HintView; }, kWorkformFileKind, kWorkformFileVersion);
    CFileDocTemplate* quietTemplate = quiet.get();
    manager.AddDocTemplate(std::move(quiet));
    NoteDoc* unrecorded = static_cast<NoteDoc*>(quietTemplate->OpenDocumentFileEx(nullptr, 0));
    unrecorded->SetTitleString("q");
    ASSERT_TRUE(unrecorded->DoSave(dir.File("q.qzz")));
    (void)a;

    // Three files will be recorded, so an entry numbered 9 is not overwritten by chance. It
    // disappears only if the old section is cleared first.
    WriteProfileString(CFileDocManager::kRestoredFilesSection, "file9", "stale");
    manager.CloseAllDocuments(false);
    // Frames without a place among tabs: in the order the documents were opened.
    EXPECT_EQ(CFileDocManager::ReadRestoredFiles(),
              (std::vector<fs::path>{dir.File("a.qwf"), dir.File("b.qwf"), dir.File("list.qjl")}));
    // The windowless document outlived the closing of all the others, and this last release closes
    // it.
    hold.Reset();

    // The template's extension is added unless the typed name already ends in it, whatever the
    // case. "refs.QJL" stays as typed, but "refs.qjl.old" ends in ".old" and becomes
    // "refs.qjl.old.qjl".
    struct Case {
        const char* typed;
        const char* chosen;
    } cases[] = {
        {"refs", "refs.qjl"}, {"refs.QJL", "refs.QJL"}, {"refs.qjl.old", "refs.qjl.old.qjl"}};
    for (const Case& c : cases) {
        host.promptAnswer = dir.File(c.typed);
        fs::path name = "suggested.qjl";
        ASSERT_TRUE(manager.DoPromptFileName(name, 0, false, listTemplate));
        EXPECT_EQ(name, dir.File(c.chosen)) << c.typed;
    }
}

} // namespace
} // namespace qx
