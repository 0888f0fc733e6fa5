// CMainFrame: the program's main window. An MDI parent whose document windows are tabs; it
// shows the menu bar of the document window in front (its own, menu 128, when none is open)
// and the accelerators of the resources, four toolbars docked by wxAUI (their
// layout kept under "Toolbars\Main"), the status bar with the OVR, CAP and NUM panes, and
// remembers its placement. Commands go to the active document window, then the application.
// Closing it asks to save each modified document first; a Cancel keeps the program running.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include <wx/aui/aui.h>
#include <wx/aui/tabmdi.h>
#include <wx/timer.h>

namespace qx {

class CQuillexApp;

// The frame's window title, which other instances and tests look for.
inline constexpr const char* kMainFrameTitle = "Quillex 5";
// Where the bar layout is kept.
inline constexpr const char* kToolbarsSection = "Toolbars\\Main";

class CMainFrame : public wxAuiMDIParentFrame {
public:
    explicit CMainFrame(CQuillexApp& app);
    ~CMainFrame() override;

    wxAuiManager& GetBarManager() { return m_bars; }
    // The bar with that id (AFX_IDW_TOOLBAR, ID_TEXT_BAR, ID_BIBLIOGRAPHY_BAR,
    // ID_COPY_SPECIAL_BAR), or null.
    wxAuiToolBar* GetToolBar(unsigned barId) const;
    bool IsBarVisible(unsigned barId) const;
    void ShowBar(unsigned barId, bool show);
    // The bar's buttons (0 = separator), as the user last arranged them.
    std::vector<unsigned> GetBarButtons(unsigned barId) const;
    void SetBarButtons(unsigned barId, const std::vector<unsigned>& buttons);

    // The layout and the placement stored in the settings (placement: maximised when none).
    void LoadBarState();
    void SaveBarState();
    void ShowWithStoredPlacement();
    void SavePlacement();

    // The menu bar of a document window whose template names menu `menuId` (the main
    // window's own when there is no such menu), its recent files filled in; the caller owns it.
    wxMenuBar* MakeMenuBar(unsigned menuId);
    // The File menu's recent files, from the application's list.
    void UpdateRecentFilesMenu();

    // The overwrite mode the program keeps (Insert toggles it), shown as "OVR".
    bool IsOverwrite() const { return m_overwrite; }
    void SetOverwrite(bool on);
    // Sets the CAP, NUM and OVR panes from the keyboard and the overwrite mode.
    void UpdateIndicators();
    // "Quillex 5 - [active document]", or "Quillex 5" without one.
    void UpdateTitle();
    // Tool tips on or off as "Show ToolTips" says (checked again every quarter second, so a
    // change takes effect without a restart).
    void ApplyToolTipSetting();
    bool AreToolTipsOn() const { return m_toolTipsOn; }

    // Opens the files dropped on the window, in order.
    void OpenDroppedFiles(const std::vector<std::filesystem::path>& files);

    // The toolbar customisation dialog for `barId`.
    void RunCustomizeDialog(unsigned barId);

private:
    void BuildMenus();
    void BuildToolBars();
    void BuildStatusBar();
    wxAuiToolBar* MakeToolBar(unsigned barId, const std::vector<unsigned>& buttons);
    void OnMenu(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnMoveOrSize(wxEvent& event);
    void OnFontDropDown(wxCommandEvent& event);
    // The font name and size boxes: a choice runs the box's command through the active view
    // with the chosen text; the view's update sets what the box shows.
    void OnFontBox(wxCommandEvent& event);
    void OnFontBoxUpdate(wxUpdateUIEvent& event);
    bool HandleOwnCommand(unsigned id);
    bool UpdateOwnCommand(wxUpdateUIEvent& event);

    CQuillexApp& m_app;
    wxAuiManager m_bars;
    std::map<unsigned, std::vector<unsigned>> m_barButtons;
    wxTimer m_indicatorTimer;
    wxRect m_normalRect;
    bool m_overwrite = false;
    bool m_toolTipsOn = true;
    bool m_showingFontBox = false;
};

// What a font box (ID_FONT_NAME, ID_FONT_SIZE) shows while no view takes it: the record
// editor's font.
wxString DefaultFontBoxText(unsigned id);

} // namespace qx
