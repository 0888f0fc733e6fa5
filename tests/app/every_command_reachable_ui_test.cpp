// Every command of every kind of window is within reach of a person at the running program and
// does its job: the test opens one window of each kind in the real shell, brings about the
// states in which its commands apply, and for each command of the window's table finds it where
// a person does (the menu bar the main window shows, the context menu the toolkit pops up, the
// window's bars and the menus their buttons pop up), checks its text, and chooses it there as a
// click does. Each command must then show what it does: a dialog (answered Cancel and never
// shown), a message box (answered with the choice that changes nothing), a window, or a change
// the test reads. A command the design keeps greyed is checked greyed; one kept out of reach on
// purpose says why.
#include <gtest/gtest.h>

#include <cxxabi.h>
#include <glib-object.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <tuple>
#include <typeinfo>

#include <wx/aui/auibar.h>
#include <wx/aui/tabmdi.h>
#include <wx/button.h>
#include <wx/choicdlg.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/eventfilter.h>
#include <wx/evtloop.h>
#include <wx/fdrepdlg.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/printdlg.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/statusbr.h>
#include <wx/testing.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include "app/database_window/database_frame_ui.h"
#include "app/database_window/db_search_tab_ui.h"
#include "app/database_window/db_tab_page_ui.h"
#include "app/database_window/db_terms_tab_ui.h"
#include "app/database_window/group_tabs_ui.h"
#include "app/database_window/record_list_view_ui.h"
#include "app/database_window/record_preview_view_ui.h"
#include "app/database_window/record_transfer_ui.h"
#include "app/database_window/search_view_ui.h"
#include "app/database_window/term_index_choice.h"
#include "app/database_window/term_list_combo_button_ui.h"
#include "app/internet_search/bkwr_search_frame_ui.h"
#include "app/internet_search/bkwr_search_view_ui.h"
#include "app/internet_search/inet_search_frame_ui.h"
#include "app/internet_search/inet_search_view_ui.h"
#include "app/internet_search/pmed_search_frame_ui.h"
#include "app/internet_search/pmed_search_view_ui.h"
#include "app/main_frame_ui.h"
#include "app/quillex_shell_ui.h"
#include "app/web_import/url_frame_ui.h"
#include "database/db_document.h"
#include "database/fields/workform_doc.h"
#include "database/pages/database_sheets_ui.h"
#include "database/pages/renumber_dialog_ui.h"
#include "database/record.h"
#include "editing/lists/list_documents.h"
#include "editing/lists/list_window_ui.h"
#include "editing/record_edit_view_ui.h"
#include "editing/workform_view_ui.h"
#include "exchange/import_file/import_file_view_ui.h"
#include "foundation/editor/edit_ctrl_ui.h"
#include "foundation/file_doc_manager.h"
#include "foundation/file_properties_ui.h"
#include "foundation/files/paths.h"
#include "foundation/grid/grid_body_ui.h"
#include "foundation/profile_items.h"
#include "foundation/styled_text/paige_edit_ui.h"
#include "foundation/text/text_edge_ui.h"
#include "foundation/window/font_settings.h"
#include "output/style_editor/bibliography_page_ui.h"
#include "output/style_editor/form_page_ui.h"
#include "output/style_editor/output_style_view_ui.h"
#include "platform/docview/mdi_frame_ui.h"
#include "platform/profile.h"
#include "platform/prompt.h"
#include "resources/command_ids.h"
#include "resources/menus.h"
#include "styles/db_stored_settings.h"
#include "styles/output_style_doc.h"
#include "tests/app/test_shell.h"
#include "tests/exchange/local_http_server.h"
#include "tests/support/temp_dir.h"
#include "tests/support/ui_drive.h"
#include "tests/support/ui_screenshot.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

using test::Pump;

// Ticks of 20 ms to wait for what the toolkit or another thread does: ten seconds, as a loaded
// machine can take seconds to move the focus; only a failing wait uses them all.
constexpr int kWaitTicks = 500;

void Wait(int ms)
{
    for (int waited = 0; waited < ms; waited += 20) {
        wxTheApp->Yield(true);
        wxMilliSleep(20);
    }
}

// Where a person finds a command: the menu bar, the context menu, a button of a bar, the menu a
// button of the window pops up, an entry of a drop-down list on a bar, or a push button of the
// window itself.
enum Place : unsigned {
    kBar = 1,
    kContext = 2,
    kTool = 4,
    kButtonMenu = 8,
    kList = 16,
    kButton = 32,
};

// The states the tests bring about; each command is chosen in the state where it applies.
enum class When {
    first,     // the window as the test opens it
    after,     // the window's second state, which its test names
    groupsTab, // database windows: the Groups tab in front, its group shown
    groupList, // database windows: the same, the group list's own menu
    dupesTab,  // database windows: the Duplicates tab in front, with duplicates
    searchTab, // database windows: the Search tab in front, part of an expression selected
    termsTab,  // database windows: the Terms tab in front
    preview,   // database windows: the preview pane in front, showing a record
    never,     // the design keeps it greyed: checked greyed in every state (reason given)
};
// A command with a reason (`why`) is checked greyed in its state: the reason says where it
// applies.

// What a command's effect is read from (see Scene::read).
enum class Probe {
    none,
    marks,      // the database's marked records
    selection,  // the records or entries highlighted in the list in front
    row,        // the current row of the list in front
    order,      // the sort order of the list in front or the record window (its command)
    direction,  // the direction of the list in front (its command)
    page,       // the tab in front
    groups,     // the groups and their records
    terms,      // the term index the Terms tab shows (its command)
    clipboard,  // what the clipboard holds
    text,       // the text of the field or template with the caret
    caret,      // the selection in that text
    results,    // the search results
    opened,     // what the desktop's opener was given
    record,     // the record the record window shows
    records,    // the records of the database
    items,      // the search items of a search window
    status,     // the record window's reprint status and its date
    modified,   // whether the document (or record) has changes not saved
    invisibles, // whether the window shows invisible characters
    face,       // the face of the selected text
};

// A dialog's kind, where its title is the toolkit's own.
using DialogKind = bool (*)(wxWindow*);
template <class T> bool IsA(wxWindow* window)
{
    return dynamic_cast<T*>(window) != nullptr;
}

// What a person sees a command do.
struct Effect {
    enum Kind {
        none,
        dialog,   // a modal dialog whose title begins with `text` (or of kind `of`)
        question, // a message box whose text begins with `text`
        window,   // a window whose title begins with `text` (or of kind `of`) opens
        change,   // what `probe` reads changes
        selects,  // `probe` then reads the command itself (a sort order, a term index)
        toggle,   // the item's check mark (or what `probe` reads) turns; chosen twice, it turns
                  // back
        menu,     // a menu pops up under the button
        helpMode, // the pointer turns into a question mark until the next click or key
        closes,   // the window closes (the test opens it again)
        idles,    // nothing to do in this window, and nothing happens (`text` says why)
        ends,     // the program ends (chosen once a test is done with it)
    };
    Kind kind = none;
    const char* text = nullptr;
    Probe probe = Probe::none;
    DialogKind of = nullptr;
};
constexpr Effect Opens(const char* title, DialogKind kind = nullptr)
{
    return {Effect::dialog, title, Probe::none, kind};
}
constexpr Effect Asks(const char* text)
{
    return {Effect::question, text};
}
constexpr Effect Shows(const char* title, DialogKind kind = nullptr)
{
    return {Effect::window, title, Probe::none, kind};
}
constexpr Effect Changes(Probe probe)
{
    return {Effect::change, nullptr, probe};
}
constexpr Effect Selects(Probe probe)
{
    return {Effect::selects, nullptr, probe};
}
constexpr Effect kToggles{Effect::toggle};
constexpr Effect Toggles(Probe probe)
{
    return {Effect::toggle, nullptr, probe};
}
constexpr Effect kPopsUp{Effect::menu};
constexpr Effect kHelpMode{Effect::helpMode};
constexpr Effect kCloses{Effect::closes};
constexpr Effect Idles(const char* why)
{
    return {Effect::idles, why};
}
constexpr Effect kEnds{Effect::ends};

struct Command {
    unsigned id;
    const char* text; // the item's text in the menu bar (or the context menu); null: a button,
                      // or an item whose text follows the data
    unsigned places;
    Effect effect = {};
    When when = When::first;
    const char* why = nullptr;
    const char* contextText = nullptr; // the context menu's text, when it differs
};

// Commands the window's design gives it that no menu, bar or key carries on purpose.
struct LeftOut {
    unsigned id;
    const char* why;
};

// The term box of a search window's first item (row 0, column 2).
constexpr int kFirstTermBox = (0 + 1) * 256 + 2;

// --- What a person finds: menus, bars and the menus they pop up.

struct Found {
    std::map<Place, wxString> texts;
    std::map<Place, bool> enabled;
    std::map<Place, bool> checked;
    unsigned places = 0;
};
using FoundCommands = std::map<unsigned, Found>;

unsigned CommandOfItem(int wxId)
{
    // The record window's bar gives its buttons the command numbers themselves.
    return wxId >= static_cast<int>(kCommandIdBase) ? static_cast<unsigned>(wxId)
                                                    : CommandOfWxId(wxId);
}

void Note(FoundCommands& found, unsigned id, const wxString& text, bool enabled, bool checked,
          Place place)
{
    if (id == 0)
        return;
    Found& entry = found[id];
    entry.texts.emplace(place, text);
    entry.enabled[place] = entry.enabled[place] || enabled;
    entry.checked[place] = entry.checked[place] || checked;
    entry.places |= place;
}

// The items of `menu` and its submenus, as they stand.
void NoteMenu(wxMenu& menu, FoundCommands& found, Place place)
{
    for (wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSeparator())
            continue;
        if (wxMenu* sub = item->GetSubMenu()) {
            NoteMenu(*sub, found, place);
            continue;
        }
        Note(found, CommandOfItem(item->GetId()), item->GetItemLabel(), item->IsEnabled(),
             item->IsCheckable() && item->IsChecked(), place);
    }
}

wxMenuItem* FindCommandItem(wxMenu& menu, unsigned id)
{
    for (wxMenuItem* item : menu.GetMenuItems()) {
        if (wxMenu* sub = item->GetSubMenu()) {
            if (wxMenuItem* found = FindCommandItem(*sub, id))
                return found;
        } else if (!item->IsSeparator() && CommandOfItem(item->GetId()) == id) {
            return item;
        }
    }
    return nullptr;
}

// Opens `menu` of the bar as the toolkit does when a person opens it: the frame fills in the
// groups and the recent files, and the items take their state.
void OpenBarMenu(wxMenu& menu, CMainFrame& frame)
{
    wxMenuEvent open(wxEVT_MENU_OPEN, 0, &menu);
    open.SetEventObject(&frame);
    frame.GetEventHandler()->ProcessEvent(open);
    menu.UpdateUI(frame.GetEventHandler());
    for (wxMenuItem* item : menu.GetMenuItems())
        if (wxMenu* sub = item->GetSubMenu())
            OpenBarMenu(*sub, frame);
}

// A click on a menu item: the toolkit's own activation, which the window's menu handling
// answers (a greyed item is never activated).
void ActivateItem(wxMenuItem& item)
{
    g_signal_emit_by_name(item.GetMenuItem(), "activate");
}

// Watches the popup menus the program shows: reads each as it opens, then closes it as a
// click outside does, or, when an item is to be chosen, as a click on that item does (the menu
// closes, then the item is activated).
class PopupWatch : public wxEventFilter {
public:
    PopupWatch() { wxEvtHandler::AddFilter(this); }
    ~PopupWatch() override { wxEvtHandler::RemoveFilter(this); }

    // What the next popup menu offers; `pick`, when not 0, is chosen from it (and must be
    // there and enabled).
    void Expect(unsigned pick)
    {
        m_pick = pick;
        m_shown = false;
        m_picked = false;
        m_found.clear();
    }
    bool Shown() const { return m_shown; }
    bool Picked() const { return m_picked; }
    const FoundCommands& Items() const { return m_found; }

    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        if (type != wxEVT_MENU_OPEN && type != wxEVT_MENU_CLOSE)
            return Event_Skip;
        auto& menuEvent = static_cast<wxMenuEvent&>(event);
        wxMenu* menu = menuEvent.GetMenu();
        if (!menuEvent.IsPopup() || !menu)
            return Event_Skip;
        if (type == wxEVT_MENU_OPEN && !m_open) {
            m_open = menu;
            m_shown = true;
            // Read once the window has brought the items up to date, then closed.
            wxTheApp->CallAfter([this, menu] {
                NoteMenu(*menu, m_found, kContext);
                wxMenuItem* item = m_pick ? FindCommandItem(*menu, m_pick) : nullptr;
                m_item = item && item->IsEnabled() ? item : nullptr;
                g_signal_emit_by_name(menu->m_menu, "cancel");
            });
        } else if (type == wxEVT_MENU_CLOSE && menu == m_open) {
            m_open = nullptr;
            if (m_item) {
                m_picked = true;
                wxMenuItem* item = m_item;
                m_item = nullptr;
                ActivateItem(*item);
            }
        }
        return Event_Skip;
    }

private:
    unsigned m_pick = 0;
    wxMenu* m_open = nullptr;
    wxMenuItem* m_item = nullptr;
    bool m_shown = false;
    bool m_picked = false;
    FoundCommands m_found;
};

// Every bar of `window` and its children that a person sees.
void CollectBars(wxWindow& window, std::vector<wxWindow*>& bars)
{
    for (wxWindow* child : window.GetChildren()) {
        if ((dynamic_cast<wxToolBar*>(child) && child->IsShownOnScreen()) ||
            (dynamic_cast<wxAuiToolBar*>(child) && child->IsShown()))
            bars.push_back(child);
        CollectBars(*child, bars);
    }
}

void NoteToolBars(wxWindow& top, FoundCommands& found)
{
    std::vector<wxWindow*> bars;
    CollectBars(top, bars);
    for (wxWindow* window : bars) {
        if (auto* bar = dynamic_cast<wxToolBar*>(window)) {
            bar->UpdateWindowUI();
            for (size_t i = 0; i < bar->GetToolsCount(); ++i) {
                const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(i));
                if (!tool->IsSeparator() && !tool->IsControl())
                    Note(found, CommandOfItem(tool->GetId()), tool->GetShortHelp(),
                         bar->GetToolEnabled(tool->GetId()), bar->GetToolState(tool->GetId()),
                         kTool);
            }
        } else if (auto* aui = dynamic_cast<wxAuiToolBar*>(window)) {
            wxIdleEvent idle; // the bar brings its buttons up to date when idle
            aui->ProcessWindowEvent(idle);
            for (size_t i = 0; i < aui->GetToolCount(); ++i) {
                wxAuiToolBarItem* tool = aui->FindToolByIndex(static_cast<int>(i));
                if (tool->GetKind() == wxITEM_NORMAL || tool->GetKind() == wxITEM_CHECK)
                    Note(found, CommandOfItem(tool->GetId()), tool->GetShortHelp(),
                         aui->GetToolEnabled(tool->GetId()), aui->GetToolToggled(tool->GetId()),
                         kTool);
                else if (wxWindow* control = tool->GetWindow()) { // the font boxes
                    control->UpdateWindowUI();
                    Note(found, CommandOfItem(tool->GetId()), wxString(), control->IsEnabled(),
                         false, kTool);
                }
            }
        }
    }
}

// A face or size chosen in the text bar's boxes as a person does: a size from the list, a face
// typed and Enter (the face list fills only when it drops down, which takes long).
void ChooseInFontBox(wxComboBox& box)
{
    if (box.GetCount() > 0) {
        const int index = box.GetStringSelection() == wxS("12") ? box.FindString(wxS("14"))
                                                                : box.FindString(wxS("12"));
        box.SetSelection(index);
        wxCommandEvent chosen(wxEVT_COMBOBOX, box.GetId());
        chosen.SetEventObject(&box);
        chosen.SetString(box.GetString(static_cast<unsigned>(index)));
        chosen.SetInt(index);
        box.ProcessWindowEvent(chosen);
        return;
    }
    box.ChangeValue(box.GetValue() == wxS("DejaVu Sans") ? wxS("DejaVu Serif")
                                                         : wxS("DejaVu Sans"));
    wxCommandEvent enter(wxEVT_TEXT_ENTER, box.GetId());
    enter.SetEventObject(&box);
    box.ProcessWindowEvent(enter);
}

// A click on button `id` of a bar a person sees; false when there is none or it is greyed.
bool ClickTool(wxWindow& top, unsigned id)
{
    std::vector<wxWindow*> bars;
    CollectBars(top, bars);
    for (wxWindow* window : bars) {
        if (auto* bar = dynamic_cast<wxToolBar*>(window)) {
            const int wxId = static_cast<int>(id) >= static_cast<int>(kCommandIdBase) &&
                                     bar->FindById(static_cast<int>(id))
                                 ? static_cast<int>(id)
                                 : WxIdOfCommand(id);
            wxToolBarToolBase* tool = bar->FindById(wxId);
            if (!tool || tool->IsControl())
                continue;
            bar->UpdateWindowUI();
            if (!bar->GetToolEnabled(wxId))
                return false;
            // As the toolkit's click: a check button turns first.
            if (tool->CanBeToggled())
                bar->ToggleTool(wxId, !bar->GetToolState(wxId));
            bar->OnLeftClick(wxId, tool->CanBeToggled() && bar->GetToolState(wxId));
            return true;
        }
        if (auto* aui = dynamic_cast<wxAuiToolBar*>(window)) {
            wxAuiToolBarItem* tool = aui->FindTool(WxIdOfCommand(id));
            if (!tool)
                continue;
            if (auto* box = dynamic_cast<wxComboBox*>(tool->GetWindow())) {
                box->UpdateWindowUI();
                if (!box->IsEnabled())
                    return false;
                ChooseInFontBox(*box);
                return true;
            }
            if (tool->GetWindow())
                continue;
            // The bar brings its buttons up to date when idle, at most so often.
            for (int i = 0; i < 25; ++i) {
                wxIdleEvent idle;
                aui->ProcessWindowEvent(idle);
                if (aui->GetToolEnabled(WxIdOfCommand(id)))
                    break;
                wxTheApp->Yield(true);
                wxMilliSleep(20);
            }
            if (!aui->GetToolEnabled(WxIdOfCommand(id)))
                return false;
            const bool toggle = tool->GetKind() == wxITEM_CHECK;
            if (toggle)
                aui->ToggleTool(WxIdOfCommand(id), !aui->GetToolToggled(WxIdOfCommand(id)));
            wxCommandEvent click(wxEVT_MENU, WxIdOfCommand(id));
            click.SetEventObject(aui);
            click.SetInt(toggle && aui->GetToolToggled(WxIdOfCommand(id)));
            aui->ProcessWindowEvent(click);
            return true;
        }
    }
    return false;
}

// The windows a person sees: top-level windows and the main window's document windows.
std::set<wxWindow*> WindowsShown(CMainFrame& frame)
{
    std::set<wxWindow*> shown;
    for (wxWindow* window : wxTopLevelWindows)
        if (window->IsShown())
            shown.insert(window);
    if (wxAuiNotebook* book = frame.GetNotebook())
        for (size_t i = 0; i < book->GetPageCount(); ++i)
            shown.insert(book->GetPage(i));
    return shown;
}

wxString TitleOf(wxWindow* window)
{
    if (auto* files = dynamic_cast<wxFileDialog*>(window))
        return files->GetMessage();
    if (auto* folders = dynamic_cast<wxDirDialog*>(window))
        return folders->GetMessage();
    if (auto* top = dynamic_cast<wxTopLevelWindow*>(window))
        return top->GetTitle();
    if (auto* child = dynamic_cast<wxAuiMDIChildFrame*>(window))
        return child->GetTitle();
    return window->GetLabel();
}

std::string NameOf(wxWindow* window)
{
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(*window).name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name ? name : typeid(*window).name();
    std::free(name);
    return text;
}

// Every modal dialog a command opens is answered Cancel before it shows; what it was is noted
// while it stands.
class DialogCatcher : public wxModalDialogHook {
public:
    struct Seen {
        std::string title;
        std::string kind;
        bool wanted;
    };
    explicit DialogCatcher(std::function<bool(wxWindow*, const std::string& title)> wanted)
        : m_wanted(std::move(wanted))
    {
        Register();
    }
    ~DialogCatcher() override { Unregister(); }
    std::vector<Seen> seen;

protected:
    int Enter(wxDialog* dialog) override
    {
        const std::string title = TitleOf(dialog).utf8_string();
        seen.push_back({title, NameOf(dialog), m_wanted(dialog, title)});
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

private:
    std::function<bool(wxWindow*, const std::string&)> m_wanted;
};

// Message boxes: answered from the test's queue, then with the choice that changes nothing
// (Cancel, else No, else the only button; No first while windows are closed unsaved).
class RefusingPrompt : public PromptService {
public:
    RefusingPrompt() : m_previous(SetPromptService(this)) {}
    ~RefusingPrompt() override { SetPromptService(m_previous); }
    RefusingPrompt(const RefusingPrompt&) = delete;
    RefusingPrompt& operator=(const RefusingPrompt&) = delete;

    void Answer(std::initializer_list<int> answers) { m_answers.insert(m_answers.end(), answers); }
    const std::vector<ShownPrompt>& Shown() const { return m_shown; }
    // While set, a question whether to save is answered No rather than Cancel.
    bool discard = false;

    int Show(const std::string& text, unsigned style, unsigned helpContext) override
    {
        m_shown.push_back({text, style, helpContext});
        if (!m_answers.empty()) {
            const int answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        }
        const std::vector<int> buttons = ButtonsOfStyle(style);
        for (int choice : {discard ? IDNO : IDCANCEL, IDCANCEL, IDNO})
            if (std::find(buttons.begin(), buttons.end(), choice) != buttons.end())
                return choice;
        return buttons.front();
    }

private:
    std::deque<int> m_answers;
    std::vector<ShownPrompt> m_shown;
    PromptService* m_previous;
};

// --- What every window's menus carry: the application's and the main window's commands.

const std::vector<Command>& ApplicationCommands()
{
    static const std::vector<Command> commands = {
        {ID_FILE_NEW, "&New...\tCtrl+N", kBar | kTool, Opens("New")},
        {ID_FILE_OPEN, "&Open...\tCtrl+O", kBar | kTool, Opens("Open")},
        {ID_FILE_PRINT_SETUP, "Print Se&tup...", kBar, Opens(nullptr, IsA<wxPageSetupDialogBase>)},
        {ID_APP_EXIT, "E&xit", kBar, kEnds},
        {ID_INTERNET_SEARCH, "&Internet Search", kBar, Shows(nullptr, IsA<CInetSearchFrame>)},
        {ID_PUBMED_SEARCH, "&PubMed Search", kBar, Shows(nullptr, IsA<CInetSearchFrame>)},
        {ID_OPTIONS, "&Options...", kBar, Opens("Options")},
        {ID_VIEW_STANDARD_BAR, "&Standard", kBar, kToggles},
        {ID_VIEW_TEXT_BAR, "&Text", kBar, kToggles},
        {ID_VIEW_BIBLIOGRAPHY_BAR, "&Bibliography", kBar, kToggles},
        {ID_VIEW_COPY_SPECIAL_BAR, "&Copy Special", kBar, kToggles},
        {ID_VIEW_CUSTOMIZE, "C&ustomize...", kBar, Opens("Customize Toolbar")},
        {ID_VIEW_STATUS_BAR, "&Status Bar", kBar, kToggles},
        {ID_HELP_FINDER, "&Contents and Index\tF1", kBar, Shows("Quillex 5 Help: ")},
        {ID_CONTEXT_HELP, "What's &This?\tShift+F1", kBar, kHelpMode},
        {ID_TECHNICAL_SUPPORT, "Technical &Support", kBar,
         Shows("Quillex 5 Help: Technical Support")},
        {ID_GUIDED_TOUR, "&Guided Tour", kBar,
         Shows("Quillex 5 Help: Guided Tour: your first database")},
        {ID_APP_ABOUT, "&About Quillex", kBar, Opens("About Quillex 5")},
    };
    return commands;
}

const std::vector<LeftOut>& ApplicationLeftOut()
{
    static const std::vector<LeftOut> left = {
        {57666, "the help index: Contents and Index opens the book with its index"},
        {57668, "help on help: the help book explains itself on its contents page"},
        {57670, "the Help buttons of dialogs, which open their own pages"},
        {57671, "the default help of a window: F1 is Contents and Index at the window's page"},
    };
    return left;
}

// The file commands of the main menu and the database window.
const std::vector<Command>& FileToolCommands()
{
    static const std::vector<Command> commands = {
        {ID_FILE_DELETE, "&Delete...", kBar, Opens("Delete File")},
        {ID_CONVERT_FILE, "Convert F&ile...", kBar, Opens("Convert File")},
        {ID_REBUILD_DATABASE, "Rebui&ld Database...", kBar, Opens("Open")},
        {ID_IMPORT_TEXT_FILE, "Import Text &File...", kBar, Opens("Open Import File")},
    };
    return commands;
}

// A document's own file commands.
std::vector<Command> DocumentFileCommands(bool save, bool rename)
{
    std::vector<Command> commands = {{ID_FILE_CLOSE, "&Close", kBar, kCloses},
                                     {ID_FILE_SAVE_AS, "Save &As...", kBar, Opens("Save As")}};
    if (save)
        commands.push_back({ID_FILE_SAVE,
                            "&Save\tCtrl+S",
                            kBar | kTool,
                            {},
                            When::first,
                            "enabled once the document is changed"});
    if (rename) {
        commands.push_back({ID_FILE_RENAME, "Rena&me...", kBar, Opens("Rename")});
        commands.push_back({ID_FILE_PROPERTIES, "P&roperties...", kBar, Opens("File Properties")});
    }
    return commands;
}

// The record lists of the database and search windows.
std::vector<Command> RecordListCommands()
{
    std::vector<Command> commands = {
        {ID_SORT_FIRST + 0, "&Record ID", kBar | kContext, Selects(Probe::order)},
        {ID_SORT_FIRST + 1, "&Author/Title/Date", kBar | kContext, Selects(Probe::order)},
        {ID_SORT_FIRST + 2, "A&uthor/Date/Title", kBar | kContext, Selects(Probe::order)},
        {ID_SORT_FIRST + 3, "Aut&hor-Title/Title/Date", kBar | kContext, Selects(Probe::order)},
        {ID_SORT_FIRST + 4, "&Title/Date", kBar | kContext, Selects(Probe::order)},
        {ID_SORT_FIRST + 5, "&Date/Author/Title", kBar | kContext, Selects(Probe::order)},
        {ID_SORT_FIRST + 6, "Call &Number/Author/Title", kBar | kContext, Selects(Probe::order)},
        {ID_SORT_FIRST + 7, "Custo&m", kBar | kContext, Selects(Probe::order)},
        {ID_SORT_ASCENDING, "A&scending", kBar | kContext, Selects(Probe::direction)},
        {ID_SORT_DESCENDING, "D&escending", kBar | kContext, Selects(Probe::direction)},
        {ID_MARK_HIGHLIGHTED, "&Mark Highlighted Records\tCtrl+M", kBar | kContext,
         Changes(Probe::marks)},
        {ID_UNMARK_HIGHLIGHTED, "&Unmark Highlighted Records\tCtrl+K", kBar | kContext,
         Changes(Probe::marks), When::after},
        {ID_TOGGLE_SELECTED_MARKS, nullptr, kTool, Changes(Probe::marks)},
        {ID_MARK_LIST, nullptr, kTool, Changes(Probe::marks)},
        {ID_EDIT_SELECT_ALL, "Select A&ll\tCtrl+A", kBar | kContext, Changes(Probe::selection)},
        {ID_EDIT_RECORD, "&Edit Record\tEnter", kBar | kContext,
         Shows(nullptr, IsA<RecordEditFrame>)},
        {ID_DELETE_RECORD, "&Delete Record\tCtrl+D", kBar | kContext,
         Asks("Are you sure you want to delete the one highlighted record?")},
        {ID_EDIT_CLEAR, "Cle&ar\tDel", kBar,
         Asks("Are you sure you want to delete the one highlighted record?")},
        {ID_OPEN_FILE_URL, "&Open File/URL\tCtrl+L", kBar | kContext | kTool,
         Changes(Probe::opened)},
        {ID_FIND_RECORD, "&Find...\tCtrl+R", kBar | kContext, Opens("Go to Record")},
        {ID_FIRST_RECORD, "Fi&rst\tHome", kBar | kContext, Changes(Probe::row)},
        {ID_FIRST_MARKED, "Fir&st Marked\tCtrl+Home", kBar | kContext, Changes(Probe::row)},
        {ID_LAST_RECORD, "&Last\tEnd", kBar | kContext, Changes(Probe::row)},
        {ID_LAST_MARKED, "Las&t Marked\tCtrl+End", kBar | kContext, Changes(Probe::row)},
        {ID_NEXT_RECORD, "&Next", kBar | kContext, Changes(Probe::row)},
        {ID_NEXT_MARKED, "Next Mar&ked\tCtrl+Down", kBar | kContext, Changes(Probe::row)},
        {ID_PREVIOUS_RECORD, "&Previous", kBar | kContext, Changes(Probe::row)},
        {ID_PREVIOUS_MARKED, "Previous &Marked\tCtrl+Up", kBar | kContext, Changes(Probe::row)},
        {ID_NEW_GROUP_FROM_SELECTION, "New Group...", kBar | kContext, Opens("New Group")},
        {ID_GROUP_LIST_FIRST, "Reviews", kBar, Changes(Probe::groups)},
        {ID_ADD_TO_CHOSEN_GROUP, "&Groups...", kBar | kContext, Opens("Groups")},
        {ID_COPY_FORMATTED, "Copy Formatted Record&s", kBar | kContext, Changes(Probe::clipboard),
         When::first, nullptr, "Copy Formatted &Records"},
        {ID_COPY_INTEXT_CITATION, "Copy &In-text Citations", kBar | kContext,
         Changes(Probe::clipboard)},
        {ID_EDIT_COPY, "&Copy\tCtrl+C", kBar | kContext, Changes(Probe::clipboard)},
        {ID_EDIT_PASTE,
         "&Paste\tCtrl+V",
         kBar | kContext,
         {},
         When::first,
         "enabled while records of a list are on the clipboard"},
        {ID_PREVIEW_PANE, "&Preview Pane\tCtrl+T", kBar | kTool, kToggles},
        {ID_CONFIGURE_RECORD_LIST, "&Configure Record List...", kBar | kTool,
         Opens("Configure Record List")},
        {ID_CONFIGURE_PREVIEW_PANE, "Configure Previe&w Pane...", kBar,
         Opens("Configure Record List")},
        {ID_FILE_PRINT, "&Print...", kBar | kTool, Shows("Print Preview")},
        {ID_FILE_PRINT_PREVIEW, "Print Pre&view", kBar, Shows("Print Preview")},
        {ID_PREVIEW_BIBLIOGRAPHY, "Print &Bibliography...\tCtrl+P", kBar | kTool,
         Shows("Print Preview")},
        {ID_PRINT_BIBLIOGRAPHY, nullptr, kTool, Opens(nullptr, IsA<wxPrintDialogBase>)},
        {ID_SAVE_BIBLIOGRAPHY, "Save Biblio&graphy...", kBar | kTool,
         Opens(nullptr, IsA<wxFileDialog>)},
        // Both ask for the subject fields first.
        {ID_PREVIEW_SUBJECT_BIBLIOGRAPHY, "Print S&ubject Bibliography", kBar,
         Opens("Subject Fields")},
        {ID_SAVE_SUBJECT_BIBLIOGRAPHY, "Save Subject Bibliograp&hy...", kBar,
         Opens("Subject Fields")},
        {ID_NEXT_TAB, "Ne&xt Tab\tCtrl+PgDn", kBar, Changes(Probe::page)},
        {ID_PREVIOUS_TAB, "Pre&vious Tab\tCtrl+PgUp", kBar, Changes(Probe::page)},
        // The database document's commands.
        {ID_NEW_RECORD, "&New Record\tF9", kBar | kContext, Shows(nullptr, IsA<RecordEditFrame>)},
        {ID_COPY_MARKED_RECORDS, "Cop&y Marked Records...", kBar | kTool, Opens("Open")},
        {ID_DELETE_MARKED_RECORDS, "Delete Mar&ked Records", kBar,
         Asks("Are you sure you want to delete 2 marked records?")},
        {ID_GLOBAL_EDIT, "Global &Edit...", kBar, Opens("Global Edit")},
        {ID_GLOBAL_FIND_REPLACE, "Global &Find/Replace...", kBar, Opens("Global Find/Replace")},
        {ID_GLOBAL_CHANGE_WORKFORM, "Global Change &Workform...", kBar,
         Opens("Global Change Workform")},
        {ID_GLOBAL_MOVE_FIELD, "Global Mo&ve Field...", kBar, Opens("Global Move Field")},
        {ID_RENUMBER_DATABASE, "&Renumber Database...", kBar, Opens("Renumber Database")},
        {ID_EXPORT_MARKED_RECORDS, "&Export Marked Records...", kBar | kContext,
         Opens("Export Marked Records"), When::first, nullptr, "E&xport Marked Records..."},
        {ID_CONFIGURE_SORTS, "&Configure Sorts...", kBar, Opens("Configure Sorts")},
        {ID_CONFIGURE_BIBLIOGRAPHY, "Configure &Bibliography", kBar | kTool,
         Opens("Configure Bibliography")},
        {ID_CONFIGURE_SUBJECT_BIBLIOGRAPHY, "Configure S&ubject Bibliography", kBar,
         Opens("Configure Subject Bibliography")},
        {ID_CONFIGURE_COPY_SPECIAL, "Configure Copy &Special", kBar | kTool,
         Opens("Configure Copy Special")},
        {ID_CONFIGURE_DUPLICATES, "Configure &Duplicates...", kBar, Opens("Configure Duplicates")},
        {ID_EXCHANGE_MARKED_SET, "E&xchange Marked Set", kBar | kTool, Changes(Probe::marks)},
        {ID_CLEAR_MARKED_SET, "&Clear Marked Set\tCtrl+Shift+K", kBar | kTool,
         Changes(Probe::marks)},
        // The Groups and Duplicates tabs.
        {ID_REMOVE_FROM_GROUP, "&Remove Record(s)", kBar, Changes(Probe::groups), When::groupsTab},
        {ID_RENAME_GROUP, "Rena&me...", kBar, Opens("New Group"), When::groupsTab},
        {ID_DELETE_GROUP, "&Delete", kBar, Asks("Are you sure you want to delete the group"),
         When::groupsTab},
        {ID_NEW_GROUP, "&New...", kBar, Opens("New Group")},
        {ID_MARK_BY_DATE, "&Mark by Date", kBar | kTool, Changes(Probe::marks), When::dupesTab},
        {ID_MARK_BY_SIZE, "Mar&k by Size", kBar | kTool, Changes(Probe::marks), When::dupesTab},
        {ID_CONFIGURE_DUPLICATES, "Configure &Duplicates...", kTool, Opens("Configure Duplicates"),
         When::dupesTab},
    };
    return commands;
}

const std::vector<LeftOut>& RecordListLeftOut()
{
    static const std::vector<LeftOut> left = {
        {ID_GO_FIRST_RECORD, "the step buttons' form of First: only the record window has them"},
        {ID_GO_LAST_RECORD, "the step buttons' form of Last"},
        {ID_GO_NEXT_RECORD, "the step buttons' form of Next"},
        {ID_GO_PREVIOUS_RECORD, "the step buttons' form of Previous"},
        {ID_CREATE_PREVIEW_PANE, "posted by the lists themselves; Preview Pane is the command"},
        {ID_FILE_PRINT_DIRECT, "Print without its dialog has no menu text; Print has the dialog"},
        {ID_PRINT_SUBJECT_BIBLIOGRAPHY, "the button form of Print Subject Bibliography, offered "
                                        "by View > Toolbars > Customize"},
        {ID_GROUP_LIST_FIRST + 1, "the second group's item: the run grows with the groups"},
    };
    return left;
}

// The Search tab: its bar, the menus of its two menu buttons, and the expression's own menu.
std::vector<Command> SearchTabCommands()
{
    constexpr When tab = When::searchTab;
    std::vector<Command> commands = {
        {ID_NEW_SEARCH, nullptr, kTool, Changes(Probe::text), tab},
        {ID_INSERT_FIELD, nullptr, kTool | kContext, Opens("Search Fields"), tab},
        {ID_SEARCH_INSERT_OPERATOR, nullptr, kTool, kPopsUp, tab},
        {ID_INSERT_TERM, nullptr, kTool | kContext, Opens("Insert Term"), tab},
        {ID_SEARCH_EXPRESSIONS, nullptr, kTool, kPopsUp, tab},
        {ID_SEARCH_DATABASE, nullptr, kTool, Changes(Probe::results), tab},
        // The expression's menu.
        {ID_EDIT_CUT, nullptr, kContext, Changes(Probe::text), tab},
        {ID_EDIT_COPY, nullptr, kContext, Changes(Probe::clipboard), tab},
        {ID_EDIT_PASTE, nullptr, kContext, Changes(Probe::text), tab},
        {ID_EDIT_CLEAR, nullptr, kContext, Changes(Probe::text), tab},
        {ID_EDIT_SELECT_ALL, nullptr, kContext, Changes(Probe::caret), tab},
        {ID_FONT_DIALOG, nullptr, kContext, Opens("Font Properties"), tab, nullptr, "F&ont..."},
        {ID_INSERT_SYMBOL, nullptr, kContext, Opens("Insert Symbol"), tab},
        // The Edit menu works on the expression too, and the text bar's font boxes.
        {ID_EDIT_UNDO, "&Undo\tCtrl+Z", kBar, Changes(Probe::text), tab},
        {ID_EDIT_CUT, "Cu&t\tCtrl+X", kBar, Changes(Probe::text), tab},
        {ID_FONT_NAME, nullptr, kTool, Changes(Probe::face), tab},
        // Insert Operator's menu.
        {ID_OPERATOR_FIRST + 0, nullptr, kButtonMenu, Changes(Probe::text), tab},
    };
    // "=" to "= NOT EMPTY": each inserts its word at the caret.
    for (unsigned id : {33944u, 33945u, 33946u, 33947u, 33948u, 33950u, 33951u, 33952u, 33953u,
                        33955u, 33956u, 33957u, 33958u, 33960u, 33961u})
        commands.push_back({id, nullptr, kButtonMenu, Changes(Probe::text), tab});
    const std::vector<Command> expressions = {
        {ID_ADD_EXPRESSION, "&Add to Expressions", kButtonMenu, Opens("Add Search Expression"),
         tab},
        {ID_ORGANIZE_EXPRESSIONS,
         "&Organize Expressions",
         kButtonMenu,
         {},
         tab,
         "enabled once expressions are saved"},
        {ID_EXPRESSION_FIRST,
         "<There are no saved expressions>",
         kButtonMenu,
         {},
         tab,
         "no expressions saved yet"},
        {ID_LOAD_EXPRESSION,
         "Expressions...",
         kButtonMenu,
         {},
         tab,
         "enabled once expressions are saved"},
    };
    commands.insert(commands.end(), expressions.begin(), expressions.end());
    return commands;
}

// The Terms tab's list: its menu and the bar's "Show:" list choose the index shown.
std::vector<Command> TermsTabCommands()
{
    std::vector<Command> commands;
    for (const auto& [id, text] :
         std::initializer_list<std::pair<unsigned, const char*>>{{ID_VIEW_AUTHORS, "A&uthors"},
                                                                 {ID_VIEW_JOURNALS, "&Journals"},
                                                                 {ID_VIEW_TITLES, "&Titles"},
                                                                 {ID_VIEW_KEYWORDS, "&Keywords"},
                                                                 {ID_VIEW_WORKFORMS, "&Workforms"}})
        commands.push_back(
            {id, nullptr, kContext | kList, Selects(Probe::terms), When::termsTab, nullptr, text});
    return commands;
}

// The Groups tab's list of groups: its own menu.
std::vector<Command> GroupListCommands()
{
    constexpr When list = When::groupList;
    return {
        {ID_NEW_GROUP, nullptr, kContext, Opens("New Group"), list, nullptr, "&New..."},
        {ID_DELETE_GROUP, nullptr, kContext, Asks("Are you sure you want to delete the group"),
         list, nullptr, "&Delete"},
        {ID_RENAME_GROUP, nullptr, kContext, Opens("New Group"), list, nullptr, "Rena&me..."},
    };
}

// The database window's own (the search windows have theirs).
std::vector<Command> DatabaseCommands()
{
    std::vector<Command> commands = RecordListCommands();
    for (const auto& more :
         {ApplicationCommands(), FileToolCommands(), DocumentFileCommands(false, true),
          SearchTabCommands(), TermsTabCommands(), GroupListCommands()})
        commands.insert(commands.end(), more.begin(), more.end());
    const std::vector<Command> own = {
        {ID_IMPORT_WEB_PAGE, "Import &Web Page...", kBar,
         Asks("Quillex was unable to find and connect to an open browser window.")},
        {ID_EDIT_FIND, "&Find...\tCtrl+F", kBar, Shows("Find"), When::preview},
        {ID_EDIT_REPLACE,
         "R&eplace...\tCtrl+H",
         kBar,
         {},
         When::first,
         "the preview is read-only: Replace opens its dialog there only when text can change"},
    };
    commands.insert(commands.end(), own.begin(), own.end());
    return commands;
}

// --- The record window.

std::vector<Command> RecordWindowCommands()
{
    std::vector<Command> commands = {
        {ID_EDIT_UNDO, "&Undo\tCtrl+Z", kBar, Changes(Probe::text), When::after},
        {ID_EDIT_REDO, "&Redo\tCtrl+Y", kBar, {}, When::first, "enabled after an undo in a field"},
        {ID_EDIT_CUT, "Cu&t\tCtrl+X", kBar | kContext | kTool, Changes(Probe::text)},
        {ID_EDIT_COPY, "&Copy\tCtrl+C", kBar | kContext | kTool, Changes(Probe::clipboard)},
        {ID_EDIT_PASTE, "&Paste\tCtrl+V", kBar | kContext | kTool, Changes(Probe::text)},
        {ID_EDIT_CLEAR, "Cle&ar\tDel", kBar | kContext | kTool, Changes(Probe::text)},
        {ID_EDIT_SELECT_ALL, "Select A&ll\tCtrl+A", kBar | kContext, Changes(Probe::caret),
         When::after},
        {ID_EDIT_FIND,
         "&Find...\tCtrl+F",
         kBar,
         {},
         When::first,
         "a web page record's text view: the web page window's case"},
        {ID_EDIT_REPLACE,
         "R&eplace...\tCtrl+H",
         kBar,
         {},
         When::first,
         "a web page record's text view: the web page window's case"},
        {ID_FONT_DIALOG, "F&ont...", kBar | kContext, Opens("Font Properties")},
        {ID_FONT_BOLD, nullptr, kTool, kToggles},
        {ID_FONT_ITALIC, nullptr, kTool, kToggles},
        {ID_FONT_UNDERLINE, nullptr, kTool, kToggles},
        {ID_FONT_SUPERSCRIPT, nullptr, kTool, kToggles},
        {ID_FONT_SUBSCRIPT, nullptr, kTool, kToggles},
        {ID_FONT_NAME, nullptr, kTool, Changes(Probe::modified)},
        {ID_FONT_SIZE, nullptr, kTool, Changes(Probe::modified)},
        {ID_SHOW_INVISIBLES, "Show/Hide &Invisibles", kBar | kTool, kToggles},
        {ID_INSERT_SYMBOL, "Insert Sym&bol...\tF7", kBar | kContext | kTool,
         Opens("Insert Symbol")},
        {ID_INSERT_TERM, "Insert Ter&m...\tF8", kBar | kContext, Opens("Insert Term")},
        {ID_INSERT_FIELD, "Insert Previous Fiel&d\tF5", kBar | kContext, Changes(Probe::text),
         When::first, nullptr, "Insert Pre&vious Field\tF5"},
        {ID_INSERT_PREVIOUS_RECORD, "Insert Pre&vious Record\tShift+F5", kBar | kContext,
         Changes(Probe::text), When::first, nullptr, "Insert Previous R&ecord\tShift+F5"},
        {ID_NEW_RECORD, "Ne&w Record\tF9", kBar | kContext, Shows(nullptr, IsA<RecordEditFrame>),
         When::first, nullptr, "&New Record\tF9"},
        {ID_RECORD_SAVE, "&Save Record\tF10", kBar | kContext, Changes(Probe::modified),
         When::after},
        {ID_DELETE_RECORD, "&Delete Record\tCtrl+D", kBar | kContext,
         Asks("Are you sure you want to delete the current record?")},
        {ID_FIND_RECORD, "&Find...\tCtrl+R", kBar | kTool, Opens("Go to Record")},
        {ID_FIRST_RECORD, "Fi&rst\tShift+F3", kBar, Changes(Probe::record)},
        {ID_PREVIOUS_RECORD, "&Previous\tF3", kBar, Changes(Probe::record)},
        {ID_NEXT_RECORD, "&Next\tF4", kBar, Changes(Probe::record)},
        {ID_LAST_RECORD, "&Last\tShift+F4", kBar, Changes(Probe::record)},
        {ID_FIRST_MARKED, "Fir&st Marked\tCtrl+Alt+Shift+F3", kBar, Changes(Probe::record)},
        {ID_PREVIOUS_MARKED, "Previous &Marked\tCtrl+Alt+F3", kBar, Changes(Probe::record)},
        {ID_NEXT_MARKED, "Next Mar&ked\tCtrl+Alt+F4", kBar, Changes(Probe::record)},
        {ID_LAST_MARKED, "Las&t Marked\tCtrl+Alt+Shift+F4", kBar, Changes(Probe::record)},
        {ID_GO_FIRST_RECORD, nullptr, kTool, Changes(Probe::record)},
        {ID_GO_PREVIOUS_RECORD, nullptr, kTool, Changes(Probe::record)},
        {ID_GO_NEXT_RECORD, nullptr, kTool, Changes(Probe::record)},
        {ID_GO_LAST_RECORD, nullptr, kTool, Changes(Probe::record)},
        {ID_SORT_FIRST + 0, "&Record ID", kBar, Selects(Probe::order)},
        {ID_SORT_FIRST + 1, "&Author/Title/Date", kBar, Selects(Probe::order)},
        {ID_SORT_FIRST + 2, "A&uthor/Date/Title", kBar, Selects(Probe::order)},
        {ID_SORT_FIRST + 3, "Aut&hor-Title/Title/Date", kBar, Selects(Probe::order)},
        {ID_SORT_FIRST + 4, "&Title/Date", kBar, Selects(Probe::order)},
        {ID_SORT_FIRST + 5, "&Date/Author/Title", kBar, Selects(Probe::order)},
        {ID_SORT_FIRST + 6, "Call &Number/Author/Title", kBar, Selects(Probe::order)},
        {ID_SORT_FIRST + 7, "Custo&m", kBar, Selects(Probe::order)},
        {ID_SORT_ASCENDING,
         "A&scending",
         kBar,
         {},
         When::never,
         "the window steps in the list's direction; the command stays greyed"},
        {ID_FILE_SAVE_AS,
         "Save &As...",
         kBar,
         {},
         When::never,
         "a record is saved into its database; Save As stays greyed"},
        {ID_MARK_HIGHLIGHTED, "M&ark Current Record\tCtrl+M", kBar, Changes(Probe::marks)},
        {ID_UNMARK_HIGHLIGHTED, "&Unmark Current Record\tCtrl+K", kBar, Changes(Probe::marks),
         When::after},
        {ID_TOGGLE_MARK, nullptr, kTool, Changes(Probe::marks)},
        // Beside the record's own mark it asks first: the marks of every record go.
        {ID_CLEAR_MARKED_SET, "&Clear Marked Set\tCtrl+Shift+K", kBar | kTool,
         Asks("Unmark every marked record of refs?")},
        {ID_COPY_FORMATTED, "Copy Formatted Record&s", kBar | kContext, Changes(Probe::clipboard),
         When::first, nullptr, "Copy Formatted &Record"},
        {ID_COPY_INTEXT_CITATION, "Copy &In-text Citations", kBar | kContext,
         Changes(Probe::clipboard), When::first, nullptr, "Copy &In-text Citation"},
        {ID_OPEN_FILE_URL, "&Open File/URL\tCtrl+L", kBar | kTool, Changes(Probe::opened)},
        {ID_CONFIGURE_EDIT_RECORD, "&Configure Edit Record...", kBar | kContext | kTool,
         Opens("Configure Edit Record"), When::first, nullptr, "Confi&gure Edit Record..."},
        {ID_SHOW_EMPTY_FIELDS, "Show/Hide &Empty Fields", kBar | kTool, kToggles},
        {ID_FILE_CLOSE, "&Close", kBar, kCloses},
        // The reprint status button's menu.
        {33915, "In File", kButtonMenu, Changes(Probe::status), When::first, nullptr, "In File"},
        {33916, "Not in File", kButtonMenu, Changes(Probe::status), When::first, nullptr,
         "Not in File"},
        {33917, "On Request", kButtonMenu, Changes(Probe::status), When::first, nullptr,
         "On Request"},
        // The list buttons beside the author, title and keywords fields.
        {1023 + 1, nullptr, kButton, Opens("Insert Term")},
        {1023 + 4, nullptr, kButton, Opens("Insert Term")},
        {1023 + 45, nullptr, kButton, Opens("Insert Term")},
    };
    commands.insert(commands.end(), ApplicationCommands().begin(), ApplicationCommands().end());
    return commands;
}

const std::vector<LeftOut>& RecordWindowLeftOut()
{
    static const std::vector<LeftOut> left = {
        {33907, "the record bar's workform list, a control found by its place"},
        {33904, "the record bar's record ID box, a control found by its place"},
        {1023 + 7, "a list button as those of fields 1, 4 and 45, where the record has text"},
        {1023 + 16, "a list button as those of fields 1, 4 and 45, where the record has text"},
        {1023 + 30, "a list button as those of fields 1, 4 and 45, where the record has text"},
        {1023 + 9, "a list button as those of fields 1, 4 and 45, where the record has text"},
        {1023 + 11, "a list button as those of fields 1, 4 and 45, where the record has text"},
        {1023 + 32, "a list button as those of fields 1, 4 and 45, where the record has text"},
        {1023 + 10, "a list button as those of fields 1, 4 and 45, where the record has text"},
    };
    return left;
}

// --- The list windows.

std::vector<Command> ListCommands(bool journal)
{
    std::vector<Command> commands = {
        {ID_LIST_ADD_ENTRY, journal ? "&Add Journal...\tF9" : "&Add Item...\tF9",
         kBar | kContext | kTool, Opens(journal ? "Edit Journal" : "Edit Term")},
        {ID_LIST_EDIT_ENTRY, journal ? "&Edit Journal...\tEnter" : "&Edit Item...\tEnter",
         kBar | kContext | kTool, Opens(journal ? "Edit Journal" : "Edit Term")},
        {ID_LIST_DELETE_ENTRIES, journal ? "&Delete Journal\tCtrl+D" : "&Delete Item\tAlt+D",
         kBar | kContext | kTool,
         Asks("Are you sure you want to delete the one highlighted term?")},
        {ID_EDIT_CLEAR, "Cle&ar\tDel", kBar,
         Asks("Are you sure you want to delete the one highlighted term?")},
        {ID_EDIT_SELECT_ALL, "Select A&ll\tCtrl+A", kBar, Changes(Probe::selection)},
        {ID_FONT_DIALOG, "F&ont...", kBar | kContext, Opens("Font")},
        {ID_IMPORT_LIST_TEXT_FILE, "I&mport Text File...", kBar | kContext,
         Opens("Import Text File"), When::first, nullptr, "&Import Text File..."},
        {ID_EXPORT_LIST, "&Export List...", kBar | kContext, Opens("Export List"), When::first,
         nullptr, "E&xport List..."},
        {ID_FILE_CLOSE, "&Close", kBar, kCloses},
        {ID_FILE_RENAME, "Rena&me...", kBar, Opens("Rename")},
        {ID_FILE_PROPERTIES, "P&roperties...", kBar, Opens("File Properties")},
    };
    commands.insert(commands.end(), ApplicationCommands().begin(), ApplicationCommands().end());
    return commands;
}

// --- The output style and workform editors.

// `keysInContext`: whether the context menu shows the keys too.
std::vector<Command> EditorCommands(bool keysInContext)
{
    std::vector<Command> commands = DocumentFileCommands(true, true);
    const auto context = [keysInContext](const char* text) {
        return keysInContext ? nullptr : text;
    };
    const std::vector<Command> edit = {
        {ID_EDIT_UNDO, "&Undo\tCtrl+Z", kBar, Changes(Probe::text), When::after,
         keysInContext ? "the toolkit's one-line boxes keep no undo" : nullptr},
        {ID_EDIT_REDO, "&Redo\tCtrl+Y", kBar, {}, When::first, "enabled after an undo"},
        {ID_EDIT_CUT, "Cu&t\tCtrl+X", kBar | kContext, Changes(Probe::text), When::first, nullptr,
         context("Cu&t")},
        {ID_EDIT_COPY, "&Copy\tCtrl+C", kBar | kContext, Changes(Probe::clipboard), When::first,
         nullptr, context("&Copy")},
        {ID_EDIT_PASTE, "&Paste\tCtrl+V", kBar | kContext, Changes(Probe::text), When::first,
         nullptr, context("&Paste")},
        {ID_EDIT_CLEAR, "Cle&ar\tDel", kBar | kContext, Changes(Probe::text), When::first, nullptr,
         context("Cle&ar")},
    };
    commands.insert(commands.end(), edit.begin(), edit.end());
    commands.insert(commands.end(), ApplicationCommands().begin(), ApplicationCommands().end());
    return commands;
}

std::vector<Command> OutputStyleCommands()
{
    std::vector<Command> commands = EditorCommands(false);
    const std::vector<Command> own = {
        {ID_EDIT_SELECT_ALL, "Select A&ll\tCtrl+A", kBar | kContext, Changes(Probe::caret),
         When::after, nullptr, "Select A&ll"},
        {ID_FONT_DIALOG, "F&ont...", kBar | kContext, Opens("Font Properties")},
        {ID_STYLE_INSERT_FIELD, "Insert &Field...\tF5", kBar | kContext | kButton,
         Opens("Insert Field"), When::first, nullptr, "Insert &Field..."},
        {ID_FONT_NAME, nullptr, kTool, Changes(Probe::modified)},
        {ID_FONT_SIZE, nullptr, kTool, Changes(Probe::modified)},
        {ID_INSERT_SYMBOL, "Insert Sym&bol...\tF7", kBar | kContext | kTool, Opens("Insert Symbol"),
         When::first, nullptr, "Insert Sym&bol..."},
        {ID_FONT_BOLD, nullptr, kTool, kToggles},
        {ID_FONT_ITALIC, nullptr, kTool, kToggles},
        {ID_FONT_UNDERLINE, nullptr, kTool, kToggles},
        {ID_FONT_SUPERSCRIPT, nullptr, kTool, kToggles},
        {ID_FONT_SUBSCRIPT, nullptr, kTool, kToggles},
        {ID_SHOW_INVISIBLES, nullptr, kTool, Toggles(Probe::invisibles)},
        {ID_FILE_PROPERTIES, "P&roperties...", kBar | kContext, Opens("File Properties")},
        {ID_FILE_SAVE, "&Save\tCtrl+S", kBar | kTool, Changes(Probe::modified), When::after},
    };
    commands.insert(commands.end(), own.begin(), own.end());
    // The field formats: in the Fields menu and the menu of the bar's "Configure Fields".
    for (const auto& [id, text, title] :
         std::initializer_list<std::tuple<unsigned, const char*, const char*>>{
             {33963, "Authors (01)...", "Author (01) Formatting"},
             {33966, "Authors (07)...", "Author (07) Formatting"},
             {33964, "Authors (16)...", "Author (16) Formatting"},
             {33965, "Authors (30)...", "Author (30) Formatting"},
             {33980, "Titles (04)...", "Title (04) Formatting"},
             {33981, "Titles (09)...", "Title (09) Formatting"},
             {33978, "Titles (11)...", "Title (11) Formatting"},
             {33979, "Titles (32)...", "Title (32) Formatting"},
             {33975, "Journals (10)...", "Journal Formatting"},
             {33967, "Dates (12)...", "Date (12) Formatting"},
             {33968, "Dates (20)...", "Date (20) Formatting"},
             {33969, "Dates (21)...", "Date (21) Formatting"},
             {33977, "Page Numbers (25)...", "Page Number Formatting"},
             {33976, "Keywords (45)...", "Keyword Formatting"}})
        commands.push_back({id, text, kBar | kButtonMenu, Opens(title)});
    // "Insert Special": each puts its character into the template.
    for (unsigned id : {33972u, 33973u, 33982u, 33986u, 33983u, 33985u, 33984u})
        commands.push_back({id, nullptr, kButtonMenu, Changes(Probe::text)});
    return commands;
}

std::vector<Command> WorkformCommands()
{
    std::vector<Command> commands = EditorCommands(true);
    commands.push_back({ID_EDIT_SELECT_ALL, "&Select All\tCtrl+A", kBar | kContext,
                        Changes(Probe::caret), When::after});
    commands.push_back(
        {ID_FILE_PROPERTIES, "P&roperties...", kBar | kContext, Opens("File Properties")});
    commands.push_back(
        {CWorkformView::kSetFieldsCommand, nullptr, kButton, Opens("Selected Fields")});
    return commands;
}

// --- The Import File window.

constexpr unsigned kTransfer = 33868; // the bar's Transfer button

std::vector<Command> ImportFileCommands()
{
    std::vector<Command> commands = DocumentFileCommands(true, false);
    const std::vector<Command> edit = {
        {ID_FILE_PRINT, "&Print...", kBar | kTool, Opens(nullptr, IsA<wxPrintDialogBase>)},
        {ID_FILE_PRINT_PREVIEW, "Print Pre&view", kBar, Shows("Print Preview")},
        {ID_EDIT_UNDO, "&Undo\tCtrl+Z", kBar, Changes(Probe::text), When::after},
        {ID_EDIT_REDO, "&Redo\tCtrl+Y", kBar, {}, When::first, "enabled after an undo"},
        {ID_EDIT_CUT, "Cu&t\tCtrl+X", kBar | kContext | kTool, Changes(Probe::text), When::after},
        {ID_EDIT_COPY, "&Copy\tCtrl+C", kBar | kContext | kTool, Changes(Probe::clipboard),
         When::after},
        {ID_EDIT_PASTE, "&Paste\tCtrl+V", kBar | kContext | kTool, Changes(Probe::text)},
        {ID_EDIT_FIND, "&Find...\tCtrl+F", kBar, Opens("Find")},
        {ID_EDIT_REPLACE, "R&eplace...\tCtrl+H", kBar, Opens("Replace")},
        {ID_FILE_SAVE, "&Save\tCtrl+S", kBar | kTool, Changes(Probe::modified), When::after},
        {57640, "Find &Next\tF3", kBar, {}, When::first, "enabled once a text was looked for"},
        // No database is known in a new home folder: the bar asks for one first.
        {kTransfer, nullptr, kButton, Asks("Choose the database to import into.")},
    };
    commands.insert(commands.end(), edit.begin(), edit.end());
    commands.insert(commands.end(), ApplicationCommands().begin(), ApplicationCommands().end());
    return commands;
}

// --- The internet and PubMed search windows.

std::vector<Command> SearchWindowCommands(bool catalogue)
{
    // A new search window has no results: its record list's commands are present and greyed
    // (the database window's test chooses them), but for those that need no record.
    const std::set<unsigned> applies = {
        ID_SORT_FIRST + 0,         ID_SORT_FIRST + 1,         ID_SORT_FIRST + 2,
        ID_SORT_FIRST + 3,         ID_SORT_FIRST + 4,         ID_SORT_FIRST + 5,
        ID_SORT_FIRST + 6,         ID_SORT_FIRST + 7,         ID_SORT_ASCENDING,
        ID_SORT_DESCENDING,        ID_PREVIEW_PANE,           ID_CONFIGURE_RECORD_LIST,
        ID_CONFIGURE_PREVIEW_PANE, ID_CONFIGURE_BIBLIOGRAPHY, ID_CONFIGURE_SUBJECT_BIBLIOGRAPHY,
        ID_CONFIGURE_COPY_SPECIAL, ID_CONFIGURE_DUPLICATES,   ID_NEW_RECORD,
    };
    // With the caret in a search item the Edit menu works on its text (rows below); the
    // list's own menu keeps them for the records.
    const std::set<unsigned> edit = {ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_CLEAR,
                                     ID_EDIT_SELECT_ALL};
    std::vector<Command> commands;
    for (Command command : RecordListCommands()) {
        if (command.id == ID_REMOVE_FROM_GROUP || command.id == ID_RENAME_GROUP ||
            command.id == ID_DELETE_GROUP || command.id == ID_NEW_GROUP ||
            command.id == ID_GROUP_LIST_FIRST || command.id == ID_MARK_BY_DATE ||
            command.id == ID_MARK_BY_SIZE ||
            (command.id == ID_CONFIGURE_DUPLICATES && command.when == When::dupesTab))
            continue; // a search has no Groups menu nor duplicates bar
        if (command.id == ID_NEW_GROUP_FROM_SELECTION || command.id == ID_ADD_TO_CHOSEN_GROUP)
            command.places = kContext; // on the list's own menu
        if (edit.count(command.id))
            command.places &= kContext;
        if (command.places == 0)
            continue;
        command.when = When::first;
        if (!applies.count(command.id) || edit.count(command.id))
            command.why = "no results yet in a new search window";
        if (command.id == ID_NEXT_TAB || command.id == ID_PREVIOUS_TAB) {
            command.why = nullptr;
            command.effect = Idles("the window has one tab");
        }
        commands.push_back(command);
    }
    const std::vector<Command> own = {
        {ID_FILE_CLOSE, "&Close", kBar, kCloses},
        {ID_FILE_SAVE,
         "&Save\tCtrl+S",
         kBar | kTool,
         {},
         When::first,
         "enabled once a search brought results"},
        {ID_FILE_SAVE_AS, "Save &As...", kBar, Opens("Save Copy As")},
        // The search item's text, all of it selected (afterwards: the caret at its end).
        {ID_EDIT_UNDO,
         "&Undo\tCtrl+Z",
         kBar,
         {},
         When::after,
         "the toolkit's one-line boxes keep no undo"},
        {ID_EDIT_REDO, "&Redo\tCtrl+Y", kBar, {}, When::first, "enabled after an undo"},
        {ID_EDIT_CUT, "Cu&t\tCtrl+X", kBar | kTool, Changes(Probe::items)},
        {ID_EDIT_COPY, "&Copy\tCtrl+C", kBar | kTool, Changes(Probe::clipboard)},
        {ID_EDIT_PASTE, "&Paste\tCtrl+V", kBar | kTool, Changes(Probe::items)},
        {ID_EDIT_CLEAR, "Cle&ar\tDel", kBar | kTool, Changes(Probe::items)},
        {ID_EDIT_SELECT_ALL, "Select A&ll\tCtrl+A", kBar, Changes(Probe::caret), When::after},
        {ID_INET_NEW_SEARCH, "&New Search", kBar | kTool, Changes(Probe::items)},
        {ID_INET_NEW_ITEM, "New &Item", kBar | kTool, Changes(Probe::items)},
        {ID_INET_DELETE_ITEM, "&Delete Item", kBar | kTool, Changes(Probe::items), When::after},
        {ID_INET_INSERT_TERM, "Insert &Term...", kBar | kTool, Opens("Insert Term")},
        {ID_INET_EXPRESSIONS, nullptr, kTool, kPopsUp},
        {ID_ADD_EXPRESSION, "&Add to Expressions", kBar | kButtonMenu,
         Opens("Add Search Expression")},
        {ID_ORGANIZE_EXPRESSIONS,
         "&Organize Expressions",
         kBar | kButtonMenu,
         {},
         When::first,
         "enabled once expressions are saved"},
        // Its text is the first saved expression's name, which other windows of the same
        // program may have saved.
        {ID_EXPRESSION_FIRST,
         nullptr,
         kBar | kButtonMenu,
         {},
         When::first,
         "no expressions saved yet"},
        {ID_LOAD_EXPRESSION,
         "Expressions...",
         kBar | kButtonMenu,
         {},
         When::first,
         "enabled once expressions are saved"},
        {ID_INET_CLEAR_RESULTS, "&Clear Results", kBar | kTool, {}, When::first, "no results yet"},
        // The catalogue's default host is this machine's, where no server answers; the PubMed
        // window asks the test's server.
        {ID_INET_SEARCH, "&Search", kBar | kTool,
         catalogue ? Asks("Connect failed: localhost:") : Opens("Retrieve Records")},
        {ID_INET_PAUSE, "&Pause", kBar, {}, When::first, "while a search runs"},
        {ID_INET_RESUME, "&Resume", kBar, {}, When::first, "while a search is paused"},
        {ID_INET_STOP, "St&op", kBar | kTool, {}, When::first, "while a search runs"},
        // Also the button in the corner of the search pane's status bar.
        {ID_INET_VIEW_LOG, "&View Log File", kBar, Opens("Status Message Log")},
    };
    commands.insert(commands.end(), own.begin(), own.end());
    if (catalogue)
        commands.push_back({ID_INET_SELECT_HOSTS, nullptr, kTool, Opens("Select Hosts")});
    commands.insert(commands.end(), ApplicationCommands().begin(), ApplicationCommands().end());
    return commands;
}

// --- The window under test.

// An item's text without the marks of its mnemonic ("&&" stays one "&").
std::string WithoutMnemonic(const std::string& text)
{
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '&')
            plain += text[++i];
        else if (text[i] != '&')
            plain += text[i];
    }
    return plain;
}

// The text and selection of an editing control, or empty when `window` is none.
std::string TextOf(wxWindow* window)
{
    if (auto* rich = dynamic_cast<wxRichTextCtrl*>(window))
        return rich->GetValue().utf8_string();
    if (auto* styled = dynamic_cast<wxStyledTextCtrl*>(window))
        return styled->GetText().utf8_string();
    if (auto* entry = dynamic_cast<wxTextEntry*>(window))
        return entry->GetValue().utf8_string();
    return {};
}

std::string CaretOf(wxWindow* window)
{
    long from = 0, to = 0;
    if (auto* rich = dynamic_cast<wxRichTextCtrl*>(window))
        rich->GetSelection(&from, &to);
    else if (auto* styled = dynamic_cast<wxStyledTextCtrl*>(window))
        styled->GetSelection(&from, &to);
    else if (auto* entry = dynamic_cast<wxTextEntry*>(window))
        entry->GetSelection(&from, &to);
    return std::to_string(from) + "-" + std::to_string(to);
}

std::string ClipboardContents()
{
    std::string contents;
    if (!wxTheClipboard->Open())
        return "(not open)";
    if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) {
        wxTextDataObject text;
        wxTheClipboard->GetData(text);
        contents = text.GetText().utf8_string();
    }
    if (wxTheClipboard->IsSupported(RecordListDataFormat()))
        contents += "|records";
    wxTheClipboard->Close();
    return contents;
}

void SetClipboardText(const wxString& text)
{
    if (!wxTheClipboard->Open())
        return;
    if (text.empty())
        wxTheClipboard->Clear();
    else
        wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
}

std::string MembersOf(const RecordSet& set)
{
    std::string members;
    for (int32_t n = 0; n < 16; ++n)
        if (set.Contains(n))
            members += std::to_string(n) + " ";
    return members;
}

// A window of one kind, and how the test reads and resets it.
struct Scene {
    std::string name;
    // Brings about a state from any other (the window as it stood, but for what a command
    // changed).
    std::function<void(When)> setup = [](When) {};
    // What a person right-clicks for the context menu in that state; null: no menu there.
    std::function<wxWindow*(When)> context = [](When) -> wxWindow* { return nullptr; };
    // Clicks on the buttons that pop up a menu (a bar's menu buttons).
    std::function<std::vector<std::function<void()>>(When)> menuButtons = [](When) {
        return std::vector<std::function<void()>>{};
    };
    // The drop-down list of commands on the window's bar: its entries' commands and texts,
    // and the choice of one (false when it has none such).
    std::function<std::vector<std::pair<unsigned, wxString>>()> listEntries = [] {
        return std::vector<std::pair<unsigned, wxString>>{};
    };
    std::function<bool(unsigned)> chooseFromList = [](unsigned) { return false; };
    // The window's push buttons that run commands, by command.
    std::function<std::map<unsigned, wxButton*>()> buttons = [] {
        return std::map<unsigned, wxButton*>{};
    };
    // The editing control commands act on (text and caret probes).
    std::function<wxWindow*()> editor = [] { return nullptr; };
    std::function<std::string(Probe)> read = [](Probe) { return std::string(); };
    // Opens the window again once its own command closed it.
    std::function<void()> reopen = [] {};
    // Before each command: waits for what the last one set going to end, and puts back what
    // the toolkit changed on its own meanwhile (a box selects all its text when it takes the
    // focus back from a menu).
    std::function<void(When)> settle = [](When) {};
};

// What a command showed, for the failure message.
struct Outcome {
    std::vector<std::string> dialogs;
    std::vector<std::string> questions;
    std::vector<std::string> windows;
    std::vector<std::string> changed;
    bool menu = false;
    bool closed = false;
    std::string Describe() const
    {
        std::ostringstream text;
        const auto list = [&](const char* what, const std::vector<std::string>& items) {
            if (items.empty())
                return;
            text << what << ":";
            for (const std::string& item : items)
                text << " [" << item << "]";
            text << " ";
        };
        list("dialogs", dialogs);
        list("message boxes", questions);
        list("windows", windows);
        list("changed", changed);
        if (menu)
            text << "a menu popped up ";
        if (closed)
            text << "the window closed ";
        const std::string all = text.str();
        return all.empty() ? "nothing happened" : all;
    }
};

const char* ProbeName(Probe probe)
{
    static const char* const names[] = {
        "none",   "marks",   "selection", "row",    "order",    "direction",  "page",
        "groups", "terms",   "clipboard", "text",   "caret",    "results",    "opened",
        "record", "records", "items",     "status", "modified", "invisibles", "face",
    };
    return names[static_cast<int>(probe)];
}

constexpr Probe kAllProbes[] = {
    Probe::marks, Probe::selection, Probe::row,      Probe::order,      Probe::direction,
    Probe::page,  Probe::groups,    Probe::terms,    Probe::clipboard,  Probe::text,
    Probe::caret, Probe::results,   Probe::opened,   Probe::record,     Probe::records,
    Probe::items, Probe::status,    Probe::modified, Probe::invisibles, Probe::face,
};

std::string PlaceName(Place place)
{
    switch (place) {
    case kBar:
        return "menu bar";
    case kContext:
        return "context menu";
    case kTool:
        return "bar button";
    case kButtonMenu:
        return "button's menu";
    case kList:
        return "drop-down list";
    case kButton:
        return "button";
    }
    return "?";
}

class CommandDriver : public ::testing::Test {
protected:
    CommandDriver()
    {
        SetProgramFolder(QX_PROGRAM_DATA_DIR);
        WriteProfileInt("Application Options", "Show Splash Screen", 0);
        WriteProfileInt("Application Options", "Reload Last File", 0);
        // The desktop's opener, as Open File/URL starts it: it notes what it was given.
        const fs::path bin = dir.File("bin");
        fs::create_directories(bin);
        const fs::path opener = bin / "xdg-open";
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << OpenedLog().string()
                              << "'\n";
        fs::permissions(opener, fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        m_path = path ? path : "";
        setenv("PATH", (bin.string() + ":" + m_path).c_str(), 1);
    }
    ~CommandDriver() override
    {
        if (shell && shell->GetMainFrame()) {
            prompt.Answer({IDNO, IDNO, IDNO, IDNO, IDNO, IDNO});
            shell->GetMainFrame()->Close();
            Pump();
        }
        shell.reset();
        Pump();
        SetProgramFolder({});
        setenv("PATH", m_path.c_str(), 1);
    }

    fs::path OpenedLog() { return dir.File("opened.txt"); }

    CMainFrame& Start()
    {
        shell = std::make_unique<test::TestShell>(dir.File("q.sock"), prompt);
        shell->SetOpenDialogAtStart(false);
        EXPECT_EQ(RunStartup(*shell, ParseCommandLine({})), StartupResult::Running);
        Pump();
        return *shell->GetMainFrame();
    }
    CMainFrame& Frame() { return *shell->GetMainFrame(); }

    // Three records (the first two by the same author, so they are duplicates), one group
    // holding the first.
    fs::path MakeDatabase()
    {
        const auto path = dir.File("refs.qdt");
        DBDocument doc;
        doc.m_bAutoDelete = false;
        EXPECT_TRUE(doc.OpenFile(path, kOpenCreateIfMissing));
        DBDatabase& db = doc.GetDatabase();
        const char* titles[] = {"Tides", "Tides", "Shells"};
        for (int i = 0; i < 3; ++i) {
            DBRecord record;
            record.SetRecordIdText(std::to_string(i + 1));
            record.SetField(1, CStyledString(i < 2 ? "Smith, Anna" : "Brown, Ben"));
            record.SetField(4, CStyledString(titles[i]));
            record.SetField(12, CStyledString(""));
            record.SetField(21, CStyledString("1999"));
            record.SetField(38, CStyledString("https://example.org/" + std::to_string(i)));
            record.SetField(45, CStyledString("sea"));
            db.AddRecord(record, db.NextFreeRecordNumber());
        }
        BibliographyLayout preview;
        preview.outputStylePath =
            (fs::path(QX_SHIPPED_STYLES_DIR) / "APA-7.qos").string(); // the preview formats
        SetPreviewSettings(doc, preview);
        RecordSet* group = db.CreateGroup("Reviews");
        group->Add(0);
        db.SaveGroup(*group);
        db.FlushHeader();
        doc.OnCloseDocument();
        return path;
    }

    // A list of terms or journals with two entries.
    fs::path MakeList(const std::string& name, bool journal)
    {
        const auto lines = dir.File(name + ".txt");
        std::ofstream(lines) << (journal ? "Journal of Tides\tJ Tides\nShell Review\tShell Rev\n"
                                         : "tides\nshells\n");
        const auto path = dir.File(name);
        std::unique_ptr<CGenericListDoc> list;
        if (journal)
            list = std::make_unique<CJournalListDoc>();
        else
            list = std::make_unique<CTermListDoc>();
        list->m_bAutoDelete = false;
        EXPECT_TRUE(list->OpenFile(path, kOpenCreateIfMissing));
        RefusingPrompt answers;
        answers.Answer({IDNO});
        EXPECT_TRUE(list->ImportTextFile(lines));
        list->OnCloseDocument();
        return path;
    }

    DBDatabaseFrame* DatabaseWindow()
    {
        return dynamic_cast<DBDatabaseFrame*>(Frame().GetActiveChild());
    }
    CView* ActiveView()
    {
        CFrame* frame = ActiveDocFrame(&Frame());
        return frame ? frame->GetActiveView() : nullptr;
    }

    void Do(CMainFrame& frame, unsigned id)
    {
        wxCommandEvent command(wxEVT_MENU, WxIdOfCommand(id));
        frame.ProcessWindowEvent(command);
        Pump();
    }

    // A right-click on `window`, as the toolkit reports it.
    static void RightClick(wxWindow& window)
    {
        const wxSize size = window.GetClientSize();
        const wxPoint at = window.ClientToScreen(wxPoint(size.x / 2, std::min(12, size.y / 2)));
        wxContextMenuEvent event(wxEVT_CONTEXT_MENU, window.GetId(), at);
        event.SetEventObject(&window);
        window.HandleWindowEvent(event);
    }

    // Everything the window in front offers in state `now`.
    FoundCommands Walk(Scene& scene, When now)
    {
        CMainFrame& frame = Frame();
        FoundCommands found;
        wxMenuBar* bar = frame.GetMenuBar();
        for (size_t i = 0; bar && i < bar->GetMenuCount(); ++i) {
            OpenBarMenu(*bar->GetMenu(i), frame);
            NoteMenu(*bar->GetMenu(i), found, kBar);
        }
        const auto merge = [&](Place place) {
            for (const auto& [id, entry] : popups.Items()) {
                Found& into = found[id];
                into.texts[place] = entry.texts.at(kContext);
                into.enabled[place] = entry.enabled.at(kContext);
                into.checked[place] = entry.checked.at(kContext);
                into.places |= place;
            }
        };
        if (wxWindow* window = scene.context(now)) {
            popups.Expect(0);
            RightClick(*window);
            Pump();
            EXPECT_TRUE(popups.Shown()) << scene.name << ": a right-click shows no menu";
            merge(kContext);
        }
        NoteToolBars(frame, found);
        for (const auto& click : scene.menuButtons(now)) {
            popups.Expect(0);
            click();
            Pump();
            EXPECT_TRUE(popups.Shown()) << scene.name << ": a menu button shows no menu";
            merge(kButtonMenu);
        }
        for (const auto& [id, text] : scene.listEntries())
            Note(found, id, text, true, false, kList);
        for (const auto& [id, button] : scene.buttons()) {
            button->UpdateWindowUI();
            Note(found, id, button->GetLabel(), button->IsEnabled(), false, kButton);
        }
        return found;
    }

    // Chooses command `id` at `place` as a person does; false when it is not there or greyed.
    bool Send(Scene& scene, unsigned id, Place place, When now)
    {
        CMainFrame& frame = Frame();
        switch (place) {
        case kBar: {
            wxMenuBar* bar = frame.GetMenuBar();
            for (size_t i = 0; bar && i < bar->GetMenuCount(); ++i) {
                // Opening the menu may remake its items (the groups, the recent files).
                if (!FindCommandItem(*bar->GetMenu(i), id))
                    continue;
                OpenBarMenu(*bar->GetMenu(i), frame);
                wxMenuItem* item = FindCommandItem(*bar->GetMenu(i), id);
                if (!item || !item->IsEnabled())
                    return false;
                ActivateItem(*item);
                return true;
            }
            return false;
        }
        case kContext: {
            wxWindow* window = scene.context(now);
            if (!window)
                return false;
            popups.Expect(id);
            RightClick(*window);
            return popups.Picked();
        }
        case kTool:
            popups.Expect(0);
            return ClickTool(frame, id);
        case kButtonMenu:
            for (const auto& click : scene.menuButtons(now)) {
                popups.Expect(id);
                click();
                if (popups.Picked())
                    return true;
            }
            return false;
        case kList:
            return scene.chooseFromList(id);
        case kButton: {
            const std::map<unsigned, wxButton*> buttons = scene.buttons();
            const auto it = buttons.find(id);
            if (it == buttons.end())
                return false;
            it->second->UpdateWindowUI();
            if (!it->second->IsEnabled())
                return false;
            test::Press(it->second);
            return true;
        }
        }
        return false;
    }

    // Whether the command's item (or button) is checked now.
    bool IsChecked(unsigned id, Place place)
    {
        CMainFrame& frame = Frame();
        // A button that is no check button shows its state in the menu bar's item.
        {
            wxMenuBar* bar = frame.GetMenuBar();
            for (size_t i = 0; bar && i < bar->GetMenuCount(); ++i)
                if (FindCommandItem(*bar->GetMenu(i), id)) {
                    OpenBarMenu(*bar->GetMenu(i), frame);
                    wxMenuItem* item = FindCommandItem(*bar->GetMenu(i), id);
                    if (item && item->IsCheckable())
                        return item->IsChecked();
                }
        }
        if (place == kBar)
            return false;
        FoundCommands found;
        NoteToolBars(frame, found);
        const auto it = found.find(id);
        return it != found.end() && it->second.checked[kTool];
    }

    std::map<Probe, std::string> ReadAll(Scene& scene)
    {
        std::map<Probe, std::string> values;
        for (Probe probe : kAllProbes)
            values[probe] = scene.read(probe);
        return values;
    }

    // Closes what a command opened, so that the next starts from the same windows.
    void CloseNewWindows(const std::set<wxWindow*>& before)
    {
        for (int round = 0; round < 3; ++round) {
            std::vector<wxWindow*> opened;
            for (wxWindow* window : WindowsShown(Frame()))
                if (!before.count(window))
                    opened.push_back(window);
            if (opened.empty())
                return;
            prompt.discard = true;
            for (wxWindow* window : opened)
                window->Close(round > 0);
            Pump();
            prompt.discard = false;
        }
    }

    // Chooses `command` at `place` in state `now` and checks what it shows.
    void SendAndCheck(Scene& scene, const Command& command, Place place, When now)
    {
        SCOPED_TRACE(scene.name + ": " + PlaceName(place) + ": command " +
                     std::to_string(command.id) +
                     (command.text ? std::string(" ") + command.text : std::string()));
        const Effect& effect = command.effect;
        CMainFrame& frame = Frame();
        scene.settle(now);
        popups.Expect(0);
        const std::set<wxWindow*> windowsBefore = WindowsShown(frame);
        const size_t promptsBefore = prompt.Shown().size();
        const std::map<Probe, std::string> before = ReadAll(scene);
        const auto turned = [&] {
            return effect.probe != Probe::none ? scene.read(effect.probe)
                                               : std::to_string(IsChecked(command.id, place));
        };
        const std::string checkedBefore = effect.kind == Effect::toggle ? turned() : "";
        Outcome outcome;
        bool sent = false;
        // A sheet may add what it works on: "Author (01) Formatting - <Default>".
        DialogCatcher dialogs([&](wxWindow* dialog, const std::string& title) {
            return (!effect.text || title.rfind(effect.text, 0) == 0) &&
                   (!effect.of || effect.of(dialog));
        });
        if (effect.kind == Effect::helpMode) {
            // The mode waits in an event loop of its own; a key ends it once it holds the
            // pointer (or after ten seconds: a loaded machine is slow to grant it).
            bool captured = false;
            int ticks = 0;
            wxTimer end;
            end.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
                captured = captured || wxWindow::GetCapture() != nullptr;
                if (!captured && ++ticks < kWaitTicks)
                    return;
                end.Stop();
                wxKeyEvent key(wxEVT_KEY_DOWN);
                frame.GetEventHandler()->ProcessEvent(key);
            });
            end.Start(20);
            {
                wxGUIEventLoop loop;
                wxEventLoopActivator active(&loop);
                sent = Send(scene, command.id, place, now);
            }
            Pump();
            end.Stop();
            EXPECT_TRUE(captured) << "What's This? took no hold of the pointer";
        } else {
            sent = Send(scene, command.id, place, now);
            // A dialog or a message shows while the command runs; what else a command does
            // may wait for the toolkit's next turn.
            if (effect.kind != Effect::dialog && effect.kind != Effect::question)
                wxTheApp->Yield(true);
        }
        ASSERT_TRUE(sent) << "not there, or greyed, when chosen";
        // What another thread or process does (a search, the opener) arrives a little later.
        const auto done = [&] {
            switch (effect.kind) {
            case Effect::dialog:
                return std::any_of(dialogs.seen.begin(), dialogs.seen.end(),
                                   [](const DialogCatcher::Seen& s) { return s.wanted; });
            case Effect::question:
                return prompt.Shown().size() > promptsBefore;
            case Effect::change:
                return scene.read(effect.probe) != before.at(effect.probe);
            case Effect::selects:
                return scene.read(effect.probe) == std::to_string(command.id);
            default:
                return true;
            }
        };
        for (int i = 0; i < kWaitTicks && !done(); ++i)
            Wait(20);
        for (const DialogCatcher::Seen& seen : dialogs.seen)
            outcome.dialogs.push_back(seen.title + " (" + seen.kind + ")");
        outcome.menu = popups.Shown() && place != kContext && place != kButtonMenu;
        for (size_t i = promptsBefore; i < prompt.Shown().size(); ++i)
            outcome.questions.push_back(prompt.Shown()[i].text);
        const std::set<wxWindow*> windowsAfter = WindowsShown(frame);
        for (wxWindow* window : windowsAfter)
            if (!windowsBefore.count(window))
                outcome.windows.push_back(TitleOf(window).utf8_string() + " (" + NameOf(window) +
                                          ")");
        outcome.closed = std::any_of(windowsBefore.begin(), windowsBefore.end(),
                                     [&](wxWindow* w) { return !windowsAfter.count(w); });
        const std::map<Probe, std::string> after = ReadAll(scene);
        for (Probe probe : kAllProbes)
            if (before.at(probe) != after.at(probe))
                outcome.changed.push_back(std::string(ProbeName(probe)) + ": " + before.at(probe) +
                                          " -> " + after.at(probe));
        const std::string what = outcome.Describe();
        switch (effect.kind) {
        case Effect::none:
            ADD_FAILURE() << "no effect is named for it; " << what;
            break;
        case Effect::dialog:
            EXPECT_TRUE(done()) << "expected the dialog \"" << (effect.text ? effect.text : "(any)")
                                << "\"; " << what;
            break;
        case Effect::helpMode:
            break;
        case Effect::question:
            EXPECT_TRUE(std::any_of(
                outcome.questions.begin(), outcome.questions.end(),
                [&](const std::string& text) { return text.rfind(effect.text, 0) == 0; }))
                << "expected the message \"" << effect.text << "...\"; " << what;
            break;
        case Effect::window:
            EXPECT_TRUE(std::any_of(windowsAfter.begin(), windowsAfter.end(),
                                    [&](wxWindow* w) {
                                        return !windowsBefore.count(w) &&
                                               (!effect.text || TitleOf(w).utf8_string().rfind(
                                                                    effect.text, 0) == 0) &&
                                               (!effect.of || effect.of(w));
                                    }))
                << "expected the window \"" << (effect.text ? effect.text : "(any)") << "\"; "
                << what;
            break;
        case Effect::change:
            EXPECT_NE(before.at(effect.probe), after.at(effect.probe))
                << "expected a change of " << ProbeName(effect.probe) << "; " << what;
            break;
        case Effect::selects:
            EXPECT_EQ(after.at(effect.probe), std::to_string(command.id)) << what;
            break;
        case Effect::toggle:
            EXPECT_NE(turned(), checkedBefore) << "it did not turn; " << what;
            break;
        case Effect::menu:
            EXPECT_TRUE(popups.Shown()) << "expected a menu; " << what;
            break;
        case Effect::closes:
            EXPECT_TRUE(outcome.closed) << "expected the window to close; " << what;
            break;
        case Effect::idles: // the caret may go to another control
            EXPECT_TRUE(outcome.windows.empty() && !outcome.closed &&
                        std::all_of(kAllProbes, std::end(kAllProbes),
                                    [&](Probe probe) {
                                        return probe == Probe::caret ||
                                               before.at(probe) == after.at(probe);
                                    }))
                << effect.text << "; " << what;
            break;
        case Effect::ends:
            break;
        }
        // A message box nobody asked for is a fault the command reports.
        if (effect.kind != Effect::question) {
            EXPECT_TRUE(outcome.questions.empty()) << "unexpected message: " << what;
        }
        if (effect.kind != Effect::dialog) {
            EXPECT_TRUE(outcome.dialogs.empty()) << "unexpected dialog: " << what;
        }
        // Back to the state the next command expects.
        if (effect.kind == Effect::toggle) {
            ASSERT_TRUE(Send(scene, command.id, place, now)) << "greyed once chosen";
            Pump();
            EXPECT_EQ(turned(), checkedBefore) << "it did not turn back";
        }
        CloseNewWindows(windowsBefore);
        if (outcome.closed)
            scene.reopen();
        if (outcome.closed || ReadAll(scene) != before || !outcome.windows.empty())
            scene.setup(now);
    }

    // Checks the commands of `table` meant for state `now`: present where the table says, with
    // their texts, enabled, and each chosen at each of its places with its effect; and those
    // the design keeps greyed, greyed.
    void Exercise(Scene& scene, const std::vector<Command>& table, When now)
    {
        scene.setup(now);
        const FoundCommands found = Walk(scene, now);
        std::vector<std::pair<const Command*, unsigned>> toSend;
        for (const Command& command : table) {
            const bool greyed = command.why != nullptr || command.when == When::never;
            const bool here = command.when == now || command.when == When::never;
            const unsigned places = command.places;
            if (!here || places == 0)
                continue;
            SCOPED_TRACE(scene.name + ": command " + std::to_string(command.id) +
                         (command.text ? std::string(" ") + command.text : std::string()));
            if (greyed) {
                EXPECT_TRUE(command.why && *command.why) << "a reason is owed";
            }
            const auto it = found.find(command.id);
            if (it == found.end()) {
                ADD_FAILURE() << "not reachable";
                continue;
            }
            EXPECT_EQ(it->second.places & places, places)
                << "found in places " << it->second.places;
            // The letters a person types for an item are the mnemonics test's: the words and
            // keys are checked here.
            const auto textAt = [&](Place place) {
                const auto text = it->second.texts.find(place);
                return text == it->second.texts.end() ? std::string("(none)")
                                                      : WithoutMnemonic(text->second.utf8_string());
            };
            if (command.text && (places & kBar)) {
                EXPECT_EQ(textAt(kBar), WithoutMnemonic(command.text));
            }
            if ((command.contextText || command.text) && (places & kContext)) {
                EXPECT_EQ(
                    textAt(kContext),
                    WithoutMnemonic(command.contextText ? command.contextText : command.text));
            }
            for (Place place : {kBar, kContext, kTool, kButtonMenu, kList, kButton}) {
                if (!(places & place))
                    continue;
                const auto enabled = it->second.enabled.find(place);
                const bool on = enabled != it->second.enabled.end() && enabled->second;
                if (greyed) {
                    EXPECT_FALSE(on) << "enabled at the " << PlaceName(place);
                } else {
                    EXPECT_TRUE(on) << "greyed at the " << PlaceName(place) << " where it applies";
                }
            }
            if (!greyed && command.effect.kind != Effect::ends)
                toSend.emplace_back(&command, places);
        }
        for (const auto& [command, places] : toSend)
            for (Place place : {kBar, kContext, kTool, kButtonMenu, kList, kButton})
                if (places & place)
                    SendAndCheck(scene, *command, place, now);
    }

    // File > Exit: the program ends (any question answered No).
    void EndByExit()
    {
        prompt.Answer({IDNO, IDNO, IDNO, IDNO});
        wxMenuBar* bar = Frame().GetMenuBar();
        wxMenuItem* exit = nullptr;
        for (size_t i = 0; bar && !exit && i < bar->GetMenuCount(); ++i)
            exit = FindCommandItem(*bar->GetMenu(i), ID_APP_EXIT);
        ASSERT_TRUE(exit);
        ActivateItem(*exit);
        Pump();
        EXPECT_EQ(shell->GetDocManager().GetOpenDocumentCount(), 0);
        EXPECT_FALSE(shell->GetMainFrame() && shell->GetMainFrame()->IsShown())
            << "the main window stays";
    }

    test::ScopedConfigDir config;
    test::ScopedHome home; // the expressions and other files of the user
    test::TempDir dir;
    RefusingPrompt prompt;
    PopupWatch popups;
    // A dialog that opens while no command is being checked is cancelled, never waited on.
    DialogCatcher strays{[](wxWindow*, const std::string& title) {
        ADD_FAILURE() << "a dialog opened by itself: " << title;
        return false;
    }};
    std::unique_ptr<CQuillexShell> shell;

private:
    std::string m_path;
};

std::vector<wxString> MenuTitles(CMainFrame& frame)
{
    std::vector<wxString> titles;
    wxMenuBar* bar = frame.GetMenuBar();
    for (size_t i = 0; bar && i < bar->GetMenuCount(); ++i)
        titles.push_back(bar->GetMenuLabel(i));
    return titles;
}

// A command left out on purpose is not in the window's table too.
void CheckLeftOut(const std::vector<Command>& table, const std::vector<LeftOut>& leftOut)
{
    for (const LeftOut& left : leftOut) {
        EXPECT_TRUE(left.why && *left.why) << left.id << ": a reason is owed";
        EXPECT_TRUE(std::none_of(table.begin(), table.end(),
                                 [&](const Command& c) { return c.id == left.id; }))
            << left.id << " is listed as left out and as reachable";
    }
}

std::string FileContents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// --- The windows.

class EveryCommandReachable : public CommandDriver {
protected:
    // The document windows the main window shows, of kind T.
    template <class T> T* DocumentWindow()
    {
        if (auto* active = dynamic_cast<T*>(Frame().GetActiveChild());
            active && !active->IsBeingDeleted())
            return active;
        if (wxAuiNotebook* book = Frame().GetNotebook())
            for (size_t i = 0; i < book->GetPageCount(); ++i)
                if (auto* window = dynamic_cast<T*>(book->GetPage(i));
                    window && !window->IsBeingDeleted())
                    return window;
        return nullptr;
    }
    // The view of kind V of a document window the main window shows (the one in front first).
    template <class V> V* FindView()
    {
        const auto viewOf = [](wxWindow* window) -> V* {
            if (!window || window->IsBeingDeleted())
                return nullptr;
            auto* frame = dynamic_cast<CFrame*>(window);
            return frame ? dynamic_cast<V*>(frame->GetActiveView()) : nullptr;
        };
        if (V* view = viewOf(Frame().GetActiveChild()))
            return view;
        if (wxAuiNotebook* book = Frame().GetNotebook())
            for (size_t i = 0; i < book->GetPageCount(); ++i)
                if (V* view = viewOf(book->GetPage(i)))
                    return view;
        return nullptr;
    }
    static void Activate(CView* view)
    {
        if (auto* window = dynamic_cast<wxAuiMDIChildFrame*>(view->GetParentFrame()))
            window->Activate();
    }
    DBDatabaseFrame* DatabaseFrame()
    {
        if (wxAuiNotebook* book = Frame().GetNotebook())
            for (size_t i = 0; i < book->GetPageCount(); ++i)
                if (auto* window = dynamic_cast<DBDatabaseFrame*>(book->GetPage(i));
                    window && !dynamic_cast<CInetSearchFrame*>(window) && !window->IsBeingDeleted())
                    return window;
        return nullptr;
    }

    // The record list a person sees in front in the database window.
    DBRecordListView* ListInFront(DBDatabaseFrame& window)
    {
        if (ActiveDocFrame(&Frame()) == &window)
            if (auto* list = dynamic_cast<DBRecordListView*>(ActiveView()))
                return list;
        DBTabPage* page = window.GetPage(window.GetActivePage());
        if (auto* set = dynamic_cast<DBRecordSetTab*>(page))
            return set->GetListView();
        if (auto* search = dynamic_cast<DBSearchTab*>(page))
            return search->GetListView();
        if (auto* terms = dynamic_cast<DBTermsTab*>(page))
            return terms->GetListView();
        if (auto* groups = dynamic_cast<DBGroupsTab*>(page))
            return groups->GetRecordListView();
        if (auto* dupes = dynamic_cast<DBDuplicatesTab*>(page))
            return dupes->GetView();
        return nullptr;
    }

    // The database window: the All Records tab with the middle record highlighted and the first
    // and last marked; the other tabs for the states that name them.
    Scene DatabaseScene(const fs::path& path)
    {
        Scene scene;
        scene.name = "database window";
        scene.setup = [this](When now) {
            DBDatabaseFrame* window = DatabaseFrame();
            ASSERT_TRUE(window);
            window->Activate();
            DBDocument& doc = window->GetDocument();
            DBDatabase& db = doc.GetDatabase();
            RecordSet marks;
            marks.Add(0);
            marks.Add(2);
            db.ReplaceMarks(marks);
            RecordSet* group = db.FindGroup("Reviews");
            if (!group || group->Count() != 1 || !group->Contains(0)) {
                if (!group)
                    group = db.CreateGroup("Reviews");
                group->Clear();
                group->Add(0);
                db.SaveGroup(*group);
                doc.BroadcastUpdate(nullptr, 0x8000, nullptr);
            }
            SetClipboardText(now == When::searchTab ? wxS("tides") : wxString());
            if (auto* all = dynamic_cast<DBRecordSetTab*>(window->GetPage(0));
                all && all->GetListView()->GetPreviewPane() && now != When::preview) {
                window->SetActivePage(0);
                Do(Frame(), ID_PREVIEW_PANE);
            }
            const std::map<When, int> pages = {{When::first, 0},     {When::after, 0},
                                               {When::preview, 0},   {When::searchTab, 2},
                                               {When::termsTab, 3},  {When::groupsTab, 4},
                                               {When::groupList, 4}, {When::dupesTab, 5}};
            window->SetActivePage(pages.at(now));
            Pump();
            DBRecordListView* list = ListInFront(*window);
            ASSERT_TRUE(list);
            list->GetListBox().SetOrder(0, true); // record ID order: row n is record n
            doc.Sorts().SetCurrentSortOrder(0);
            doc.Sorts().SetCurrentSortDirection(true);
            if (now != When::searchTab)
                ActiveDocFrame(&Frame())->SetActiveView(list);
            switch (now) {
            case When::after: // the first two rows highlighted
                list->GetListBox().MoveToRow(0);
                list->GetListBox().Model().SelectRow(1);
                break;
            case When::groupsTab:
            case When::groupList:
                if (auto* groups = dynamic_cast<DBGroupsTab*>(window->GetPage(4))) {
                    groups->GetRecordListView()->ShowGroup("Reviews"); // its record highlighted
                    if (now == When::groupList)
                        ActiveDocFrame(&Frame())->SetActiveView(groups->GetGroupListView());
                }
                break;
            case When::searchTab:
                if (auto* search = dynamic_cast<DBSearchTab*>(window->GetPage(2))) {
                    CPaigeEdit& edit = search->GetSearchView()->GetEdit();
                    // Undo then takes the text back to empty, whatever was chosen before.
                    search->GetSearchView()->SetExpressionText("");
                    search->GetSearchView()->SetExpressionText("auth = smith");
                    edit.SetFocus();
                    edit.SetSelection(0, 4); // "auth"
                }
                break;
            case When::termsTab:
                if (auto* terms = dynamic_cast<DBTermsTab*>(window->GetPage(3)))
                    terms->GetTermsView()->ShowTermIndex(ID_VIEW_KEYWORDS);
                break;
            case When::preview: {
                if (!list->GetPreviewPane())
                    Do(Frame(), ID_PREVIEW_PANE);
                DBRecordPreviewView* pane = list->GetPreviewPane();
                ASSERT_TRUE(pane);
                list->GetListBox().MoveToRow(1);
                pane->CheckCurrentRecord(); // as when the window is next idle
                for (int i = 0; i < kWaitTicks && pane->GetLastPosition() == 0; ++i)
                    Wait(20);
                ActiveDocFrame(&Frame())->SetActiveView(pane);
                break;
            }
            default:
                list->GetListBox().MoveToRow(1);
                break;
            }
            doc.BroadcastUpdate(nullptr, 0x8001, nullptr);
            Pump();
        };
        scene.context = [this](When now) -> wxWindow* {
            DBDatabaseFrame* window = DatabaseFrame();
            if (!window)
                return nullptr;
            switch (now) {
            case When::first:
            case When::after:
                return ListInFront(*window)->GetListBox().GridWindow();
            case When::groupList:
                if (auto* groups = dynamic_cast<DBGroupsTab*>(window->GetPage(4)))
                    return groups->GetGroupListView()->GetList().GridWindow();
                return nullptr;
            case When::searchTab:
                if (auto* search = dynamic_cast<DBSearchTab*>(window->GetPage(2)))
                    return &search->GetSearchView()->GetEdit();
                return nullptr;
            case When::termsTab:
                if (auto* terms = dynamic_cast<DBTermsTab*>(window->GetPage(3)))
                    return terms->GetTermsView()->GetList().GridWindow();
                return nullptr;
            default:
                return nullptr;
            }
        };
        scene.menuButtons = [this](When now) {
            std::vector<std::function<void()>> buttons;
            if (now == When::searchTab)
                for (unsigned id : {ID_SEARCH_INSERT_OPERATOR, ID_SEARCH_EXPRESSIONS})
                    buttons.push_back([this, id] { ClickTool(Frame(), id); });
            return buttons;
        };
        const auto selector = [this]() -> CTermListComboButton* {
            DBDatabaseFrame* window = DatabaseFrame();
            if (!window || window->GetActivePage() != 3)
                return nullptr;
            auto* terms = dynamic_cast<DBTermsTab*>(window->GetPage(3));
            return terms ? terms->GetPanel()->GetSelector() : nullptr;
        };
        scene.listEntries = [selector] {
            std::vector<std::pair<unsigned, wxString>> entries;
            if (CTermListComboButton* list = selector(); list && list->IsShownOnScreen()) {
                const std::vector<TermListChoice> choices = TermListChoices();
                for (unsigned i = 0; i < list->GetCount() && i < choices.size(); ++i)
                    entries.emplace_back(choices[i].command, list->GetString(i));
            }
            return entries;
        };
        scene.chooseFromList = [selector](unsigned id) {
            CTermListComboButton* list = selector();
            const int index = FindTermListChoice(TermListChoices(), id);
            if (!list || index < 0 || !list->IsEnabled())
                return false;
            test::ChooseItem(list, index);
            return true;
        };
        scene.editor = [this]() -> wxWindow* {
            DBDatabaseFrame* window = DatabaseFrame();
            auto* search = window ? dynamic_cast<DBSearchTab*>(window->GetPage(2)) : nullptr;
            return search ? &search->GetSearchView()->GetEdit() : nullptr;
        };
        scene.read = [this, editor = scene.editor](Probe probe) -> std::string {
            DBDatabaseFrame* window = DatabaseFrame();
            if (!window)
                return "(no window)";
            DBDatabase& db = window->GetDocument().GetDatabase();
            DBRecordListView* list = ListInFront(*window);
            switch (probe) {
            case Probe::marks:
                return MembersOf(db.GetMarkedRecords());
            case Probe::selection:
                return list ? MembersOf(list->GetSelection()) : "";
            case Probe::row:
                return list ? std::to_string(list->GetListBox().GetCurrentRow()) : "";
            case Probe::order:
                return list ? std::to_string(ID_SORT_FIRST + list->GetListBox().GetOrder()) : "";
            case Probe::direction:
                return !list                              ? ""
                       : list->GetListBox().IsAscending() ? std::to_string(ID_SORT_ASCENDING)
                                                          : std::to_string(ID_SORT_DESCENDING);
            case Probe::page:
                return std::to_string(window->GetActivePage());
            case Probe::groups: {
                std::string groups;
                for (int i = 0; i < db.GetGroupCount(); ++i)
                    groups += db.GetGroup(i).GetName().GetText() + ": " +
                              MembersOf(db.GetGroup(i)) + "; ";
                return groups;
            }
            case Probe::terms: {
                auto* terms = dynamic_cast<DBTermsTab*>(window->GetPage(3));
                return terms ? std::to_string(terms->GetTermsView()->GetShownCommand()) : "";
            }
            case Probe::clipboard:
                return ClipboardContents();
            case Probe::text:
                return TextOf(editor());
            case Probe::caret:
                return CaretOf(editor());
            case Probe::results: {
                auto* search = dynamic_cast<DBSearchTab*>(window->GetPage(2));
                return search ? MembersOf(search->GetSearchView()->GetResults()) : "";
            }
            case Probe::opened:
                return FileContents(OpenedLog());
            case Probe::records:
                return MembersOf(db.GetAllRecords());
            case Probe::modified:
                return window->GetDocument().IsModified() ? "changed" : "saved";
            case Probe::face:
                if (auto* edit = dynamic_cast<CPaigeEdit*>(editor())) {
                    LogFont font;
                    edit->GetSelectionFont(font);
                    return font.lfFaceName;
                }
                return "";
            default:
                return "";
            }
        };
        scene.reopen = [this, path] {
            ASSERT_TRUE(shell->OpenDocumentFile(path.string()));
            Pump();
        };
        return scene;
    }

    // The record window of the database's middle record, opened from the list, the caret in
    // its title (all of it selected), the record before it opened just before.
    Scene RecordScene()
    {
        Scene scene;
        scene.name = "record window";
        const auto view = [this] { return FindView<RecordEditView>(); };
        scene.reopen = [this] {
            DBDatabaseFrame* database = DatabaseFrame();
            ASSERT_TRUE(database);
            database->Activate();
            database->SetActivePage(0);
            Pump();
            DBRecordListView* list = ListInFront(*database);
            list->GetListBox().SetOrder(0, true);
            list->GetListBox().MoveToRow(1);
            ActiveDocFrame(&Frame())->SetActiveView(list);
            Do(Frame(), ID_EDIT_RECORD); // Records > Edit Record opens the highlighted record
        };
        scene.setup = [this, view, reopen = scene.reopen](When now) {
            if (!view())
                reopen();
            RecordEditView* record = view();
            ASSERT_TRUE(record);
            Activate(record);
            DBDocument& doc = *record->GetDatabaseDocument();
            for (int number : {0, 1}) {
                if (record->GetRecord()->IsModified())
                    prompt.Answer({IDNO}); // not saved
                record->GoToRecord(number);
            }
            record->SetBrowseSet(doc.GetDatabase().GetAllRecords(), 0);
            RecordSet marks;
            marks.Add(0);
            marks.Add(2);
            if (now == When::after)
                marks.Add(1);
            doc.GetDatabase().ReplaceMarks(marks);
            doc.BroadcastUpdate(nullptr, 0x8001, nullptr);
            SetClipboardText(wxS("pasted"));
            CPaigeEdit* title = record->GetFieldEditor(4);
            ASSERT_TRUE(title);
            title->SetFocus();
            Pump();
            if (now == When::after) { // changed, the caret at its start
                title->SetInsertionPoint(0);
                title->WriteText(wxS("New "));
                title->SetInsertionPoint(0);
            } else {
                title->SelectAll();
            }
            Pump();
        };
        scene.context = [view](When) -> wxWindow* {
            RecordEditView* record = view();
            return record ? record->GetCurrentEditor() : nullptr;
        };
        scene.menuButtons = [view](When) {
            std::vector<std::function<void()>> buttons;
            if (RecordEditView* record = view())
                for (wxWindow* child : record->GetChildren())
                    if (auto* button = dynamic_cast<wxButton*>(child);
                        button && button->GetToolTipText() == wxS("Reprint Status"))
                        buttons.push_back([button] { test::Press(button); });
            return buttons;
        };
        scene.buttons = [view] {
            std::map<unsigned, wxButton*> buttons;
            if (RecordEditView* record = view())
                for (int field : {1, 4, 45})
                    if (auto* button = dynamic_cast<wxButton*>(record->FindWindow(1023 + field)))
                        buttons[1023 + field] = button;
            return buttons;
        };
        scene.editor = [view]() -> wxWindow* {
            RecordEditView* record = view();
            return record ? record->GetCurrentEditor() : nullptr;
        };
        scene.read = [this, view](Probe probe) -> std::string {
            RecordEditView* record = view();
            if (!record || !record->GetRecord())
                return "(no window)";
            DBDatabase& db = record->GetDatabaseDocument()->GetDatabase();
            switch (probe) {
            case Probe::marks:
                return MembersOf(db.GetMarkedRecords());
            case Probe::order:
                return std::to_string(ID_SORT_FIRST + record->GetSortIndex());
            case Probe::clipboard:
                return ClipboardContents();
            case Probe::text:
                return TextOf(record->GetCurrentEditor());
            case Probe::caret:
                return CaretOf(record->GetCurrentEditor());
            case Probe::opened:
                return FileContents(OpenedLog());
            case Probe::record:
                return std::to_string(record->GetRecord()->GetRecordNumber()) +
                       (record->GetRecord()->IsModified() ? " changed" : "");
            case Probe::records:
                return MembersOf(db.GetAllRecords());
            case Probe::status:
                return TextOf(record->GetFieldEditor(12)) + " | " + TextOf(record->GetDateEditor());
            case Probe::modified:
                return record->GetRecord()->IsModified() ? "changed" : "saved";
            default:
                return "";
            }
        };
        return scene;
    }
};

TEST_F(EveryCommandReachable, MainWindowWithNoDocument)
{
    CMainFrame& frame = Start();
    EXPECT_EQ(MenuTitles(frame), (std::vector<wxString>{wxS("&File"), wxS("&View"), wxS("&Tools"),
                                                        wxS("&Window"), wxS("&Help")}));
    std::vector<Command> table = ApplicationCommands();
    table.insert(table.end(), FileToolCommands().begin(), FileToolCommands().end());
    CheckLeftOut(table, ApplicationLeftOut());
    Scene scene;
    scene.name = "main window";
    Exercise(scene, table, When::first);
    EndByExit();
}

TEST_F(EveryCommandReachable, DatabaseWindow)
{
    const fs::path path = MakeDatabase();
    CMainFrame& frame = Start();
    ASSERT_TRUE(shell->OpenDocumentFile(path.string()));
    Pump();
    ASSERT_TRUE(DatabaseWindow());
    EXPECT_EQ(MenuTitles(frame),
              (std::vector<wxString>{wxS("&File"), wxS("&Edit"), wxS("&View"), wxS("&Records"),
                                     wxS("&Groups"), wxS("&Tools"), wxS("&Window"), wxS("&Help")}));
    // The bars a person can show from View > Toolbars.
    Do(frame, ID_VIEW_BIBLIOGRAPHY_BAR);
    Do(frame, ID_VIEW_COPY_SPECIAL_BAR);
    Scene scene = DatabaseScene(path);
    scene.setup(When::first);
    test::TakeScreenshot("reachable_database_window");
    const std::vector<Command> table = DatabaseCommands();
    CheckLeftOut(table, RecordListLeftOut());
    for (When state : {When::first, When::after, When::groupsTab, When::groupList, When::dupesTab,
                       When::searchTab, When::termsTab, When::preview})
        Exercise(scene, table, state);
    EndByExit();
}

TEST_F(EveryCommandReachable, RecordWindow)
{
    const fs::path path = MakeDatabase();
    CMainFrame& frame = Start();
    ASSERT_TRUE(shell->OpenDocumentFile(path.string()));
    Pump();
    Scene scene = RecordScene();
    scene.setup(When::first);
    EXPECT_EQ(MenuTitles(frame),
              (std::vector<wxString>{wxS("&File"), wxS("&Edit"), wxS("&View"), wxS("&Record"),
                                     wxS("&Tools"), wxS("&Window"), wxS("&Help")}));
    test::TakeScreenshot("reachable_record_window");
    std::vector<Command> table = RecordWindowCommands();
    CheckLeftOut(table, RecordWindowLeftOut());
    for (When state : {When::first, When::after})
        Exercise(scene, table, state);
    EndByExit();
}

// The web page window: the page's text, in front, offers Find and Replace on the record
// window's bar, and Find opens its dialog over the page.
TEST_F(EveryCommandReachable, WebPageWindow)
{
    test::LocalHttpServer server([](const std::string&) -> test::HttpPage {
        return {
            {200, "<html><head><title>Tides</title></head><body><p>Tides and shells.</body>", 0},
            "text/html; charset=utf-8",
            {}};
    });
    const fs::path path = MakeDatabase();
    Start();
    ASSERT_TRUE(shell->OpenDocumentFile(path.string()));
    Pump();
    // The address copied from a browser's address bar.
    SetClipboardText(Utf8ToWx(server.Root() + "tides.html"));
    Do(Frame(), ID_IMPORT_WEB_PAGE); // Records > Import Web Page...
    auto* web = dynamic_cast<CURLFrame*>(Frame().GetActiveChild());
    ASSERT_TRUE(web) << (prompt.Shown().empty() ? "" : prompt.Shown().front().text);
    CURLTextView* page = web->GetPagePane();
    ASSERT_TRUE(page && page->GetLastPosition() > 0);
    test::TakeScreenshot("reachable_web_page");
    Scene scene;
    scene.name = "web page window";
    scene.setup = [&](When) {
        // A click in the page makes it the window's view in front.
        page->SetFocus();
        web->SetActiveView(page);
        Pump();
    };
    const std::vector<Command> table = {
        {ID_EDIT_FIND, "&Find...\tCtrl+F", kBar, Shows("Find")},
        {ID_EDIT_REPLACE, "R&eplace...\tCtrl+H", kBar, Shows("Replace")},
    };
    Exercise(scene, table, When::first);

    // The dialog's own Find button finds the word in the page.
    scene.setup(When::first);
    page->SetSelection(0, 0);
    Do(Frame(), ID_EDIT_FIND);
    wxFindReplaceDialog* find = CPaigeView::GetFindDialog();
    ASSERT_TRUE(find && find->IsShown());
    test::TakeScreenshot("web_page_find");
    wxTextCtrl* what = nullptr;
    for (wxWindow* child : find->GetChildren())
        if (!what)
            what = dynamic_cast<wxTextCtrl*>(child);
    ASSERT_TRUE(what);
    what->SetValue(wxS("shells"));
    wxWindow* button = find->FindWindow(wxID_FIND);
    ASSERT_TRUE(button);
    test::Press(button);
    Pump();
    EXPECT_EQ(page->GetStringSelection(), wxS("shells"));
    find->Close();
    Pump();
    EXPECT_EQ(CPaigeView::GetFindDialog(), nullptr) << "closing the dialog forgets it";
}

TEST_F(EveryCommandReachable, ListWindows)
{
    const fs::path terms = MakeList("terms.qjl", false);
    const fs::path journals = MakeList("journals.qjl", true);
    CMainFrame& frame = Start();
    for (const auto& [file, journal] : {std::pair{terms, false}, std::pair{journals, true}}) {
        ASSERT_TRUE(shell->OpenDocumentFile(file.string()));
        Pump();
        EXPECT_EQ(MenuTitles(frame),
                  (std::vector<wxString>{wxS("&File"), wxS("&Edit"),
                                         journal ? wxS("&Journals") : wxS("Ter&ms"), wxS("&View"),
                                         wxS("&Tools"), wxS("&Window"), wxS("&Help")}));
        const auto view = [this] { return FindView<CGenericListView>(); };
        Scene scene;
        scene.name = journal ? "journal list" : "term list";
        scene.setup = [this, view](When) {
            CGenericListView* list = view();
            ASSERT_TRUE(list);
            Activate(list);
            list->Grid().GridWindow()->SetFocus();
            list->Grid().GridWindow()->MoveCurrentRow(0, 0); // the first entry highlighted
            Pump();
        };
        scene.context = [view](When) -> wxWindow* {
            CGenericListView* list = view();
            return list ? list->Grid().GridWindow() : nullptr;
        };
        scene.read = [view](Probe probe) -> std::string {
            CGenericListView* list = view();
            if (!list)
                return "(no window)";
            if (probe != Probe::selection)
                return "";
            std::string rows;
            for (int32_t row : list->Grid().Selection().Rows())
                rows += std::to_string(row) + " ";
            return rows;
        };
        scene.reopen = [this, file = file] {
            ASSERT_TRUE(shell->OpenDocumentFile(file.string()));
            Pump();
        };
        scene.setup(When::first);
        test::TakeScreenshot(journal ? "reachable_journal_list" : "reachable_term_list");
        Exercise(scene, ListCommands(journal), When::first);
        Do(frame, ID_FILE_CLOSE);
    }
}

TEST_F(EveryCommandReachable, OutputStyleEditor)
{
    const fs::path style = dir.File("apa.qos");
    {
        COutputStyleDoc doc;
        doc.m_bAutoDelete = false;
        ASSERT_TRUE(doc.OnNewDocument());
        ASSERT_TRUE(doc.OnSaveDocument(style));
    }
    CMainFrame& frame = Start();
    ASSERT_TRUE(shell->OpenDocumentFile(style.string()));
    Pump();
    EXPECT_EQ(MenuTitles(frame),
              (std::vector<wxString>{wxS("&File"), wxS("&Edit"), wxS("&View"), wxS("Fiel&ds"),
                                     wxS("&Tools"), wxS("&Window"), wxS("&Help")}));
    const auto view = [this] { return FindView<COutputStyleView>(); };
    const auto editor = [view]() -> CPaigeEdit* {
        COutputStyleView* style = view();
        return style ? style->GetBibliographyPage()->GetDefinitionEditor() : nullptr;
    };
    Scene scene;
    scene.name = "output style";
    // The Bibliography page on its first reference type, its template in front: all of it
    // selected, or (afterwards) typed into and the caret at its start.
    scene.setup = [this, view, editor](When now) {
        COutputStyleView* style = view();
        ASSERT_TRUE(style);
        Activate(style);
        style->SelectPage(1);
        Pump();
        CPaigeEdit* edit = editor();
        edit->SetFocus();
        Pump();
        edit->SelectAll();
        edit->WriteText(wxS("<Author> "));
        if (now == When::after) {
            edit->SetInsertionPoint(0);
            edit->WriteText(wxS("<Title> "));
            edit->SetInsertionPoint(0);
            style->GetDocument()->SetModifiedFlag(true); // typed into since it was saved
        } else {
            style->GetDocument()->SetModifiedFlag(false); // as saved
            edit->SelectAll();
        }
        SetClipboardText(wxS("pasted"));
    };
    scene.context = [editor](When) -> wxWindow* { return editor(); };
    scene.menuButtons = [view](When) {
        std::vector<std::function<void()>> buttons;
        std::function<void(wxWindow&)> collect = [&](wxWindow& window) {
            for (wxWindow* child : window.GetChildren()) {
                if (auto* button = dynamic_cast<wxButton*>(child);
                    button && (button->GetLabel().StartsWith(wxS("Insert Special")) ||
                               button->GetLabel().StartsWith(wxS("Configure Fields"))))
                    buttons.push_back([button] { test::Press(button); });
                collect(*child);
            }
        };
        if (COutputStyleView* style = view())
            collect(*style);
        return buttons;
    };
    scene.buttons = [view] {
        std::map<unsigned, wxButton*> buttons;
        std::function<void(wxWindow&)> collect = [&](wxWindow& window) {
            for (wxWindow* child : window.GetChildren()) {
                if (auto* button = dynamic_cast<wxButton*>(child);
                    button &&
                    WithoutMnemonic(button->GetLabel().utf8_string()).rfind("Insert Field", 0) == 0)
                    buttons[ID_STYLE_INSERT_FIELD] = button;
                collect(*child);
            }
        };
        if (COutputStyleView* style = view())
            collect(*style);
        return buttons;
    };
    scene.read = [view, editor](Probe probe) -> std::string {
        COutputStyleView* style = view();
        if (!style)
            return "(no window)";
        switch (probe) {
        case Probe::text:
            return TextOf(editor());
        case Probe::caret:
            return CaretOf(editor());
        case Probe::clipboard:
            return ClipboardContents();
        case Probe::modified:
            return style->GetDocument()->IsModified() ? "changed" : "saved";
        case Probe::invisibles:
            return std::to_string(GetProfileInt("OutputStyle Options", "View Invisibles", 0));
        default:
            return "";
        }
    };
    scene.reopen = [this, style] {
        prompt.Answer({IDNO});
        ASSERT_TRUE(shell->OpenDocumentFile(style.string()));
        Pump();
    };
    scene.setup(When::first);
    test::TakeScreenshot("reachable_output_style");
    const std::vector<Command> table = OutputStyleCommands();
    for (When state : {When::first, When::after})
        Exercise(scene, table, state);
}

TEST_F(EveryCommandReachable, WorkformEditor)
{
    const fs::path form = dir.File("form.qwf");
    {
        CWorkformDoc doc;
        doc.m_bAutoDelete = false;
        ASSERT_TRUE(doc.OnNewDocument());
        // The file alone: saving as the user does would put this workform into the
        // process-wide list, which later tests import with.
        ASSERT_TRUE(doc.CFileBasedDocument::OnSaveDocument(form));
    }
    CMainFrame& frame = Start();
    ASSERT_TRUE(shell->OpenDocumentFile(form.string()));
    Pump();
    EXPECT_EQ(MenuTitles(frame),
              (std::vector<wxString>{wxS("&File"), wxS("&Edit"), wxS("&View"), wxS("&Tools"),
                                     wxS("&Window"), wxS("&Help")}));
    const auto view = [this] { return FindView<CWorkformView>(); };
    const auto editor = [view]() -> wxTextCtrl* {
        CWorkformView* form = view();
        return form ? form->GetFieldEditor(1) : nullptr;
    };
    Scene scene;
    scene.name = "workform";
    // The first field's name box with the caret in it: its text selected, or (afterwards)
    // typed into and the caret at its start.
    scene.setup = [this, view, editor](When now) {
        CWorkformView* form = view();
        ASSERT_TRUE(form);
        Activate(form);
        wxTextCtrl* edit = editor();
        ASSERT_TRUE(edit);
        // The box selects all of its text when it takes the focus.
        edit->SetFocus();
        Pump();
        edit->ChangeValue(wxS("Author"));
        if (now == When::after) {
            edit->SetInsertionPoint(0);
            edit->WriteText(wxS("First "));
            edit->SetInsertionPoint(0);
        } else {
            edit->SelectAll();
        }
        SetClipboardText(wxS("pasted"));
    };
    scene.context = [editor](When) -> wxWindow* { return editor(); };
    scene.buttons = [view] {
        std::map<unsigned, wxButton*> buttons;
        if (CWorkformView* form = view())
            if (auto* frame = dynamic_cast<CWorkformFrame*>(form->GetParentFrame()))
                buttons[CWorkformView::kSetFieldsCommand] = frame->GetSetFieldsButton();
        return buttons;
    };
    scene.read = [view, editor](Probe probe) -> std::string {
        CWorkformView* form = view();
        if (!form)
            return "(no window)";
        switch (probe) {
        case Probe::text:
            return TextOf(editor());
        case Probe::caret:
            return CaretOf(editor());
        case Probe::clipboard:
            return ClipboardContents();
        default:
            return "";
        }
    };
    scene.reopen = [this, form] {
        ASSERT_TRUE(shell->OpenDocumentFile(form.string()));
        Pump();
    };
    scene.setup(When::first);
    test::TakeScreenshot("reachable_workform");
    const std::vector<Command> table = WorkformCommands();
    for (When state : {When::first, When::after})
        Exercise(scene, table, state);
    // Closed unsaved: see above.
    prompt.Answer({IDNO});
    Do(frame, ID_FILE_CLOSE);
}

TEST_F(EveryCommandReachable, ImportFileWindow)
{
    const fs::path text = dir.File("medline.txt");
    const std::string contents = "PMID- 1\nTI  - A title\nAU  - Smith A\n\n";
    std::ofstream(text) << contents;
    CMainFrame& frame = Start();
    ASSERT_TRUE(shell->OpenDocumentFile(text.string()));
    Pump();
    EXPECT_EQ(MenuTitles(frame),
              (std::vector<wxString>{wxS("&File"), wxS("&Edit"), wxS("&View"), wxS("&Tools"),
                                     wxS("&Window"), wxS("&Help")}));
    const auto view = [this] { return FindView<CImportFileView>(); };
    Scene scene;
    scene.name = "import file";
    // The text as it was read, the caret at its start; afterwards a letter typed and "PMID"
    // selected.
    scene.setup = [this, view, text, contents](When now) {
        if (!view()) {
            prompt.Answer({IDNO});
            ASSERT_TRUE(shell->OpenDocumentFile(text.string()));
            Pump();
        }
        CImportFileView* import = view();
        ASSERT_TRUE(import);
        Activate(import);
        CKxEditCtrl* editor = import->GetEditorControl();
        editor->SetFocus();
        if (editor->GetText() != contents) {
            editor->SetText(contents);
            import->GetDocument()->SetModifiedFlag(false);
        }
        if (now == When::after) {
            editor->SetSelection(0, 0);
            wxKeyEvent typed(wxEVT_CHAR);
            typed.m_uniChar = 'X';
            typed.m_keyCode = 'X';
            editor->ProcessWindowEvent(typed);
            editor->SetSelection(1, 5); // "PMID"
        } else {
            editor->SetSelection(0, 0);
        }
        SetClipboardText(wxS("PMID- 2\n"));
        Pump();
    };
    const auto editor = [view]() -> wxWindow* {
        CImportFileView* import = view();
        return import ? import->GetEditorControl() : nullptr;
    };
    scene.context = [editor](When) { return editor(); };
    scene.buttons = [view] {
        std::map<unsigned, wxButton*> buttons;
        std::function<void(wxWindow&)> collect = [&](wxWindow& window) {
            for (wxWindow* child : window.GetChildren()) {
                if (auto* button = dynamic_cast<wxButton*>(child);
                    button && WithoutMnemonic(button->GetLabel().utf8_string()) == "Transfer")
                    buttons[kTransfer] = button;
                collect(*child);
            }
        };
        if (CImportFileView* import = view())
            if (auto* frame = dynamic_cast<wxWindow*>(import->GetParentFrame()))
                collect(*frame);
        return buttons;
    };
    scene.read = [view, editor](Probe probe) -> std::string {
        CImportFileView* import = view();
        if (!import)
            return "(no window)";
        switch (probe) {
        case Probe::text:
            return TextOf(editor());
        case Probe::caret:
            return CaretOf(editor());
        case Probe::clipboard:
            return ClipboardContents();
        case Probe::modified:
            return import->GetDocument()->IsModified() ? "changed" : "saved";
        default:
            return "";
        }
    };
    scene.reopen = [] {}; // the next setup opens it
    scene.setup(When::first);
    test::TakeScreenshot("reachable_import_file");
    const std::vector<Command> table = ImportFileCommands();
    for (When state : {When::first, When::after})
        Exercise(scene, table, state);
}

TEST_F(EveryCommandReachable, SearchWindows)
{
    test::LocalHttpServer pubmed([](const std::string& target) -> test::HttpPage {
        if (target.find("esearch.fcgi") != std::string::npos)
            return {{200,
                     "<eSearchResult><Count>1</Count><QueryKey>1</QueryKey>"
                     "<WebEnv>W1</WebEnv></eSearchResult>",
                     0},
                    "text/xml",
                    {}};
        return {
            {200, "PMID- 1001\nTI  - Tides\nAU  - Smith A\nDP  - 2001\n\n", 0}, "text/plain", {}};
    });
    CMainFrame& frame = Start();
    // Never the real server: the test's answers on this machine.
    WriteProfileString("Pubmed Search", "Server Address", pubmed.Address());
    ProfileItem::ForgetAll();
    Do(frame, ID_VIEW_BIBLIOGRAPHY_BAR);
    Do(frame, ID_VIEW_COPY_SPECIAL_BAR);
    for (unsigned command : {ID_INTERNET_SEARCH, ID_PUBMED_SEARCH}) {
        const bool catalogue = command == ID_INTERNET_SEARCH;
        const auto window = [this, catalogue]() -> CInetSearchFrame* {
            if (catalogue)
                return DocumentWindow<CBkwrSearchFrame>();
            return DocumentWindow<CPmedSearchFrame>();
        };
        const auto view = [window]() -> CInetSearchView* {
            CInetSearchFrame* search = window();
            auto* tab = search ? dynamic_cast<CInetSearchTab*>(search->GetPage(0)) : nullptr;
            return tab ? tab->GetInetSearchView() : nullptr;
        };
        Scene scene;
        scene.name = catalogue ? "internet search" : "PubMed search";
        scene.reopen = [this, command] { Do(Frame(), command); };
        // A term in the first search item; afterwards a second item.
        scene.setup = [this, window, view, reopen = scene.reopen](When now) {
            if (!window())
                reopen();
            CInetSearchFrame* search = window();
            ASSERT_TRUE(search);
            search->Activate();
            CInetSearchView* form = view();
            ASSERT_TRUE(form);
            if (auto* tab = dynamic_cast<CInetSearchTab*>(search->GetPage(0)))
                tab->GetListView()->GetListBox().SetOrder(0, true);
            for (int row = 1; row < 17; ++row) // back to one item
                if (form->GetTermBox(row)) {
                    form->GetTermBox(1)->SetFocus();
                    search->OnCmdMsg(ID_INET_DELETE_ITEM, nullptr);
                }
            ASSERT_TRUE(form->GetTermBox(0));
            form->GetTermBox(0)->ChangeValue(wxS("tides"));
            SetClipboardText(wxS("shells"));
            if (now == When::after) {
                search->OnCmdMsg(ID_INET_NEW_ITEM, nullptr); // its box takes the focus
                Pump();
            }
            // A new item makes the boxes anew.
            wxTextCtrl* term = form->GetTermBox(0);
            ASSERT_TRUE(term);
            // The box selects all of its text when it takes the focus, which the toolkit may
            // take a while to move from the new item's box.
            term->SetFocus();
            for (int i = 0; i < kWaitTicks && wxWindow::FindFocus() != term; ++i)
                Wait(20);
            Pump();
            if (now == When::after)
                term->SetSelection(term->GetLastPosition(), term->GetLastPosition());
            else
                term->SelectAll();
        };
        // A search that was asked for ends first (its messages come on their own).
        scene.settle = [view](When now) {
            const auto idle = [view] {
                CInetSearchView* form = view();
                if (auto* pubmed = dynamic_cast<CPmedSearchView*>(form))
                    return pubmed->GetSession().GetState() == SearchState::kIdle;
                if (auto* books = dynamic_cast<CBkwrSearchView*>(form))
                    return books->GetSession().GetState() == SearchState::kIdle;
                return true;
            };
            for (int i = 0; i < kWaitTicks && !idle(); ++i)
                Wait(20);
            if (CInetSearchView* form = view(); form && now == When::after)
                if (wxTextCtrl* term = form->GetTermBox(0); term && term->HasFocus())
                    term->SetSelection(term->GetLastPosition(), term->GetLastPosition());
        };
        scene.menuButtons = [this](When) {
            return std::vector<std::function<void()>>{
                [this] { ClickTool(Frame(), ID_INET_EXPRESSIONS); }};
        };
        scene.context = [window](When) -> wxWindow* {
            CInetSearchFrame* search = window();
            auto* tab = search ? dynamic_cast<CInetSearchTab*>(search->GetPage(0)) : nullptr;
            return tab ? tab->GetListView()->GetListBox().GridWindow() : nullptr;
        };
        scene.editor = [view]() -> wxWindow* {
            CInetSearchView* form = view();
            return form ? form->GetTermBox(0) : nullptr;
        };
        scene.read = [window, view](Probe probe) -> std::string {
            CInetSearchFrame* search = window();
            CInetSearchView* form = view();
            if (!search || !form)
                return "(no window)";
            switch (probe) {
            case Probe::clipboard:
                return ClipboardContents();
            case Probe::caret: // of the box with the caret
                for (int row = 0; row < 17; ++row)
                    if (form->GetTermBox(row) && form->GetTermBox(row) == wxWindow::FindFocus())
                        return std::to_string(row) + ": " + CaretOf(form->GetTermBox(row));
                return "";
            case Probe::order: {
                auto* tab = dynamic_cast<CInetSearchTab*>(search->GetPage(0));
                return tab ? std::to_string(ID_SORT_FIRST +
                                            tab->GetListView()->GetListBox().GetOrder())
                           : "";
            }
            case Probe::direction: {
                auto* tab = dynamic_cast<CInetSearchTab*>(search->GetPage(0));
                return !tab ? ""
                       : tab->GetListView()->GetListBox().IsAscending()
                           ? std::to_string(ID_SORT_ASCENDING)
                           : std::to_string(ID_SORT_DESCENDING);
            }
            case Probe::items: {
                std::string items;
                for (int row = 0; row < 17; ++row)
                    if (wxTextCtrl* term = form->GetTermBox(row))
                        items += "[" + term->GetValue().utf8_string() + "]";
                return items;
            }
            case Probe::records:
                return MembersOf(search->GetDocument().GetDatabase().GetAllRecords());
            default:
                return "";
            }
        };
        Do(frame, command); // Tools > Internet Search, Tools > PubMed Search
        scene.setup(When::first);
        EXPECT_EQ(
            MenuTitles(frame),
            (std::vector<wxString>{wxS("&File"), wxS("&Edit"), wxS("&View"), wxS("&Records"),
                                   wxS("&Search"), wxS("&Tools"), wxS("&Window"), wxS("&Help")}));
        test::TakeScreenshot(catalogue ? "reachable_internet_search" : "reachable_pubmed_search");
        const std::vector<Command> table = SearchWindowCommands(catalogue);
        for (When state : {When::first, When::after})
            Exercise(scene, table, state);
        prompt.Answer({IDNO, IDNO});
        Do(frame, ID_FILE_CLOSE);
    }
}

TEST_F(EveryCommandReachable, WindowMenuWorksWithFourDocumentsOpen)
{
    const fs::path path = MakeDatabase();
    const fs::path terms = MakeList("terms.qjl", false);
    const fs::path journals = MakeList("journals.qjl", true);
    const fs::path text = dir.File("notes.txt");
    std::ofstream(text) << "x\n";
    CMainFrame& frame = Start();
    for (const fs::path& file : {path, terms, journals, text})
        ASSERT_TRUE(shell->OpenDocumentFile(file.string()));
    Pump();
    wxMenuBar* bar = frame.GetMenuBar();
    ASSERT_TRUE(bar);
    const int window = bar->FindMenu(wxS("Window"));
    ASSERT_NE(window, wxNOT_FOUND);
    wxMenu* menu = bar->GetMenu(static_cast<size_t>(window));
    menu->UpdateUI(frame.GetEventHandler());
    std::vector<int> ids;
    for (wxMenuItem* item : menu->GetMenuItems())
        if (!item->IsSeparator()) {
            EXPECT_TRUE(item->IsEnabled()) << item->GetItemLabel();
            ids.push_back(item->GetId());
        }
    ASSERT_EQ(ids.size(), 4u); // Close, Close All, Next, Previous
    wxAuiMDIChildFrame* first = frame.GetActiveChild();
    wxCommandEvent next(wxEVT_MENU, ids[2]);
    frame.ProcessWindowEvent(next);
    Pump();
    EXPECT_NE(frame.GetActiveChild(), first);
    wxCommandEvent close(wxEVT_MENU, ids[0]);
    frame.ProcessWindowEvent(close);
    Pump();
    EXPECT_EQ(shell->GetDocManager().GetOpenDocumentCount(), 3);
    wxCommandEvent closeAll(wxEVT_MENU, ids[1]);
    frame.ProcessWindowEvent(closeAll);
    Pump();
    EXPECT_EQ(shell->GetDocManager().GetOpenDocumentCount(), 0);
    // With no document open the main window's own menu is back.
    EXPECT_EQ(MenuTitles(frame), (std::vector<wxString>{wxS("&File"), wxS("&View"), wxS("&Tools"),
                                                        wxS("&Window"), wxS("&Help")}));
}

// A person with menus and keys alone: a new database, its first record by F9, Save As,
// Renumber Database, Configure Sorts, and windows closed from the Window menu.
TEST_F(EveryCommandReachable, APersonWorksByMenusAndKeysAlone)
{
    CMainFrame& frame = Start();
    const fs::path made = dir.File("mine.qdt");
    // File > New: the kind (the list shows them all) and the new file's name.
    wxTEST_DIALOG(Do(frame, ID_FILE_NEW), test::Drive<wxSingleChoiceDialog>([](auto* kinds) {
                      kinds->SetSelection(0);
                      return wxID_OK;
                  }),
                  test::ChooseFile(made.string()),
                  // A new database shows its properties first.
                  test::Drive<CFilePropertiesSheet>([](auto*) { return wxID_OK; }));
    DBDatabaseFrame* window = DatabaseWindow();
    ASSERT_TRUE(window);
    auto* all = dynamic_cast<DBRecordSetTab*>(window->GetPage(0));
    ASSERT_TRUE(all);
    // An empty database still has its list's context menu, with New Record in it.
    std::unique_ptr<wxMenu> context = all->GetListView()->MakeContextMenu();
    ASSERT_TRUE(context->FindItem(WxIdOfCommand(ID_NEW_RECORD)));

    // F9 with the focus in the empty list: a window for the first record.
    wxWindow* list = all->GetListView()->GetListBox().GridWindow();
    list->SetFocus();
    wxUIActionSimulator keys;
    keys.MouseMove(list->GetScreenRect().GetPosition() + wxPoint(20, 20));
    Pump();
    keys.Char(WXK_F9);
    Pump();
    auto* record = dynamic_cast<RecordEditView*>(
        ActiveDocFrame(&frame) ? ActiveDocFrame(&frame)->GetActiveView() : nullptr);
    ASSERT_TRUE(record) << "F9 opened no record window";
    CPaigeEdit* title = record->GetFieldEditor(4);
    ASSERT_TRUE(title);
    title->SetFocus();
    title->WriteText(wxS("Tides"));
    Pump();
    Do(frame, ID_RECORD_SAVE); // F10
    // Window > Close closes the record window.
    const int windowMenu = frame.GetMenuBar()->FindMenu(wxS("Window"));
    ASSERT_NE(windowMenu, wxNOT_FOUND);
    const int close = frame.GetMenuBar()->GetMenu(size_t(windowMenu))->FindItem(wxS("Close"));
    ASSERT_NE(close, wxNOT_FOUND);
    wxCommandEvent closeWindow(wxEVT_MENU, close);
    frame.ProcessWindowEvent(closeWindow);
    Pump();
    ASSERT_EQ(DatabaseWindow(), window);
    DBDocument& doc = window->GetDocument();
    EXPECT_EQ(doc.GetDatabase().GetAllRecords().Count(), 1);

    // File > Save As: a copy of the database under another name.
    const fs::path copy = dir.File("copy.qdt");
    wxTEST_DIALOG(Do(frame, ID_FILE_SAVE_AS), test::ChooseFile(copy.string()));
    EXPECT_TRUE(fs::exists(copy));
    // Tools > Renumber Database and Tools > Configure Sorts, each with its dialog.
    prompt.Answer({IDOK});
    wxTEST_DIALOG(Do(frame, ID_RENUMBER_DATABASE),
                  test::Drive<CRenumberDatabaseDlg>([](auto*) { return wxID_OK; }));
    wxTEST_DIALOG(Do(frame, ID_CONFIGURE_SORTS),
                  test::Drive<CDatabaseSettingsSheet>([](auto*) { return wxID_OK; }));
    // Window > Close All (the database window's bar has its own Window menu place).
    wxMenuBar* bar = frame.GetMenuBar();
    wxCommandEvent closeAll(
        wxEVT_MENU, bar->GetMenu(size_t(bar->FindMenu(wxS("Window"))))->FindItem(wxS("Close All")));
    frame.ProcessWindowEvent(closeAll);
    Pump();
    EXPECT_EQ(shell->GetDocManager().GetOpenDocumentCount(), 0);
    // Opening it learned the database for the other windows' choosers.
    const auto& recent = shell->GetRecentDatabases().Entries();
    EXPECT_NE(std::find_if(recent.begin(), recent.end(),
                           [&](const fs::path& p) { return IsSameFile(p, made); }),
              recent.end());
}

// A shipped style opened read-only becomes the user's own by menus and keys: a field format
// changed, File > Save As an editable copy, a second change saved by Ctrl+S, File > Close,
// and the copy opened again with both changes; the shipped file stays as it was.
TEST_F(EveryCommandReachable, AShippedStyleIsSavedAsAnEditableCopyByMenusAndKeys)
{
    const fs::path shipped = fs::path(QX_SHIPPED_STYLES_DIR) / "APA-7.qos";
    const auto bytes = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string shippedBefore = bytes(shipped);
    CMainFrame& frame = Start();
    const auto open = [&](const fs::path& path, bool readOnly) {
        // The Open dialog's "Read only" box starts as it was left.
        WriteProfileInt("Application Options", "Open Files Read-Only", readOnly ? 1 : 0);
        wxTEST_DIALOG(Do(frame, ID_FILE_OPEN), test::Drive<wxFileDialog>([&](wxFileDialog* d) {
                          test::SetFileDialogPath(d, wxString::FromUTF8(path.string()));
                          return wxID_OK;
                      }));
        auto* view = dynamic_cast<COutputStyleView*>(
            ActiveDocFrame(&frame) ? ActiveDocFrame(&frame)->GetActiveView() : nullptr);
        if (view) { // the Bibliography tab, on the reference type it shows first
            view->SelectPage(1);
            Pump();
        }
        return view;
    };
    // Fields > Titles (nn)...: the sheet's case box set one step on; the value chosen. The box
    // shows the case it found first (APA titles are in sentence case).
    const auto changeTitleCase = [&](unsigned command) {
        int chosen = -1;
        wxString shown;
        wxTEST_DIALOG(Do(frame, command), test::Drive<FormSheetDialog>([&](FormSheetDialog* sheet) {
                          wxChoice* titleCase = nullptr;
                          for (wxWindow* child : sheet->Page(0)->GetChildren())
                              if (!titleCase)
                                  titleCase = dynamic_cast<wxChoice*>(child);
                          if (!titleCase)
                              return wxID_CANCEL;
                          shown = titleCase->GetStringSelection();
                          chosen = (titleCase->GetSelection() + 1) %
                                   static_cast<int>(titleCase->GetCount());
                          titleCase->SetSelection(chosen);
                          return sheet->Accept() ? wxID_OK : wxID_CANCEL;
                      }));
        EXPECT_EQ(shown, wxS("Sentence"));
        return chosen;
    };
    const auto docOf = [](COutputStyleView& view) {
        return dynamic_cast<COutputStyleDoc*>(view.GetDocument());
    };

    COutputStyleView* view = open(shipped, true);
    ASSERT_TRUE(view);
    COutputStyleDoc* style = docOf(*view);
    ASSERT_TRUE(style && style->IsReadOnly());
    test::TakeScreenshot("style_editor_read_only");
    const ReferenceType type = view->GetBibliographyPage()->GetReferenceType();
    const int monographic = changeTitleCase(33981); // Titles (09)
    ASSERT_NE(monographic, -1);
    EXPECT_TRUE(style->IsModified());

    const fs::path copy = dir.File("my-apa.qos");
    wxTEST_DIALOG(Do(frame, ID_FILE_SAVE_AS), test::ChooseFile(copy.string()));
    ASSERT_TRUE(fs::exists(copy));
    EXPECT_FALSE(style->IsReadOnly()) << "the copy is the user's to edit";
    EXPECT_FALSE(style->IsModified());
    EXPECT_TRUE(IsSameFile(style->GetPathName(), copy));

    const int analytic = changeTitleCase(33980); // Titles (04)
    ASSERT_NE(analytic, -1);
    ASSERT_TRUE(style->IsModified());
    // Ctrl+S with the focus in the template.
    CPaigeEdit* editor = view->GetBibliographyPage()->GetDefinitionEditor();
    editor->SetFocus();
    wxUIActionSimulator keys;
    keys.MouseMove(editor->GetScreenRect().GetPosition() + wxPoint(10, 10));
    Pump();
    keys.Char('s', wxMOD_CONTROL);
    Pump();
    EXPECT_FALSE(style->IsModified()) << "Ctrl+S saved nothing";
    test::TakeScreenshot("style_editor_saved_copy");

    Do(frame, ID_FILE_CLOSE);
    EXPECT_EQ(shell->GetDocManager().GetOpenDocumentCount(), 0);
    EXPECT_EQ(bytes(shipped), shippedBefore);

    view = open(copy, false);
    ASSERT_TRUE(view);
    style = docOf(*view);
    ASSERT_TRUE(style);
    EXPECT_FALSE(style->IsReadOnly());
    EXPECT_EQ(view->GetBibliographyPage()->GetReferenceType(), type);
    BibliographyEntryFormat formats;
    style->LoadEntryFormat(type, formats);
    EXPECT_EQ(formats.titles[1].titleCase, monographic);
    EXPECT_EQ(formats.titles[0].titleCase, analytic);
}

} // namespace
} // namespace qx
