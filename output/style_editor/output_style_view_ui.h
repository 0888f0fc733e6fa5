// COutputStyleView: the view of an output style document: a tabbed sheet with the
// "In-Text Citations" and "Bibliography" pages, above them the editor's bar (Insert Field,
// Insert Special, Configure Fields and the character formats). The view acts on the
// styled-text control of either page that last had the focus (its "current styled control"),
// routes the pages' commands to the page shown, and keeps the view-wide options: invisible
// characters shown, and the default font of text without a format of its own.
//
// Settings ("OutputStyle Options"): "View Invisibles" (0), "Default Font Name" ("Times New
// Roman"), "Default Font Size" (10).
#pragma once

#include <wx/panel.h>

#include <cstdint>
#include <memory>
#include <string>

#include "output/style_editor/template_page_ui.h"
#include "platform/docview/view.h"
#include "styles/editor/text_attribute_rules.h" // FontSheetData

class wxMenu;
class wxToggleButton;

namespace qx {

class CFrame;
class COutputStyleView_Intext;
class COutputStyleView_Workform;
class CPropertySheetView;

class COutputStyleView : public wxPanel, public CView, public TemplatePageHost {
public:
    static constexpr uint32_t kHintDefaultFontChanged = 33283;

    COutputStyleView(wxWindow* parent, COutputStyleDoc& style);
    ~COutputStyleView() override;

    void OnUpdate(CView* sender, uint32_t hint, CObject* object) override;
    bool UpdateData(bool saveAndValidate) override;
    // Leaving the view stores the templates of the page shown.
    void OnActivateView(bool activate, CView* activated, CView* deactivated) override;

    // The view factory of the output style template (its parent is the frame's window).
    static CView* Create(CFrame& frame, CDocument& doc);

    COutputStyleView_Intext* GetInTextPage() const { return m_inText; }
    COutputStyleView_Workform* GetBibliographyPage() const { return m_bibliography; }
    StyleTemplatePage* GetActivePage() const;
    // Shows page 0 (in-text) or 1 (bibliography), saving the page left.
    void SelectPage(int index);
    CPaigeEdit* GetCurrentStyledControl() const { return m_current; }

    // Runs a command of the view or of the page shown; false for an unknown id.
    bool RunCommand(unsigned id);
    // The Font sheet's data for the current control's selection, and what its OK does.
    FontSheetData ReadFontSheetData();
    void ApplyFontSheet(const FontSheetData& data);
    // Toggles a style bit over the current control's selection (bold, italic, ...).
    void ToggleAttribute(std::uint32_t bit);
    // The window's context menu (Cut to Select All, Font..., Insert Field, Insert Symbol,
    // Properties), each item enabled as its command is now; and that menu shown at `point`
    // (view coordinates), its commands going to the window. The pages' text controls show it
    // instead of their own.
    std::unique_ptr<wxMenu> MakeContextMenu();
    void ShowContextMenu(const wxPoint& point);

    // TemplatePageHost
    void SetCurrentStyledControl(CPaigeEdit* control) override;
    bool InvisiblesShown() const override { return m_showInvisibles; }
    const std::string& DefaultFontFace() const override;
    const int& DefaultFontSize() const override;
    CView* HostView() override { return this; }
    std::optional<ReferenceType> SiblingType(const StyleTemplatePage& asking) const override;

private:
    wxSizer* MakeBar();
    void PopupCommandMenu(wxWindow* button, bool fields);
    void RegisterCommands();
    // The frame when there is one, else the view itself.
    CCmdTarget& CommandTarget();
    void ToggleInvisibles();
    void InsertSymbol();
    // The Font Properties sheet over the current control's selection.
    void RunFontSheet();

    COutputStyleDoc& m_style;
    CPropertySheetView* m_sheet = nullptr;
    COutputStyleView_Intext* m_inText = nullptr;
    COutputStyleView_Workform* m_bibliography = nullptr;
    bool m_showInvisibles;
    CPaigeEdit* m_current = nullptr;
    wxToggleButton* m_invisiblesButton = nullptr;
};

} // namespace qx
