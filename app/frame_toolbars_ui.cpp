// The main window's four toolbars: made from the resources' bars and button map, docked by
// wxAUI, their layout and buttons kept in the settings, and customised through the dialog.
#include <wx/artprov.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/fontenum.h>

#include "app/button_image_ui.h"
#include "app/customize_toolbar_dialog_ui.h"
#include "app/internet_search/inet_search_ids.h"
#include "app/main_frame_ui.h"
#include "app/quillex_app.h"
#include "app/toolbar_layout.h"
#include "foundation/messages/messages.h"
#include "foundation/settings_table.h"
#include "foundation/text/text_edge_ui.h"
#include "foundation/views/font_boxes.h"
#include "foundation/window/window_ui.h"
#include "platform/docview/mdi_frame_ui.h"
#include "platform/profile.h"
#include "resources/command_ids.h"
#include "resources/menus.h"

namespace qx {

namespace {

constexpr int kIconSize = kButtonImageSize;

// The key of the bar's pane in wxAUI, and part of the stored perspective: with another format,
// layouts already stored would no longer find their panes. Bar 100 gives "bar100".
wxString PaneName(unsigned barId)
{
    return wxString::Format(wxS("bar%u"), barId);
}

// The settings entry of the bar's button list; bar 100 gives "Buttons100".
std::string ButtonsEntry(unsigned barId)
{
    return "Buttons" + std::to_string(barId);
}

// The second line of the resource string is the tip; a string of one line serves as its own tip.
// At least one line is needed, as front() is taken without a check.
wxString TipOf(unsigned id)
{
    const auto lines = LoadResourceLines(id);
    return StringTableToWx(lines.size() > 1 ? lines[1] : lines.front());
}

std::vector<unsigned> DefaultButtons(const ToolBarResource& bar)
{
    return {bar.buttons.begin(), bar.buttons.end()};
}

} // namespace

// Looks for the art provider's picture first and draws a short label when there is none, so a
// button has an image under any icon theme. An id outside the table gets "?".
wxBitmap ButtonImage(unsigned id)
{
    struct Art {
        unsigned id;
        const char* art;
        const char* label;
    };
    // An empty art name goes straight to the drawn label.
    static const Art kArt[] = {
        {ID_FILE_NEW, wxART_NEW, "N"},
        {ID_FILE_OPEN, wxART_FILE_OPEN, "O"},
        {57603, wxART_FILE_SAVE, "S"},
        {ID_FILE_PRINT, wxART_PRINT, "P"},
        {ID_EDIT_CUT, wxART_CUT, "X"},
        {ID_EDIT_COPY, wxART_COPY, "C"},
        {ID_EDIT_PASTE, wxART_PASTE, "V"},
        {ID_EDIT_CLEAR, wxART_DELETE, "D"},
        {ID_APP_ABOUT, "help-about", "?"},
        {ID_FONT_BOLD, "format-text-bold", "B"},
        {ID_FONT_ITALIC, "format-text-italic", "I"},
        {ID_FONT_UNDERLINE, "format-text-underline", "U"},
        {ID_FONT_SUPERSCRIPT, "", "x\u00B2"},
        {ID_FONT_SUBSCRIPT, "", "x\u2082"},
        {ID_INSERT_SYMBOL, "", "\u03A9"},
        {ID_SHOW_INVISIBLES, "", "\u00B6"},
        {ID_CONFIGURE_BIBLIOGRAPHY, "document-properties", "Cf"},
        {ID_PREVIEW_BIBLIOGRAPHY, "document-print-preview", "Pv"},
        {ID_PRINT_BIBLIOGRAPHY, wxART_PRINT, "Pr"},
        {ID_SAVE_BIBLIOGRAPHY, wxART_FILE_SAVE_AS, "Sv"},
        {ID_CONFIGURE_COPY_SPECIAL, "document-properties", "Cf"},
        {ID_COPY_FORMATTED, wxART_COPY, "Cp"},
        {ID_COPY_INTEXT_CITATION, "edit-copy", "Ci"},
        // The internet search windows' search bar.
        {ID_INET_NEW_SEARCH, "document-new", "NS"},
        {ID_INET_NEW_ITEM, "list-add", "+"},
        {ID_INET_DELETE_ITEM, "list-remove", "-"},
        {ID_INET_INSERT_TERM, "", "\u201C\u201D"},
        {ID_INET_EXPRESSIONS, "bookmark-new", "Ex"},
        {ID_INET_CLEAR_RESULTS, "edit-clear", "Cl"},
        {ID_INET_SEARCH, "system-search", "S"},
        {ID_INET_PAUSE, "media-playback-pause-symbolic", "||"},
        {ID_INET_RESUME, "media-playback-start-symbolic", ">"},
        {ID_INET_STOP, "media-playback-stop-symbolic", "St"},
        {ID_INET_VIEW_LOG, "text-x-generic", "L"},
        {ID_INET_SELECT_HOSTS, "network-server", "H"},
        // The database window's record list bar.
        {ID_TOGGLE_SELECTED_MARKS, "checkbox-mixed-symbolic", "\u2713"},
        {ID_MARK_LIST, "checkbox-checked-symbolic", "\u2713\u2713"},
        {ID_EXCHANGE_MARKED_SET, "object-flip-horizontal", "\u21C4"},
        {ID_CLEAR_MARKED_SET, "edit-clear", "\u2717"},
        {ID_COPY_MARKED_RECORDS, wxART_COPY, "Cp"},
        {ID_CONFIGURE_RECORD_LIST, "document-properties", "Cf"},
        {ID_PREVIEW_PANE, "view-dual-symbolic", "Pv"},
        {ID_OPEN_FILE_URL, "text-html", "\u2197"},
        // The database window's search bar.
        {ID_NEW_SEARCH, "document-new", "N"},
        {ID_INSERT_FIELD, "", "#"},
        {ID_SEARCH_INSERT_OPERATOR, "", "="},
        {ID_INSERT_TERM, "", "\u201C\u201D"},
        {ID_SEARCH_EXPRESSIONS, "bookmark-new", "Ex"},
        {ID_SEARCH_DATABASE, "edit-find", "S"},
        // The database window's duplicates bar.
        {ID_MARK_BY_SIZE, "", "\u2211"},
        {ID_MARK_BY_DATE, "", "\u231A"},
        {ID_CONFIGURE_DUPLICATES, "document-properties", "Cf"},
    };
    const char* label = "?";
    for (const Art& art : kArt) {
        if (art.id != id)
            continue;
        // Kept before the art is tried, so that the drawing below has the right label when the
        // theme lacks the icon.
        label = art.label;
        if (*art.art) {
            wxBitmap bitmap = wxArtProvider::GetBitmap(
                wxASCII_STR(art.art), wxASCII_STR(wxART_TOOLBAR), wxSize(kIconSize, kIconSize));
            if (bitmap.IsOk())
                return bitmap;
        }
    }
    wxBitmap bitmap(kIconSize, kIconSize, 32);
    // Without the alpha channel the cleared background would not be transparent.
    bitmap.UseAlpha();
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxTRANSPARENT_BRUSH);
    dc.Clear();
    wxFont font = wxNORMAL_FONT->Bold();
    // Width 0 lets the font choose its own width for a height of 11 pixels.
    font.SetPixelSize(wxSize(0, 11));
    dc.SetFont(font);
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    const wxString text = Utf8ToWx(label);
    const wxSize extent = dc.GetTextExtent(text);
    // Centred in both directions: in a 16-pixel image, a text 10 pixels wide would start at (16 -
    // 10) / 2 = 3.
    dc.DrawText(text, (kIconSize - extent.x) / 2, (kIconSize - extent.y) / 2);
    // The bitmap must be released from the device context before it is used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// Makes the bar as a child of the main window but leaves docking to the caller. Commands go
// through WxIdOfCommand, as wx ids stay below 32767, and the handlers turn them back with
// CommandOfWxId.
wxAuiToolBar* CMainFrame::MakeToolBar(unsigned barId, const std::vector<unsigned>& buttons)
{
    auto* bar = new wxAuiToolBar(this, WxIdOfCommand(barId), wxDefaultPosition, wxDefaultSize,
                                 wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_GRIPPER);
    bar->SetToolBitmapSize(wxSize(kIconSize, kIconSize));
    for (unsigned id : buttons) {
        // Id 0 in a button list stands for a separator.
        if (id == 0) {
            bar->AddSeparator();
            continue;
        }
        // A button without an entry in the map becomes a plain push button.
        const auto entry = FindButtonMapEntry(MainFrameButtonMap(), id);
        if (entry && entry->kind == ButtonKind::Combo) {
            const bool fontName = id == ID_FONT_NAME;
            // With no view that takes them they show the record-editing font, greyed.
            auto* combo = new wxComboBox(
                bar, WxIdOfCommand(id), DefaultFontBoxText(id), wxDefaultPosition, wxDefaultSize, 0,
                nullptr, wxCB_DROPDOWN | wxTE_PROCESS_ENTER | (entry->sorted ? wxCB_SORT : 0));
            // The widths are for a thin combo box; a GTK one also needs room for its text.
            const wxString widest =
                fontName ? wxString(wxS("Times New Roman")) : wxString(wxS("72"));
            // The larger of the map's width, scaled for the display, and the room the sample text
            // needs.
            combo->SetMinSize(
                wxSize(std::max(FromDIP(entry->width),
                                combo->GetSizeFromTextSize(combo->GetTextExtent(widest).x).x),
                       -1));
            // The sizes are filled in at once, but the font names wait until the list is first
            // opened.
            if (!fontName)
                FillComboWithPointSizes(*combo);
            else
                combo->Bind(wxEVT_COMBOBOX_DROPDOWN, &CMainFrame::OnFontDropDown, this);
            combo->Bind(wxEVT_COMBOBOX, &CMainFrame::OnFontBox, this);
            combo->Bind(wxEVT_TEXT_ENTER, &CMainFrame::OnFontBox, this);
            // Answered here, before the document window in front sees the event.
            combo->Bind(wxEVT_UPDATE_UI, &CMainFrame::OnFontBoxUpdate, this);
            combo->SetToolTip(TipOf(id));
            bar->AddControl(combo, TipOf(id));
            continue;
        }
        const bool check = entry && entry->kind == ButtonKind::Check;
        bar->AddTool(WxIdOfCommand(id), TipOf(id), ButtonImage(id), TipOf(id),
                     check ? wxITEM_CHECK : wxITEM_NORMAL);
        // The first line of the same resource string is the longer help text.
        if (auto* tool = bar->FindTool(WxIdOfCommand(id)))
            tool->SetLongHelp(StringTableToWx(LoadResourceLines(id).front()));
    }
    // Lays the tools out; needed after the last one is added, and before the callers ask for the
    // best size.
    bar->Realize();
    return bar;
}

void CMainFrame::OnFontDropDown(wxCommandEvent& event)
{
    auto* combo = dynamic_cast<wxComboBox*>(event.GetEventObject());
    // Filled on first use: enumerating the fonts costs more than the whole start-up.
    if (combo && combo->GetCount() == 0) {
        // The text in the box is kept and put back, so filling the list does not change what it
        // shows.
        const wxString value = combo->GetValue();
        // Names starting with "@" are the variants of fonts for vertical writing and are left out.
        for (const wxString& face : wxFontEnumerator::GetFacenames())
            if (!face.StartsWith(wxS("@")))
                combo->Append(face);
        combo->SetValue(value);
    }
    event.Skip();
}

// The text shown when no view supplies one: the font name of the record-editing settings, or for
// other ids their size, 10 when none is stored.
wxString DefaultFontBoxText(unsigned id)
{
    if (id == ID_FONT_NAME)
        return StoredToWx(settings::EditRecordFontName.Get());
    return wxString::Format(wxS("%d"), GetProfileInt("Edit Record Options", "Font Size", 10));
}

void CMainFrame::OnFontBox(wxCommandEvent& event)
{
    auto* combo = dynamic_cast<wxComboBox*>(event.GetEventObject());
    // Events caused by OnFontBoxUpdate setting the text are not a user's choice and must not run
    // the command.
    if (!combo || m_showingFontBox)
        return;
    const unsigned id = CommandOfWxId(event.GetId());
    // A chosen item, or the text typed before Enter.
    const wxString text =
        event.GetEventType() == wxEVT_COMBOBOX ? event.GetString() : combo->GetValue();
    if (text.empty())
        return;
    // Converted to the stored form and back: a text that loses characters on the way comes back
    // different and is refused, as is an unknown face or a size that is not valid.
    const std::string stored = WxToStored(text);
    const bool valid =
        StoredToWx(stored) == text && (id == ID_FONT_NAME ? FontBoxFace(stored).has_value()
                                                          : FontBoxPointSize(stored).has_value());
    if (!valid) {
        wxBell();
        return;
    }
    // The command itself carries no text, so the choice is held in this scope while the command is
    // routed; it must outlive the call of RouteCommand.
    FontBoxChoiceScope choice(stored);
    RouteCommand(this, &m_app, id);
}

void CMainFrame::OnFontBoxUpdate(wxUpdateUIEvent& event)
{
    auto* combo = dynamic_cast<wxComboBox*>(event.GetEventObject());
    if (!combo) {
        event.Skip();
        return;
    }
    // The handlers know the command's number, not the wx id, so a second event is routed under
    // that number and its answer is copied to the real one.
    wxUpdateUIEvent routed(static_cast<int>(CommandOfWxId(event.GetId())));
    RouteUpdateUI(this, &m_app, routed);
    // When no handler has set a state, the box keeps the one it has.
    if (routed.GetSetEnabled())
        event.Enable(routed.GetEnabled());
    // Typing into the box is not overwritten.
    if (wxWindow* focus = wxWindow::FindFocus();
        focus && (focus == combo || focus->GetParent() == combo))
        return;
    wxString text;
    // A text from the view wins. A box greyed without one shows the default, and an enabled box
    // without one is left as it is.
    if (routed.GetSetText())
        text = routed.GetText();
    else if (routed.GetSetEnabled() && !routed.GetEnabled())
        text = DefaultFontBoxText(CommandOfWxId(combo->GetId()));
    else
        return;
    // Set only when different, as this runs at every update. ChangeValue sends no text event, and
    // the flag makes OnFontBox ignore a selection event raised meanwhile.
    if (combo->GetValue() != text) {
        m_showingFontBox = true;
        combo->ChangeValue(text);
        m_showingFontBox = false;
    }
}

// Stored buttons replace the resource's own when ParseBarButtons accepts them. The list used is
// kept in m_barButtons, which SetBarButtons compares with later.
void CMainFrame::BuildToolBars()
{
    int row = 0;
    for (const ToolBarResource& bar : MainFrameToolBars()) {
        std::vector<unsigned> buttons = DefaultButtons(bar);
        if (auto stored = ParseBarButtons(GetProfileString(kToolbarsSection, ButtonsEntry(bar.id)),
                                          ToolBarButtonSet()))
            buttons = *stored;
        m_barButtons[bar.id] = buttons;
        // "Text" docks beside "File", "Copy Special" beside "Bibliography".
        const bool second = bar.id == ID_TEXT_BAR || bar.id == ID_COPY_SPECIAL_BAR;
        // Only a bar that starts a row raises the number. Taken in the order File, Text,
        // Bibliography, Copy Special, the rows are 0, 0, 1, 1 and the positions 0, 1, 0, 1, so
        // this relies on each second bar following its neighbour.
        if (!second && bar.id != AFX_IDW_TOOLBAR)
            ++row;
        m_bars.AddPane(MakeToolBar(bar.id, buttons), wxAuiPaneInfo()
                                                         .Name(PaneName(bar.id))
                                                         .Caption(Utf8ToWx(bar.title))
                                                         .ToolbarPane()
                                                         .Top()
                                                         .Row(row)
                                                         .Position(second ? 1 : 0)
                                                         .Show(bar.visible));
    }
    m_bars.Update();
}

wxAuiToolBar* CMainFrame::GetToolBar(unsigned barId) const
{
    // GetPane has no const form, hence the cast; nothing is changed here. For an unknown name it
    // returns a pane whose IsOk is false, which gives null.
    auto& pane = const_cast<wxAuiManager&>(m_bars).GetPane(PaneName(barId));
    return pane.IsOk() ? dynamic_cast<wxAuiToolBar*>(pane.window) : nullptr;
}

bool CMainFrame::IsBarVisible(unsigned barId) const
{
    auto& pane = const_cast<wxAuiManager&>(m_bars).GetPane(PaneName(barId));
    return pane.IsOk() && pane.IsShown();
}

void CMainFrame::ShowBar(unsigned barId, bool show)
{
    auto& pane = m_bars.GetPane(PaneName(barId));
    // The pane returned for an unknown name is a shared placeholder and must not be modified.
    if (!pane.IsOk())
        return;
    pane.Show(show);
    m_bars.Update();
}

std::vector<unsigned> CMainFrame::GetBarButtons(unsigned barId) const
{
    const auto it = m_barButtons.find(barId);
    return it == m_barButtons.end() ? std::vector<unsigned>{} : it->second;
}

// Replaces the whole toolbar, as its combo boxes and tools are made in MakeToolBar. An unchanged
// list returns early, without a rebuild or a write to the settings.
void CMainFrame::SetBarButtons(unsigned barId, const std::vector<unsigned>& buttons)
{
    auto& pane = m_bars.GetPane(PaneName(barId));
    if (!pane.IsOk() || GetBarButtons(barId) == buttons)
        return;
    wxWindow* old = pane.window;
    wxAuiToolBar* bar = MakeToolBar(barId, buttons);
    // The pane must point to the new bar before the old one is destroyed, or wxAUI would hold a
    // dead window.
    pane.Window(bar);
    old->Destroy();
    m_barButtons[barId] = buttons;
    WriteProfileString(kToolbarsSection, ButtonsEntry(barId), FormatBarButtons(buttons));
    // The pane keeps its place; its best size follows the new buttons.
    pane.BestSize(bar->GetBestSize());
    m_bars.Update();
}

// Needs the panes of BuildToolBars, because the stored layout finds them by name. Loading does not
// update the display yet (the false argument); the single Update at the end follows once the sizes
// are right.
void CMainFrame::LoadBarState()
{
    const std::string perspective = GetProfileString(kToolbarsSection, "Perspective");
    if (!perspective.empty())
        m_bars.LoadPerspective(Utf8ToWx(perspective), false);
    // Sizes come from the bars as made now, not as stored: their buttons may differ.
    for (const ToolBarResource& bar : MainFrameToolBars())
        if (auto& pane = m_bars.GetPane(PaneName(bar.id)); pane.IsOk() && pane.window)
            pane.BestSize(pane.window->GetBestSize());
    m_bars.Update();
}

void CMainFrame::SaveBarState()
{
    // Holds the layout only; the buttons are written by SetBarButtons as they change.
    WriteProfileString(kToolbarsSection, "Perspective", WxToUtf8(m_bars.SavePerspective()));
}

void CMainFrame::RunCustomizeDialog(unsigned barId)
{
    CCustomizeToolbarDialog dialog(this, m_barButtons, barId);
    if (dialog.ShowModal() != wxID_OK)
        return;
    // Reached only after OK. Bars whose buttons are the same are skipped inside SetBarButtons, so
    // just the edited ones are rebuilt.
    for (const auto& [id, buttons] : dialog.GetBars())
        SetBarButtons(id, buttons);
}

} // namespace qx
