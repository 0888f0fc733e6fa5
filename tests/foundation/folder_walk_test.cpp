/*
 * Walks a small folder tree made anew for each test and records which files are reported, in what
 * order and how often. The callback's return value decides whether the walk goes on.
 */
#include "foundation/files/folder_walk.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// a/ x.qos, m.txt, sub/ y.QOS, z.qjl, loop -> a, and b/ w.qos
class FolderWalkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* folder : {"a/sub", "b"})
            fs::create_directories(m_dir.File(folder));
        for (const char* file : {"a/x.qos", "a/m.txt", "a/sub/y.QOS", "a/sub/z.qjl", "b/w.qos"})
            std::ofstream(m_dir.File(file)) << "x";
        // Leads back to a: a walk that followed folder links would report files again or not end.
        fs::create_directory_symlink(m_dir.File("a"), m_dir.File("a/sub/loop"));
    }
    std::string Rel(const fs::path& path) const
    {
        return path.lexically_relative(m_dir.Path()).native();
    }
    // The empty entry between the two folders has to be skipped.
    std::string Folders() const { return Path("a") + ";;" + Path("b"); }
    std::string Path(const char* name) const { return m_dir.File(name).native(); }

    test::TempDir m_dir;
};

TEST_F(FolderWalkTest, WalksDepthFirstOncePerListedExtension)
{
    std::vector<std::string> seen;
    const bool complete =
        ForEachFileInFolders(Folders(), ".qos;.QJL;.qos", [&](const fs::path& file) {
            seen.push_back(Rel(file));
            return true;
        });
    EXPECT_TRUE(complete);
    // Subfolders come before a folder's own files, and a file is reported once for each matching
    // entry in the extension list, so those ending in qos appear twice.
    const std::vector<std::string> expected = {
        "a/sub/y.QOS", "a/sub/y.QOS", "a/sub/z.qjl", "a/x.qos", "a/x.qos", "b/w.qos", "b/w.qos"};
    EXPECT_EQ(seen, expected);
}

TEST_F(FolderWalkTest, StopInsideSubfolderEndsEverything)
{
    std::vector<std::string> seen;
    const bool complete = ForEachFileInFolders(Folders(), ".qos", [&](const fs::path& file) {
        seen.push_back(Rel(file));
        return false;
    });
    EXPECT_FALSE(complete);
    EXPECT_EQ(seen, std::vector<std::string>{"a/sub/y.QOS"});
}

TEST_F(FolderWalkTest, MissingFoldersAndFilesOfOneFolder)
{
    int calls = 0;
    // A missing folder and a file named as a folder yield no calls, and the result stays true
    // because nothing stopped the walk.
    EXPECT_TRUE(
        ForEachFileInFolders(Path("none") + ";" + Path("a/x.qos"), ".qos", [&](const fs::path&) {
            ++calls;
            return true;
        }));
    EXPECT_EQ(calls, 0);

    std::vector<fs::path> files;
    // Results are appended in the order of the extension list, so z.qjl precedes y.QOS; the
    // missing folder leaves them untouched.
    FindFilesWithExtensions(m_dir.File("a/sub"), ".qjl;.qos", files);
    FindFilesWithExtensions(m_dir.File("none"), ".qos", files);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(Rel(files[0]), "a/sub/z.qjl");
    EXPECT_EQ(Rel(files[1]), "a/sub/y.QOS");
}

TEST(SemicolonList, Parts)
{
    EXPECT_EQ(SplitSemicolonList(";a;;b c;"), (std::vector<std::string>{"a", "b c"}));
    EXPECT_TRUE(SplitSemicolonList("").empty());
}

} // namespace
} // namespace qx
