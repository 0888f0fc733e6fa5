#include "editing/record_edit_frame_ui.h"

#include <wx/artprov.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "database/db_document.h"
#include "database/db_record_template.h"
#include "database/fields/workform_list.h"
#include "database/record.h"
#include "editing/record_edit_view_ui.h"
#include "editing/record_rows.h"
#include "foundation/messages/messages.h"
#include "foundation/text/text_edge_ui.h"
#include "resources/command_ids.h"
#include "resources/strings_record_edit.h"

namespace qx {
namespace {

constexpr int kRecordIdLimit = 20;

struct KeyCommand {
    int key;
    int modifiers;
    unsigned id;
};
const KeyCommand kKeys[] = {
    {WXK_F9, wxMOD_NONE, ID_NEW_RECORD},
    {WXK_F10, wxMOD_NONE, ID_RECORD_SAVE},
    {'D', wxMOD_CONTROL, ID_DELETE_RECORD},
    {WXK_F3, wxMOD_NONE, ID_PREVIOUS_RECORD},
    {WXK_F4, wxMOD_NONE, ID_NEXT_RECORD},
    {WXK_F3, wxMOD_SHIFT, ID_FIRST_RECORD},
    {WXK_F4, wxMOD_SHIFT, ID_LAST_RECORD},
    {WXK_F3, wxMOD_CONTROL | wxMOD_ALT, ID_PREVIOUS_MARKED},
    {WXK_F4, wxMOD_CONTROL | wxMOD_ALT, ID_NEXT_MARKED},
    {WXK_F3, wxMOD_CONTROL | wxMOD_ALT | wxMOD_SHIFT, ID_FIRST_MARKED},
    {WXK_F4, wxMOD_CONTROL | wxMOD_ALT | wxMOD_SHIFT, ID_LAST_MARKED},
    {'M', wxMOD_CONTROL, ID_MARK_HIGHLIGHTED},
    {'K', wxMOD_CONTROL, ID_UNMARK_HIGHLIGHTED},
    {WXK_F5, wxMOD_NONE, ID_INSERT_FIELD},
    {WXK_F5, wxMOD_SHIFT, ID_INSERT_PREVIOUS_RECORD},
    {'L', wxMOD_CONTROL, ID_OPEN_FILE_URL},
    {'L', wxMOD_CONTROL | wxMOD_SHIFT, ID_OPEN_FILE_URL},
    {'R', wxMOD_CONTROL, ID_FIND_RECORD},
    {WXK_F7, wxMOD_NONE, ID_INSERT_SYMBOL},
    {WXK_F8, wxMOD_NONE, ID_INSERT_TERM},
};

struct ToolButton {
    unsigned id;
    const char* art;
    const char* tip;
    // What the toolbar's overflow menu shows for the button when the window is too narrow.
    const char* label;
};
const ToolButton kMarkTools[] = {
    {ID_TOGGLE_MARK, wxART_TICK_MARK, "Mark or unmark this record", "Mark Record"},
    // Not the red cross of a Cancel or Delete: it unmarks every record (after asking).
    {ID_CLEAR_MARKED_SET, "edit-clear-all", "Clear the marked set of the database",
     "Clear Marked Set"},
};
const ToolButton kViewTools[] = {
    {ID_CONFIGURE_EDIT_RECORD, wxART_HELP_SETTINGS, "Configure Edit Record",
     "Configure Edit Record"},
    {ID_SHOW_EMPTY_FIELDS, wxART_LIST_VIEW, "Toggle display of empty fields",
     "Show/Hide Empty Fields"},
};
const ToolButton kStepTools[] = {
    {ID_FIND_RECORD, wxART_FIND, "Go to the record nearest a text", "Find Record"},
    {ID_GO_FIRST_RECORD, "", "Go to the first record in the current list", "First"},
    {ID_GO_PREVIOUS_RECORD, "", "Go to the previous record in the current list", "Previous"},
    {ID_GO_NEXT_RECORD, "", "Go to the next record in the current list", "Next"},
    {ID_GO_LAST_RECORD, "", "Go to the last record in the current list", "Last"},
};

// The four steps' images, drawn in the button text colour: the theme's arrows are pale
// symbols that read as greyed even while the steps work (the toolbar greys what is disabled).
wxBitmap StepImage(unsigned id, const wxSize& size)
{
    wxBitmap bitmap(size.x, size.y, 32);
    bitmap.UseAlpha();
    {
        wxMemoryDC memory(bitmap);
        memory.SetBackground(*wxTRANSPARENT_BRUSH);
        memory.Clear();
        wxGCDC dc(memory);
        const wxColour ink = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(ink));
        const bool back = id == ID_GO_FIRST_RECORD || id == ID_GO_PREVIOUS_RECORD;
        const bool end = id == ID_GO_FIRST_RECORD || id == ID_GO_LAST_RECORD;
        const int top = size.y / 4;
        const int bottom = size.y - size.y / 4;
        const int middle = size.y / 2;
        const int left = end ? size.x / 4 + 2 : size.x / 4;
        const int right = end ? size.x - size.x / 4 - 2 : size.x - size.x / 4;
        const wxPoint arrow[] = {{back ? right : left, top},
                                 {back ? right : left, bottom},
                                 {back ? left : right, middle}};
        dc.DrawPolygon(3, arrow);
        if (end)
            dc.DrawRectangle(back ? left - 3 : right + 1, top, 2, bottom - top);
    }
    return bitmap;
}
const ToolButton kOpenTool = {ID_OPEN_FILE_URL, wxART_FILE_OPEN,
                              "Open the file or address of this record", "Open File/URL"};

} // namespace

RecordEditFrame::RecordEditFrame(wxAuiMDIParentFrame* parent, const std::string& title)
    : CMDIChildFrame(parent, title)
{
    CreateRecordToolBar();
    Bind(wxEVT_CHAR_HOOK, &RecordEditFrame::OnCharHook, this);
}

void RecordEditFrame::CreateRecordToolBar()
{
    m_toolbar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER);
    const wxSize icon(16, 16);
    m_toolbar->SetToolBitmapSize(icon);
    auto addTools = [&](std::initializer_list<ToolButton> tools) {
        for (const ToolButton& tool : tools)
            m_toolbar->AddTool(
                static_cast<int>(tool.id), Utf8ToWx(tool.label),
                *tool.art ? wxArtProvider::GetBitmap(wxASCII_STR(tool.art),
                                                     wxASCII_STR(wxART_TOOLBAR), icon)
                          : StepImage(tool.id, icon),
                Utf8ToWx(tool.tip),
                tool.id == ID_TOGGLE_MARK || tool.id == ID_SHOW_EMPTY_FIELDS ? wxITEM_CHECK
                                                                             : wxITEM_NORMAL);
    };
    m_toolbar->AddControl(
        new wxStaticText(m_toolbar, wxID_ANY, StoredToWx(LoadMessageText(IDS_WORKFORM_LABEL))));
    // Window ids stay below 32767: the command ids of these two are used for their state only.
    m_workforms = new wxChoice(m_toolbar, wxID_ANY, wxDefaultPosition, wxSize(180, -1), 0, nullptr,
                               wxCB_SORT);
    m_workforms->SetToolTip(wxS("Change the workform assigned to this record"));
    m_toolbar->AddControl(m_workforms);
    m_toolbar->AddSeparator();
    m_toolbar->AddControl(
        new wxStaticText(m_toolbar, wxID_ANY, StoredToWx(LoadMessageText(IDS_RECORD_ID_LABEL))));
    m_recordId =
        new wxTextCtrl(m_toolbar, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(110, -1));
    m_recordId->SetMaxLength(kRecordIdLimit);
    m_recordId->SetToolTip(wxS("Edit the record id assigned to this record"));
    m_toolbar->AddControl(m_recordId);
    m_toolbar->AddSeparator();
    addTools({kMarkTools[0], kMarkTools[1]});
    m_toolbar->AddSeparator();
    addTools({kViewTools[0], kViewTools[1]});
    m_toolbar->AddSeparator();
    addTools({kStepTools[0], kStepTools[1], kStepTools[2], kStepTools[3], kStepTools[4]});
    m_toolbar->AddSeparator();
    addTools({kOpenTool});
    m_toolbar->Realize();
    FillWorkforms();

    m_toolbar->Bind(wxEVT_TOOL, &RecordEditFrame::OnTool, this);
    Bind(wxEVT_UPDATE_UI, &RecordEditFrame::OnUpdateTool, this);
    for (auto [control, id] :
         {std::pair<wxWindow*, unsigned>{m_workforms, RecordCommand::kWorkformCombo},
          {m_recordId, RecordCommand::kRecordIdEdit}})
        control->Bind(wxEVT_UPDATE_UI, [this, id](wxUpdateUIEvent& event) {
            CCmdUI state(id);
            state.DoUpdate(*this);
            event.Enable(state.m_bEnabled);
        });
    m_workforms->Bind(wxEVT_CHOICE, &RecordEditFrame::OnWorkformChosen, this);
    m_recordId->Bind(wxEVT_TEXT, &RecordEditFrame::OnRecordIdChanged, this);
}

void RecordEditFrame::FillWorkforms()
{
    m_workforms->Clear();
    const WorkformList& list = TheWorkformList();
    for (int i = 0; i < list.GetCount(); ++i) {
        // The item carries the id, so a name is never read back as a workform letter.
        const auto id = static_cast<intptr_t>(list.GetIdAt(i));
        m_workforms->Append(StoredToWx(list.GetNameAt(i)), reinterpret_cast<void*>(id));
    }
}

RecordEditView* RecordEditFrame::GetRecordView() const
{
    return dynamic_cast<RecordEditView*>(GetActiveView());
}

void RecordEditFrame::ShowRecord(const DBRecord& record)
{
    // The title follows the record the window shows, and its ID once stored.
    OnUpdateFrameTitle();
    m_showing = true;
    if (m_workforms->GetCount() != static_cast<unsigned>(TheWorkformList().GetCount()))
        FillWorkforms();
    int selection = wxNOT_FOUND;
    for (unsigned i = 0; i < m_workforms->GetCount(); ++i)
        if (reinterpret_cast<intptr_t>(m_workforms->GetClientData(i)) == record.GetWorkform())
            selection = static_cast<int>(i);
    m_workforms->SetSelection(selection);
    m_recordId->ChangeValue(StoredToWx(record.GetRecordIdText()));
    m_showing = false;
}

void RecordEditFrame::ShowRecordToolbar(bool show)
{
    // The frame's sizer holds the view; the toolbar goes above it.
    if (wxSizer* sizer = GetSizer(); sizer && !sizer->GetItem(m_toolbar)) {
        sizer->Insert(0, m_toolbar, 0, wxEXPAND);
        Layout();
    }
    if (m_toolbar->IsShown() != show) {
        m_toolbar->Show(show);
        Layout();
    }
}

std::optional<int16_t> RecordEditFrame::GetChosenWorkform() const
{
    const int selection = m_workforms->GetSelection();
    if (selection == wxNOT_FOUND)
        return std::nullopt;
    return static_cast<int16_t>(
        reinterpret_cast<intptr_t>(m_workforms->GetClientData(static_cast<unsigned>(selection))));
}

std::string RecordEditFrame::GetRecordIdText() const
{
    return WxToStored(m_recordId->GetValue());
}

void RecordEditFrame::FocusRecordId()
{
    ShowRecordToolbar(true);
    m_recordId->SetFocus();
    m_recordId->SelectAll();
}

bool RecordEditFrame::RunCommand(unsigned id)
{
    CCmdUI state(id);
    state.DoUpdate(*this);
    if (!state.m_bEnabled)
        return false;
    return OnCmdMsg(id, nullptr);
}

bool RecordEditFrame::OnCmdMsg(unsigned id, CCmdUI* update, bool probe)
{
    if (CMDIChildFrame::OnCmdMsg(id, update, probe))
        return true;
    // Database commands work from the record window too.
    RecordEditView* view = GetRecordView();
    DBDocument* document = view ? view->GetDatabaseDocument() : nullptr;
    return document && document->OnCmdMsg(id, update, probe);
}

void RecordEditFrame::OnUpdateFrameTitle()
{
    RecordEditView* view = GetRecordView();
    DBRecord* record = view ? view->GetRecord() : nullptr;
    if (!record) {
        CMDIChildFrame::OnUpdateFrameTitle();
        return;
    }
    SetFrameTitle(RecordWindowTitle(*record));
}

void RecordEditFrame::OnCharHook(wxKeyEvent& event)
{
    for (const KeyCommand& key : kKeys) {
        if (event.GetKeyCode() == key.key && event.GetModifiers() == key.modifiers) {
            RunCommand(key.id);
            return;
        }
    }
    // Page keys scroll the whole record, wherever the caret is.
    if (RecordEditView* view = GetRecordView();
        view && event.GetModifiers() == wxMOD_NONE &&
        (event.GetKeyCode() == WXK_PAGEUP || event.GetKeyCode() == WXK_PAGEDOWN)) {
        int x = 0, y = 0;
        view->GetViewStart(&x, &y);
        int unitX = 0, unitY = 0;
        view->GetScrollPixelsPerUnit(&unitX, &unitY);
        const int page = std::max(1, (view->GetClientSize().GetHeight() - 12) / std::max(1, unitY));
        view->Scroll(x, event.GetKeyCode() == WXK_PAGEUP ? std::max(0, y - page) : y + page);
        return;
    }
    event.Skip();
}

void RecordEditFrame::OnTool(wxCommandEvent& event)
{
    if (!OnCmdMsg(static_cast<unsigned>(event.GetId()), nullptr))
        event.Skip();
}

void RecordEditFrame::OnUpdateTool(wxUpdateUIEvent& event)
{
    const auto id = static_cast<unsigned>(event.GetId());
    // The two controls of the bar answer their own state.
    if (!m_toolbar->FindById(event.GetId()) || event.GetId() == m_workforms->GetId() ||
        event.GetId() == m_recordId->GetId()) {
        event.Skip();
        return;
    }
    CCmdUI state(id);
    state.DoUpdate(*this);
    event.Enable(state.m_bEnabled);
    if (state.m_bCheckChanged)
        event.Check(state.m_nCheck != 0);
}

void RecordEditFrame::OnWorkformChosen(wxCommandEvent&)
{
    if (m_showing)
        return;
    if (RecordEditView* view = GetRecordView(); view && GetChosenWorkform())
        view->ChangeWorkform(*GetChosenWorkform());
}

void RecordEditFrame::OnRecordIdChanged(wxCommandEvent&)
{
    if (m_showing)
        return;
    if (RecordEditView* view = GetRecordView())
        view->ApplyRecordId(GetRecordIdText());
}

void InstallRecordEditWindows(WxFrameFactory& frames)
{
    frames.RegisterFrameClass(kRecordEditFrameClass,
                              [](wxAuiMDIParentFrame* parent, CDocTemplate&, CDocument& doc) {
                                  return new RecordEditFrame(parent, doc.GetTitle());
                              });
}

DBRecord* OpenRecordEditWindow(DBDocument& document, int32_t number, const RecordSet* records,
                               int sortIndex)
{
    return document.GetRecordTemplate().OpenRecordWindow(number, true, nullptr, records, sortIndex);
}

} // namespace qx
