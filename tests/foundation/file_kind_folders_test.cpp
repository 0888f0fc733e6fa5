// File kinds: their folders from the program's folder and the "Directories" settings, file
// searches and unique short names.
#include <gtest/gtest.h>

#include <fstream>

#include "foundation/file_kind_folders.h"
#include "foundation/files/paths.h"
#include "foundation/settings_table.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

class FileKindFoldersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetProgramFolder(program.Path());
        fs::create_directories(program.Path() / "Lists");
    }
    void TearDown() override
    {
        settings::ListsFilePath.Set("");
        settings::DatabaseFilePath.Set("");
        SetProgramFolder({});
    }
    static void Touch(const fs::path& path) { std::ofstream(path) << "x"; }

    test::ScopedConfigDir config;
    test::TempDir program;
    test::TempDir user;
};

TEST_F(FileKindFoldersTest, FoldersComeFromTheProgramAndTheUserSetting)
{
    UpdateFileKindFolders();
    FileKindFolders& lists = GetFileKindFolders(FileKind::List);
    const fs::path builtIn = JoinPath(GetProgramFolder(), "Lists");
    EXPECT_EQ(lists.GetFolders(), std::vector<fs::path>{builtIn});
    EXPECT_EQ(lists.GetPreferredFolder(), builtIn);

    settings::ListsFilePath.Set(user.Path().string());
    // The built-in folder spelt another way is listed once; in another letter case it is
    // another folder.
    settings::DatabaseFilePath.Set((JoinPath(GetProgramFolder(), "DATABASE").string() + ";" +
                                    GetProgramFolder().string() + "/./Database/"));
    UpdateFileKindFolders();
    EXPECT_EQ(lists.GetFolderList(), builtIn.string() + ";" + user.Path().string());
    EXPECT_EQ(lists.GetPreferredFolder(), user.Path());
    EXPECT_EQ(GetFileKindFolders(FileKind::Database).GetFolders(),
              (std::vector<fs::path>{JoinPath(GetProgramFolder(), "Database"),
                                     JoinPath(GetProgramFolder(), "DATABASE")}));
    EXPECT_EQ(GetFileKindFolders(FileKind::Workform).GetAcceptedExtensions(), ".QWF;.FRM");

    Touch(builtIn / "a.qjl");
    Touch(builtIn / "b.LST");
    Touch(builtIn / "c.txt");
    Touch(user.Path() / "d.QJL");
    std::vector<fs::path> found;
    lists.FindFiles(found);
    EXPECT_EQ(found,
              (std::vector<fs::path>{builtIn / "a.qjl", builtIn / "b.LST", user.Path() / "d.QJL"}));
}

TEST_F(FileKindFoldersTest, UniqueShortNamesAreNumberedToMakeRoom)
{
    FileKindFolders kind(".QDT", ".QDT");
    kind.AddFolder(user.Path());
    auto name = [&](const char* file) { return user.Path() / file; };
    EXPECT_EQ(kind.MakeUniqueFileName("My refs.old", ".QDT"), name("MY_REFS_.QDT"));
    EXPECT_EQ(kind.MakeUniqueFileName("caf\xE9", ".QDT"), name("CAF_.QDT"));
    EXPECT_EQ(kind.MakeUniqueFileName("", ".QDT"), name("_.QDT"));
    Touch(name("MY_REFS_.QDT"));
    EXPECT_EQ(kind.MakeUniqueFileName("My refs.old", ".QDT"), name("MY_REFS0.QDT"));
    for (int n = 0; n <= 9; ++n)
        Touch(name(("MY_REFS" + std::to_string(n) + ".QDT").c_str()));
    EXPECT_EQ(kind.MakeUniqueFileName("My refs.old", ".QDT"), name("MY_REF10.QDT"));
    for (int n = 10; n <= 99; ++n)
        Touch(name(("MY_REF" + std::to_string(n) + ".QDT").c_str()));
    EXPECT_EQ(kind.MakeUniqueFileName("My refs.old", ".QDT"), name("MY_RE100.QDT"));
    // A short name has nothing to give up: AB, AB0, AB10, AB100.
    Touch(name("AB.QDT"));
    EXPECT_EQ(kind.MakeUniqueFileName("ab", ".QDT"), name("AB0.QDT"));
    for (int n = 100; n <= 999; ++n)
        Touch(name(("MY_RE" + std::to_string(n) + ".QDT").c_str()));
    EXPECT_EQ(kind.MakeUniqueFileName("My refs.old", ".QDT"), fs::path());
}

} // namespace
} // namespace qx
