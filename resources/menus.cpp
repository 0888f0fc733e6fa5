#include "resources/menus.h"

#include <array>

#include "resources/command_ids.h"

namespace qx {

namespace {

// The database in front imports the page a browser shows (its document's command).
constexpr unsigned kImportWebPage = 34019;

constexpr MenuItemResource kMainMenu[] = {
    {kMenuPopup, "&File"},
    {ID_FILE_NEW, "&New\tCtrl+N"},
    {ID_FILE_OPEN, "&Open...\tCtrl+O"},
    {0, nullptr},
    {ID_FILE_DELETE, "&Delete..."},
    {ID_CONVERT_FILE, "&Convert File..."},
    {ID_REBUILD_DATABASE, "&Rebuild Database..."},
    {ID_IMPORT_TEXT_FILE, "Import Text &File..."},
    {kImportWebPage, "Import &Web Page..."},
    {0, nullptr},
    // The bibliography of the record list in front (Ctrl+P previews it).
    {ID_PREVIEW_BIBLIOGRAPHY, "Print &Bibliography...\tCtrl+P"},
    {ID_PREVIEW_SUBJECT_BIBLIOGRAPHY, "Print S&ubject Bibliography"},
    {ID_FILE_PRINT_PREVIEW, "Print Pre&view"},
    {ID_SAVE_BIBLIOGRAPHY, "&Save Bibliography..."},
    {ID_FILE_PRINT_SETUP, "&Print Setup..."},
    {0, nullptr},
    {kMenuRecentFiles, nullptr},
    {ID_APP_EXIT, "E&xit"},
    {kMenuEnd, nullptr},
    {kMenuPopup, "&View"},
    {kMenuPopup, "&Toolbars"},
    {ID_VIEW_STANDARD_BAR, "&Standard"},
    {ID_VIEW_TEXT_BAR, "&Text"},
    {ID_VIEW_BIBLIOGRAPHY_BAR, "&Bibliography"},
    {ID_VIEW_COPY_SPECIAL_BAR, "&Copy Special"},
    {0, nullptr},
    {ID_VIEW_CUSTOMIZE, "C&ustomize..."},
    {kMenuEnd, nullptr},
    {ID_VIEW_STATUS_BAR, "&Status Bar"},
    {kMenuEnd, nullptr},
    {kMenuPopup, "&Tools"},
    {ID_INTERNET_SEARCH, "&Internet Search"},
    {ID_PUBMED_SEARCH, "&PubMed Search"},
    {0, nullptr},
    // The marked records of the database in front.
    {ID_GLOBAL_EDIT, "Global &Edit..."},
    {ID_GLOBAL_FIND_REPLACE, "Global &Find/Replace..."},
    {ID_GLOBAL_CHANGE_WORKFORM, "Global Change &Workform..."},
    {ID_GLOBAL_MOVE_FIELD, "Global Mo&ve Field..."},
    {0, nullptr},
    {ID_OPTIONS, "&Options..."},
    {kMenuEnd, nullptr},
    {kMenuPopup, "&Help"},
    {ID_HELP_FINDER, "&Contents and Index\tF1"},
    {ID_TECHNICAL_SUPPORT, "Technical &Support"},
    {ID_GUIDED_TOUR, "&Guided Tour"},
    {0, nullptr},
    {ID_APP_ABOUT, "&About Quillex"},
    {kMenuEnd, nullptr},
};

constexpr AcceleratorResource kAccelerators[] = {
    {true, false, 'N', ID_FILE_NEW},
    {true, false, 'O', ID_FILE_OPEN},
    {false, false, kKeyF1, ID_HELP_FINDER},
    {false, true, kKeyF1, ID_CONTEXT_HELP},
};

constexpr unsigned kFileBar[] = {
    ID_FILE_NEW,  ID_FILE_OPEN,  57603,        0, ID_FILE_PRINT, 0, ID_EDIT_CUT,
    ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_CLEAR};
constexpr unsigned kTextBar[] = {
    ID_FONT_NAME,      ID_FONT_SIZE,        ID_FONT_BOLD,      ID_FONT_ITALIC,
    ID_FONT_UNDERLINE, ID_FONT_SUPERSCRIPT, ID_FONT_SUBSCRIPT, 0,
    ID_INSERT_SYMBOL,  ID_SHOW_INVISIBLES};
constexpr unsigned kBibliographyBar[] = {ID_CONFIGURE_BIBLIOGRAPHY, ID_PREVIEW_BIBLIOGRAPHY,
                                         ID_PRINT_BIBLIOGRAPHY, ID_SAVE_BIBLIOGRAPHY};
constexpr unsigned kCopySpecialBar[] = {ID_CONFIGURE_COPY_SPECIAL, ID_COPY_FORMATTED,
                                        ID_COPY_INTEXT_CITATION};

constexpr ToolBarResource kToolBars[] = {
    {AFX_IDW_TOOLBAR, "File", kFileBar, true},
    {ID_TEXT_BAR, "Text", kTextBar, true},
    {ID_BIBLIOGRAPHY_BAR, "Bibliography", kBibliographyBar, false},
    {ID_COPY_SPECIAL_BAR, "Copy Special", kCopySpecialBar, false},
};

constexpr unsigned kButtonSet[] = {57600, 57601, 57603, 0,     57635, 57634, 57637, 57632, 0,
                                   57607, 57664, 0,     33925, 0,     33997, 34000, 33996, 33999,
                                   34004, 34002, 34001, 0,     33998, 34003, 0,     33770, 33987,
                                   33772, 33773, 33774, 0,     33988, 33768, 33989, 33990, 33991,
                                   0,     33783, 33781, 33784, 33782};

} // namespace

std::span<const MenuItemResource> MainFrameMenu()
{
    return kMainMenu;
}

std::span<const AcceleratorResource> MainFrameAccelerators()
{
    return kAccelerators;
}

std::span<const ToolBarResource> MainFrameToolBars()
{
    return kToolBars;
}

std::span<const unsigned> ToolBarButtonSet()
{
    return kButtonSet;
}

} // namespace qx
