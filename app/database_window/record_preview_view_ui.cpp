/*
 * Keeps the pane's text in step with the list's current record through two numbers: the record
 * wanted (`m_shown`) and the record whose entry is on screen (`m_formatted`). The idle check
 * notices a move, stores the wanted record and starts the timer, whose event runs the formatting
 * pass. Update hints and notices from the style enter that same pass directly, without the delay.
 * Once the document is released, the idle check, the formatting pass and the update handler return
 * at once.
 */
#include "app/database_window/record_preview_view_ui.h"

#include <wx/menu.h>

#include "app/database_window/database_window_ids.h"
#include "app/database_window/formatting_style.h"
#include "database/db_document.h"
#include "database/lists/record_list_box_ui.h"
#include "foundation/settings_table.h"
#include "output/paige_output_sink_ui.h"
#include "output/record_preview.h"
#include "platform/docview/frame.h"
#include "resources/command_ids.h"
#include "styles/db_stored_settings.h"
#include "styles/output_style_doc.h"

namespace qx {

DBRecordPreviewView::DBRecordPreviewView(wxWindow* parent, DBDocument& doc, wxWindowID id)
    : CPaigeView(parent, id), m_doc(&doc), m_timer(this)
{
    // The control flag and the view's own read-only state are both set here, before any text is
    // loaded.
    SetControlFlags(GetControlFlags() | kFlagReadOnly);
    SetReadOnly(true);
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        CheckCurrentRecord();
        event.Skip();
    });
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { FormatPane(); });
    // Clearing resets `m_formatted` to -1, so the last test lets this happen once per move and not
    // on each paint. `m_shown` stays as it was, which leaves the move for the idle check to find.
    Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
        // A move the idle check has not taken up yet: no stale entry is drawn meanwhile.
        if (IsShownOnScreen() && CurrentRecordOfList() != m_shown && m_formatted != -1)
            ClearPane();
        event.Skip();
    });
    Bind(wxEVT_CONTEXT_MENU, &DBRecordPreviewView::ShowContextMenu, this);
    // The pane with the focus makes this the frame's active view (Copy, Select All).
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        if (CFrame* frame = GetParentFrame())
            frame->SetActiveView(this);
        event.Skip();
    });
}

DBRecordPreviewView::~DBRecordPreviewView()
{
    m_timer.Stop();
}

void DBRecordPreviewView::ReleaseDocument()
{
    m_timer.Stop();
    m_list = nullptr;
    m_doc = nullptr;
    // The loop runs over a copy of the source list, so removing this listener cannot disturb the
    // iteration.
    for (NotificationSource* source : std::vector<NotificationSource*>(GetSources()))
        source->RemoveListener(this);
}

int32_t DBRecordPreviewView::CurrentRecordOfList() const
{
    return m_list ? m_list->GetCurrentRecord() : -1;
}

// Storing the new record before starting the timer makes the next idle event find nothing to do.
// With moves noticed at 0, 200 and 300 ms, each start replaces the last and one pass runs at about
// 650 ms.
bool DBRecordPreviewView::CheckCurrentRecord()
{
    if (!m_doc || !IsShownOnScreen())
        return false;
    const int32_t current = CurrentRecordOfList();
    if (current == m_shown)
        return false;
    m_shown = current;
    m_timer.StartOnce(kRefreshDelayMs);
    return true;
}

void DBRecordPreviewView::ClearPane()
{
    LoadStyled(CStyledString());
    m_formatted = -1;
}

void DBRecordPreviewView::FormatPane()
{
    // A direct call from a hint does the work of a pending timer too, since it formats the same
    // `m_shown`.
    m_timer.Stop();
    if (!m_doc)
        return;
    if (!IsShownOnScreen()) {
        // Taken up again by the idle check once the pane shows.
        m_shown = -1;
        return;
    }
    DBDocument& doc = *m_doc;
    if (m_shown == -1 || !doc.IsDatabaseOpen()) {
        ClearPane();
        return;
    }
    // Text of another record never stays: what cannot be formatted empties the pane.
    const auto failed = [this] {
        if (m_formatted != m_shown)
            ClearPane();
    };
    BibliographyLayout settings;
    if (!GetPreviewSettingsChecked(doc, settings))
        return failed();
    COutputStyleDoc* style = nullptr;
    // `held` lives to the end of the function, past the last use of `style`.
    const DocumentRef held = OpenFormattingStyle(settings.outputStylePath, style);
    if (!style)
        return failed();
    // From here on a change to the style reaches OnSourceNotify, even if this pass fails further
    // down.
    style->AddListener(this);
    const BibliographyLayout layout = MakePreviewLayout(
        settings, *style, settings::RecordListFontName.Get(), settings::RecordListFontSize.Get());
    PaigeOutputSink sink(this);
    if (!FormatPreviewRecord(doc, m_shown, layout, *style, sink))
        return failed();
    // Set only after success, so `m_formatted` never names a record whose entry was not written.
    m_formatted = m_shown;
    ++m_formatCount;
}

void DBRecordPreviewView::OnUpdate(CView*, uint32_t hint, CObject*)
{
    if (!m_doc || (hint != kHintRecordsChanged && hint != kHintRecordListFontChanged &&
                   hint != kHintPreviewSettingsChanged))
        return;
    // A record that has left the database becomes -1, which makes the pass below empty the pane.
    // The idle check then picks up whatever record the list stands on.
    if (m_shown != -1 && !m_doc->ContainsRecord(m_shown))
        m_shown = -1;
    FormatPane();
}

int DBRecordPreviewView::OnSourceNotify(uint32_t hint, CObject*)
{
    if (hint == kHintModifiedChanged)
        FormatPane();
    return 0;
}

void DBRecordPreviewView::ShowContextMenu(wxContextMenuEvent& event)
{
    wxMenu menu;
    menu.Append(WxIdOfCommand(ID_EDIT_COPY), wxS("&Copy\tCtrl+C"));
    menu.Append(WxIdOfCommand(ID_EDIT_SELECT_ALL), wxS("Select &All\tCtrl+A"));
    menu.AppendSeparator();
    // The pane's own text, on paper.
    menu.Append(WxIdOfCommand(ID_FILE_PRINT), wxS("&Print..."));
    menu.Append(WxIdOfCommand(ID_FILE_PRINT_PREVIEW), wxS("Print Pre&view"));
    menu.Enable(WxIdOfCommand(ID_FILE_PRINT), GetLastPosition() > 0);
    menu.Enable(WxIdOfCommand(ID_FILE_PRINT_PREVIEW), GetLastPosition() > 0);
    // Both print commands are bound on the menu itself, so they act on the pane's text; the other
    // items have no handler here.
    menu.Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { PrintText(); }, WxIdOfCommand(ID_FILE_PRINT));
    menu.Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { PreviewText(); },
        WxIdOfCommand(ID_FILE_PRINT_PREVIEW));
    menu.AppendSeparator();
    menu.Append(WxIdOfCommand(ID_CONFIGURE_PREVIEW_PANE), wxS("C&onfigure Preview Pane..."));
    wxPoint point = event.GetPosition();
    // A menu opened from the keyboard carries no position and appears at the pane's top left
    // corner.
    point = point == wxDefaultPosition ? wxPoint(0, 0) : ScreenToClient(point);
    PopupMenu(&menu, point);
}

} // namespace qx
