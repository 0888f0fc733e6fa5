// Delete with its companions and with a refused close, Convert File over a selection, and the
// command line's files.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/docview/document.h"
#include "resources/strings_shell.h"
#include "tests/app/app_test_support.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// The tests drive the application object of test::AppFixture, which owns a temporary folder and a
// scripted prompt. A test that faces questions queues the answers before the call and reads the
// recorded messages afterwards, so their number and order count. Files are either stubs or
// header-only documents from MakeFile that the program can open. The conversion tests swap in a
// local recorder, whose log shows how far the search for a converter went.
void Touch(const fs::path& path)
{
    std::ofstream(path, std::ios::binary) << "x";
}

TEST(DeleteFile, RemovesTheFileWithItsCompanionsAfterYes)
{
    struct Case {
        std::string file;
        std::vector<std::string> companions; // removed with it
        std::vector<std::string> kept;
    };
    // Companions depend on the extension: .qdt takes .qdx and .qdt-journal along, .dat takes .key,
    // and .qos takes nothing. The kept names share the stem on purpose: deleting old.dat removes
    // OLD.KEY but must leave old.qdx.
    const Case cases[] = {
        {"refs.qdt", {"refs.qdx", "refs.qdt-journal"}, {"refs.dat", "refs.key"}},
        {"Mixed.qdt", {"MIXED.QDX"}, {}}, // the key file found whatever its case
        {"old.dat", {"OLD.KEY"}, {"old.qdx"}},
        {"lonely.qdt", {}, {}}, // a missing companion is no error
        {"style.qos", {}, {"style.qdx", "style.key"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A fixture for each case gives it an empty folder and an empty message log; a shared one
        // would let the count below grow from case to case.
        test::AppFixture f;
        for (const auto& name : c.companions)
            Touch(f.dir.File(name));
        for (const auto& name : c.kept)
            Touch(f.dir.File(name));
        Touch(f.dir.File(c.file));
        f.prompt.Answer({IDYES});
        f.app.DeleteFileWithPrompt(f.dir.File(c.file));
        ASSERT_EQ(f.prompt.Shown().size(), 1u);
        EXPECT_NE(f.prompt.Shown()[0].text.find(c.file + "?"), std::string::npos);
        EXPECT_FALSE(fs::exists(f.dir.File(c.file)));
        for (const auto& name : c.companions)
            EXPECT_FALSE(fs::exists(f.dir.File(name))) << name;
        for (const auto& name : c.kept)
            EXPECT_TRUE(fs::exists(f.dir.File(name))) << name;
    }
}

TEST(DeleteFile, NoKeepsTheFile)
{
    test::AppFixture f;
    Touch(f.dir.File("refs.qdt"));
    Touch(f.dir.File("refs.qdx"));
    f.prompt.Answer({IDNO});
    f.app.DeleteFileWithPrompt(f.dir.File("refs.qdt"));
    EXPECT_TRUE(fs::exists(f.dir.File("refs.qdt")));
    EXPECT_TRUE(fs::exists(f.dir.File("refs.qdx")));
}

TEST(DeleteFile, AnOpenDocumentClosesFirstAndARefusedCloseKeepsTheFile)
{
    test::AppFixture f;
    const auto path = f.MakeFile("refs.qdt", kDatabaseFileKind);
    CDocument* doc = f.app.OpenDocumentFile(path.string());
    ASSERT_TRUE(doc);
    // The flag is what makes closing ask about changes, and so what gives the second queued answer
    // its question.
    doc->SetModifiedFlag(true);
    // Delete? Yes. Save changes? Cancel: the document stays open, so the file stays.
    f.prompt.Answer({IDYES, IDCANCEL});
    f.app.DeleteFileWithPrompt(path);
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(f.app.FindOpenDocument(path), doc);
    // Delete, save, then the notice that the document is still open, which is therefore at index
    // 2.
    ASSERT_EQ(f.prompt.Shown().size(), 3u);
    EXPECT_EQ(f.prompt.Shown()[2].helpContext, IDS_DELETE_STILL_OPEN);

    // Delete? Yes. Save changes? No: closed, then deleted.
    f.prompt.Clear();
    // The refused close left the document open and modified, so the same two questions come again.
    f.prompt.Answer({IDYES, IDNO});
    f.app.DeleteFileWithPrompt(path);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(f.app.GetDocManager().GetOpenDocumentCount(), 0);
}

TEST(ConvertFile, GoesOnAfterConvertedFilesAndStopsAtARealFailure)
{
    test::AppFixture f;
    const auto native = f.MakeFile("style.out", kOutputStyleFileKind);
    const auto converted = f.dir.File("a.vkd");
    const auto unknown = f.dir.File("b.xyz");
    const auto after = f.dir.File("c.vkd");
    for (const auto& p : {converted, unknown, after})
        std::ofstream(p) << "foreign";
    f.conversions.answers["VK6Cnvrt.so"] = ConvertResult::NotAccepted;
    // a.vkd and c.vkd are converted by the second library; b.xyz by none.
    struct Lx : test::RecordingConversions {
        // Logs the library before deciding, so refusals are counted too.
        ConvertResult ConvertWithLibrary(const fs::path& lib, const fs::path& file) override
        {
            asked.push_back(lib.filename().string());
            return lib.filename() == "LXCnvrt.so" && file.extension() == ".vkd"
                       ? ConvertResult::Converted
                       : ConvertResult::NotAccepted;
        }
    } lx;
    f.app.SetConversions(&lx);
    // Two files are dealt with before the stop: style.out, which opens directly, and a.vkd, which
    // a library converts.
    EXPECT_EQ(f.app.ConvertFiles({native, converted, unknown, after}), 2u);
    EXPECT_EQ(f.app.GetDocManager().GetOpenDocumentCount(), 1); // the style opened as is
    ASSERT_EQ(f.prompt.Shown().size(), 1u);
    EXPECT_EQ(f.prompt.Shown()[0].helpContext, IDS_UNKNOWN_FORMAT);
    EXPECT_NE(f.prompt.Shown()[0].text.find("b.xyz"), std::string::npos);
    // The run stopped at b.xyz: c.vkd was never offered.
    EXPECT_EQ(std::count(lx.asked.begin(), lx.asked.end(), "LXCnvrt.so"), 2);
}

TEST(ConvertFile, TriesTheConversionsAndLibrariesInTheirOrder)
{
    test::AppFixture f;
    struct Order : test::RecordingConversions {
        // The empty optional lets the search go on to the next step. The name is looked up by the
        // numeric value of the step, so a new or moved Step needs the array changed to match.
        std::optional<CDocument*> Convert(Step step, const fs::path&) override
        {
            static const char* const names[] = {"family", "data", "qnc", "lst", "sibling"};
            asked.push_back(names[static_cast<int>(step)]);
            return std::nullopt;
        }
    } order;
    f.app.SetConversions(&order);
    const auto unknown = f.dir.File("b.xyz");
    std::ofstream(unknown) << "foreign";

    f.app.ConvertFile(unknown);
    // Steps and libraries share one log, because the inherited ConvertWithLibrary also appends to
    // asked and, with no answers set, refuses. This shows the sibling step falling between the
    // second and third library.
    EXPECT_EQ(order.asked, (std::vector<std::string>{"family", "data", "qnc", "lst", "VK6Cnvrt.so",
                                                     "LXCnvrt.so", "sibling", "VK8Cnvrt.so"}));
    // Opening converts no list text and no sibling style.
    order.asked.clear();
    f.app.OpenDocumentFile(unknown.string());
    EXPECT_EQ(order.asked, (std::vector<std::string>{"family", "data", "qnc", "VK6Cnvrt.so",
                                                     "LXCnvrt.so", "VK8Cnvrt.so"}));
}

TEST(CommandLineFiles, AMissingFileGetsAMessageAndTheRestStillOpen)
{
    test::AppFixture f;
    const auto db = f.MakeFile("refs.qdt", kDatabaseFileKind);
    const auto style = f.MakeFile("apa.qos", kOutputStyleFileKind);
    // The result is true even though one of the three files is missing.
    EXPECT_TRUE(
        f.app.OpenCommandLineFiles({db.string(), f.dir.File("gone.qdt").string(), style.string()}));
    EXPECT_EQ(f.app.GetDocManager().GetOpenDocumentCount(), 2);
    ASSERT_EQ(f.prompt.Shown().size(), 1u);
    EXPECT_EQ(f.prompt.Shown()[0].helpContext, 61729u);
    EXPECT_NE(f.prompt.Shown()[0].text.find("gone.qdt"), std::string::npos);
}

} // namespace
} // namespace qx
