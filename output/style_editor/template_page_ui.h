// StyleTemplatePage: what the two pages of the style editor share: the list of reference types
// on the left, the page's template editors and its preview on the right, the commands that
// insert field tokens and special characters, the field-format and settings sheets, and the
// preview refresh 500 ms after the last change of the style.
//
// The page is laid out once at its smallest size; as it grows the list follows the height,
// the editors and the preview the width, and the height goes to the editors and preview by
// their anchors (control_anchor_layout_ui.h): a third each on the in-text page, all of it to
// the definition on the bibliography page, whose preview keeps its height.
//
// The templates of the current reference type move between editors and style on a save
// (SaveData: a type change, leaving the tab, the view's UpdateData, every preview refresh)
// and a load (LoadData). The pages differ in their editors and in which formats they edit.
#pragma once

#include <wx/panel.h>
#include <wx/timer.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/tasks/notification.h"
#include "foundation/views/control_anchor_layout_ui.h"
#include "styles/editor/field_format_commands.h"
#include "styles/editor/preview_refresher.h"
#include "styles/editor/template_editing.h"
#include "styles/templates/template_codes.h"

class wxSizer;

namespace qx {

class COutputStyleDoc;
class CPaigeEdit;
class CView;
class ReferenceTypeListBox;
class StyleTemplatePage;

// Command ids of the pages.
namespace StyleEditorCommand {
inline constexpr unsigned kBeginGroup = 33972;
inline constexpr unsigned kEndGroup = 33973;
inline constexpr unsigned kFieldSeparator = 33982;
inline constexpr unsigned kTab = 33986;
inline constexpr unsigned kLineBreak = 33983;
inline constexpr unsigned kParagraphBreak = 33985;
inline constexpr unsigned kPageBreak = 33984;
inline constexpr unsigned kInTextSettings = 2175;
inline constexpr unsigned kBibliographySettings = 2352;
} // namespace StyleEditorCommand

// What a page asks of the view that holds it.
class TemplatePageHost {
public:
    virtual ~TemplatePageHost() = default;
    // A styled-text control of a page got the focus.
    virtual void SetCurrentStyledControl(CPaigeEdit* control) = 0;
    virtual bool InvisiblesShown() const = 0;
    // The default font of text without a format of its own.
    virtual const std::string& DefaultFontFace() const = 0;
    virtual const int& DefaultFontSize() const = 0;
    virtual CView* HostView() = 0;
    // The reference type the other page shows.
    virtual std::optional<ReferenceType> SiblingType(const StyleTemplatePage& asking) const = 0;
};

class StyleTemplatePage : public wxPanel, public NotificationListener {
public:
    StyleTemplatePage(wxWindow* parent, COutputStyleDoc& style, TemplatePageHost& host,
                      bool inText);
    ~StyleTemplatePage() override;

    ReferenceType GetReferenceType() const { return m_type; }
    // Selects the type's item and changes to it: saves first (on refusal the old item is
    // selected again and the answer is false), loads, and rebuilds the preview at once.
    bool SelectReferenceType(ReferenceType type);

    // Editors into the style (false when something was refused), and back.
    virtual bool SaveData() = 0;
    virtual void LoadData() = 0;
    virtual void RebuildPreview() = 0;
    // The editor inserted text goes to.
    virtual CPaigeEdit* TargetEditor() = 0;

    // The tab was shown: the sibling's reference type is taken over, and a change that came
    // while the tab was hidden refreshes the preview. The tab is left: the page saves.
    void PageShown();
    bool PageLeft();

    // Runs a command of the pages; false for ids that are not theirs.
    bool HandleCommand(unsigned id);
    // Replaces the target editor's selection by `text` (stored bytes).
    void InsertText(const std::string& text);
    // Inserts the token of an Insert Field item.
    void InsertFieldItem(const std::string& item);
    void ShowInvisibles(bool show);

    ReferenceTypeListBox* GetList() const { return m_list; }
    CPaigeEdit* GetPreview() const { return m_preview; }
    const PreviewRefresher& Refresher() const { return m_refresher; }
    // Field labels of the current type's workform.
    FieldLabels Labels() const;

    int OnSourceNotify(uint32_t hint, CObject* object) override;
    // Moves the controls by their anchors for the page's size.
    bool Layout() override;

protected:
    // A control of the page and the ControlAnchor flags it follows the page's size with.
    using AnchoredControls = std::vector<std::pair<wxWindow*, std::uint32_t>>;
    // Lays out list, editors and preview, and the controls below them, at the page's smallest
    // size and anchors them there (`anchored`: the page's own controls); fills the list, loads
    // the "<Default>" templates, registers with the style and fills the preview.
    void FinishInit(wxSizer* editors, wxSizer* bottom, const AnchoredControls& anchored);
    // Window ids stay automatic: the main frame disables child windows whose ids name
    // commands nobody handles.
    CPaigeEdit* MakeEditor();
    void LoadEditor(CPaigeEdit& editor, const CStyledString& text);
    CStyledString ReadEditor(const CPaigeEdit& editor) const;
    bool IsModified(const CPaigeEdit* editor) const;
    void ClearModified(const CPaigeEdit* editor) { m_modified[editor] = false; }
    virtual bool HasOwnTemplate(ReferenceType type) const = 0;
    virtual void RunFieldFormat(const FieldFormatCommand& command) = 0;
    virtual void RunSettings() = 0;
    // The focus moved to one of the page's editors or its preview.
    virtual void OnStyledFocus(CPaigeEdit* control);

    COutputStyleDoc& m_style;
    TemplatePageHost& m_host;
    const bool m_inText;
    ReferenceType m_type = kDefaultReferenceType;
    ReferenceTypeListBox* m_list;
    CPaigeEdit* m_preview = nullptr;

private:
    class PageRefresher : public PreviewRefresher {
    public:
        explicit PageRefresher(StyleTemplatePage& page);

    protected:
        void Refresh() override;

    private:
        StyleTemplatePage& m_page;
    };

    bool ChangeType(ReferenceType type);
    void InsertField();
    void OnTimer(wxTimerEvent& event);
    void ScheduleTimer();

    PageRefresher m_refresher;
    wxTimer m_timer;
    ControlAnchorLayout m_anchors;
    bool m_anchored = false;
    bool m_loading = false;
    std::map<const CPaigeEdit*, bool> m_modified;
};

} // namespace qx
