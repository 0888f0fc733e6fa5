/*
 * Hosts the two template pages in a notebook and runs their commands. RegisterCommands fills one
 * command table; the bar's field button and its popup menus reach it through RunCommand, while the
 * format buttons call the methods that the table's handlers also call. Text commands act on
 * m_current, which may be null and is tested first; page commands go to the page shown when they
 * run. A page can refuse to be left, and the default font, shared between views, changes only
 * after the page shown has been saved.
 */
#include "output/style_editor/output_style_view_ui.h"

#include <wx/button.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/tglbtn.h>
#include <wx/wrapsizer.h>

#include "foundation/profile_items.h"
#include "foundation/settings_table.h"
#include "foundation/styled_text/font_box_commands_ui.h"
#include "foundation/styled_text/insert_symbol_dialog_ui.h"
#include "foundation/styled_text/paige_edit_ui.h"
#include "foundation/styled_text/paige_format_ui.h"
#include "foundation/text/text_edge_ui.h"
#include "foundation/views/command_menu_ui.h"
#include "foundation/views/font_boxes.h"
#include "foundation/views/property_sheet_view_ui.h"
#include "foundation/window/window_ui.h"
#include "output/style_editor/bibliography_page_ui.h"
#include "output/style_editor/form_page_ui.h"
#include "output/style_editor/intext_page_ui.h"
#include "platform/docview/frame.h"
#include "platform/docview/mdi_frame_ui.h"
#include "platform/profile.h"
#include "resources/command_ids.h"
#include "styles/editor/font_page_ui.h"
#include "styles/editor/text_attribute_rules.h"
#include "styles/output_style_doc.h"

namespace qx {

namespace {

constexpr const char* kOptions = "OutputStyle Options";

// The setting is one object for the output style views, made at the first call and not at program
// start.
CProfileInt& ViewInvisiblesSetting()
{
    static CProfileInt setting(kOptions, "View Invisibles", 0);
    return setting;
}

// The default font of every output style view, read again by each new view.
struct DefaultFont {
    std::string face;
    int size = 10;
};
// DefaultFontFace and DefaultFontSize hand out references into this one object, so whoever keeps
// such a reference sees a new default font without being told.
DefaultFont& SharedDefaultFont()
{
    static DefaultFont font;
    return font;
}

// Since the object is shared, opening a view also refreshes the font that the views already open
// refer to. The face is cut to its first 31 bytes; a shorter name is taken whole.
void ReadDefaultFont()
{
    DefaultFont& font = SharedDefaultFont();
    font.face = settings::OutputStyleFontName.Get().substr(0, 31);
    font.size = GetProfileInt(kOptions, "Default Font Size", 10);
}

struct MenuEntry {
    unsigned id;
    const char* text;
};

// The Insert Special items: the character, then what it is.
constexpr MenuEntry kSpecialItems[] = {
    {StyleEditorCommand::kBeginGroup, "\xAB\tBegin Group"},
    {StyleEditorCommand::kEndGroup, "\xBB\tEnd Group"},
    {StyleEditorCommand::kFieldSeparator, "|\tField Separator"},
    {StyleEditorCommand::kTab, "->\tTab"},
    {StyleEditorCommand::kLineBreak, "\xAC\tLine Break"},
    {StyleEditorCommand::kParagraphBreak, "\xB6\tParagraph Break"},
    {StyleEditorCommand::kPageBreak, "...\tPage Break"},
};

struct AttributeButton {
    unsigned id;
    const char* label;
    const char* tip;
    std::uint32_t bit;
};

// These labels and tips are converted with Utf8ToWx, unlike the kSpecialItems texts, whose
// single-byte characters go through StringTableToWx. A new entry must use the encoding of its own
// table.
constexpr AttributeButton kAttributes[] = {
    {ID_FONT_BOLD, "B", "Toggle the selected text's bold attribute", EngineStyle::kBold},
    {ID_FONT_ITALIC, "I", "Toggle the selected text's italic attribute", EngineStyle::kItalic},
    {ID_FONT_UNDERLINE, "U", "Toggle the selected text's underline attribute",
     EngineStyle::kUnderline},
    {ID_FONT_SUPERSCRIPT, "x\u00B2", "Toggle the selected text's superscript attribute",
     EngineStyle::kSuperscript},
    {ID_FONT_SUBSCRIPT, "x\u2082", "Toggle the selected text's subscript attribute",
     EngineStyle::kSubscript},
};

// A menu item's label: the character and its name in two columns (a tab in a wx label would
// be read as a shortcut).
wxString SpecialLabel(const char* text)
{
    const std::string item(text);
    // For "|\tField Separator" the tab is at 1, which gives "|", six spaces and "Field Separator".
    // An entry must have a tab: without one, find gives npos, npos + 1 wraps to 0 and the whole
    // text would appear twice.
    const std::size_t tab = item.find('\t');
    return StringTableToWx(item.substr(0, tab)) + wxS("      ") +
           StringTableToWx(item.substr(tab + 1));
}

} // namespace

COutputStyleView::COutputStyleView(wxWindow* parent, COutputStyleDoc& style)
    : wxPanel(parent), m_style(style), m_showInvisibles(ViewInvisiblesSetting().Get() != 0)
{
    // Read before the pages are built, because they get this view as their host and can ask it for
    // the default font from then on.
    ReadDefaultFont();
    // The sheet fills its parent's client area: a panel of its own keeps it below the bar.
    auto* sheetHost = new wxPanel(this);
    m_sheet = new CPropertySheetView(sheetHost);
    wxNotebook* book = m_sheet->GetNotebook();
    m_inText = new COutputStyleView_Intext(book, style, *this);
    m_bibliography = new COutputStyleView_Workform(book, style, *this);
    // The order of these two calls fixes the page indexes: in-text is 0 and bibliography 1 in
    // GetActivePage, in SelectPage and in the page-changing handler below.
    m_sheet->AddPage(m_inText, wxS("In-Text Citations"), true);
    m_sheet->AddPage(m_bibliography, wxS("Bibliography"));

    book->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, [this](wxBookCtrlEvent& event) {
        const int old = event.GetOldSelection();
        StyleTemplatePage* left = old == 0   ? static_cast<StyleTemplatePage*>(m_inText)
                                  : old == 1 ? m_bibliography
                                             : nullptr;
        // A page that answers false to PageLeft vetoes the change and so stays in front with its
        // text.
        if (left && !left->PageLeft())
            event.Veto();
        else
            event.Skip();
    });
    book->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
        if (StyleTemplatePage* shown = GetActivePage())
            shown->PageShown();
        event.Skip();
    });

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(MakeBar(), 0, wxEXPAND | wxALL, 4);
    sizer->Add(sheetHost, 1, wxEXPAND);
    SetSizer(sizer);
    RegisterCommands();
    // Tab moves between the controls and never types into a template (Insert Special does).
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (!CycleTabFocus(event, *this))
            event.Skip();
    });
    // The window's menu; the pages' text controls pass their right-clicks on to here.
    Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& event) {
        // A menu asked for from the keyboard has no mouse position and comes as wxDefaultPosition;
        // it then opens near the view's top left corner. A mouse position is in screen coordinates
        // and is converted.
        const wxPoint at = event.GetPosition();
        ShowContextMenu(at == wxDefaultPosition ? wxPoint(5, 5) : ScreenToClient(at));
    });
    // The in-text page was selected before the page-changed handler was bound, so that handler did
    // not run for it and the page is told here.
    m_inText->PageShown();
}

COutputStyleView::~COutputStyleView() = default;

wxSizer* COutputStyleView::MakeBar()
{
    // Wraps in a narrow window rather than squeezing its buttons.
    auto* bar = new wxWrapSizer(wxHORIZONTAL);
    const auto addButton = [this, bar](unsigned id, const wxString& label, const wxString& tip) {
        // Command ids lie above the window id range: the buttons run them by name.
        (void)id;
        auto* button =
            new wxButton(this, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        button->SetToolTip(tip);
        bar->Add(button, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 4);
        return button;
    };
    addButton(ID_STYLE_INSERT_FIELD, wxS("Insert Field"), wxS("Insert a field (F5)"))
        ->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RunCommand(ID_STYLE_INSERT_FIELD); });
    auto* special = addButton(ID_STYLE_INSERT_SPECIAL, wxS("Insert Special \u25BE"),
                              wxS("Insert a special formatting character code"));
    special->Bind(wxEVT_BUTTON,
                  [this, special](wxCommandEvent&) { PopupCommandMenu(special, false); });
    auto* fields = addButton(ID_STYLE_CONFIGURE_FIELDS, wxS("Configure Fields \u25BE"),
                             wxS("Configure formatting for a field"));
    fields->Bind(wxEVT_BUTTON, [this, fields](wxCommandEvent&) { PopupCommandMenu(fields, true); });
    bar->AddSpacer(12);

    for (const AttributeButton& attribute : kAttributes) {
        auto* toggle = new wxToggleButton(this, wxID_ANY, Utf8ToWx(attribute.label),
                                          wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        toggle->SetToolTip(Utf8ToWx(attribute.tip));
        if (attribute.bit == EngineStyle::kBold)
            toggle->SetFont(toggle->GetFont().Bold());
        else if (attribute.bit == EngineStyle::kItalic)
            toggle->SetFont(toggle->GetFont().Italic());
        else if (attribute.bit == EngineStyle::kUnderline)
            toggle->SetFont(toggle->GetFont().Underlined());
        toggle->Bind(wxEVT_TOGGLEBUTTON,
                     [this, bit = attribute.bit](wxCommandEvent&) { ToggleAttribute(bit); });
        // The button follows the selection and not its own clicks. It is down only for
        // TriState::On, so a selection that is partly bold leaves B up, and so does having no
        // current control.
        toggle->Bind(wxEVT_UPDATE_UI, [this, bit = attribute.bit](wxUpdateUIEvent& event) {
            std::uint32_t bits = 0;
            std::uint32_t uniform = 0;
            if (m_current)
                PaigeGetStyleBits(m_current, bits, uniform);
            event.Check(m_current && StyleBitState(bit, bits, uniform) == TriState::On);
        });
        bar->Add(toggle, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 2);
    }
    bar->AddSpacer(10);
    auto* invisibles = new wxToggleButton(this, wxID_ANY, StringTableToWx("\xB6"),
                                          wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    // Kept because ID_SHOW_INVISIBLES can also switch the display, and ToggleInvisibles then has
    // to bring the button into step.
    m_invisiblesButton = invisibles;
    invisibles->SetToolTip(wxS("Toggle display of invisible characters"));
    invisibles->SetValue(m_showInvisibles);
    invisibles->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { ToggleInvisibles(); });
    bar->Add(invisibles, 0, wxRIGHT | wxALIGN_CENTER_VERTICAL, 4);
    addButton(ID_INSERT_SYMBOL, wxS("Sym&bol..."), wxS("Insert a symbol"))
        ->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { InsertSymbol(); });
    addButton(ID_FONT_DIALOG, wxS("F&ont..."), wxS("Font Properties"))
        ->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RunFontSheet(); });
    return bar;
}

void COutputStyleView::PopupCommandMenu(wxWindow* button, bool fields)
{
    // The menu can live on the stack because PopupMenu returns only once it has been dismissed.
    // Its items carry ids from WxIdOfCommand, which the handler must turn back with CommandOfWxId
    // before running them.
    wxMenu menu;
    if (fields) {
        for (const FieldFormatCommand& command : FieldFormatCommands())
            menu.Append(WxIdOfCommand(command.id), Utf8ToWx(command.text));
    } else {
        for (const MenuEntry& entry : kSpecialItems)
            menu.Append(WxIdOfCommand(entry.id), SpecialLabel(entry.text));
    }
    menu.Bind(wxEVT_MENU,
              [this](wxCommandEvent& event) { RunCommand(CommandOfWxId(event.GetId())); });
    // The button's height as the y offset opens the menu directly below the button.
    button->PopupMenu(&menu, 0, button->GetSize().y);
}

void COutputStyleView::RegisterCommands()
{
    // The handlers read m_current when they run, not when they are registered, so one registration
    // serves whichever control has the role at that moment.
    for (const unsigned id : {ID_EDIT_UNDO, ID_EDIT_REDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE,
                              ID_EDIT_CLEAR, ID_EDIT_SELECT_ALL}) {
        CCmdTarget::OnCommand(id, [this, id] {
            if (m_current)
                m_current->RunEditCommand(static_cast<int>(id));
        });
        CCmdTarget::OnUpdateCommand(id, [this, id](CCmdUI& update) {
            if (!m_current)
                return;
            // An empty answer means that the control does not decide about this command; the
            // update is then left untouched, as it is without a control.
            if (const auto enabled = m_current->IsEditCommandEnabled(static_cast<int>(id)))
                update.Enable(*enabled);
        });
    }
    for (const AttributeButton& attribute : kAttributes) {
        CCmdTarget::OnCommand(attribute.id, [this, bit = attribute.bit] { ToggleAttribute(bit); });
        CCmdTarget::OnUpdateCommand(attribute.id, [this, bit = attribute.bit](CCmdUI& update) {
            std::uint32_t bits = 0;
            std::uint32_t uniform = 0;
            if (!m_current) {
                update.SetCheck(0);
                return;
            }
            PaigeGetStyleBits(m_current, bits, uniform);
            // The TriState number is passed on as the check state, so the enum's values must match
            // what SetCheck takes. Unlike the bar's buttons, this also passes on a state that is
            // neither on nor off.
            update.SetCheck(static_cast<int>(StyleBitState(bit, bits, uniform)));
        });
    }
    for (const unsigned box : {ID_FONT_NAME, ID_FONT_SIZE}) {
        CCmdTarget::OnCommand(box, [this, box] {
            // Only a choice that was really applied gives the focus back to the text and marks the
            // style as modified.
            if (m_current && ApplyFontBoxChoice(*m_current, box)) {
                m_current->SetFocus();
                m_style.SetModifiedFlag();
            }
        });
        CCmdTarget::OnUpdateCommand(box, [this, box](CCmdUI& update) {
            if (!m_current)
                return;
            ShowFontBoxState(*m_current, box, update);
            update.Enable(true);
        });
    }
    CCmdTarget::OnCommand(ID_SHOW_INVISIBLES, [this] { ToggleInvisibles(); });
    CCmdTarget::OnUpdateCommand(
        ID_SHOW_INVISIBLES, [this](CCmdUI& update) { update.SetCheck(m_showInvisibles ? 1 : 0); });
    CCmdTarget::OnCommand(ID_INSERT_SYMBOL, [this] { InsertSymbol(); });
    CCmdTarget::OnCommand(ID_FONT_DIALOG, [this] { RunFontSheet(); });
    // The handlers below keep their own copy of this lambda, so it may be a local. The page is
    // looked up at each run, and without a page shown the command does nothing.
    const auto pageCommand = [this](unsigned id) {
        if (StyleTemplatePage* page = GetActivePage())
            page->HandleCommand(id);
    };
    for (const unsigned id : {ID_STYLE_INSERT_FIELD, StyleEditorCommand::kBeginGroup,
                              StyleEditorCommand::kEndGroup, StyleEditorCommand::kFieldSeparator,
                              StyleEditorCommand::kTab, StyleEditorCommand::kLineBreak,
                              StyleEditorCommand::kParagraphBreak, StyleEditorCommand::kPageBreak})
        CCmdTarget::OnCommand(id, [pageCommand, id] { pageCommand(id); });
    // The id is copied into the handler, which outlives the loop's reference to the command.
    for (const FieldFormatCommand& command : FieldFormatCommands())
        CCmdTarget::OnCommand(command.id, [pageCommand, id = command.id] { pageCommand(id); });
    // These two ids only open menus from the bar; they get no OnCommand handler here, just an
    // update handler that reports them as enabled.
    for (const unsigned id : {ID_STYLE_INSERT_SPECIAL, ID_STYLE_CONFIGURE_FIELDS})
        CCmdTarget::OnUpdateCommand(id, [](CCmdUI& update) { update.Enable(true); });
}

bool COutputStyleView::RunCommand(unsigned id)
{
    // The answer is that of OnCmdMsg: whether a handler took the command.
    return OnCmdMsg(id, nullptr);
}

CCmdTarget& COutputStyleView::CommandTarget()
{
    // Through the frame when there is one, so Properties reaches the document.
    if (CFrame* frame = GetParentFrame())
        return *frame;
    return *this;
}

std::unique_ptr<wxMenu> COutputStyleView::MakeContextMenu()
{
    auto menu = std::make_unique<wxMenu>();
    AppendCommandItems(*menu, CommandTarget(),
                       {{ID_EDIT_CUT, "Cu&t"},
                        {ID_EDIT_COPY, "&Copy"},
                        {ID_EDIT_PASTE, "&Paste"},
                        {ID_EDIT_CLEAR, "Cle&ar"},
                        {ID_EDIT_SELECT_ALL, "Select A&ll"},
                        {0, nullptr},
                        {ID_FONT_DIALOG, "F&ont..."},
                        {ID_STYLE_INSERT_FIELD, "Insert &Field..."},
                        {ID_INSERT_SYMBOL, "Insert Sym&bol..."},
                        {0, nullptr},
                        {ID_FILE_PROPERTIES, "P&roperties..."}});
    return menu;
}

void COutputStyleView::ShowContextMenu(const wxPoint& point)
{
    const std::unique_ptr<wxMenu> menu = MakeContextMenu();
    // The qx:: is needed: the member PopupCommandMenu, which serves the bar's buttons, hides the
    // free function of the same name.
    qx::PopupCommandMenu(*this, *menu, CommandTarget(), point);
}

// Null when the notebook has no selection; callers have to test for it.
StyleTemplatePage* COutputStyleView::GetActivePage() const
{
    const int selection = m_sheet->GetNotebook()->GetSelection();
    if (selection == 0)
        return m_inText;
    if (selection == 1)
        return m_bibliography;
    return nullptr;
}

void COutputStyleView::SelectPage(int index)
{
    // SetSelection sends the page-changing and page-changed events, so the page left can still
    // refuse; ChangeSelection would skip both handlers. The index must not be negative, since the
    // cast would turn -1 into a huge number.
    m_sheet->GetNotebook()->SetSelection(static_cast<std::size_t>(index));
}

void COutputStyleView::ToggleAttribute(std::uint32_t bit)
{
    if (!m_current)
        return;
    std::uint32_t bits = 0;
    std::uint32_t uniform = 0;
    PaigeGetStyleBits(m_current, bits, uniform);
    // The engine's rule sets a bit that is not on over the whole selection, else clears it.
    m_current->PrepareUndo(CPaigeEdit::kFormatUndo);
    // The undo step has to be prepared before this call changes the text's styles.
    PaigeSetStyleBits(m_current, bit, ToggleMask(bit), nullptr, true);
    // A click on the bar has taken the focus; it goes back to the text so that typing continues
    // there.
    m_current->SetFocus();
    m_style.SetModifiedFlag();
}

void COutputStyleView::ToggleInvisibles()
{
    m_showInvisibles = !m_showInvisibles;
    // Stored at once, so the next view opened starts with the same choice; views already open keep
    // theirs.
    ViewInvisiblesSetting().Set(m_showInvisibles ? 1 : 0);
    // Both pages are told, including the hidden one, so it is already right when it is shown.
    m_inText->ShowInvisibles(m_showInvisibles);
    m_bibliography->ShowInvisibles(m_showInvisibles);
    if (m_invisiblesButton)
        m_invisiblesButton->SetValue(m_showInvisibles);
}

void COutputStyleView::InsertSymbol()
{
    if (m_current)
        RunInsertSymbolDialog(*m_current, this);
}

FontSheetData COutputStyleView::ReadFontSheetData()
{
    FontSheetData data;
    data.defaultFace = SharedDefaultFont().face;
    data.defaultPointSize = SharedDefaultFont().size;
    // Without a current control the data holds just the default font.
    if (m_current)
        ReadSelectionFont(*m_current, data);
    return data;
}

void COutputStyleView::RunFontSheet()
{
    if (!m_current)
        return;
    FontSheetData data = ReadFontSheetData();
    if (RunFontPage(this, data))
        ApplyFontSheet(data);
}

void COutputStyleView::ApplyFontSheet(const FontSheetData& data)
{
    if (!m_current)
        return;
    ApplySelectionFont(*m_current, data);
    m_style.SetModifiedFlag();

    DefaultFont& font = SharedDefaultFont();
    // With the default font unchanged, only the selection was affected and a redraw is enough. A
    // change of either part, such as size 10 to 12, goes on to the reload below.
    if (data.defaultFace == font.face && data.defaultPointSize == font.size) {
        m_current->Refresh();
        return;
    }
    // A new default font: text without a format of its own is read and shown again in it,
    // here and in every other window of the style.
    StyleTemplatePage* page = GetActivePage();
    // The page is saved while the old default still stands, and LoadData below would otherwise
    // replace unsaved text. If the page refuses, the default stays as it was, though the selection
    // already has its new font.
    if (page && !page->SaveData())
        return;
    settings::OutputStyleFontName.Set(data.defaultFace);
    WriteProfileInt(kOptions, "Default Font Size", data.defaultPointSize);
    font.face = data.defaultFace;
    font.size = data.defaultPointSize;
    // LoadData fills the editors afresh, so the selection is noted first and set again afterwards.
    // The local pointer keeps to the same control even if m_current moves during the reload.
    int start = 0;
    int end = 0;
    m_current->GetSel(start, end);
    CPaigeEdit* current = m_current;
    if (page)
        page->LoadData();
    current->SetSel(start, end, true);
    // This view has already reloaded its page, so it names itself as the sender; other views save
    // and reload theirs in OnUpdate.
    m_style.UpdateAllViews(this, kHintDefaultFontChanged);
    current->Refresh();
}

void COutputStyleView::SetCurrentStyledControl(CPaigeEdit* control)
{
    // The control that loses the role is redrawn; naming the same control again redraws nothing.
    // Null is accepted and leaves the view without a current control.
    if (m_current && m_current != control)
        m_current->Refresh();
    m_current = control;
}

const std::string& COutputStyleView::DefaultFontFace() const
{
    return SharedDefaultFont().face;
}

const int& COutputStyleView::DefaultFontSize() const
{
    return SharedDefaultFont().size;
}

// Empty while the constructor is still building the pages: a page's member is null until its
// construction returns, so a page that asks during it matches neither test.
std::optional<ReferenceType> COutputStyleView::SiblingType(const StyleTemplatePage& asking) const
{
    if (&asking == m_inText && m_bibliography)
        return m_bibliography->GetReferenceType();
    if (&asking == m_bibliography && m_inText)
        return m_inText->GetReferenceType();
    return std::nullopt;
}

void COutputStyleView::OnUpdate(CView*, uint32_t hint, CObject*)
{
    if (hint == COutputStyleView_Workform::kHintDefinitionStored) {
        // Reloaded without saving first, and even when the bibliography page is not the one shown.
        m_bibliography->LoadData();
    } else if (hint == kHintDefaultFontChanged) {
        // Saved before the reload so that typed text survives it; a page that refuses to save is
        // not reloaded.
        if (StyleTemplatePage* page = GetActivePage(); page && page->SaveData())
            page->LoadData();
    }
}

bool COutputStyleView::UpdateData(bool saveAndValidate)
{
    StyleTemplatePage* page = GetActivePage();
    // With no page shown there is nothing to save or load, which counts as success.
    if (!page)
        return true;
    if (saveAndValidate)
        return page->SaveData();
    page->LoadData();
    return true;
}

void COutputStyleView::OnActivateView(bool activate, CView* activated, CView* deactivated)
{
    // When the page refuses to save, the base class does not hear of the deactivation.
    if (!activate && !UpdateData(true))
        return;
    CView::OnActivateView(activate, activated, deactivated);
}

CView* COutputStyleView::Create(CFrame& frame, CDocument& doc)
{
    // A document of another kind gets no view. The view made for an output style is a child of the
    // frame's window, and wx deletes a child together with its parent.
    auto* style = dynamic_cast<COutputStyleDoc*>(&doc);
    if (!style)
        return nullptr;
    return new COutputStyleView(FrameWindow(frame), *style);
}

} // namespace qx
