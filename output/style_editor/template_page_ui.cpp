/*
 * Runs a page that edits a style's templates per reference type: a type list on the left, template
 * editors and a read-only preview on the right. Picking a type goes through ChangeType, which
 * saves the editors under the old type, loads the new one and rebuilds the preview. Changes
 * reported by the style go to the refresher, which a timer drives until it needs no more ticks.
 * Menu commands arrive in HandleCommand and mostly insert text into the target editor. FinishInit
 * must run once the editors exist, and before the page is used.
 */
#include "output/style_editor/template_page_ui.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include <chrono>

#include "database/fields/workform_list.h"
#include "foundation/styled_text/paige_edit_ui.h"
#include "foundation/styled_text/styled_exchange.h"
#include "foundation/styled_text/styled_exchange_ui.h"
#include "output/style_editor/form_page_ui.h"
#include "output/style_editor/insert_field_dialog_ui.h"
#include "output/style_editor/reference_type_list_ui.h"
#include "resources/command_ids.h"
#include "styles/output_style_doc.h"

namespace qx {

namespace {

constexpr int kTickMs = 100;

// A steady clock, so changes to the system time don't disturb the refresh delay. The 32-bit value
// wraps after about 49.7 days, so only differences between two readings mean something.
std::uint32_t NowMs()
{
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The exchange reads faces and sizes equal to the view's default font as "default".
class DefaultFontScope {
public:
    // The font set before is not saved, so scopes must not be nested: the end of an inner one
    // would reset the font for the rest of the outer one.
    DefaultFontScope(const std::string& face, int size)
    {
        SetStyledTextDefaultFont(face.c_str(), size);
    }
    ~DefaultFontScope() { ResetStyledTextDefaultFont(); }
    DefaultFontScope(const DefaultFontScope&) = delete;
    DefaultFontScope& operator=(const DefaultFontScope&) = delete;
};

} // namespace

StyleTemplatePage::PageRefresher::PageRefresher(StyleTemplatePage& page)
    : PreviewRefresher(&NowMs), m_page(page)
{
}

// Saves first because the preview is built from the style, not from the editors; otherwise it
// would lag behind what was just typed.
void StyleTemplatePage::PageRefresher::Refresh()
{
    m_page.SaveData();
    m_page.RebuildPreview();
}

StyleTemplatePage::StyleTemplatePage(wxWindow* parent, COutputStyleDoc& style,
                                     TemplatePageHost& host, bool inText)
    : wxPanel(parent), m_style(style), m_host(host), m_inText(inText),
      m_list(new ReferenceTypeListBox(this, wxID_ANY,
                                      [this](ReferenceType type) { return HasOwnTemplate(type); })),
      m_refresher(*this), m_timer(this)
{
    Bind(wxEVT_TIMER, &StyleTemplatePage::OnTimer, this);
    // Sent for the user's choices only; SetSelection in code does not raise it, which is why
    // SelectReferenceType calls ChangeType itself.
    m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
        const int selection = m_list->GetSelection();
        if (selection != wxNOT_FOUND)
            ChangeType(m_list->TypeAt(static_cast<std::size_t>(selection)));
    });
}

StyleTemplatePage::~StyleTemplatePage()
{
    m_timer.Stop();
}

void StyleTemplatePage::FinishInit(wxSizer* editors, wxSizer* bottom,
                                   const AnchoredControls& anchored)
{
    m_preview = MakeEditor();
    m_preview->SetReadOnly(true);
    // The bibliography preview keeps its height: it starts with room for an entry or two.
    if (!m_inText)
        m_preview->SetMinSize(wxSize(-1, StyledTextHeight(*this, 6)));

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_ANY, wxS("&Reference Type:")), 0, wxBOTTOM, 4);
    left->Add(m_list, 1, wxEXPAND);

    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(editors, 2, wxEXPAND);
    auto* previewLabel = new wxStaticText(this, wxID_ANY, wxS("Preview:"));
    right->Add(previewLabel, 0, wxTOP | wxBOTTOM, 4);
    right->Add(m_preview, 1, wxEXPAND);

    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    columns->Add(left, 0, wxEXPAND | wxRIGHT, 10);
    columns->Add(right, 1, wxEXPAND);
    m_list->SetMinSize(wxSize(200, -1));

    auto* page = new wxBoxSizer(wxVERTICAL);
    page->Add(columns, 1, wxEXPAND | wxALL, 10);
    page->Add(bottom, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizer(page);
    // The sizers place the controls once, at the page's minimum size. The anchors are attached
    // afterwards and take over from there, so this layout has to come before Attach and
    // AddControl.
    SetClientSize(page->GetMinSize());
    wxPanel::Layout();
    m_anchors.Attach(this);
    m_anchors.AddControl(m_list->GetId(), kAnchorStretchDown);
    // The in-text page shares extra height two to one between editors and preview, like the sizer
    // proportions above; the bibliography preview only moves down.
    m_anchors.AddControl(previewLabel->GetId(), m_inText ? kAnchorMoveTwoThirds : kAnchorMoveDown);
    m_anchors.AddControl(m_preview->GetId(),
                         kAnchorStretchRight | (m_inText ? kAnchorLastThird : kAnchorMoveDown));
    for (const auto& [control, flags] : anchored)
        m_anchors.AddControl(control->GetId(), flags);
    m_anchored = true;

    m_list->SetItems(ReferenceTypeListBox::WorkformItems());
    m_list->SetSelection(m_list->IndexOfType(kDefaultReferenceType));
    LoadData();
    // Listening starts after the first load, so the page gets no notifications while it is still
    // being filled.
    m_style.AddListener(this);
    RebuildPreview();
}

// Once the anchors are in charge the sizer must not run again, as it would undo the positions they
// have set.
bool StyleTemplatePage::Layout()
{
    if (!m_anchored)
        return wxPanel::Layout();
    const wxSize size = GetClientSize();
    m_anchors.Resize(size.x, size.y);
    return true;
}

CPaigeEdit* StyleTemplatePage::MakeEditor()
{
    auto* editor = new CPaigeEdit(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxRE_MULTILINE | wxBORDER_SIMPLE);
    editor->SetMinSize(wxSize(-1, StyledTextHeight(*this, 3)));
    editor->SetDefaultFont(&m_host.DefaultFontFace(), &m_host.DefaultFontSize());
    editor->ShowInvisibles(m_host.InvisiblesShown());
    editor->SetNotifyMask(CPaigeEdit::kNotifyFocus);
    editor->Bind(wxEVT_PAIGE_CHANGED, [this, editor](wxCommandEvent&) {
        // Text put in by code is not an edit: without this test, loading a type or refilling the
        // preview would mark the style as modified.
        if (m_loading || editor == m_preview)
            return;
        m_modified[editor] = true;
        m_style.SetModifiedFlag();
    });
    editor->Bind(wxEVT_PAIGE_FOCUS, [this, editor](wxCommandEvent&) { OnStyledFocus(editor); });
    // The window's menu, not the text control's own: the view above shows it.
    editor->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& event) {
        // Sent on as a copy that names this page as its source. The original is not skipped, so
        // the control's own menu stays closed.
        wxContextMenuEvent passed(event);
        passed.SetEventObject(this);
        if (GetParent())
            GetParent()->ProcessWindowEvent(passed);
    });
    return editor;
}

void StyleTemplatePage::OnStyledFocus(CPaigeEdit* control)
{
    m_host.SetCurrentStyledControl(control);
}

// Clearing the modified flag comes last, so freshly loaded text counts as unchanged whatever
// happened while it was set.
void StyleTemplatePage::LoadEditor(CPaigeEdit& editor, const CStyledString& text)
{
    m_loading = true;
    {
        DefaultFontScope font(m_host.DefaultFontFace(), m_host.DefaultFontSize());
        SetControlStyledText(editor, text);
    }
    m_loading = false;
    m_modified[&editor] = false;
}

// Uses the same default font as LoadEditor. With a different one, text loaded as "default" would
// read back with a face and size of its own.
CStyledString StyleTemplatePage::ReadEditor(const CPaigeEdit& editor) const
{
    DefaultFontScope font(m_host.DefaultFontFace(), m_host.DefaultFontSize());
    CStyledString text;
    ReadControlStyledText(editor, text);
    return text;
}

// An editor that has no entry yet counts as unmodified; find is used so that asking doesn't add
// one.
bool StyleTemplatePage::IsModified(const CPaigeEdit* editor) const
{
    const auto it = m_modified.find(editor);
    return it != m_modified.end() && it->second;
}

// A type without a workform of its own gets the field labels of the default definition.
FieldLabels StyleTemplatePage::Labels() const
{
    const WorkformDefinition* workform = TheWorkformList().FindById(static_cast<int16_t>(m_type));
    if (!workform)
        workform = TheWorkformList().GetDefaultDefinition();
    return TemplateTokenTable::LabelsOf(*workform);
}

// Returns false both when the type isn't listed and when the current edits can't be saved; in the
// second case ChangeType puts the old row back.
bool StyleTemplatePage::SelectReferenceType(ReferenceType type)
{
    const int index = m_list->IndexOfType(type);
    if (index == wxNOT_FOUND)
        return false;
    m_list->SetSelection(index);
    return ChangeType(type);
}

bool StyleTemplatePage::ChangeType(ReferenceType type)
{
    if (type == m_type)
        return true;
    // Must run while m_type is still the old type, or the edits would be stored under the new one.
    // On a refusal the list returns to the old row, so it keeps matching the editors.
    if (!SaveData()) {
        m_list->SetSelection(m_list->IndexOfType(m_type));
        return false;
    }
    m_type = type;
    LoadData();
    if (CPaigeEdit* first = TargetEditor()) {
        first->SetSel(0, 0);
        first->ShowPosition(0);
    }
    RebuildPreview();
    // Saving may have changed which types have a template of their own, and bold is decided only
    // while drawing.
    m_list->Refresh();
    return true;
}

// Takes over the type chosen on the sibling page, if there is one, so both pages show the same
// type when the user switches between them.
void StyleTemplatePage::PageShown()
{
    if (const auto sibling = m_host.SiblingType(*this); sibling && *sibling != m_type)
        SelectReferenceType(*sibling);
    m_refresher.Resume();
}

bool StyleTemplatePage::PageLeft()
{
    // Suspended before saving, so that notifications caused by the save reach a refresher that is
    // already at rest. The result tells the caller whether the edits were accepted.
    m_refresher.Suspend();
    return SaveData();
}

// Does not rebuild the preview here: the refresher decides when that is due, and the timer gives
// it the chance.
int StyleTemplatePage::OnSourceNotify(uint32_t hint, CObject*)
{
    m_refresher.OnNotify(hint);
    ScheduleTimer();
    return 0;
}

void StyleTemplatePage::ScheduleTimer()
{
    // A running timer is left alone. Restarting it would put off the tick, and notifications every
    // 50 ms could then hold back a 100 ms tick for as long as they kept coming.
    if (m_refresher.IdleWanted() && !m_timer.IsRunning())
        m_timer.Start(kTickMs);
}

void StyleTemplatePage::OnTimer(wxTimerEvent&)
{
    m_refresher.OnTimer();
    if (!m_refresher.IdleWanted())
        m_timer.Stop();
}

// Returns true when the id is one of the page's commands, even if there was no editor to act on,
// and false so that the caller can try elsewhere. Ids outside the switch are looked up among the
// field format commands.
bool StyleTemplatePage::HandleCommand(unsigned id)
{
    using namespace StyleEditorCommand;
    switch (id) {
    case ID_STYLE_INSERT_FIELD:
        InsertField();
        return true;
    case kBeginGroup:
        InsertText(std::string(1, kGroupStartChar));
        return true;
    case kEndGroup:
        InsertText(std::string(1, kGroupEndChar));
        return true;
    case kFieldSeparator:
        InsertText(std::string(1, kFieldSeparatorChar));
        return true;
    case kTab:
        InsertText("\t");
        return true;
    case kLineBreak:
        InsertText("\n");
        return true;
    case kParagraphBreak:
        InsertText("\r");
        return true;
    case kPageBreak:
        // Goes through InsertBreak instead of InsertText, since a page break is not inserted as a
        // character here.
        if (CPaigeEdit* editor = TargetEditor()) {
            editor->SetFocus();
            editor->InsertBreak(CPaigeEdit::kPageBreak);
        }
        return true;
    case kInTextSettings:
    case kBibliographySettings:
        RunSettings();
        return true;
    default:
        break;
    }
    if (const FieldFormatCommand* command = FindFieldFormatCommand(id)) {
        RunFieldFormat(*command);
        return true;
    }
    return false;
}

void StyleTemplatePage::InsertText(const std::string& text)
{
    CPaigeEdit* editor = TargetEditor();
    if (!editor)
        return;
    // The focus returns to the editor so that typing can go on there; selected text is replaced by
    // the insertion.
    editor->SetFocus();
    editor->ReplaceSel(text);
}

void StyleTemplatePage::InsertField()
{
    // The dialog offers the field labels of the current type, so it isn't opened without a
    // selected row.
    if (m_list->GetSelection() == wxNOT_FOUND)
        return;
    CInsertFieldDlg dialog(Labels(), m_inText, this);
    if (dialog.ShowModal() == wxID_OK)
        InsertFieldItem(dialog.GetChosenItem());
}

void StyleTemplatePage::InsertFieldItem(const std::string& item)
{
    InsertText(InsertFieldToken(item));
}

void StyleTemplatePage::ShowInvisibles(bool show)
{
    // MakeEditor creates its editors as direct children of this panel, so this loop reaches the
    // template editors and the preview alike.
    for (wxWindow* child : GetChildren()) {
        if (auto* editor = dynamic_cast<CPaigeEdit*>(child))
            editor->ShowInvisibles(show);
    }
}

} // namespace qx
