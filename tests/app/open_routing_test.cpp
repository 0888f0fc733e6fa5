// Opening files: routing by header and extension, path normalisation, already open documents,
// and the PubMed address.
#include <gtest/gtest.h>

#include <fstream>

#include "app/open_paths.h"
#include "database/record_address.h"
#include "platform/docview/document.h"
#include "resources/strings_shell.h"
#include "tests/app/app_test_support.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

void WriteText(const fs::path& path, const std::string& text)
{
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file, so an open that follows reads the whole text. Binary mode writes the bytes as given.
    std::ofstream(path, std::ios::binary) << text;
}

// Each row runs in an AppFixture of its own, so the libraries asked and the messages shown belong
// to that one open and can be compared whole.
TEST(OpenRouting, FilesGoToTheTemplateOfTheirHeaderOrToTheConverters)
{
    struct Case {
        const char* name;
        uint16_t kind;                       // 0: plain text
        unsigned expectedTemplate;           // 0: nothing opens
        std::vector<std::string> converters; // libraries asked, in order
    };
    // A row with a kind expects a template and no library; a row with kind 0 expects failure.
    // Among the plain texts the extension matters: notes.TXT asks nobody, while foreign.vkd goes
    // through three libraries, since no answer is set up that would end the search early.
    const std::vector<Case> cases = {
        {"refs.qdt", kDatabaseFileKind, kDatabaseTemplateId, {}},
        // The header decides, whatever the extension says.
        {"style.qdt", kOutputStyleFileKind, 135, {}},
        {"form.dat.bak", kWorkformFileKind, kWorkformTemplateId, {}},
        {"notes.TXT", 0, 0, {}},
        {"foreign.vkd", 0, 0, {"VK6Cnvrt.so", "LXCnvrt.so", "VK8Cnvrt.so"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::AppFixture f;
        // Only a kind other than 0 goes through MakeFile. For plain text this merely forms the
        // path, and the WriteText below has to create the file before the open.
        const fs::path path = c.kind ? f.MakeFile(c.name, c.kind) : f.dir.File(c.name);
        if (!c.kind)
            WriteText(path, "plain text, no header of ours\n");
        CDocument* doc = f.app.OpenDocumentFile(path.string());
        EXPECT_EQ(f.conversions.asked, c.converters);
        if (c.expectedTemplate) {
            ASSERT_TRUE(doc);
            EXPECT_EQ(doc->GetDocTemplate()->GetResourceId(), c.expectedTemplate);
            EXPECT_EQ(f.app.LastOutcome(), CQuillexApp::OpenOutcome::Opened);
        } else {
            EXPECT_FALSE(doc);
            EXPECT_EQ(f.app.LastOutcome(), CQuillexApp::OpenOutcome::Failed);
            EXPECT_FALSE(f.prompt.Shown().empty()); // the generic open says it failed
        }
    }
}

// The open returns null in both halves, so the return value cannot tell a conversion from a
// failure; LastOutcome and the messages do. VK6Cnvrt.so has no answer set and is passed over,
// LXCnvrt.so converts, and VK8Cnvrt.so is then not asked.
TEST(OpenRouting, ALibraryThatConvertsEndsTheOpenAndOneThatFailsSaysSo)
{
    test::AppFixture f;
    const auto path = f.dir.File("old.lxl");
    WriteText(path, "foreign");
    f.conversions.answers["LXCnvrt.so"] = ConvertResult::Converted;
    EXPECT_FALSE(f.app.OpenDocumentFile(path.string()));
    EXPECT_EQ(f.app.LastOutcome(), CQuillexApp::OpenOutcome::ConvertedByLibrary);
    EXPECT_EQ(f.conversions.asked, (std::vector<std::string>{"VK6Cnvrt.so", "LXCnvrt.so"}));
    EXPECT_TRUE(f.prompt.Shown().empty());

    // Only the list of libraries is cleared. The messages need no clearing because the check above
    // found none, so the count of one below belongs to the second open alone.
    f.conversions.asked.clear();
    f.conversions.answers["LXCnvrt.so"] = ConvertResult::Failed;
    EXPECT_FALSE(f.app.OpenDocumentFile(path.string()));
    EXPECT_EQ(f.app.LastOutcome(), CQuillexApp::OpenOutcome::Failed);
    ASSERT_EQ(f.prompt.Shown().size(), 1u); // one message, not a second from the generic open
    EXPECT_EQ(f.prompt.Shown()[0].helpContext, IDS_CONVERT_FAILED);
}

// The same file is reached by its plain path, a symbolic link, a quoted text with something after
// it, and OpenDatabase. Comparing pointers shows that the document already open comes back.
TEST(OpenRouting, AnOpenFileIsFoundAgainThroughALinkOrQuotes)
{
    test::AppFixture f;
    const auto path = f.MakeFile("refs.qdt", kDatabaseFileKind);
    fs::create_symlink(path, f.dir.File("link.qdt"));
    CDocument* doc = f.app.OpenDocumentFile(path.string());
    ASSERT_TRUE(doc);
    EXPECT_EQ(f.app.FindOpenDocument(f.dir.File("link.qdt")), doc);
    EXPECT_EQ(f.app.OpenDocumentFile(f.dir.File("link.qdt").string()), doc);
    EXPECT_EQ(f.app.OpenDocumentFile("\"" + path.string() + "\" /extra"), doc);
    // A count of one shows that the opens above added no second document for the same file, which
    // two windows could otherwise edit separately.
    EXPECT_EQ(f.app.GetDocManager().GetOpenDocumentCount(), 1);
    EXPECT_EQ(f.app.OpenDatabase(path, 0), doc);
}

// The extension is a list's but the header is a database's, so OpenTermList returns null and shows
// a single message, recognised here by its help context.
TEST(OpenRouting, ListFilesThatNoListKindTakesGiveTheFormatMessage)
{
    test::AppFixture f;
    const auto path = f.MakeFile("journals.qjl", kDatabaseFileKind);
    EXPECT_FALSE(f.app.OpenTermList(path, 0));
    ASSERT_EQ(f.prompt.Shown().size(), 1u);
    EXPECT_EQ(f.prompt.Shown()[0].helpContext, 61728u);
}

TEST(OpenPaths, NormalisationKeepsLongPathsAndRefusesWhatTheSystemCannotTake)
{
    test::TempDir dir;
    fs::path out;
    // Quotes: the leading one goes, the text is cut at the last one.
    ASSERT_TRUE(NormalizeOpenPath("\"" + dir.File("a b.qdt").string() + "\" -x", out));
    // The file does not exist: weakly_canonical resolves the part of a path that does and keeps
    // the rest, so the expected value can be formed without creating it.
    EXPECT_EQ(out, fs::weakly_canonical(dir.File("a b.qdt")));

    // Far beyond 260 characters, nothing is cut.
    fs::path deep = dir.Path();
    // Each round adds a separator and 40 letters, so twelve add 492 characters; "/refs.qdt" adds 9
    // more. That makes 501 before the temporary folder's own length, enough for the check below
    // wherever that folder lies. Each single name stays short enough for the system to create.
    for (int i = 0; i < 12; ++i)
        deep /= std::string(40, char('a' + i));
    fs::create_directories(deep);
    const fs::path longFile = deep / "refs.qdt";
    ASSERT_GT(longFile.native().size(), 500u);
    ASSERT_TRUE(NormalizeOpenPath(longFile.string(), out));
    EXPECT_EQ(out, fs::weakly_canonical(longFile));

    // A name longer than the system takes, a path too long, an empty text or a NUL.
    EXPECT_FALSE(NormalizeOpenPath(dir.File(std::string(256, 'n')).string(), out));
    // With the leading slash this is one character longer than kMaxPathLength.
    EXPECT_FALSE(NormalizeOpenPath("/" + std::string(kMaxPathLength, 'p'), out));
    EXPECT_FALSE(NormalizeOpenPath("\"\"", out));
    // The explicit length of 3 keeps the NUL and the b after it. Built from the literal alone, the
    // string would end at "a", an ordinary name.
    EXPECT_FALSE(NormalizeOpenPath(std::string("a\0b", 3), out));

    // A link resolves to its target.
    std::ofstream(dir.File("target.qdt")) << "x";
    fs::create_symlink(dir.File("target.qdt"), dir.File("shortcut.qdt"));
    ASSERT_TRUE(NormalizeOpenPath(dir.File("shortcut.qdt").string(), out));
    EXPECT_EQ(out, fs::canonical(dir.File("target.qdt")));
}

TEST(OpenPaths, PubMedAddressForEightOrTenDigitsOnly)
{
    // Gives the full address expected for an id, so the rows below only need to say whether their
    // text counts as one.
    auto url = [](const char* id) {
        std::string text = kPubMedHost;
        text += "/htbin-post/Entrez/query?db=m&form=6&uid=";
        text += id;
        text += "&dopt=r";
        return text;
    };
    // Text that is not an id comes back as it is.
    const struct {
        // Nine digits lie between the two accepted lengths and are refused, so the rule is two
        // exact lengths and not a range. A trailing space is not trimmed: eight digits and a space
        // come back unchanged.
        const char* text;
        bool isId;
    } cases[] = {
        {"12345678", true},  {"1234567890", true}, {"123456789", false},
        {"1234a678", false}, {"", false},          {"12345678 ", false},
    };
    for (const auto& [text, isId] : cases)
        EXPECT_EQ(MakePubMedUidUrl(text), isId ? url(text) : std::string(text)) << text;
}

} // namespace
} // namespace qx
