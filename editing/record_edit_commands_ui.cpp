// The record commands and navigation of the record edit window.
#include <wx/utils.h>

#include "database/db_database.h"
#include "database/db_document.h"
#include "database/fields/workform_list.h"
#include "database/record.h"
#include "editing/command_menu_ui.h"
#include "editing/record_edit_frame_ui.h"
#include "editing/record_edit_view_ui.h"
#include "editing/record_window_askers.h"
#include "foundation/messages/messages.h"
#include "foundation/settings_table.h"
#include "foundation/styled_text/paige_edit_ui.h"
#include "foundation/text/text_edge.h"
#include "foundation/text/text_edge_ui.h"
#include "platform/docview/doc_host.h"
#include "platform/docview/frame.h"
#include "platform/prompt.h"
#include "resources/command_ids.h"
#include "resources/strings_record_edit.h"

namespace qx {
void RecordEditView::RegisterCommands()
{
    using namespace RecordCommand;
    auto stored = [this] { return GetRecord() && GetRecord()->GetRecordNumber() >= 0; };

    OnCommand(ID_NEW_RECORD, [this] { OnNewRecord(); });
    OnCommand(ID_DELETE_RECORD, [this] { OnDeleteRecord(); });
    OnUpdateCommand(ID_DELETE_RECORD, [=, this](CCmdUI& ui) {
        const DBDocument* document = GetDatabaseDocument();
        ui.Enable(stored() && !IsReadOnly() && document && !document->IsDatabaseBusy());
    });

    struct StepCommand {
        unsigned id;
        RecordStep step;
        bool marked;
    };
    const StepCommand steps[] = {
        {ID_FIRST_RECORD, RecordStep::First, false},
        {ID_PREVIOUS_RECORD, RecordStep::Previous, false},
        {ID_NEXT_RECORD, RecordStep::Next, false},
        {ID_LAST_RECORD, RecordStep::Last, false},
        {ID_FIRST_MARKED, RecordStep::First, true},
        {ID_PREVIOUS_MARKED, RecordStep::Previous, true},
        {ID_NEXT_MARKED, RecordStep::Next, true},
        {ID_LAST_MARKED, RecordStep::Last, true},
    };
    for (const StepCommand& c : steps) {
        OnCommand(c.id, [this, c] { OnStep(c.step, c.marked, c.marked); });
        OnUpdateCommand(c.id, [this, c](CCmdUI& ui) {
            const RecordNavigationState& s = m_navigation;
            const bool back = c.step == RecordStep::First || c.step == RecordStep::Previous;
            if (!c.marked)
                ui.Enable(back ? s.hasPrevious : s.hasNext);
            else if (c.step == RecordStep::Previous)
                ui.Enable(s.hasPreviousMarked);
            else if (c.step == RecordStep::Next)
                ui.Enable(s.hasNextMarked);
            else
                ui.Enable(s.listHasMarked);
        });
    }
    const std::pair<unsigned, RecordStep> tools[] = {{ID_GO_FIRST_RECORD, RecordStep::First},
                                                     {ID_GO_PREVIOUS_RECORD, RecordStep::Previous},
                                                     {ID_GO_NEXT_RECORD, RecordStep::Next},
                                                     {ID_GO_LAST_RECORD, RecordStep::Last}};
    for (auto [id, step] : tools) {
        OnCommand(id, [this, step] { OnToolStep(step); });
        OnUpdateCommand(id, [this, step](CCmdUI& ui) {
            const bool back = step == RecordStep::First || step == RecordStep::Previous;
            ui.Enable(back ? m_navigation.hasPrevious : m_navigation.hasNext);
        });
    }

    OnCommand(ID_FIND_RECORD, [this] { OnGoToRecord(); });
    // The stored record is copied: edits not yet saved are not part of it.
    for (unsigned id : {ID_COPY_FORMATTED, ID_COPY_INTEXT_CITATION}) {
        OnCommand(id, [this, id] {
            RecordSet records;
            records.Add(GetRecord()->GetRecordNumber());
            RecordCopierSlot().Get()(*GetDatabaseDocument(), records,
                                     id == ID_COPY_INTEXT_CITATION);
        });
        OnUpdateCommand(id, [=](CCmdUI& ui) { ui.Enable(stored()); });
    }
    OnCommandRange(ID_SORT_FIRST, ID_SORT_LAST,
                   [this](unsigned id) { OnSort(id - ID_SORT_FIRST); });
    for (unsigned id = ID_SORT_FIRST; id <= ID_SORT_LAST; ++id)
        OnUpdateCommand(id, [this, id](CCmdUI& ui) {
            ui.SetCheck(m_sortIndex == static_cast<int>(id - ID_SORT_FIRST) ? 1 : 0);
        });

    for (unsigned id : {ID_MARK_HIGHLIGHTED, ID_UNMARK_HIGHLIGHTED, ID_TOGGLE_MARK})
        OnCommand(id, [this] { OnToggleMark(); });
    OnUpdateCommand(ID_MARK_HIGHLIGHTED,
                    [this](CCmdUI& ui) { ui.Enable(GetRecord() && !IsMarked()); });
    OnUpdateCommand(ID_UNMARK_HIGHLIGHTED,
                    [this](CCmdUI& ui) { ui.Enable(GetRecord() && IsMarked()); });
    OnUpdateCommand(ID_TOGGLE_MARK, [this](CCmdUI& ui) {
        ui.Enable(GetRecord() != nullptr);
        ui.SetCheck(IsMarked() ? 1 : 0);
    });

    OnCommand(ID_CLEAR_MARKED_SET, [this] { OnClearMarkedSet(); });
    OnUpdateCommand(ID_CLEAR_MARKED_SET, [this](CCmdUI& ui) {
        DBDocument* document = GetDatabaseDocument();
        ui.Enable(document && document->GetMarkedRecords().Count() > 0);
    });

    OnCommand(ID_SHOW_EMPTY_FIELDS, [this] { OnToggleEmptyFields(); });
    OnUpdateCommand(ID_SHOW_EMPTY_FIELDS, [=](CCmdUI& ui) {
        ui.Enable(stored());
        ui.SetCheck(settings::ShowEmptyFields.Get() == 0 ? 1 : 0);
    });
    OnUpdateCommand(kWorkformCombo, [this](CCmdUI& ui) { ui.Enable(!IsReadOnly()); });
    OnUpdateCommand(kRecordIdEdit, [this](CCmdUI& ui) { ui.Enable(!IsReadOnly()); });
    OnCommand(ID_INSERT_TERM, [this] { InsertTerm(CurrentField(), m_current, false); });
    OnUpdateCommand(ID_INSERT_TERM, [this](CCmdUI& ui) { ui.Enable(m_current && !IsReadOnly()); });

    // A record is saved into its database: Save As stays greyed, and the database's own
    // Save As is not reached from here.
    OnCommand(ID_FILE_SAVE_AS, [] {});
    OnUpdateCommand(ID_FILE_SAVE_AS, [](CCmdUI& ui) { ui.Enable(false); });

    for (unsigned id : {kReprintInFile, kReprintNotInFile, kReprintOnRequest}) {
        OnCommand(id, [this, id] { SetReprintStatus(id); });
        OnUpdateCommand(id, [this](CCmdUI& ui) {
            ui.Enable(m_reprintMode && HasFieldRow(12) && !IsReadOnly());
        });
    }
}

bool RecordEditView::IsMarked() const
{
    DBRecord* record = GetRecord();
    if (!record)
        return false;
    if (record->GetRecordNumber() < 0)
        return record->GetMarkWhenSaved();
    DBDocument* document = GetDatabaseDocument();
    return document && document->GetMarkedRecords().Contains(record->GetRecordNumber());
}

void RecordEditView::OnToggleMark()
{
    DBRecord* record = GetRecord();
    if (!record)
        return;
    if (record->GetRecordNumber() < 0) {
        record->SetMarkWhenSaved(!record->GetMarkWhenSaved());
        return;
    }
    DBDocument* document = GetDatabaseDocument();
    if (!document)
        return;
    RecordSet one;
    one.Add(record->GetRecordNumber());
    document->Records().ToggleMarks(one);
    UpdateNavigationState();
}

void RecordEditView::OnToggleEmptyFields()
{
    if (!UpdateData(true))
        return;
    settings::ShowEmptyFields.Set(settings::ShowEmptyFields.Get() == 0 ? 1 : 0);
    ApplyDisplaySettings();
}

bool RecordEditView::OnSort(unsigned index)
{
    DBDocument* document = GetDatabaseDocument();
    if (!document || !document->Sorts().PrepareSortIndex(index, m_navigationSet))
        return false;
    m_sortIndex = static_cast<int>(index);
    m_databaseList = true;
    m_navigatorStale = true;
    UpdateNavigationState();
    return true;
}

bool RecordEditView::GoToNearest(unsigned order, std::string_view text)
{
    if (static_cast<int>(order) != m_sortIndex && !OnSort(order))
        return false;
    if (!m_navigator)
        return false;
    CWaitCursor wait;
    const int32_t number = m_navigator->FindNearest(text);
    return number >= 0 && GoToRecord(number);
}

void RecordEditView::OnGoToRecord()
{
    DBDocument* document = GetDatabaseDocument();
    if (!document)
        return;
    std::string text;
    unsigned order = m_sortIndex >= 0 ? static_cast<unsigned>(m_sortIndex) : 0;
    if (GoToRecordSlot().Get()(*this, *document, text, order))
        GoToNearest(order, Utf8ToStored(text));
}

std::unique_ptr<wxMenu> RecordEditView::MakeContextMenu() const
{
    using namespace RecordCommand;
    const auto item = [](wxMenu& menu, unsigned id, const char* text) {
        menu.Append(WxIdOfCommand(id), Utf8ToWx(text));
    };
    auto owned = std::make_unique<wxMenu>();
    wxMenu& menu = *owned;
    item(menu, ID_NEW_RECORD, "&New Record\tF9");
    item(menu, ID_RECORD_SAVE, "&Save Record\tF10");
    item(menu, ID_DELETE_RECORD, "&Delete Record\tCtrl+D");
    menu.AppendSeparator();
    item(menu, ID_EDIT_CUT, "Cu&t\tCtrl+X");
    item(menu, ID_EDIT_COPY, "&Copy\tCtrl+C");
    item(menu, ID_EDIT_PASTE, "&Paste\tCtrl+V");
    item(menu, ID_EDIT_CLEAR, "Cle&ar\tDel");
    item(menu, ID_EDIT_SELECT_ALL, "Select A&ll\tCtrl+A");
    item(menu, ID_FONT_DIALOG, "F&ont...");
    menu.AppendSeparator();
    item(menu, ID_INSERT_FIELD, "Insert Pre&vious Field\tF5");
    item(menu, ID_INSERT_PREVIOUS_RECORD, "Insert Previous R&ecord\tShift+F5");
    item(menu, ID_INSERT_SYMBOL, "Insert Sym&bol...\tF7");
    item(menu, ID_INSERT_TERM, "Insert Ter&m...\tF8");
    menu.AppendSeparator();
    item(menu, ID_COPY_FORMATTED, "Copy Formatted &Record");
    item(menu, ID_COPY_INTEXT_CITATION, "Copy &In-text Citation");
    item(menu, ID_FIND_RECORD, "&Find...\tCtrl+R");
    menu.AppendSeparator();
    item(menu, ID_CONFIGURE_EDIT_RECORD, "Confi&gure Edit Record...");
    return owned;
}

void RecordEditView::ShowContextMenu(const wxPoint& point)
{
    if (CFrame* frame = GetParentFrame())
        PopupCommandMenu(*this, *frame, *MakeContextMenu(), point);
}

// Opens record `number` (-1: a new record) into this frame; when that fails the view goes
// back to `old`. The caller holds `old`. Rows the next record also shows are kept and
// reloaded: making the editors again is most of the cost of a step.
bool RecordEditView::ShowInThisFrame(int32_t number, DBRecord& old)
{
    DBDocument* document = GetDatabaseDocument();
    m_current = nullptr;
    DBRecord* shown =
        document->GetRecordTemplate().OpenRecordWindow(number, true, GetParentFrame());
    if (!shown) {
        if (GetDocument() != &old) {
            if (CDocument* current = GetDocument())
                current->RemoveView(this);
            old.AddView(this);
        }
        OnInitialUpdate();
    }
    if (m_current)
        m_current->SetFocus();
    return shown != nullptr;
}

bool RecordEditView::GoToRecord(int32_t number)
{
    DBRecord* old = GetRecord();
    if (number < 0 || !old || !GetDatabaseDocument())
        return false;
    // A record saved on the way may move in the list.
    if (old->IsModified())
        m_navigatorStale = true;
    if (!old->SaveModified())
        return false;
    old->AddRef();
    const bool shown = ShowInThisFrame(number, *old);
    old->Release();
    return shown;
}

bool RecordEditView::Step(RecordStep step, bool markedOnly)
{
    DBRecord* record = GetRecord();
    if (!record || !m_navigator)
        return false;
    const int32_t target = m_navigator->Find(step, *record, markedOnly);
    return target >= 0 && GoToRecord(target);
}

void RecordEditView::OnStep(RecordStep step, bool markedOnly, bool beep)
{
    CWaitCursor wait;
    if (Step(step, markedOnly))
        return;
    if (beep) {
        wxBell();
        if (step == RecordStep::Next)
            m_navigation.hasNextMarked = false;
        else if (step == RecordStep::Previous)
            m_navigation.hasPreviousMarked = false;
    }
}

void RecordEditView::OnToolStep(RecordStep step)
{
    // Ctrl held: step within the marked records.
    OnStep(step, wxGetKeyState(WXK_CONTROL), false);
}

void RecordEditView::OnNewRecord()
{
    CWaitCursor wait;
    DBRecord* record = GetRecord();
    DBDocument* document = GetDatabaseDocument();
    if (!record || !document)
        return;
    auto& records = document->GetRecordTemplate();
    if (!m_newRecordEntry) {
        records.OpenRecordWindow(kNewRecordNumber, true);
        return;
    }
    if (!UpdateData(true))
        return;
    m_current = nullptr;
    if (record->IsEmpty()) {
        records.OpenRecordWindow(kNewRecordNumber, true);
        return;
    }
    if (!record->AskAndSave(false))
        return;
    record->AddRef();
    ShowInThisFrame(kNewRecordNumber, *record);
    record->Release();
}

void RecordEditView::OnClearMarkedSet()
{
    DBDocument* document = GetDatabaseDocument();
    if (!document)
        return;
    const int32_t marked = document->GetMarkedRecords().Count();
    if (marked == 0)
        return;
    // A button beside the record's own mark: the marks of every record go, so ask first.
    // One marked record is told as one.
    if (DoMessageBox(FormatMessageText(FormatCountMessage(IDS_CLEAR_MARKED_SET, marked),
                                       {TextArg(document->GetTitle())}),
                     MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2, ID_CLEAR_MARKED_SET) != IDOK)
        return;
    document->Records().ClearMarkedSet();
}

void RecordEditView::OnDeleteRecord()
{
    DBRecord* record = GetRecord();
    DBDocument* document = GetDatabaseDocument();
    if (!record || !document || record->GetRecordNumber() < 0 || IsReadOnly())
        return;
    if (DoMessageBox(LoadMessageText(IDS_DELETE_RECORD),
                     MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2, ID_DELETE_RECORD) != IDOK)
        return;
    // Through the document, as the lists delete: the database is held busy meanwhile and the
    // clipboard's record list loses the record.
    document->Records().DeleteRecord(record->GetRecordNumber());
}

void RecordEditView::ChangeWorkform(int16_t id)
{
    DBRecord* record = GetRecord();
    if (!record || id == kDefaultWorkformId || id == record->GetWorkform() || IsReadOnly())
        return;
    CWaitCursor wait;
    if (!UpdateData(true))
        return;
    record->SetWorkform(id);
    record->UpdateAllViews(nullptr, kHintRecordSaved, nullptr);
    record->SetModifiedFlag(true);
    SetNewRecordWorkform(TheWorkformList(), id);
}

void RecordEditView::ApplyRecordId(const std::string& text)
{
    DBRecord* record = GetRecord();
    if (record && text != record->GetRecordIdText())
        record->SetModifiedFlag(true);
}

} // namespace qx
