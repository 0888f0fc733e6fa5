/*
 * Saves settings to a text file, reads them back through a second store and checks what reaches
 * the disk and when. A store keeps its values in memory and writes the file on each change, unless
 * a Batch holds the writes back or nothing has changed. Opening a new SettingsStore on the same
 * path is how the tests tell saved values from remembered ones. The last test goes through the
 * profile functions, which use the default store in the configuration folder.
 */
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/profile.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

// Reads in binary so that line ends and high bytes compare exactly. A file that cannot be opened
// gives an empty string.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const std::string kKey =
    "Software\\Tarn Lanternworks\\Quillex 5\\Application Settings\\Directories";

TEST(SettingsStoreTest, ValuesOfEveryKindSurviveTheFile)
{
    test::TempDir dir;
    // Name and key hold the characters that the format itself uses: quotes and backslashes in
    // values, brackets and the percent sign in key lines. Left unescaped, they would damage the
    // line they stand in.
    const std::string oddName = "quote\" back\\slash \xE9\t\n\x01";
    const std::string oddKey = "Software\\100% [weird]\\\xFC";
    {
        SettingsStore store(dir.File("s.reg"));
        EXPECT_TRUE(store.SetDword(kKey, "Count", 0xFFFFFFFFu));
        EXPECT_TRUE(store.SetString(kKey, "Path", "/home/ann/Caf\xE9 \"x\"\\"));
        EXPECT_TRUE(store.SetString(kKey, "Empty", ""));
        EXPECT_TRUE(store.SetBinary(kKey, "Blob", {0, 1, 0xFE, 0xFF}));
        EXPECT_TRUE(store.SetBinary(kKey, "None", {}));
        EXPECT_TRUE(store.SetString(oddKey, oddName, oddName));
    }
    // A fresh store knows only what the file holds, so the checks below cover both writing and
    // parsing.
    SettingsStore store(dir.File("s.reg"));
    EXPECT_EQ(store.BadLines(), 0u);
    EXPECT_EQ(store.GetDword(kKey, "count"), 0xFFFFFFFFu); // names compare without case
    EXPECT_EQ(store.GetString(kKey, "Path"), "/home/ann/Caf\xE9 \"x\"\\");
    EXPECT_EQ(store.GetString(kKey, "Empty"), "");
    EXPECT_EQ(store.GetBinary(kKey, "Blob"), (std::vector<std::uint8_t>{0, 1, 0xFE, 0xFF}));
    // An empty blob is a value of its own and must not come back as nullopt, which means absent.
    EXPECT_EQ(store.GetBinary(kKey, "None"), std::vector<std::uint8_t>{});
    EXPECT_EQ(store.GetString(oddKey, oddName), oddName);
    EXPECT_EQ(store.GetString(kKey, "Count"), std::nullopt); // another kind counts as absent
    EXPECT_EQ(store.GetDword(kKey, "Missing"), std::nullopt);
    // Names come back sorted, not in the order they were set, which began with Count and Path.
    EXPECT_EQ(store.ValueNames(kKey),
              (std::vector<std::string>{"Blob", "Count", "Empty", "None", "Path"}));

    // Readable text a person can check and edit.
    const std::string text = ReadFile(dir.File("s.reg"));
    EXPECT_NE(text.find("[" + kKey + "]\n"), std::string::npos);
    EXPECT_NE(text.find("\"Count\"=dword:ffffffff\n"), std::string::npos);
    EXPECT_NE(text.find("\"Blob\"=hex:00,01,fe,ff\n"), std::string::npos);
    // The byte E9 is written as the four characters \xe9, while quotes and backslashes each get a
    // backslash in front.
    EXPECT_NE(text.find("\"Path\"=\"/home/ann/Caf\\xe9 \\\"x\\\"\\\\\"\n"), std::string::npos);
}

TEST(SettingsStoreTest, KeysTreeAndDeletion)
{
    test::TempDir dir;
    SettingsStore store(dir.File("s.reg"));
    store.SetDword("A\\B\\C", "x", 1);
    // Case and a trailing backslash make no difference: this lands beside C under A\B, as the key
    // D.
    store.SetDword("a\\b\\D\\", "y", 2);
    store.SetDword("A\\Bx", "z", 3);
    // No value was ever set on A itself; a key exists as soon as something lies below it.
    EXPECT_TRUE(store.KeyExists("A"));
    EXPECT_TRUE(store.KeyExists("a\\B"));
    EXPECT_FALSE(store.KeyExists("A\\E"));
    EXPECT_EQ(store.SubKeys("A\\B"), (std::vector<std::string>{"C", "D"}));
    EXPECT_TRUE(store.DeleteValue("A\\B\\C", "X"));
    EXPECT_FALSE(store.DeleteValue("A\\B\\C", "X"));
    // Takes C and D away together. A\Bx begins with the same letters but is another key, so
    // matching must stop at a backslash, not at a bare prefix.
    EXPECT_TRUE(store.DeleteTree("a\\b"));
    EXPECT_FALSE(store.KeyExists("A\\B"));
    EXPECT_EQ(SettingsStore(dir.File("s.reg")).GetDword("A\\Bx", "z"),
              3u); // a sibling with the prefix stays
}

// A save that dies half-way leaves the previous file whole, and no temporary file behind;
// a temporary file left by a killed process is not read.
TEST(SettingsStoreTest, InterruptedSaveKeepsThePreviousFile)
{
    test::TempDir dir;
    SettingsStore store(dir.File("s.reg"));
    ASSERT_TRUE(store.SetString(kKey, "Name", "old"));
    const std::string before = ReadFile(dir.File("s.reg"));
    for (std::size_t bytes : {0u, 10u, 60u}) {
        // The failure is used up by one write, so each round sets it again, and the save after the
        // loop succeeds without a reset.
        store.FailNextWriteAfterForTesting(bytes);
        // The failed save still leaves "new" in memory. In the second and third rounds the value
        // is therefore already equal, yet the store must try to save again and report failure,
        // because the file is still behind.
        EXPECT_FALSE(store.SetString(kKey, "Name", "new"));
        EXPECT_EQ(ReadFile(dir.File("s.reg")), before);
    }
    // One entry in the folder means that only s.reg is left and each failed save removed its
    // temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
    std::ofstream(dir.File("s.reg.ab12cd")) << "[Software]\n\"Name\"=\"half";
    EXPECT_EQ(SettingsStore(dir.File("s.reg")).GetString(kKey, "Name"), "old");
    EXPECT_TRUE(store.SetString(kKey, "Other", "x")); // the next save works again
    // Saving "Other" writes the whole store, so the "new" that failed to reach the disk earlier
    // goes out with it.
    EXPECT_EQ(SettingsStore(dir.File("s.reg")).GetString(kKey, "Name"), "new");
}

TEST(SettingsStoreTest, ABatchWritesItsChangesOnceWhenItEnds)
{
    test::TempDir dir;
    SettingsStore store(dir.File("s.reg"));
    ASSERT_TRUE(store.SetString(kKey, "Kept", "before"));
    const std::string before = ReadFile(dir.File("s.reg"));
    {
        SettingsStore::Batch outer(store);
        EXPECT_TRUE(store.SetDword(kKey, "Count", 3));
        {
            // The end of this inner batch must not write. Were it to do so, the file would already
            // differ from the snapshot at the check that follows.
            SettingsStore::Batch inner(store);
            EXPECT_TRUE(store.SetString(kKey, "Name", "new"));
            EXPECT_TRUE(store.DeleteValue(kKey, "Kept"));
        }
        // Held until the outermost batch ends; the store answers the new values meanwhile.
        EXPECT_EQ(ReadFile(dir.File("s.reg")), before);
        EXPECT_EQ(store.GetString(kKey, "Name"), "new");
    }
    const SettingsStore reread(dir.File("s.reg"));
    EXPECT_EQ(reread.GetDword(kKey, "Count"), 3u);
    EXPECT_EQ(reread.GetString(kKey, "Name"), "new");
    EXPECT_FALSE(reread.GetString(kKey, "Kept"));
    // After the batch, each change is written at once again.
    EXPECT_TRUE(store.SetString(kKey, "Later", "x"));
    EXPECT_EQ(SettingsStore(dir.File("s.reg")).GetString(kKey, "Later"), "x");
}

TEST(SettingsStoreTest, AValueSetAsItStandsWritesNothing)
{
    test::TempDir dir;
    SettingsStore store(dir.File("s.reg"));
    ASSERT_TRUE(store.SetString(kKey, "Name", "same"));
    ASSERT_TRUE(store.SetBinary(kKey, "Bytes", {1, 2}));
    // A file nobody rewrites keeps what another hand put there.
    const std::string marker = "[Software]\n\"Marker\"=\"untouched\"\n";
    // Replaces the file behind the open store, which still remembers Name and Bytes. Any save
    // would write those back and wipe out the marker, so a surviving marker proves that nothing
    // was written.
    std::ofstream(dir.File("s.reg"), std::ios::binary | std::ios::trunc) << marker;
    EXPECT_TRUE(store.SetString(kKey, "Name", "same"));
    {
        // A list written afresh as it was (removed, then each entry set again).
        SettingsStore::Batch batch(store);
        // Outside a batch this removal would be saved at once. Inside one, the end of the batch
        // has to see that the values match what was last saved, although two changes were made on
        // the way.
        EXPECT_TRUE(store.DeleteValue(kKey, "Bytes"));
        EXPECT_TRUE(store.SetBinary(kKey, "Bytes", {1, 2}));
    }
    EXPECT_EQ(ReadFile(dir.File("s.reg")), marker);
    // Another kind under the same name is a change.
    EXPECT_TRUE(store.SetDword(kKey, "Name", 0));
    EXPECT_EQ(SettingsStore(dir.File("s.reg")).GetDword(kKey, "Name"), 0u);
}

TEST(SettingsStoreTest, DamagedLinesAreSkippedNotFatal)
{
    SettingsTree tree;
    // Returns the number of lines refused and puts the good ones in the tree. A carriage return,
    // spaces after a value, comments and blank lines are accepted without being counted.
    const std::size_t bad = ReadSettingsText("\"orphan\"=dword:00000001\n" // before any key
                                             "[Good]\r\n"
                                             "\"a\"=dword:0000000g\n" // bad digit
                                             "\"b\"=dword:1\n"        // short
                                             "\"c\"=hex:0,1\n"        // bad byte
                                             "\"d\"=\"unterminated\n"
                                             "\"e\"=\"bad \\q escape\"\n"
                                             "\"f\"=\"fine\"  \n"
                                             "; comment\n\n"
                                             "[Bad%zz]\n"
                                             "\"g\"=dword:00000002\n" // belongs to the refused key
                                             "[Also]\n"
                                             "\"h\"=hex:\n",
                                             tree);
    // The eight are orphan, a, b, c, d, e, the [Bad%zz] line and g. A refused key line also costs
    // the values under it, which would otherwise land in [Good].
    EXPECT_EQ(bad, 8u);
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree["Good"].values.size(), 1u);
    // Found under "good" and "F" although written as "Good" and "f", so the parsed tree ignores
    // case as the store does.
    EXPECT_EQ(tree["good"].values["F"].second.text, "fine");
    EXPECT_TRUE(tree["Also"].values["h"].second.bytes.empty());
}

TEST(SettingsStoreTest, DefaultStoreFollowsTheConfigFolder)
{
    // Moves the configuration folder to a temporary one, so the test neither reads nor changes the
    // user's own settings.
    test::ScopedConfigDir config;
    EXPECT_EQ(SettingsStore::DefaultPath(), config.Path() / "settings.reg");
    EXPECT_TRUE(WriteProfileInt("Application Options", "Show Splash Screen", 0));
    EXPECT_EQ(GetProfileInt("Application Options", "Show Splash Screen", 1), 0);
    // Read through a separate store, which shows that the profile call has already reached the
    // file.
    EXPECT_EQ(SettingsStore(config.Path() / "settings.reg")
                  .GetDword(kApplicationSettingsKey + std::string("\\Application Options"),
                            "Show Splash Screen"),
              0u);
    EXPECT_EQ(GetProfileString("Directories", "Database File Path", "dflt"), "dflt");
    ResetApplicationSettings();
    // The stored 0 is gone, so the caller's default of 1 comes back.
    EXPECT_EQ(GetProfileInt("Application Options", "Show Splash Screen", 1), 1);
    {
        test::ScopedConfigDir other;
        EXPECT_EQ(GetProfileInt("Application Options", "Show Splash Screen", 7), 7);
    }
}

} // namespace
} // namespace qx
