/*
 * Defines the settings items as global objects, one per option, with section, value name and
 * default. Constructing them links them into the global item list without reading the profile,
 * which happens when a value is asked for. Section and value name together are the key of the
 * stored value, so renaming either one leaves the user's stored choice unread and brings the
 * default back. As these are globals, initialisers of globals in other source files cannot count
 * on them being constructed yet.
 */
#include "foundation/settings_table.h"

#include "foundation/window/desktop_fonts.h"

namespace qx::settings {

// "Application Options"
CProfileInt ShowSplashScreen("Application Options", "Show Splash Screen", 1);
// A default is not written back, so changing one here also reaches users who have run the program
// but have nothing stored for the option.
CProfileInt ReloadLastFile("Application Options", "Reload Last File", 1);
CProfileInt ShowToolTips("Application Options", "Show ToolTips", 1);
CProfileInt OpenFilesReadOnly("Application Options", "Open Files Read-Only", 0);

// "Directories"
CProfileString DatabaseFilePath("Directories", "Database File Path", "");
// The paths default to an empty text, so callers must be ready for one while nothing is stored.
CProfileString WorkformFilePath("Directories", "Workform File Path", "");
CProfileString OutputStyleFilePath("Directories", "Output Style File Path", "");
CProfileString ListsFilePath("Directories", "Lists File Path", "");
CProfileString ConfigFilePath("Directories", "Config File Path", "");
CProfileString ExpressionsFilePath("Directories", "Expressions File Path", "");
CProfileString InitialApplicationPath("Directories", "Initial Application Path", "");
CProfileString InitialDatabasePath("Directories", "Initial Database Path", "");
CProfileString InitialWorkformPath("Directories", "Initial Workform Path", "");
CProfileString InitialOutputStylePath("Directories", "Initial Output Style Path", "");
CProfileString InitialListsPath("Directories", "Initial Lists Path", "");
CProfileString InitialTextPath("Directories", "Initial Text Path", "");

// "OutputStyle Options"
CProfileString OutputStyleFontName("OutputStyle Options", "Default Font Name", &DesktopSerifFace);
// The font name above has a function as its default, so the desktop is asked at the first use and
// not while globals are being constructed.
CProfileInt OutputStyleFontSize("OutputStyle Options", "Default Font Size", 10);
CProfileInt OutputStyleViewInvisibles("OutputStyle Options", "View Invisibles", 0);

// "Record List Options"
CProfileInt ShowPreviewPane("Record List Options", "Show Preview Pane", 0);
CProfileInt PreviewPanePosition("Record List Options", "Preview Pane Position", 0);
// "Font Name" and "Font Size" occur in several sections; the section keeps the values apart.
CProfileString RecordListFontName("Record List Options", "Font Name", &DesktopSansFace);
CProfileInt RecordListFontSize("Record List Options", "Font Size", 8);
CProfileInt FirstRowHeight("Record List Options", "First Row Height", 250);
CProfileInt FirstColumnWidth("Record List Options", "First Column Width", 250);

// "Database Settings"
CProfileInt StartingRecordId("Database Settings", "Starting Record ID", 10);
CProfileInt RecordIdIncrement("Database Settings", "Record ID Increment", 10);
// A null text gives an empty list. Stop lists are not held in memory: Get loads the list anew each
// time, so a loop should fetch it once beforehand.
CProfileStopWordList AuthorStopList("Database Settings", "Author Stop List", nullptr);
// One word per line, here seven English and French articles. The item keeps the pointer and builds
// the list from it later, so the text must live as long as the item, as a literal does.
CProfileStopWordList GenericStopList("Database Settings", "Generic Stop List",
                                     "a\nan\nthe\nl\nla\nle\nles");
CProfileInt DiscardDuplicates("Database Settings", "Discard Duplicates", 0);
CProfileInt WarnDuplicates("Database Settings", "Warn Duplicates", 0);
CProfileInt LanguageSortId("Database Settings", "Language Sort ID", 1);

// "Edit Record Options"
CProfileString DefaultWorkform("Edit Record Options", "Default Workform", "Journal, Article");
CProfileString EditRecordFontName("Edit Record Options", "Font Name", &DesktopSerifFace);
CProfileInt EditRecordFontSize("Edit Record Options", "Font Size", 10);
CProfileInt ShowInvisibles("Edit Record Options", "Show Invisibles", 0);
CProfileInt ShowFieldNumbers("Edit Record Options", "Show Field Numbers", 1);
CProfileInt ShowEmptyFields("Edit Record Options", "Show Empty Fields", 1);
CProfileInt ShowListButtons("Edit Record Options", "Show List Buttons", 1);
CProfileInt ShowRecordToolbar("Edit Record Options", "Show Record Toolbar", 1);
CProfileInt UrlPaneHeight("Edit Record Options", "URL Pane Height", 0);

// "Preview"
CProfileInt PreviewDisplayedRecords("Preview", "Displayed Records", 0);

// "Internet Options"
CProfileInt InternetIncludedFields("Internet Options", "Included Fields", 1);
CProfileInt InternetDiscardResults("Internet Options", "Discard Results", 1);
CProfileInt InternetSaveResults("Internet Options", "Save Results", 0);
CProfileInt InternetRangeType("Internet Options", "Range Type", 0);
CProfileInt InternetPromptForRange("Internet Options", "Prompt for Range", 0);
// The count is a value of its own, so changing the option above leaves it as it was.
CProfileInt InternetPromptForRangeCount("Internet Options", "Prompt for Range Count", 100);
CProfileInt InternetSortId("Internet Options", "Sort ID", 1);
CProfileInt InternetSortAscending("Internet Options", "Sort Ascending", 1);
// A new item also needs its extern line in the header to be reachable elsewhere, and a section and
// name pair not yet in use: two integer or text items on one pair would hold separate values and
// miss each other's changes.
CProfileInt InternetLogFileView("Internet Options", "Log File View", 0);

} // namespace qx::settings
