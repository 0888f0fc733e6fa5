/*
 * Shows a web page above the record that belongs to it, in one frame split by a movable divider.
 * The factory registered at the end makes the frame, and CreatePanes fills it with both panes and
 * links them. On its initial update the page pane renders the record's page and fills the record's
 * fields with the help of the title found. After that, a field event in the record pane appends
 * the text selected in the page to that field. The page pane's height is kept in a profile
 * setting, read when the panes are made and written when the frame closes.
 */
#include "app/web_import/url_frame_ui.h"

#include <wx/clipbrd.h>
#include <wx/sizer.h>

#include "app/web_import/url_record.h"
#include "database/db_document.h"
#include "database/db_record_template.h"
#include "editing/edit_record_options.h"
#include "exchange/web/browser_link.h"
#include "foundation/messages/messages.h"
#include "foundation/profile_items.h"
#include "foundation/styled_text/paige_edit_ui.h"
#include "foundation/text/stored_text.h"
#include "foundation/text/text_edge_ui.h"
#include "output/paige_output_sink_ui.h"
#include "platform/prompt.h"

namespace qx {

namespace {

// One object shared by the reading in CreatePanes and the writing in OnCloseFrame. The default 0
// counts as no height stored.
CProfileInt& PaneHeightSetting()
{
    static CProfileInt setting("Edit Record Options", "URL Pane Height", 0);
    return setting;
}

PageFont EditorFont()
{
    const EditRecordOptions options = EditRecordOptions::FromSettings(0);
    PageFont font;
    // With no font name in the settings, the default face of PageFont stays.
    if (!options.fontName.empty())
        font.face = options.fontName;
    font.pointSize = options.fontSize;
    return font;
}

} // namespace

// Answers nullopt when the clipboard cannot be opened or holds no Unicode text, which the caller
// can tell from an empty text. The locker closes the clipboard on every return.
std::optional<std::string> ReadClipboardText()
{
    wxClipboardLocker lock;
    if (!lock || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT))
        return std::nullopt;
    wxTextDataObject data;
    if (!wxTheClipboard->GetData(data))
        return std::nullopt;
    return WxToUtf8(data.GetText());
}

// Stored heights of 0 and 1 count as unset. A client height of 600 then gives 200, while a stored
// 250 is used as it is.
int WebPagePaneHeight(int stored, int clientHeight)
{
    return stored > 1 ? stored : clientHeight / 3;
}

CURLTextView::CURLTextView(wxWindow* parent) : CPaigeView(parent) {}

void CURLTextView::OnInitialUpdate()
{
    CPaigeView::OnInitialUpdate();
    auto* record = dynamic_cast<CURLRecord*>(GetDocument());
    if (!record)
        return;
    const PageFont font = EditorFont();
    PaigeOutputSink sink(this);
    // The default font has to be in the sink before RenderPage writes through it.
    sink.m_pageFormat.defaultFont = FontDescriptor(font.face, 0, font.pointSize, 0);
    int replaced = 0;
    const std::string title = record->RenderPage(sink, font, &replaced);
    // Filling the fields needs the title, so it follows the rendering. Both counts are added up so
    // that the user gets one message for the page and the fields together.
    replaced += record->FillPageFields(title);
    if (replaced > 0)
        DoMessageBox(UnstorableCharactersMessage(replaced) + "; they are shown as \"?\".",
                     MB_OK | MB_ICONEXCLAMATION);
    // The record view shows the fields just filled.
    record->UpdateAllViews(this, 0, nullptr);
}

void CURLRecordView::OnInitialUpdate()
{
    RecordEditView::OnInitialUpdate();
    SetNewRecordEntry(false);
}

void CURLRecordView::OnFieldEvent(unsigned, int, int, int fieldIndex)
{
    // The event counts fields from 0, the record from 1: index 0 means field 1.
    const int field = fieldIndex + 1;
    if (!m_pagePane || !GetFieldEditor(field))
        return;
    int start = 0, end = 0;
    m_pagePane->GetSel(start, end);
    if (start == end)
        return;
    // The two ends are put in order first, so ReadStyled gets the lower position first whichever
    // way round GetSel gives them.
    AppendToField(field, m_pagePane->ReadStyled(std::min(start, end), std::max(start, end)));
}

CURLFrame::CURLFrame(wxAuiMDIParentFrame* parent, const std::string& title)
    : RecordEditFrame(parent, title)
{
    OnCommand(ID_IMPORT_WEB_PAGE, [this] { ImportWebPage(); });
    OnUpdateCommand(ID_NEW_WINDOW_COMMAND, [](CCmdUI& ui) { ui.Enable(false); });
    Bind(wxEVT_CLOSE_WINDOW, &CURLFrame::OnCloseFrame, this);
}

// Answers null when the frame has no page pane, so callers must test the result; the same holds
// for GetURLRecordView.
CURLTextView* CURLFrame::GetPagePane() const
{
    for (CView* view : GetViews())
        if (auto* pane = dynamic_cast<CURLTextView*>(view))
            return pane;
    return nullptr;
}

CURLRecordView* CURLFrame::GetURLRecordView() const
{
    for (CView* view : GetViews())
        if (auto* record = dynamic_cast<CURLRecordView*>(view))
            return record;
    return nullptr;
}

CView* CURLFrame::CreatePanes(CDocument& doc)
{
    m_splitter = new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxSP_LIVE_UPDATE | wxSP_3DSASH);
    // A minimum above zero also keeps the user from dragging a pane away entirely, which would
    // undo the split.
    m_splitter->SetMinimumPaneSize(40);
    auto* page = new CURLTextView(m_splitter);
    page->SetReadOnly(true);
    auto* record = new CURLRecordView(m_splitter);
    record->SetPagePane(page);
    // The record view is attached first: it is the frame's active view.
    AttachView(record, doc);
    const int stored = PaneHeightSetting().Get();
    m_splitter->SplitHorizontally(page, record, WebPagePaneHeight(stored, GetClientSize().y));
    if (stored <= 1) {
        // The frame has its size only once it is laid out: the page keeps a third of it until
        // the user moves the divider.
        m_splitter->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
            // Skip lets the splitter do its own layout for the new size; without it the panes
            // would not follow the frame.
            event.Skip();
            if (!m_sashPlaced && event.GetSize().y > 0)
                m_splitter->SetSashPosition(WebPagePaneHeight(0, event.GetSize().y));
        });
        m_splitter->Bind(wxEVT_SPLITTER_SASH_POS_CHANGED, [this](wxSplitterEvent& event) {
            m_sashPlaced = true;
            event.Skip();
        });
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_splitter, 1, wxEXPAND);
    SetSizer(sizer);
    Layout();
    // Only the record view is attached here; the page pane goes back to the caller.
    return page;
}

// A command goes to the active view, the record view, the frame and last the document, and stops
// at the first that takes it. So record commands work while the page pane is active. The
// comparison with `active` keeps the record view from being asked twice.
bool CURLFrame::OnCmdMsg(unsigned id, CCmdUI* update, bool probe)
{
    CView* active = GetActiveView();
    if (active && active->OnCmdMsg(id, update, probe))
        return true;
    CURLRecordView* record = GetURLRecordView();
    if (record && record != active && record->OnCmdMsg(id, update, probe))
        return true;
    if (DispatchOwn(id, update, probe))
        return true;
    DBDocument* document = record ? record->GetDatabaseDocument() : nullptr;
    return document && document->OnCmdMsg(id, update, probe);
}

void CURLFrame::ImportWebPage()
{
    CURLRecordView* view = GetURLRecordView();
    DBRecord* record = view ? view->GetRecord() : nullptr;
    DBDocument* database = view ? view->GetDatabaseDocument() : nullptr;
    if (!record || !database)
        return;
    wxBusyCursor wait;
    // UpdateData comes before AskAndSave, and a false answer ends the import before the browser is
    // asked for its address.
    view->UpdateData(true);
    if (!record->AskAndSave(false))
        return;
    std::string address;
    if (!GetCurrentBrowserURL(address)) {
        MessageBoxById(IDS_NO_BROWSER_WINDOW, MB_OK | MB_ICONINFORMATION);
        DestroyFrame();
        return;
    }
    // The new record takes both panes; the old one closes when its last view has gone.
    database->GetRecordTemplate().OpenWebPageRecord(address, this);
}

void CURLFrame::OnCloseFrame(wxCloseEvent& event)
{
    // The height is read while the pane still exists. Skip then passes the event on, without which
    // the frame would not close.
    if (CURLTextView* page = GetPagePane())
        PaneHeightSetting().Set(page->GetClientSize().GetHeight());
    event.Skip();
}

// Answers null for a frame of another class, whose panes are not made here.
CView* CreateWebPageViews(CFrame& frame, CDocument& doc)
{
    auto* web = dynamic_cast<CURLFrame*>(&frame);
    return web ? web->CreatePanes(doc) : nullptr;
}

void InstallWebPageWindows(WxFrameFactory& frames)
{
    frames.RegisterFrameClass(kURLFrameClass,
                              [](wxAuiMDIParentFrame* parent, CDocTemplate&, CDocument& doc) {
                                  return new CURLFrame(parent, doc.GetTitle());
                              });
}

} // namespace qx
