/*
 * Checks the settings items, which sit between the program and the settings store. An item reads
 * its entry when first asked, falls back to its default and then holds the value; setting it
 * writes only when the value changes or the item was never read. ForgetAll makes items read again,
 * which the tests use to stand for a new run of the program. Because many items are global, the
 * fixture calls it before and after each test. Lists stored as bytes and the reader for other
 * programs' settings are checked against the same store.
 */
#include "foundation/profile_items.h"

#include <gtest/gtest.h>

#include <fstream>

#include "foundation/settings_table.h"
#include "foundation/window/desktop_fonts.h"
#include "platform/settings.h"
#include "tests/support/temp_dir.h"

namespace qx {
namespace {

// Each test gets an empty store; the items forget what they held.
class ProfileItems : public ::testing::Test {
protected:
    // The member m_config is constructed before this body runs, so an item that reads after it
    // finds the test's own store.
    ProfileItems() { ProfileItem::ForgetAll(); }
    // This body runs while m_config still exists. Without it, values held by the global items
    // would reach the next test.
    ~ProfileItems() override { ProfileItem::ForgetAll(); }

    // Looks in the store itself, past the items, so a test can tell a written value from a
    // default; null means nothing was written.
    static const SettingsValue* Stored(const char* section, const char* entry)
    {
        return SettingsStore::Default().Find(ProfileSectionKey(section), entry);
    }
    test::ScopedConfigDir m_config;
};

// One expected item. A row for a text item has 0 as intDefault, which is not looked at.
struct TableRow {
    ProfileItem* item;
    const char* section;
    const char* entry;
    int intDefault;
    const char* textDefault; // null for an integer item
};

// Section and entry are the names values are stored under, so renaming one would make an item miss
// what was saved before. "Font Size" stands in two sections on purpose. Font names and stop lists
// are checked in tests of their own.
const TableRow kTable[] = {
    {&settings::ShowSplashScreen, "Application Options", "Show Splash Screen", 1, nullptr},
    {&settings::ReloadLastFile, "Application Options", "Reload Last File", 1, nullptr},
    {&settings::ShowToolTips, "Application Options", "Show ToolTips", 1, nullptr},
    {&settings::OpenFilesReadOnly, "Application Options", "Open Files Read-Only", 0, nullptr},
    {&settings::DatabaseFilePath, "Directories", "Database File Path", 0, ""},
    {&settings::WorkformFilePath, "Directories", "Workform File Path", 0, ""},
    {&settings::OutputStyleFilePath, "Directories", "Output Style File Path", 0, ""},
    {&settings::ListsFilePath, "Directories", "Lists File Path", 0, ""},
    {&settings::ConfigFilePath, "Directories", "Config File Path", 0, ""},
    {&settings::ExpressionsFilePath, "Directories", "Expressions File Path", 0, ""},
    {&settings::InitialApplicationPath, "Directories", "Initial Application Path", 0, ""},
    {&settings::InitialDatabasePath, "Directories", "Initial Database Path", 0, ""},
    {&settings::InitialWorkformPath, "Directories", "Initial Workform Path", 0, ""},
    {&settings::InitialOutputStylePath, "Directories", "Initial Output Style Path", 0, ""},
    {&settings::InitialListsPath, "Directories", "Initial Lists Path", 0, ""},
    {&settings::InitialTextPath, "Directories", "Initial Text Path", 0, ""},
    {&settings::OutputStyleFontSize, "OutputStyle Options", "Default Font Size", 10, nullptr},
    {&settings::OutputStyleViewInvisibles, "OutputStyle Options", "View Invisibles", 0, nullptr},
    {&settings::ShowPreviewPane, "Record List Options", "Show Preview Pane", 0, nullptr},
    {&settings::PreviewPanePosition, "Record List Options", "Preview Pane Position", 0, nullptr},
    {&settings::RecordListFontSize, "Record List Options", "Font Size", 8, nullptr},
    {&settings::FirstRowHeight, "Record List Options", "First Row Height", 250, nullptr},
    {&settings::FirstColumnWidth, "Record List Options", "First Column Width", 250, nullptr},
    {&settings::StartingRecordId, "Database Settings", "Starting Record ID", 10, nullptr},
    {&settings::RecordIdIncrement, "Database Settings", "Record ID Increment", 10, nullptr},
    {&settings::DiscardDuplicates, "Database Settings", "Discard Duplicates", 0, nullptr},
    {&settings::WarnDuplicates, "Database Settings", "Warn Duplicates", 0, nullptr},
    {&settings::LanguageSortId, "Database Settings", "Language Sort ID", 1, nullptr},
    {&settings::DefaultWorkform, "Edit Record Options", "Default Workform", 0, "Journal, Article"},
    {&settings::EditRecordFontSize, "Edit Record Options", "Font Size", 10, nullptr},
    {&settings::ShowInvisibles, "Edit Record Options", "Show Invisibles", 0, nullptr},
    {&settings::ShowFieldNumbers, "Edit Record Options", "Show Field Numbers", 1, nullptr},
    {&settings::ShowEmptyFields, "Edit Record Options", "Show Empty Fields", 1, nullptr},
    {&settings::ShowListButtons, "Edit Record Options", "Show List Buttons", 1, nullptr},
    {&settings::ShowRecordToolbar, "Edit Record Options", "Show Record Toolbar", 1, nullptr},
    {&settings::UrlPaneHeight, "Edit Record Options", "URL Pane Height", 0, nullptr},
    {&settings::PreviewDisplayedRecords, "Preview", "Displayed Records", 0, nullptr},
    {&settings::InternetIncludedFields, "Internet Options", "Included Fields", 1, nullptr},
    {&settings::InternetDiscardResults, "Internet Options", "Discard Results", 1, nullptr},
    {&settings::InternetSaveResults, "Internet Options", "Save Results", 0, nullptr},
    {&settings::InternetRangeType, "Internet Options", "Range Type", 0, nullptr},
    {&settings::InternetPromptForRange, "Internet Options", "Prompt for Range", 0, nullptr},
    {&settings::InternetPromptForRangeCount, "Internet Options", "Prompt for Range Count", 100,
     nullptr},
    {&settings::InternetSortId, "Internet Options", "Sort ID", 1, nullptr},
    {&settings::InternetSortAscending, "Internet Options", "Sort Ascending", 1, nullptr},
    {&settings::InternetLogFileView, "Internet Options", "Log File View", 0, nullptr},
};

TEST_F(ProfileItems, EveryItemOfTheTableReadsItsDefaultAndPersistsOnlyChanges)
{
    for (const TableRow& row : kTable) {
        SCOPED_TRACE(row.entry);
        EXPECT_STREQ(row.item->Section(), row.section);
        EXPECT_STREQ(row.item->Entry(), row.entry);
        // The item's own class picks the branch, and textDefault must agree with it, so a row with
        // the wrong kind of default fails.
        if (auto* i = dynamic_cast<CProfileInt*>(row.item)) {
            ASSERT_EQ(row.textDefault, nullptr);
            EXPECT_EQ(i->Get(), row.intDefault);
            // This relies on the Get before it: an item not yet read would write even its default.
            i->Set(row.intDefault); // read, unchanged: nothing written
            EXPECT_EQ(Stored(row.section, row.entry), nullptr);
            // Five more than the default is a change for every row, for example 1 to 6. The store
            // keeps integers as unsigned 32-bit values, hence the cast below.
            i->Set(row.intDefault + 5);
            ASSERT_NE(Stored(row.section, row.entry), nullptr);
            EXPECT_EQ(Stored(row.section, row.entry)->dword,
                      static_cast<uint32_t>(row.intDefault + 5));
        } else {
            auto* s = dynamic_cast<CProfileString*>(row.item);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->Get(), row.textDefault);
            s->Set(row.textDefault);
            EXPECT_EQ(Stored(row.section, row.entry), nullptr);
            // Adding a letter changes empty defaults too: "" becomes "x" and "Journal, Article"
            // becomes "Journal, Articlex".
            s->Set(std::string(row.textDefault) + "x");
            ASSERT_NE(Stored(row.section, row.entry), nullptr);
            EXPECT_EQ(Stored(row.section, row.entry)->text, std::string(row.textDefault) + "x");
        }
    }
    // Items sharing a value name in different sections stay apart.
    EXPECT_EQ(settings::RecordListFontSize.Get(), 13);
    // The defaults 8 and 10 each grew by 5 in the loop. With a shared entry both items would show
    // the same number.
    EXPECT_EQ(settings::EditRecordFontSize.Get(), 15);
    // Another run reads what was written.
    ProfileItem::ForgetAll();
    // The held values are gone, so 6 can only come from the store; the default would be 1.
    EXPECT_EQ(settings::ShowSplashScreen.Get(), 6);
    EXPECT_EQ(settings::DefaultWorkform.Get(), "Journal, Articlex");
}

TEST_F(ProfileItems, FontNamesDefaultToTheDesktopsOwnFamilies)
{
    // Not the faces of another system: the families fontconfig gives for serif and sans.
    EXPECT_FALSE(DesktopSerifFace().empty());
    EXPECT_FALSE(DesktopSansFace().empty());
    // These defaults depend on the machine, so they are compared with the desktop functions and
    // not with fixed names.
    EXPECT_EQ(settings::EditRecordFontName.Get(), DesktopSerifFace());
    EXPECT_EQ(settings::OutputStyleFontName.Get(), DesktopSerifFace());
    EXPECT_EQ(settings::RecordListFontName.Get(), DesktopSansFace());
    EXPECT_EQ(settings::EditRecordFontName.Default(), DesktopSerifFace());
    // After ForgetAll the chosen name must come from the store and win over the desktop's family.
    settings::EditRecordFontName.Set("Gentium");
    ProfileItem::ForgetAll();
    EXPECT_EQ(settings::EditRecordFontName.Get(), "Gentium");
}

TEST_F(ProfileItems, NeverReadItemsStillPersistAValueEqualToTheDefault)
{
    // The store holds values that differ from the defaults of the items made below, and those
    // items have not read them.
    WriteProfileInt("T", "Int", 5);
    WriteProfileString("T", "Str", "stored");
    CProfileInt number("T", "Int", -1);
    CProfileString text("T", "Str", "");
    // An unread item cannot know that the store holds 5. If it skipped the write because -1 is its
    // default, the 5 would come back on the next run.
    number.Set(-1); // equal to the default and to the unread marker: still written
    text.Set("");
    // The fallbacks 0 and "?" differ from the expected values, so a missing entry would be
    // noticed.
    EXPECT_EQ(GetProfileInt("T", "Int", 0), -1);
    EXPECT_EQ(GetProfileString("T", "Str", "?"), "");
    // A stored -1 or empty text is an ordinary value once read.
    ProfileItem::ForgetAll();
    EXPECT_EQ(number.Get(), -1);
    EXPECT_EQ(text.Get(), "");
    // The value is held: a change by another writer is not seen.
    WriteProfileInt("T", "Int", 9);
    // If holding -1 alone marked the item as unread, this call would read again and return 9.
    EXPECT_EQ(number.Get(), -1);
}

TEST_F(ProfileItems, StopListsAndBinaryObjects)
{
    // The list text has one word per line, seven in all.
    EXPECT_EQ(settings::GenericStopList.Get(), StopWordList("a\nan\nthe\nl\nla\nle\nles"));
    EXPECT_EQ(settings::GenericStopList.Get().GetSize(), 7u);
    EXPECT_EQ(settings::AuthorStopList.Get().GetSize(), 0u);
    // Returning the default leaves the store empty, as with the integer and text items.
    EXPECT_EQ(Stored("Database Settings", "Generic Stop List"),
              nullptr); // defaults are not written back

    // In the stored form the word count comes first in two bytes, low byte first, so three words
    // give 3, 0. Each word then follows its length: 3 for "von", 3 for "van" and 2 for "de", 13
    // bytes in all.
    settings::AuthorStopList.Set(StopWordList("von\nvan\nde"));
    EXPECT_EQ(settings::AuthorStopList.Get(), StopWordList("von\nvan\nde"));
    // The bytes are the string array's archive form.
    EXPECT_EQ(Stored("Database Settings", "Author Stop List")->bytes,
              (std::vector<uint8_t>{3, 0, 3, 'v', 'o', 'n', 3, 'v', 'a', 'n', 2, 'd', 'e'}));

    // Damaged values: an empty list, never the default nor a half-read one.
    for (std::vector<uint8_t> bytes :
         {std::vector<uint8_t>{3, 0, 3, 'v', 'o', 'n', 9, 'x'},
          std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, std::vector<uint8_t>{}}) {
        // The first value promises three words but breaks off in the second, whose length of 9 has
        // one byte behind it. The last value has no bytes at all.
        WriteProfileBinary("Database Settings", "Generic Stop List", bytes);
        // No ForgetAll comes before this, so the default returned earlier in the test does not
        // hide a value written later.
        EXPECT_EQ(settings::GenericStopList.Get().GetSize(), 0u);
        // The list starts with a word of its own to show that a failed read leaves the caller's
        // object untouched, even after "von" could be read.
        StopWordList kept("keep");
        EXPECT_FALSE(ReadProfileObject("Database Settings", "Generic Stop List", kept));
        EXPECT_EQ(kept, StopWordList("keep"));
    }
    // A blank line between words must not upset the lengths: the list read back equals the one
    // written.
    StopWordList list("one\n\ntwo");
    EXPECT_TRUE(WriteProfileObject("X", "List", list));
    StopWordList read;
    EXPECT_TRUE(ReadProfileObject("X", "List", read));
    EXPECT_EQ(read, list);
    // An absent entry is reported with false, just as a damaged one is.
    EXPECT_FALSE(ReadProfileObject("X", "Absent", read));
}

TEST_F(ProfileItems, ReadingAnotherProgramsSettings)
{
    // The reader builds this key from its two names and the section, so the value is written here
    // under the full path.
    SettingsStore::Default().SetString("Software\\Maker\\Product\\User Info", "User Name", "Ann");
    const RegistryProfileReader reader("Maker", "Product");
    EXPECT_EQ(reader.GetString("User Info", "User Name", "x"), "Ann");
    // A null default is allowed and gives empty text when the entry is absent.
    EXPECT_EQ(reader.GetString("User Info", "Company", nullptr), "");
    EXPECT_EQ(reader.GetString("Nothing", "Company", "dflt"), "dflt");
    EXPECT_FALSE(SettingsStore::Default().KeyExists(
        "Software\\Maker\\Product\\Nothing")); // reading creates nothing

    const auto ini = m_config.Path() / "other.ini";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // reader looks. "Bob" stands first under another section to catch a search that ignores
    // sections. Names match in either case, and the blanks and quotes around "Carol Jones" are
    // taken off.
    std::ofstream(ini)
        << "[Other]\nUser Name=Bob\n[user info]\n  user name =  \"Carol Jones\"  \nCompany=Acme\n";
    // With an empty first name, the second argument is the path of an ini file.
    const RegistryProfileReader file("", ini.string());
    EXPECT_EQ(file.GetString("User Info", "User Name", nullptr), "Carol Jones");
    EXPECT_EQ(file.GetString("User Info", "Company", nullptr), "Acme");
    EXPECT_EQ(file.GetString("User Info", "Phone", "none"), "none");
    // A file that does not exist acts like one without the entry: the default comes back.
    EXPECT_EQ(RegistryProfileReader("", (m_config.Path() / "absent.ini").string())
                  .GetString("A", "B", "d"),
              "d");
}

} // namespace
} // namespace qx
