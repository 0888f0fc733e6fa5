// The settings items that the foundation and the program's shell declare (the record
// store's structured items, "Custom Sort" and "Duplicate Detection", sit beside their types
// in the database library). Other subsystems declare their own items beside their code.
#pragma once

#include "foundation/profile_items.h"

namespace qx::settings {

// "Application Options"
extern CProfileInt ShowSplashScreen;
extern CProfileInt ReloadLastFile;
extern CProfileInt ShowToolTips;
extern CProfileInt OpenFilesReadOnly;

// "Directories"
extern CProfileString DatabaseFilePath;
extern CProfileString WorkformFilePath;
extern CProfileString OutputStyleFilePath;
extern CProfileString ListsFilePath;
extern CProfileString ConfigFilePath;
extern CProfileString ExpressionsFilePath;
extern CProfileString InitialApplicationPath;
extern CProfileString InitialDatabasePath;
extern CProfileString InitialWorkformPath;
extern CProfileString InitialOutputStylePath;
extern CProfileString InitialListsPath;
extern CProfileString InitialTextPath;

// "OutputStyle Options"
extern CProfileString OutputStyleFontName;
extern CProfileInt OutputStyleFontSize;
extern CProfileInt OutputStyleViewInvisibles;

// "Record List Options"
extern CProfileInt ShowPreviewPane;
extern CProfileInt PreviewPanePosition;
extern CProfileString RecordListFontName;
extern CProfileInt RecordListFontSize;
extern CProfileInt FirstRowHeight;
extern CProfileInt FirstColumnWidth;

// "Database Settings"
extern CProfileInt StartingRecordId;
extern CProfileInt RecordIdIncrement;
extern CProfileStopWordList AuthorStopList;
extern CProfileStopWordList GenericStopList;
extern CProfileInt DiscardDuplicates;
extern CProfileInt WarnDuplicates;
extern CProfileInt LanguageSortId;

// "Edit Record Options"
extern CProfileString DefaultWorkform;
extern CProfileString EditRecordFontName;
extern CProfileInt EditRecordFontSize;
extern CProfileInt ShowInvisibles;
extern CProfileInt ShowFieldNumbers;
extern CProfileInt ShowEmptyFields;
extern CProfileInt ShowListButtons;
extern CProfileInt ShowRecordToolbar;
extern CProfileInt UrlPaneHeight;

// "Preview"
extern CProfileInt PreviewDisplayedRecords;

// "Internet Options"
extern CProfileInt InternetIncludedFields;
extern CProfileInt InternetDiscardResults;
extern CProfileInt InternetSaveResults;
extern CProfileInt InternetRangeType;
extern CProfileInt InternetPromptForRange;
extern CProfileInt InternetPromptForRangeCount;
extern CProfileInt InternetSortId;
extern CProfileInt InternetSortAscending;
extern CProfileInt InternetLogFileView;

} // namespace qx::settings
