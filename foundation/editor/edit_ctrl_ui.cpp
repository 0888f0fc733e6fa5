/*
 * Turns keys, mouse clicks, clipboard text and menu commands of a styled text widget into calls on
 * the edit gateway, and carries the gateway's callbacks back to the window and its hosting view.
 * The key and character handlers run before the widget's own: what they claim ends in a command or
 * a gateway call, the rest is skipped on to the widget. Command and update handlers are registered
 * in the constructor, so keys, menus and IsCommandEnabled use one set of rules. Changes the widget
 * starts itself are caught in two steps, before and after the text changes. The find and replace
 * dialogs share one search state through KxFindState().
 */
#include "foundation/editor/edit_ctrl_ui.h"

#include <wx/clipbrd.h>
#include <wx/display.h>
#include <wx/fontenum.h>
#include <wx/menu.h>

#include "foundation/editor/edit_commands.h"
#include "foundation/editor/edit_options_dialog_ui.h"
#include "foundation/editor/edit_printout_ui.h"
#include "foundation/editor/editor_file_text.h"
#include "foundation/editor/find_replace_dialogs_ui.h"
#include "foundation/text/text_edge_ui.h"
#include "foundation/views/command_menu_ui.h"
#include "foundation/window/clipboard_offers_ui.h"
#include "platform/docview/document.h"
#include "platform/docview/view.h"
#include "resources/command_ids.h"

namespace qx {

namespace {

wxColour ToWxColour(uint32_t colour)
{
    return wxColour(ColourRed(colour), ColourGreen(colour), ColourBlue(colour));
}

// The editor font of a face and a font height (negative: character height in pixels).
wxFont EditorFont(const std::string& face, int height)
{
    // Both signs mean pixels here: -13 and 13 both give 13, and 0 takes the default height. The
    // width of 0 in the wxSize below leaves the character width to the system.
    const int pixels = height < 0 ? -height : (height > 0 ? height : -kDefaultEditorFontHeight);
    wxFont font(wxFontInfo(wxSize(0, pixels)).Family(wxFONTFAMILY_TELETYPE));
    const wxString name = Utf8ToWx(face);
    // An unknown face is left out of the wxFont only; the settings still hold the name the user
    // chose.
    if (!name.empty() && wxFontEnumerator::IsValidFacename(name))
        font.SetFaceName(name);
    return font;
}

// The widget's bindings of keys that change the text without passing the control's
// handlers (line and case commands, overtype).
constexpr struct {
    // A letter is given as its capital, the way the widget names keys in its key map.
    int key;
    int modifiers;
} kChangingKeys[] = {
    {'L', wxSTC_KEYMOD_CTRL},
    {'L', wxSTC_KEYMOD_CTRL | wxSTC_KEYMOD_SHIFT},
    {'T', wxSTC_KEYMOD_CTRL},
    {'T', wxSTC_KEYMOD_CTRL | wxSTC_KEYMOD_SHIFT},
    {'D', wxSTC_KEYMOD_CTRL},
    {'U', wxSTC_KEYMOD_CTRL},
    {'U', wxSTC_KEYMOD_CTRL | wxSTC_KEYMOD_SHIFT},
    {WXK_INSERT, 0},
    {WXK_BACK, wxSTC_KEYMOD_CTRL | wxSTC_KEYMOD_SHIFT},
    {WXK_DELETE, wxSTC_KEYMOD_CTRL | wxSTC_KEYMOD_SHIFT},
};

} // namespace

// The members are built in their declared order, model, gateway, then find cycle, because each
// takes a reference to the one before it. Reordering them in the class would pass on references to
// objects not yet built.
CKxEditCtrl::CKxEditCtrl(wxWindow* parent, wxWindowID id)
    : wxStyledTextCtrl(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE,
                       qxStyledTextCtrlNameStr),
      m_model(*this), m_gateway(m_model, this), m_find(m_gateway), m_margins(DefaultPageMargins())
{
    // The widget's own undo is switched off because the gateway keeps whole-text snapshots; two
    // lists would undo the same edit in different ways.
    SetUndoCollection(false);
    EmptyUndoBuffer();
    SetEOLMode(wxSTC_EOL_LF);
    SetUseTabs(true);
    SetMarginWidth(0, 0);
    SetMarginWidth(1, 0);
    // The tracked width only grows, so it starts at 1 pixel; from the widget's wide default, the
    // horizontal scroll bar would show even for short lines.
    SetScrollWidth(1);
    SetScrollWidthTracking(true);
    // Without this the widget would open its built-in menu on a right click, whose commands change
    // the text without the gateway.
    UsePopUp(wxSTC_POPUP_NEVER);
    RemoveChangingKeyBindings();
    RegisterCommands();

    // Handlers added with Bind are tried before the widget's event table, so an event that is not
    // skipped never reaches the widget's own key code.
    Bind(wxEVT_KEY_DOWN, &CKxEditCtrl::OnKeyDownEvent, this);
    Bind(wxEVT_CHAR, &CKxEditCtrl::OnCharEvent, this);
    Bind(wxEVT_STC_MODIFIED, &CKxEditCtrl::OnModified, this);
    Bind(wxEVT_STC_UPDATEUI, &CKxEditCtrl::OnUpdateUi, this);
    Bind(wxEVT_CONTEXT_MENU, &CKxEditCtrl::OnContextMenuEvent, this);
    Bind(wxEVT_RIGHT_DOWN, &CKxEditCtrl::OnRightDown, this);
    // Both focus handlers skip the event, since the widget needs it to show and hide its caret and
    // selection.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        UpdateStatusText();
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        m_gateway.FocusLost();
        UpdateStatusText();
    });
}

CKxEditCtrl::~CKxEditCtrl()
{
    // The gateway is a member and is destroyed after this body has run. Without its host it can no
    // longer call back into a control that is being taken down.
    m_gateway.SetHost(nullptr);
}

bool CKxEditCtrl::Initialize(bool loadSettings)
{
    KxEditorSettings settings;
    // A failed load also resets the struct, so no value it may have filled in before failing is
    // applied.
    if (!loadSettings || !LoadEditorSettings(settings))
        settings = KxEditorSettings{};
    ApplySettings(settings);
    return true;
}

void CKxEditCtrl::RemoveChangingKeyBindings()
{
    for (const auto& binding : kChangingKeys)
        CmdKeyClear(binding.key, binding.modifiers);
}

void CKxEditCtrl::SetText(std::string_view text)
{
    m_gateway.SetText(text);
}

void CKxEditCtrl::InsertTextAt(std::string_view text, int position)
{
    m_gateway.InsertTextAt(text, position);
}

// The gateway goes first because ApplyStyles reads the settings back from it: a tab size the
// gateway refused has by then been replaced with the previous one.
void CKxEditCtrl::ApplySettings(const KxEditorSettings& settings)
{
    m_gateway.ApplySettings(settings);
    ApplyStyles();
}

// The order matters: StyleClearAll copies the default style over every other style, so font and
// base colour are set before it and the colour classes after it. The index of a colour class is
// also its style number in the widget.
void CKxEditCtrl::ApplyStyles()
{
    const KxEditorSettings& settings = m_gateway.Settings();
    StyleSetFont(wxSTC_STYLE_DEFAULT, EditorFont(settings.face, settings.fontHeight));
    StyleSetForeground(wxSTC_STYLE_DEFAULT, ToWxColour(settings.classes[0].colour));
    StyleClearAll();
    for (int i = 0; i < kColourClassCount; ++i) {
        const KxColorClass& colourClass = settings.classes[static_cast<size_t>(i)];
        StyleSetForeground(i, ToWxColour(colourClass.colour));
        StyleSetBold(i, colourClass.bold);
        StyleSetItalic(i, colourClass.italic);
    }
    // The widget needs the tab size for drawing; the gateway uses its own copy to count columns
    // and to outdent.
    SetTabWidth(settings.tabSize);
}

// Changes a copy of the current settings and sends it through ApplySettings, so the other settings
// stay as they are and the text is coloured again.
void CKxEditCtrl::SetTextFont(const std::string& face, int height)
{
    KxEditorSettings settings = m_gateway.Settings();
    settings.face = face.empty() ? std::string(kDefaultEditorFace) : face.substr(0, kMaxFaceLength);
    settings.fontHeight = height == 0 ? kDefaultEditorFontHeight : height;
    ApplySettings(settings);
}

bool CKxEditCtrl::SetTabSize(int size)
{
    // The gateway decides first, so a refused size leaves both the gateway and the widget at the
    // old one.
    if (!m_gateway.SetTabSize(size))
        return false;
    SetTabWidth(size);
    return true;
}

bool CKxEditCtrl::ShowOptionsDialog()
{
    // The dialog edits a copy, so Cancel changes nothing. Saving is left to the kOptions command;
    // a direct caller only changes this control.
    KxEditorSettings settings = m_gateway.Settings();
    if (!RunEditOptionsDialog(this, settings))
        return false;
    ApplySettings(settings);
    return true;
}

bool CKxEditCtrl::HasSelection() const
{
    return GetSelectionStart() != GetSelectionEnd();
}

// Reads the clipboard into a string and closes it before touching the text, so the clipboard is
// not held open while the gateway edits and notifies the host. An empty or unreadable clipboard
// returns false and leaves the selection in place.
bool CKxEditCtrl::PasteText()
{
    std::string text;
    if (wxTheClipboard->Open()) {
        if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) ||
            wxTheClipboard->IsSupported(wxDF_TEXT)) {
            wxTextDataObject data;
            // Line breaks are converted here because the text holds LF only; a pasted CR LF
            // becomes a single LF.
            if (wxTheClipboard->GetData(data))
                text = ToLfLineBreaks(WxToUtf8(data.GetText()));
        }
        wxTheClipboard->Close();
    }
    if (text.empty())
        return false;
    // Keyword case is off while the pasted text is coloured, so pasted words keep their spelling.
    // The earlier value is put back even when the edit was refused.
    const bool keywordCase = m_gateway.Colouring().KeywordCase();
    m_gateway.Colouring().SetKeywordCase(false);
    const bool done = m_gateway.ReplaceSelection(text);
    m_gateway.Colouring().SetKeywordCase(keywordCase);
    return done;
}

bool CKxEditCtrl::CutText()
{
    // Refusal is tested before Copy, so a failed cut in a read-only text leaves the clipboard
    // alone. Copy has to come before the gateway deletes the selection.
    if (!HasSelection() || IsEditRefused())
        return false;
    Copy();
    return m_gateway.Cut();
}

void CKxEditCtrl::OnKeyDownEvent(wxKeyEvent& event)
{
    // A key down that is not skipped produces no character event, so Tab or Enter handled here
    // does not arrive in HandleChar a second time.
    if (!HandleKeyDown(event))
        event.Skip();
}

// Claims the keys that change the text or open a search. Undo, redo, cut, paste and find go
// through OnCmdMsg like menu commands; Tab, Enter and the delete keys call the gateway directly.
// Keys that only move the caret or copy fall through to the widget.
bool CKxEditCtrl::HandleKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const bool ctrl = event.ControlDown();
    const bool alt = event.AltDown();
    const bool shift = event.ShiftDown();
    // This test stands before the general Alt test below, which would otherwise hand Alt+Backspace
    // to the widget.
    if (alt && !ctrl && key == WXK_BACK) {
        OnCmdMsg(shift ? kx_command::kRedo : kx_command::kUndo, nullptr);
        return true;
    }
    // Ctrl with Alt also leaves here, so a character typed with AltGr on the V key is not taken
    // for Ctrl+V.
    if (alt)
        return false;
    // These return true whatever the command did. Otherwise the widget's own binding, such as its
    // Ctrl+V paste, would run as well and bypass the gateway.
    if (ctrl && !shift) {
        switch (key) {
        case 'Z':
            OnCmdMsg(kx_command::kUndo, nullptr);
            return true;
        case 'Y':
            OnCmdMsg(kx_command::kRedo, nullptr);
            return true;
        case 'X':
            OnCmdMsg(kx_command::kCut, nullptr);
            return true;
        case 'V':
            OnCmdMsg(kx_command::kPaste, nullptr);
            return true;
        default:
            break;
        }
    }
    if (ctrl && !shift && (key == 'F' || key == 'H')) {
        OnCmdMsg(key == 'F' ? kx_command::kFind : kx_command::kReplace, nullptr);
        return true;
    }
    if (!ctrl && !shift && key == WXK_F3) {
        OnCmdMsg(kx_command::kRepeat, nullptr);
        return true;
    }
    if (shift && !ctrl && key == WXK_DELETE) {
        OnCmdMsg(kx_command::kCut, nullptr);
        return true;
    }
    if (shift && !ctrl && key == WXK_INSERT) {
        OnCmdMsg(kx_command::kPaste, nullptr);
        return true;
    }
    switch (key) {
    case WXK_TAB:
        // Ctrl+Tab is left unhandled, so it neither inserts a tab nor shifts lines.
        if (ctrl)
            return false;
        m_gateway.Tab(shift);
        return true;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        m_gateway.Enter();
        return true;
    case WXK_BACK:
    case WXK_DELETE:
        if (ctrl) {
            // One character (or the selection), not a word.
            if (!HasSelection()) {
                // PositionBefore and PositionAfter step over a whole character: with the caret
                // behind a two-byte character at 4, Ctrl+Backspace selects 2 to 4.
                const int caret = GetCurrentPos();
                if (key == WXK_BACK)
                    SetSelection(PositionBefore(caret), caret);
                else
                    SetSelection(caret, PositionAfter(caret));
            }
            m_gateway.ReplaceSelection({});
        } else {
            m_gateway.DeleteKey(key == WXK_BACK);
        }
        return true;
    default:
        return false;
    }
}

void CKxEditCtrl::OnCharEvent(wxKeyEvent& event)
{
    if (!HandleChar(event))
        event.Skip();
}

bool CKxEditCtrl::HandleChar(wxKeyEvent& event)
{
    // Keys without a character and control codes are left to the widget; Tab, Enter and Backspace
    // were already handled on key down.
    const wxChar key = event.GetUnicodeKey();
    if (key == WXK_NONE || key < 32 || key == 127)
        return false;
    // Ctrl or Alt alone make a command (Alt+F opens the File menu); both together are AltGr
    // on some keyboards, which types.
    if (event.ControlDown() != event.AltDown())
        return false;
    // TypeChar takes a single byte. The letter a goes there, while é, two bytes in UTF-8, replaces
    // the selection as one piece and still counts as typing for undo.
    const std::string utf8 = WxToUtf8(wxString(key));
    if (utf8.size() == 1)
        m_gateway.TypeChar(utf8[0], GetOvertype());
    else
        m_gateway.ReplaceSelection(utf8, KxEditKind::typing);
    return true;
}

void CKxEditCtrl::OnModified(wxStyledTextEvent& event)
{
    event.Skip();
    // Changes made through the model were already announced by the gateway; announcing them again
    // here would record and colour them twice.
    if (m_model.IsChanging())
        return;
    const int type = event.GetModificationType();
    // A change the widget makes by itself: dropped text, the middle-button paste, an input
    // method. It cannot be refused at this point; the gateway still records and colours it.
    if (type & (wxSTC_MOD_BEFOREINSERT | wxSTC_MOD_BEFOREDELETE)) {
        // Positions are those of the text before the change. Deleting 3 bytes at 10 announces {10,
        // 13} as a cut, inserting at 10 announces {10, 10} as a paste.
        const KxPos start = event.GetPosition();
        const KxRange range = (type & wxSTC_MOD_BEFOREDELETE)
                                  ? KxRange{start, start + event.GetLength()}
                                  : KxRange{start, start};
        m_gateway.Announce((type & wxSTC_MOD_BEFOREDELETE) ? KxEditKind::cut : KxEditKind::paste,
                           range);
        // Marks that the next insert or delete notification completes this announcement. Cleared
        // before Applied, so one announcement is applied once.
        m_widgetChange = true;
    } else if (m_widgetChange && (type & (wxSTC_MOD_INSERTTEXT | wxSTC_MOD_DELETETEXT))) {
        m_widgetChange = false;
        m_gateway.Applied();
    }
}

void CKxEditCtrl::OnUpdateUi(wxStyledTextEvent& event)
{
    event.Skip();
    // While the model is changing the text the selection is in between two states; the gateway
    // calls SelectionChanged itself once the change is applied.
    if (m_model.IsChanging())
        return;
    m_gateway.SelectionChanged();
    OnSelectionChanged();
}

// The gateway calls this when line or column changes, the focus handlers when focus moves. The
// gateway keeps the numbers meanwhile, so the text comes back with the focus.
void CKxEditCtrl::UpdateStatusText()
{
    m_statusText = HasFocus() ? m_gateway.StatusText() : std::string();
}

void CKxEditCtrl::Beep()
{
    wxBell();
}

void CKxEditCtrl::NotifyHostModified()
{
    // A control with no enclosing view, or a view without a document, has nothing to mark; the
    // gateway's own modified flag is set regardless.
    if (CView* view = HostView())
        if (CDocument* doc = view->GetDocument())
            doc->SetModifiedFlag(true);
}

void CKxEditCtrl::OnRightDown(wxMouseEvent& event)
{
    // With no selection the click places the caret first, so the menu acts where it opened.
    if (!HasSelection()) {
        // An existing selection is kept, so that Cut or Indent from the menu still acts on it.
        const int position = PositionFromPoint(event.GetPosition());
        if (position >= 0)
            SetEmptySelection(position);
    }
    SetFocus();
    // Skipping lets the default handling go on, which leads to the context menu event.
    event.Skip();
}

void CKxEditCtrl::OnContextMenuEvent(wxContextMenuEvent& event)
{
    const wxPoint screen = event.GetPosition();
    // From the keyboard: near the control's top left corner.
    ShowContextMenu(screen == wxDefaultPosition ? FromDIP(wxPoint(5, 5)) : ScreenToClient(screen));
}

void CKxEditCtrl::ShowContextMenu(wxPoint point)
{
    std::unique_ptr<wxMenu> menu = MakeContextMenu();
    // With a hosting view the commands go to the view, so its print commands can answer too;
    // without one the control answers alone.
    CCmdTarget* host = HostView();
    PopupCommandMenu(*this, *menu, host ? *host : static_cast<CCmdTarget&>(*this), point);
}

std::unique_ptr<wxMenu> CKxEditCtrl::MakeContextMenu()
{
    auto menu = std::make_unique<wxMenu>();
    PrepareContextMenu(*menu);
    return menu;
}

void CKxEditCtrl::PrepareContextMenu(wxMenu& menu)
{
    AppendCommandItems(menu, *this,
                       {{kx_command::kUndo, "&Undo\tCtrl+Z"},
                        {kx_command::kRedo, "&Redo\tCtrl+Y"},
                        {0, nullptr},
                        {kx_command::kCut, "Cu&t\tCtrl+X"},
                        {kx_command::kCopy, "&Copy\tCtrl+C"},
                        {kx_command::kPaste, "&Paste\tCtrl+V"},
                        {0, nullptr},
                        {kx_command::kIndent, "&Indent"},
                        {kx_command::kOutdent, "&Outdent"},
                        {kx_command::kComment, "Co&mment"},
                        {kx_command::kUncomment, "U&ncomment"},
                        {0, nullptr},
                        {kx_command::kFind, "&Find..."},
                        {kx_command::kReplace, "R&eplace..."},
                        {kx_command::kRepeat, "Find &Next"},
                        {0, nullptr},
                        {kx_command::kOptions, "Op&tions..."}});
    // Printing is the hosting view's: offered when a view prints this text.
    if (CCmdTarget* host = HostView(); host && host->OnCmdMsg(ID_FILE_PRINT, nullptr, true))
        AppendCommandItems(menu, *host,
                           {{0, nullptr},
                            {kx_command::kPageSetup, "Page Set&up..."},
                            {ID_FILE_PRINT_PREVIEW, "Print Pre&view"},
                            {ID_FILE_PRINT, "&Print..."}});
}

CView* CKxEditCtrl::HostView() const
{
    // Starts at the parent and looks the view up on each call, so no pointer is kept that could
    // outlive the view.
    for (wxWindow* window = GetParent(); window; window = window->GetParent())
        if (auto* view = dynamic_cast<CView*>(window))
            return view;
    return nullptr;
}

bool CKxEditCtrl::IsCommandEnabled(unsigned id)
{
    CCmdUI state(id);
    // Runs the same update handler as the menu, so the answer cannot differ from what the menu
    // shows.
    state.DoUpdate(*this);
    return state.m_bEnabled;
}

void CKxEditCtrl::RegisterCommands()
{
    using namespace kx_command;
    // The handlers below copy this small lambda instead of referring to it, because they run long
    // after this function has returned.
    const auto editable = [this] { return !GetReadOnly(); };
    OnCommand(kUndo, [this] { UndoEdit(); });
    OnUpdateCommand(kUndo, [this](CCmdUI& ui) { ui.Enable(m_gateway.CanUndo()); });
    OnCommand(kRedo, [this] { RedoEdit(); });
    OnUpdateCommand(kRedo, [this](CCmdUI& ui) { ui.Enable(m_gateway.CanRedo()); });
    OnCommand(kCut, [this] { CutText(); });
    OnUpdateCommand(kCut,
                    [this, editable](CCmdUI& ui) { ui.Enable(HasSelection() && editable()); });
    OnCommand(kCopy, [this] { Copy(); });
    OnUpdateCommand(kCopy, [this](CCmdUI& ui) { ui.Enable(HasSelection()); });
    OnCommand(kPaste, [this] { PasteText(); });
    OnUpdateCommand(kPaste, [editable](CCmdUI& ui) {
        // Accepts the same two formats that PasteText reads.
        ui.Enable(editable() && (ClipboardOffers(wxDF_UNICODETEXT) || ClipboardOffers(wxDF_TEXT)));
    });
    OnCommand(kIndent, [this] { IndentLines(); });
    OnCommand(kOutdent, [this] { OutdentLines(); });
    OnCommand(kComment, [this] { CommentLines(); });
    OnCommand(kUncomment, [this] { UncommentLines(); });
    // All four need a selection because the gateway's line shifting returns at once when it is
    // empty.
    for (unsigned id : {kIndent, kOutdent, kComment, kUncomment})
        OnUpdateCommand(id,
                        [this, editable](CCmdUI& ui) { ui.Enable(HasSelection() && editable()); });
    OnCommand(kOptions, [this] {
        if (ShowOptionsDialog())
            SaveEditorSettings(m_gateway.Settings());
    });
    OnUpdateCommand(kOptions, [](CCmdUI& ui) {
        ui.Enable(true);
        ui.SetCheck(0);
    });
    OnCommand(kPageSetup, [this] { RunPageSetup(); });
    OnCommand(kFind, [this] { ShowFindDialog(); });
    OnCommand(kReplace, [this] { ShowReplaceDialog(); });
    OnCommand(kRepeat, [this] { FindAgain(); });
    for (unsigned id : {kFind, kReplace})
        OnUpdateCommand(id, [this](CCmdUI& ui) { ui.Enable(GetLength() > 0); });
    // Find Next needs both text and an earlier search; an empty search text would leave nothing to
    // repeat.
    OnUpdateCommand(kRepeat, [this](CCmdUI& ui) {
        ui.Enable(GetLength() > 0 && !KxFindState().findText.empty());
    });
}

void CKxEditCtrl::ShowFindDialog()
{
    // The dialog is modal and the search runs after it closes. The state is stored only for Find
    // Next and Mark All, so Cancel keeps the earlier search.
    CKxFindDlg dialog(this, KxFindState());
    const int result = dialog.ShowModal();
    if (result != kFindNextId && result != kMarkAllId)
        return;
    KxFindState() = dialog.GetState();
    if (result == kFindNextId) {
        m_find.FindNextOrReport(KxFindState());
        return;
    }
    wxBusyCursor wait;
    m_find.MarkAll(KxFindState(), [this](int line) { MarkLine(line); });
}

void CKxEditCtrl::ShowReplaceDialog()
{
    // The callback holds this pointer by reference because the dialog does not exist yet when the
    // lambda is made. Until it is set, OnFindReplaceMessage sees null and moves nothing.
    CKxReplaceDlg* shown = nullptr;
    CKxReplaceDlg dialog(this, KxFindState(), HasSelection(), ReplaceScopeIsSelection(m_model),
                         [this, &shown](int button, const CKxFindState& state, bool scope) {
                             return OnFindReplaceMessage(button, state, scope, shown);
                         });
    shown = &dialog;
    dialog.ShowModal();
    KxFindState() = dialog.GetState();
}

bool CKxEditCtrl::FindAgain()
{
    return m_find.FindAgain(KxFindState());
}

bool CKxEditCtrl::OnFindReplaceMessage(int button, const CKxFindState& state, bool scopeSelection,
                                       wxWindow* dialog)
{
    // Stored before the search runs, so Repeat uses the values last tried even when nothing was
    // found.
    KxFindState() = state;
    bool found = false;
    switch (button) {
    case kFindNextId:
        found = m_find.FindNextOrReport(state);
        break;
    case kReplaceId:
        found = m_find.Replace(state);
        break;
    case kReplaceAllId: {
        wxBusyCursor wait;
        // Leaves without moving the dialog, as there is no single match to uncover.
        return m_find.ReplaceAll(state, scopeSelection);
    }
    default:
        return false;
    }
    if (found && dialog)
        MoveDialogOffMatch(dialog);
    return found;
}

void CKxEditCtrl::MoveDialogOffMatch(wxWindow* dialog)
{
    // The match must be scrolled into view first, otherwise its point would be outside the window
    // and the comparison with the dialog's rectangle would mean nothing.
    EnsureCaretVisible();
    const wxPoint match = ClientToScreen(PointFromPosition(GetSelectionStart()));
    const wxRect rect = dialog->GetScreenRect();
    const int screenHeight = wxDisplay(this).GetGeometry().GetBottom();
    const int top =
        DialogTopOffMatch(rect.x, rect.y, rect.width, rect.height, match.x, match.y, screenHeight);
    if (top != rect.y)
        dialog->Move(rect.x, top);
}

bool CKxEditCtrl::RunPageSetup()
{
    // Works on a copy, so a cancelled dialog leaves both this control's margins and the defaults
    // unchanged.
    KxPageMargins margins = m_margins;
    if (!RunEditPageSetup(this, margins))
        return false;
    m_margins = margins;
    DefaultPageMargins() = margins;
    return true;
}

} // namespace qx
