// The Options sheet (Tools > Options...): the General page (splash screen, reload last file,
// status bar, tool tips, and Edit Defaults, which opens the Default Database Settings sheet),
// the File Locations page (the folder lists of databases, workforms, output styles and lists,
// and the folder of saved search expressions) and the Internet Search page
// (internet_options_page_ui.h). OK stores the values (options_values.h), shows or hides the main
// window's status bar at once, rebuilds the folder lists and tells the open remote searches
// (kHintInternetOptionsChanged, internet_options_hint.h); Cancel changes nothing.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "app/options/options_values.h"
#include "database/pages/settings_page_ui.h"

class wxCheckBox;
class wxFrame;
class wxTextCtrl;

namespace qx {

class CDatabaseSettingsSheet;
class CDocManager;

class CGeneralPage : public CSettingsPage {
public:
    static constexpr int kDialogId = 3092;
    static constexpr int kEditDefaultsId = 2133;

    CGeneralPage(wxWindow* parent, const OptionsValues& values);
    wxString GetPageTitle() const override { return wxS("General"); }
    // Copies the four check boxes into `values`.
    void Read(OptionsValues& values) const;
    wxCheckBox* GetSplash() const { return m_splash; }
    wxCheckBox* GetReload() const { return m_reload; }
    wxCheckBox* GetStatusBar() const { return m_statusBar; }
    wxCheckBox* GetToolTips() const { return m_toolTips; }

private:
    wxCheckBox* m_splash;
    wxCheckBox* m_reload;
    wxCheckBox* m_statusBar;
    wxCheckBox* m_toolTips;
};

// Asks for a folder ("Choose Directory"); false for Cancel. Tests install their own.
using FolderChooser = std::function<bool(wxWindow* parent, std::string& folder)>;
void SetFolderChooser(FolderChooser chooser);

class CFileLocationsPage : public CSettingsPage {
public:
    static constexpr int kDialogId = 3088;
    enum Field { kDatabases, kWorkforms, kOutputStyles, kLists, kExpressions, kFieldCount };
    static constexpr std::array<int, kFieldCount> kEditIds = {2192, 2196, 2195, 2194, 2193};
    static constexpr std::array<int, kFieldCount> kBrowseIds = {2051, 2055, 2054, 2053, 2052};

    CFileLocationsPage(wxWindow* parent, const OptionsValues& values);
    wxString GetPageTitle() const override { return wxS("File Locations"); }
    // Takes the search-expressions folder, making it when it is missing; refuses (with the
    // message why) one that is no folder or cannot be made (TakeExpressionsFolder).
    bool SavePage() override;
    void Read(OptionsValues& values) const;
    wxTextCtrl* GetEdit(Field field) const { return m_edits[field]; }
    // The browse button of the field: the four lists gain the chosen folder, the
    // search-expressions field becomes it.
    void BrowseForFolder(Field field);

private:
    std::array<wxTextCtrl*, kFieldCount> m_edits{};
};

// The sheet with the three pages, loaded from `values`.
void BuildOptionsSheet(CDatabaseSettingsSheet& sheet, const OptionsValues& values);
void ReadOptionsSheet(const CDatabaseSettingsSheet& sheet, OptionsValues& values);
// The Options command over the main window `frame` (its status bar) and the documents of
// `manager` (may be null: nobody is told); true after OK.
bool RunOptions(wxFrame* frame, const CDocManager* manager = nullptr);

} // namespace qx
