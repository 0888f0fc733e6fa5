// File kinds: their folders from the program's folder and the "Directories" settings, file
// searches and unique short names.
#include <gtest/gtest.h>

#include <fstream>

#include "foundation/file_kind_folders.h"
#include "foundation/files/paths.h"
#include "foundation/files/user_folders.h"
#include "foundation/settings_table.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

// Each test gets its own configuration, home, program and user folders. The program folder and the
// settings are global, so what a test changes there has to be put back before the next one runs.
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
    // The temporary stream is closed at the end of the statement, so the one-byte file is complete
    // on return. The parent folder has to exist, and a failed write goes unreported.
    static void Touch(const fs::path& path) { std::ofstream(path) << "x"; }

    test::ScopedConfigDir config;
    test::ScopedHome home;
    test::TempDir program;
    test::TempDir user;
};

TEST_F(FileKindFoldersTest, FoldersComeFromTheProgramAndTheUserSetting)
{
    // Without a setting new files go to the user's own folder, never the program's.
    UpdateFileKindFolders();
    // Held across the updates below, so the later checks on this reference also show that an
    // update changes the object in place.
    FileKindFolders& lists = GetFileKindFolders(FileKind::List);
    const fs::path builtIn = JoinPath(GetProgramFolder(), "Lists");
    const fs::path ownLists = home.Path() / ".local/share/quillex/Lists";
    EXPECT_EQ(lists.GetFolders(), (std::vector<fs::path>{builtIn, ownLists}));
    EXPECT_EQ(lists.GetPreferredFolder(), ownLists);
    EXPECT_EQ(GetFileKindFolders(FileKind::Workform).GetPreferredFolder(),
              home.Path() / ".local/share/quillex/Forms");
    EXPECT_EQ(GetFileKindFolders(FileKind::Database).GetPreferredFolder(),
              home.Path() / ".local/share/quillex/Database");
    // Database files prefer the Documents folder, but only once it exists: the second update moves
    // them out of .local/share/quillex/Database.
    fs::create_directories(home.Path() / "Documents");
    UpdateFileKindFolders();
    EXPECT_EQ(GetFileKindFolders(FileKind::Database).GetPreferredFolder(),
              home.Path() / "Documents");

    settings::ListsFilePath.Set(user.Path().string());
    // The built-in folder spelt another way is listed once; in another letter case it is
    // another folder.
    settings::DatabaseFilePath.Set((JoinPath(GetProgramFolder(), "DATABASE").string() + ";" +
                                    GetProgramFolder().string() + "/./Database/"));
    // Of the two Database entries the second, with /./ and a trailing slash, names the built-in
    // folder, which is listed already. The list thus holds two folders, not three.
    UpdateFileKindFolders();
    EXPECT_EQ(lists.GetFolderList(), builtIn.string() + ";" + user.Path().string());
    EXPECT_EQ(lists.GetPreferredFolder(), user.Path());
    EXPECT_EQ(GetFileKindFolders(FileKind::Database).GetFolders(),
              (std::vector<fs::path>{JoinPath(GetProgramFolder(), "Database"),
                                     JoinPath(GetProgramFolder(), "DATABASE")}));
    EXPECT_EQ(GetFileKindFolders(FileKind::Workform).GetAcceptedExtensions(), ".QWF;.FRM");

    // Extensions match in either letter case, so b.LST and d.QJL are found and c.txt is left out.
    // The exact comparison also fixes the order: the built-in folder before the user's.
    Touch(builtIn / "a.qjl");
    Touch(builtIn / "b.LST");
    Touch(builtIn / "c.txt");
    Touch(user.Path() / "d.QJL");
    std::vector<fs::path> found;
    lists.FindFiles(found);
    EXPECT_EQ(found,
              (std::vector<fs::path>{builtIn / "a.qjl", builtIn / "b.LST", user.Path() / "d.QJL"}));
}

// Updating only works out where new files would go; the folder is made when MakeUniqueFileName is
// asked for a name in it.
TEST_F(FileKindFoldersTest, TheFirstNewFileMakesTheUsersFolder)
{
    UpdateFileKindFolders();
    const fs::path forms = home.Path() / ".local/share/quillex/Forms";
    ASSERT_FALSE(fs::exists(forms));
    EXPECT_EQ(GetFileKindFolders(FileKind::Workform).MakeUniqueFileName("Report", ".QWF"),
              forms / "REPORT.QWF");
    EXPECT_TRUE(fs::is_directory(forms));
    EXPECT_TRUE(fs::is_empty(program.Path() / "Lists"));
}

TEST(UserFoldersTest, DesktopFoldersComeFromUserDirsWithHomeFallbacks)
{
    const fs::path home = "/home/ana";
    const std::string dirs = "# written by xdg-user-dirs-update\n"
                             "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                             "XDG_DOCUMENTS_DIR=\"$HOME/Dokumenty\"\n"
                             "XDG_DOWNLOAD_DIR=\"/data/Stažené\"\n"
                             "XDG_MUSIC_DIR=\"relative\"\n";
    // $HOME is replaced by the home passed in and an absolute path is kept, while a relative path
    // or an absent key gives an empty path.
    EXPECT_EQ(ReadUserDirsEntry(dirs, "XDG_DOCUMENTS_DIR", home), "/home/ana/Dokumenty");
    EXPECT_EQ(ReadUserDirsEntry(dirs, "XDG_DOWNLOAD_DIR", home), "/data/Stažené");
    EXPECT_EQ(ReadUserDirsEntry(dirs, "XDG_MUSIC_DIR", home), fs::path());
    EXPECT_EQ(ReadUserDirsEntry(dirs, "XDG_VIDEOS_DIR", home), fs::path());
    // A key has to match whole: this one is just the beginning of XDG_DOCUMENTS_DIR.
    EXPECT_EQ(ReadUserDirsEntry(dirs, "XDG_DOCUMENTS", home), fs::path());

    test::ScopedHome scoped;
    EXPECT_EQ(GetHomeFolder(), scoped.Path());
    EXPECT_EQ(GetUserSpecialFolder(UserFolder::Documents), fs::path());
    fs::create_directories(scoped.Path() / ".config");
    fs::create_directories(scoped.Path() / "Dokumenty");
    std::ofstream(scoped.Path() / ".config/user-dirs.dirs") << dirs;
    EXPECT_EQ(GetUserSpecialFolder(UserFolder::Documents), scoped.Path() / "Dokumenty");
}

TEST_F(FileKindFoldersTest, DialogsStartInTheDocumentsFolderElseTheHomeNeverInHiddenFolders)
{
    // A new account: no Documents folder, and the data folder's parents exist already.
    fs::create_directories(home.Path() / ".local/share");
    UpdateFileKindFolders();
    EXPECT_EQ(DefaultStartFolder(), home.Path());
    // Climbing to the nearest existing parent would end in .local/share, a hidden folder, so a
    // missing folder leads to the default one instead.
    EXPECT_EQ(StartFolder(home.Path() / ".local/share/quillex"), home.Path()); // missing
    for (FileKind kind : {FileKind::Database, FileKind::Workform, FileKind::List})
        EXPECT_EQ(StartFolderOfKind(kind), home.Path());
    fs::create_directories(home.Path() / "Documents");
    EXPECT_EQ(DefaultStartFolder(), home.Path() / "Documents");
    EXPECT_EQ(StartFolder(user.Path()), user.Path());
    EXPECT_EQ(StartFolderOfKind(FileKind::Workform), home.Path() / "Documents");
    // A folder of the kind named in the Options: the first that exists.
    settings::ListsFilePath.Set("/nonexistent/lists;" + user.Path().string());
    EXPECT_EQ(StartFolderOfKind(FileKind::List), user.Path());
}

TEST_F(FileKindFoldersTest, UniqueShortNamesAreNumberedToMakeRoom)
{
    FileKindFolders kind(".QDT", ".QDT");
    kind.AddFolder(user.Path());
    auto name = [&](const char* file) { return user.Path() / file; };
    // Names are upper-cased, unsuitable characters become underscores and the base is held to
    // eight characters, so My refs.old comes out as MY_REFS_.
    EXPECT_EQ(kind.MakeUniqueFileName("My refs.old", ".QDT"), name("MY_REFS_.QDT"));
    // A byte outside ASCII becomes a single underscore, and an empty name still gets one, so the
    // extension does not stand alone.
    EXPECT_EQ(kind.MakeUniqueFileName("caf\xE9", ".QDT"), name("CAF_.QDT"));
    EXPECT_EQ(kind.MakeUniqueFileName("", ".QDT"), name("_.QDT"));
    Touch(name("MY_REFS_.QDT"));
    // The number takes the place of the last characters to stay within eight: MY_REFS_ gives
    // MY_REFS0, then MY_REF10 and MY_RE100.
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
    // With every number from 0 to 999 taken the search gives up and returns an empty path, which a
    // caller has to check for.
    for (int n = 100; n <= 999; ++n)
        Touch(name(("MY_RE" + std::to_string(n) + ".QDT").c_str()));
    EXPECT_EQ(kind.MakeUniqueFileName("My refs.old", ".QDT"), fs::path());
}

} // namespace
} // namespace qx
