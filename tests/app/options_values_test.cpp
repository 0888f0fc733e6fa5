// The Options sheet's values without a window: the folder-list rules of the File Locations
// page and where each value lands in the settings store.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/options/options_values.h"
#include "foundation/file_kind_folders.h"
#include "foundation/files/paths.h"
#include "foundation/settings_table.h"
#include "platform/profile.h"
#include "platform/settings.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

TEST(OptionsValuesTest, FolderListRules)
{
    struct Case {
        const char* list;
        const char* folder;
        const char* expected;
    };
    const Case cases[] = {
        {"", "/refs", "/refs"},
        {"/refs", "/more", "/refs;/more"},
        {"/refs;/more", "/refs", "/refs;/more"}, // listed already
        {"/refs", "/Refs", "/refs;/Refs"},       // another folder on this system
        {"/refs;;", "/more", "/refs;;;/more"},
        {"/refs", "", "/refs"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddFolderToList(c.list, c.folder), c.expected) << c.list << " + " << c.folder;
    EXPECT_EQ(SplitFolderList(";/a;;/b;"), (std::vector<std::string>{"/a", "/b"}));
}

TEST(OptionsValuesTest, TheExpressionsFolderIsTakenOrMadeOrRefusedWithItsCause)
{
    test::ScopedHome home;
    test::TempDir dir;
    const std::string folder = dir.Path().string();
    const std::string file = dir.File("notes.txt").string();
    std::FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_TRUE(f);
    std::fclose(f);
    const std::string data = (home.Path() / ".local/share/quillex").string();
    struct Case {
        std::string text;
        std::string refusal; // empty: taken
    };
    const Case cases[] = {
        {folder, ""},
        {folder + "/", ""},
        {folder + "/new/deeper", ""}, // made with its parents
        {data, ""},                   // the default, before anything was saved there
        {"", " is not a valid directory."},
        {file, file + " is not a valid directory."},
        {"relative/folder", "relative/folder is not a valid directory."},
        {file + "/below", "The folder " + file + "/below cannot be made: Not a directory."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TakeExpressionsFolder(c.text), c.refusal) << c.text;
        if (c.refusal.empty()) {
            EXPECT_TRUE(std::filesystem::is_directory(c.text)) << c.text;
        }
    }
    EXPECT_FALSE(std::filesystem::exists("relative"));
    // The user's data folders are the user's alone; a folder named elsewhere keeps the umask's.
    const auto mode = [](const std::filesystem::path& path) {
        return std::filesystem::status(path).permissions() & std::filesystem::perms::all;
    };
    EXPECT_EQ(mode(data), std::filesystem::perms::owner_all);
    EXPECT_EQ(mode(home.Path() / ".local/share"), std::filesystem::perms::owner_all);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(mode(folder + "/new/deeper"), static_cast<std::filesystem::perms>(0777 & ~mask));
}

TEST(OptionsValuesTest, StoredValuesLandInTheSettingsAndTheFolderLists)
{
    test::ScopedConfigDir config;
    test::ScopedHome home;
    ProfileItem::ForgetAll();
    test::TempDir dir;
    SetProgramFolder(dir.Path());
    settings::ExpressionsFilePath.Set("/elsewhere");
    settings::ExpressionsFilePath.Set("");
    OptionsValues values = OptionsValues::FromSettings(true);
    // An empty expressions setting shows the user's data folder, where the lists are kept.
    EXPECT_EQ(values.expressionsFolder, (home.Path() / ".local/share/quillex").string());
    settings::ExpressionsFilePath.Set("/elsewhere");
    values.showSplashScreen = false;
    values.toolTips = false;
    values.databaseFolders = "/data/refs;/data/more";
    values.Store();

    SettingsStore file(SettingsStore::DefaultPath());
    EXPECT_EQ(file.GetDword(ProfileSectionKey("Application Options"), "Show Splash Screen"), 0u);
    const OptionsValues again = OptionsValues::FromSettings(false);
    EXPECT_FALSE(again.showSplashScreen);
    EXPECT_FALSE(again.toolTips);
    EXPECT_TRUE(again.reloadLastFile);
    EXPECT_EQ(again.databaseFolders, "/data/refs;/data/more");
    // The default folder is stored as an empty text.
    EXPECT_EQ(
        file.GetString(ProfileSectionKey("Directories"), "Expressions File Path").value_or("unset"),
        "");
    // Each folder of the list is searched.
    const auto& folders = GetFileKindFolders(FileKind::Database).GetFolders();
    ASSERT_EQ(folders.size(), 3u);
    EXPECT_EQ(folders[1], "/data/refs");
    EXPECT_EQ(folders[2], "/data/more");
    SetProgramFolder({});
    ProfileItem::ForgetAll();
}

} // namespace
} // namespace qx
