/*
 * Checks the path helpers, the sort keys made from titles and the folder for saved expressions.
 * The path functions are compared through native(), as exact text, because path equality ignores
 * doubled slashes. Tests that need a known program folder set one through their fixture, and the
 * fixture clears it afterwards so that other tests find the real folder. Title keys feed the list
 * item texts, which put key, title and full path on separate lines.
 */
#include "foundation/files/paths.h"

#include <gtest/gtest.h>

#include "foundation/expressions_path.h"
#include "foundation/files/title_sort_key.h"
#include "foundation/profile_items.h"
#include "foundation/settings_table.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

// Restores the program folder found from the environment when the test ends.
class ProgramFolderTest : public ::testing::Test {
protected:
    // Given without a closing slash; GetProgramFolder adds one.
    void SetUp() override { SetProgramFolder("/opt/quillex"); }
    void TearDown() override { SetProgramFolder({}); }
};

TEST(Paths, PartsOfPaths)
{
    struct Case {
        const char* path;
        const char* displayName; // for the extension ".qos"
        const char* extension;
        const char* folder;
        const char* prefix;
        const char* changed; // extension ".qdt"
    };
    // The display name loses only the extension asked for, in either case, so "Notes.txt" stays
    // whole. The extension is looked for in the last part alone: the dot in "v1.2" gives README
    // none. For "/.qos" the whole name counts as extension, unlike in std::filesystem.
    const Case cases[] = {
        {"/opt/qx/Styles/APA.qos", "APA", ".qos", "/opt/qx/Styles", "/opt/qx/Styles/",
         "/opt/qx/Styles/APA.qdt"},
        {"/opt/qx/Styles/APA.QOS", "APA", ".QOS", "/opt/qx/Styles", "/opt/qx/Styles/",
         "/opt/qx/Styles/APA.qdt"},
        {"/data/v1.2/Notes.txt", "Notes.txt", ".txt", "/data/v1.2", "/data/v1.2/",
         "/data/v1.2/Notes.qdt"},
        {"/data/v1.2/README", "README", "", "/data/v1.2", "/data/v1.2/", "/data/v1.2/README.qdt"},
        {"refs.tar.qos", "refs.tar", ".qos", "", "", "refs.tar.qdt"},
        {"/.qos", "", ".qos", "/", "/", "/.qdt"},
        {"", "", "", "", "", ".qdt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(GetFileDisplayName(c.path, ".qos"), c.displayName);
        EXPECT_EQ(GetFileExtension(c.path), c.extension);
        EXPECT_EQ(GetFolderPath(c.path).native(), c.folder);
        // The prefix keeps its slash so that a name can be appended directly; for a bare file name
        // it is empty, which keeps the result relative.
        EXPECT_EQ(GetFolderPrefix(c.path).native(), c.prefix);
        EXPECT_EQ(ChangeFileExtension(c.path, ".qdt").native(), c.changed);
    }
}

TEST(Paths, JoinAndReplaceName)
{
    EXPECT_EQ(JoinPath("/a/b", "c.qos").native(), "/a/b/c.qos");
    EXPECT_EQ(JoinPath("/a/b/", "c.qos").native(), "/a/b/c.qos");
    EXPECT_EQ(JoinPath("", "c.qos").native(), "c.qos");
    // The parts are joined as text. The / operator of std::filesystem would drop "/a" here because
    // the second part is absolute.
    EXPECT_EQ(JoinPath("/a", "/c").native(), "/a//c");

    // The old extension is added unless the new name already ends in it, in either case. Any other
    // ending counts as part of the name, so "v1.2" becomes "v1.2.qdt".
    const struct {
        const char* newName;
        const char* result;
    } renames[] = {
        {"Thesis", "/db/Thesis.qdt"},     {"Thesis.qdt", "/db/Thesis.qdt"},
        {"Thesis.QDT", "/db/Thesis.QDT"}, {"Thesis.txt", "/db/Thesis.txt.qdt"},
        {"v1.2", "/db/v1.2.qdt"},
    };
    for (const auto& r : renames)
        EXPECT_EQ(ReplaceFileName("/db/Old.qdt", r.newName).native(), r.result) << r.newName;
    // The old file has no extension, so none is added.
    EXPECT_EQ(ReplaceFileName("/db/README", "New").native(), "/db/New");
}

TEST_F(ProgramFolderTest, RelativePathsRoundTrip)
{
    EXPECT_EQ(GetProgramFolder().native(), "/opt/quillex/");
    EXPECT_EQ(MakeProgramRelativePath("/opt/quillex/Styles/APA.qos").native(), "Styles/APA.qos");
    EXPECT_EQ(ResolveProgramRelativePath("Styles/APA.qos").native(), "/opt/quillex/Styles/APA.qos");
    // A stored path may use backslashes; they come out as slashes.
    EXPECT_EQ(ResolveProgramRelativePath("Styles\\APA.qos").native(),
              "/opt/quillex/Styles/APA.qos");
    // Paths not below the folder come back unchanged: "quillex2" only shares the first letters,
    // "Quillex" differs in case, and the folder itself leaves no relative name.
    for (const char* outside :
         {"/home/ann/APA.qos", "/opt/quillex2/APA.qos", "/opt/Quillex/APA.qos", "/opt/quillex/"})
        EXPECT_EQ(MakeProgramRelativePath(outside).native(), outside);
    EXPECT_EQ(ResolveProgramRelativePath("/home/ann/APA.qos").native(), "/home/ann/APA.qos");
}

TEST(Paths, ProgramFolderOfTheRunningProgram)
{
    const std::filesystem::path folder = GetProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.native().back(), '/');
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // JoinPath is linked into the test program, so the module holding its address lies in the
    // program's own folder.
    EXPECT_EQ(GetModuleFolder(reinterpret_cast<const void*>(&JoinPath)), folder);
}

TEST(TitleSortKey, ArticlesAndBlanks)
{
    // A leading article goes only as a whole word, so "Annals" and "L'Amour" keep their beginnings
    // and "The" at the end stays. Runs of blanks shrink to one space, and lowering the case covers
    // accented Windows-1252 letters, as in C9 to E9.
    const struct {
        const char* title;
        const char* key;
    } cases[] = {
        {"The  Chicago   Manual\tof", "chicago manual of"},
        {"the", ""},
        {"  LES Mis\xE9rables", "mis\xE9rables"},
        {"L'Amour Fou", "l'amour fou"},
        {"Annals of Surgery", "annals of surgery"},
        {"A", ""},
        {"Vancouver", "vancouver"},
        {"\xC9tudes The", "\xE9tudes the"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeTitleSortKey(c.title), c.key) << c.title;
}

TEST(TitleSortKey, ItemTextsOfSameTitleInTwoFolders)
{
    const std::string a = MakeFileTitleItemText("/opt/qx/Styles/The APA.qos", ".qos");
    const std::string b = MakeFileTitleItemText("/home/ann/Styles/The APA.QOS", ".qos");
    EXPECT_EQ(a, "apa\nThe APA\n/opt/qx/Styles/The APA.qos");
    EXPECT_EQ(FileTitleItemLine(a, 1), FileTitleItemLine(b, 1));
    EXPECT_EQ(FileTitleItemLine(b, 2), "/home/ann/Styles/The APA.QOS");
    EXPECT_EQ(FileTitleItemLine("key only", 2), "");
}

TEST_F(ProgramFolderTest, ExpressionsFolderSetting)
{
    test::ScopedConfigDir config;
    test::ScopedHome home;
    // Items hold values once read, so they must forget them before this test's settings can count.
    ProfileItem::ForgetAll();
    // The two standard folders become an empty setting. The comparison is by exact text, so
    // another case is kept as a folder of the user's choice.
    EXPECT_EQ(OmitApplicationFolder("/opt/quillex/"), "");
    EXPECT_EQ(OmitApplicationFolder((home.Path() / ".local/share/quillex").string()), "");
    EXPECT_EQ(OmitApplicationFolder("/opt/quillex"), "/opt/quillex");
    EXPECT_EQ(OmitApplicationFolder("/opt/Quillex/"), "/opt/Quillex/");
    // Saved expressions are the user's: never in the program's folder.
    EXPECT_EQ(GetExpressionsFilePath("SrchExpr"), home.Path() / ".local/share/quillex/SrchExpr");
    settings::ExpressionsFilePath.Set("/home/ann/queries");
    EXPECT_EQ(GetExpressionsFilePath("Recent").native(), "/home/ann/queries/Recent");
    // The item outlives this test and would hand its folder to later ones.
    ProfileItem::ForgetAll();
}

} // namespace
} // namespace qx
