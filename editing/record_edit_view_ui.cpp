#include "editing/record_edit_view_ui.h"

#include <algorithm>
#include <ctime>

#include <wx/dataobj.h>
#include <wx/dcclient.h>
#include <wx/dnd.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/weakref.h>
#include <wx/wupdlock.h>

#include "database/db_database.h"
#include "database/db_document.h"
#include "database/fields/workform_list.h"
#include "database/record.h"
#include "editing/drag_scroll.h"
#include "editing/record_rows.h"
#include "editing/record_toolbar_host.h"
#include "editing/reprint_status.h"
#include "foundation/messages/messages.h"
#include "foundation/settings_table.h"
#include "foundation/styled_text/layout_dc_ui.h"
#include "foundation/styled_text/line_breaks_ui.h"
#include "foundation/styled_text/paige_buffer_ui.h"
#include "foundation/styled_text/paige_edit_ui.h"
#include "foundation/styled_text/paige_format_ui.h"
#include "foundation/styled_text/styled_exchange.h"
#include "foundation/styled_text/styled_exchange_ui.h"
#include "foundation/text/stored_text.h"
#include "foundation/text/text_edge_ui.h"
#include "platform/docview/frame.h"
#include "platform/docview/mdi_frame_ui.h"
#include "platform/prompt.h"
#include "resources/command_ids.h"
#include "resources/strings_record_edit.h"

namespace qx {
namespace {

constexpr int kLabelId = 511;       // + field
constexpr int kEditorId = 767;      // + field
constexpr int kListButtonId = 1023; // + field
constexpr int kStatusButtonId = 1281;
constexpr int kDateEditorId = 1291;
constexpr int kMinEditorHeight = 18;
constexpr int kRowGap = 2;
constexpr const char* kReprintStatusTexts[] = {"In File", "Not in File", "On Request"};

// The editor's default font, shared by every record window for the life of the program.
struct SharedEditorFont {
    std::string face;
    int size = 10;
};
SharedEditorFont& EditorFont()
{
    static SharedEditorFont font;
    return font;
}

// While set, SetStyledTextDefaultFont is the editors' font; reset also on failure.
class DefaultFontScope {
public:
    DefaultFontScope()
    {
        EditorFont().face = settings::EditRecordFontName.Get();
        EditorFont().size = settings::EditRecordFontSize.Get();
        SetStyledTextDefaultFont(EditorFont().face.c_str(), EditorFont().size);
    }
    ~DefaultFontScope() { ResetStyledTextDefaultFont(); }
    DefaultFontScope(const DefaultFontScope&) = delete;
    DefaultFontScope& operator=(const DefaultFontScope&) = delete;
};

// Whether a vertical scroll bar leaves the view its whole width, as GTK 3's overlay scroll
// bars do: assumed until a placed view shows one.
bool scrollBarsOverlay = true;

// Bumped whenever the label font is made again.
int labelFontGeneration = 0;

// Labels are bold in the editors' face and size; made again only when the setting changes.
const wxFont& LabelFont()
{
    static wxFont font;
    static std::string face;
    static int size = 0;
    const std::string wantFace = settings::EditRecordFontName.Get();
    const int wantSize = std::clamp(static_cast<int>(settings::EditRecordFontSize.Get()), 6, 72);
    if (!font.IsOk() || wantFace != face || wantSize != size) {
        face = wantFace;
        size = wantSize;
        font = wxFont(wxFontInfo(size).FaceName(StoredToWx(face)).Bold());
        if (!font.IsOk()) {
            font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
            font.MakeBold();
        }
        ++labelFontGeneration;
    }
    return font;
}

// Gives the label the label font unless `stamp` says it has it (comparing fonts measures
// them); true when the font changed.
bool SetLabelFont(wxStaticText& label, int& stamp)
{
    const wxFont& font = LabelFont();
    if (stamp == labelFontGeneration)
        return false;
    label.SetFont(font);
    stamp = labelFontGeneration;
    return true;
}

// Text dragged over a drawn row gives the row its editor, whose own drop target then takes
// the drop; the view itself accepts nothing.
class DrawnRowDropTarget : public wxDropTarget {
public:
    explicit DrawnRowDropTarget(std::function<void(const wxPoint&)> reach)
        : wxDropTarget(new wxTextDataObject), m_reach(std::move(reach))
    {
    }
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult) override
    {
        m_reach(wxPoint(x, y));
        return wxDragNone;
    }
    bool OnDrop(wxCoord, wxCoord) override { return false; }
    wxDragResult OnData(wxCoord, wxCoord, wxDragResult) override { return wxDragNone; }

private:
    std::function<void(const wxPoint&)> m_reach;
};

} // namespace

RecordEditView::RecordEditView(wxWindow* parent)
    : CExtendedScrollView(parent), m_extents(std::make_shared<TextExtents>()), m_dragTimer(this)
{
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnDragTimer(); });
    // Field editors stand out white on the dialog colour, like the fields of a form.
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    m_grid = new wxFlexGridSizer(3, kRowGap, 4);
    m_grid->AddGrowableCol(1, 1);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(m_grid, 1, wxEXPAND | wxALL, 4);
    SetSizer(outer);
    Bind(wxEVT_SIZE, &RecordEditView::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &RecordEditView::OnViewMouse, this);
    Bind(wxEVT_MOTION, &RecordEditView::OnViewMouse, this);
    SetDropTarget(new DrawnRowDropTarget([this](const wxPoint& point) {
        // Not inside the toolkit's drag callback: the editor is made just after.
        if (const int field = DrawnRowAt(point))
            CallAfter([this, field] { MakeRowEditor(field); });
    }));
    Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& event) {
        const wxPoint at = event.GetPosition();
        ShowContextMenu(at == wxDefaultPosition ? wxPoint(5, 5) : ScreenToClient(at));
    });
    RegisterCommands();
    RegisterFieldCommands();
    RegisterOptionCommands();
}

RecordEditView::~RecordEditView() = default;

CView* RecordEditView::Create(CFrame& frame, CDocument&)
{
    auto* view = new RecordEditView(FrameWindow(frame));
    // A record opened into a window that already shows one keeps that window's list.
    if (auto* previous = dynamic_cast<RecordEditView*>(frame.GetActiveView())) {
        view->m_newRecordEntry = previous->m_newRecordEntry;
        view->m_sortIndex = previous->m_sortIndex;
        view->m_navigationSet.AssignMembers(previous->m_navigationSet);
        view->m_databaseList = previous->m_databaseList;
        view->m_navigatorStale = true;
    }
    return view;
}

DBRecord* RecordEditView::GetRecord() const
{
    return dynamic_cast<DBRecord*>(GetDocument());
}

DBDocument* RecordEditView::GetDatabaseDocument() const
{
    DBRecord* record = GetRecord();
    return record ? dynamic_cast<DBDocument*>(record->GetStore()) : nullptr;
}

bool RecordEditView::IsReadOnly() const
{
    DBDocument* document = GetDatabaseDocument();
    return !document || !document->CanEditRecords();
}

const WorkformDefinition& RecordEditView::Workform() const
{
    DBRecord* record = GetRecord();
    return *TheWorkformList().FindById(record ? record->GetWorkform() : kDefaultWorkformId);
}

void RecordEditView::SetBrowseSet(const RecordSet& records, int32_t sortIndex)
{
    m_navigationSet.AssignMembers(records);
    // Sort orders 0-7; anything else steps in record ID order.
    m_sortIndex = sortIndex >= 0 && sortIndex <= 7 ? sortIndex : 0;
    m_databaseList = true;
    m_navigatorStale = true;
}

void RecordEditView::UpdateNavigationState()
{
    DBRecord* record = GetRecord();
    // The sorted list is made again only when the list, its order or its records changed:
    // sorting the list is most of a step's cost.
    if (m_databaseList && (m_navigatorStale || !m_navigator)) {
        m_navigator.reset();
        DBDocument* document = GetDatabaseDocument();
        if (document && record && m_sortIndex >= 0 && record->GetRecordNumber() >= 0) {
            m_navigator = std::make_unique<SortedRecordNavigator>(
                *document, m_navigationSet, static_cast<unsigned>(m_sortIndex));
            m_navigatorStale = false;
        }
    }
    m_navigation =
        record ? ComputeNavigationState(m_navigator.get(), *record) : RecordNavigationState{};
}

CPaigeEdit* RecordEditView::GetFieldEditor(int field)
{
    return MakeRowEditor(field);
}

bool RecordEditView::HasFieldRow(int field) const
{
    return field >= 1 && field <= kRecordFieldCount && m_rows[field - 1].present;
}

bool RecordEditView::HasFieldEditorMade(int field) const
{
    return HasFieldRow(field) && m_rows[field - 1].editor;
}

bool RecordEditView::FieldHasText(int field) const
{
    if (!HasFieldRow(field))
        return false;
    const Row& row = m_rows[field - 1];
    return row.editor ? row.editor->GetTextLength() > 0 : !row.text.IsEmpty();
}

CPaigeEdit* RecordEditView::AnyEditor() const
{
    if (m_current)
        return m_current;
    for (const Row& row : m_rows)
        if (row.editor)
            return row.editor;
    return m_dateEditor;
}

wxStaticText* RecordEditView::GetFieldLabel(int field) const
{
    return HasFieldRow(field) ? m_rows[field - 1].label : nullptr;
}

CPaigeEdit* RecordEditView::GetCurrentEditor() const
{
    return m_current;
}

void RecordEditView::OnInitialUpdate()
{
    DBRecord* record = GetRecord();
    if (record && record->GetRecordNumber() == kNewRecordNumber)
        m_newRecordEntry = true;
    UpdateNavigationState();
    Scroll(0, 0);
    CExtendedScrollView::OnInitialUpdate();
    if (m_current)
        m_current->SetFocus();
}

void RecordEditView::OnUpdate(CView* sender, uint32_t hint, CObject* object)
{
    if (hint == kHintSortIndexesChanged) {
        DBDocument* document = GetDatabaseDocument();
        if (m_databaseList && m_sortIndex >= 0 && document &&
            !document->Sorts().IsSortIndexReady(static_cast<unsigned>(m_sortIndex),
                                                m_navigationSet)) {
            m_sortIndex = 0;
            // The old list no longer matches the order the window claims to step in.
            m_navigatorStale = true;
            UpdateNavigationState();
        }
        return;
    }
    CExtendedScrollView::OnUpdate(sender, hint, object);
    if (hint == kHintRecordSaved)
        m_navigatorStale = true;
    if (hint == kHintMarkedSetChanged || hint == kHintRecordSaved)
        UpdateNavigationState();
}

bool RecordEditView::UpdateData(bool saveAndValidate)
{
    if (!GetRecord())
        return true;
    if (saveAndValidate)
        return SaveFields();
    LoadFields();
    return true;
}

// --- Rows.

CPaigeEdit* RecordEditView::MakeEditor(int id)
{
    auto* editor = new CPaigeEdit(this, id, wxDefaultPosition, wxSize(-1, kMinEditorHeight),
                                  wxRE_MULTILINE | wxBORDER_THEME | wxWANTS_CHARS);
    editor->SetNotifyMask(CPaigeEdit::kNotifyAll);
    editor->SetMargins(0, 0, 0, 0, false);
    editor->SetDefaultFont(&EditorFont().face, &EditorFont().size);
    editor->ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_NEVER);
    editor->Bind(wxEVT_PAIGE_CHANGED, &RecordEditView::OnEditorChanged, this);
    editor->Bind(wxEVT_PAIGE_FOCUS, &RecordEditView::OnEditorFocus, this);
    editor->Bind(wxEVT_CHAR, &RecordEditView::OnEditorChar, this);
    editor->Bind(wxEVT_MOTION, &RecordEditView::OnEditorDrag, this);
    // An editor is as high as its text and never scrolls: the wheel over it scrolls the record.
    editor->Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) { ScrollByWheel(event); });
    // The window's menu, not the text control's own.
    editor->Bind(wxEVT_CONTEXT_MENU, [this, editor](wxContextMenuEvent& event) {
        const wxPoint at = event.GetPosition();
        ShowContextMenu(at == wxDefaultPosition ? editor->GetPosition() + wxPoint(5, 5)
                                                : ScreenToClient(at));
    });
    return editor;
}

void RecordEditView::CreateRow(int field)
{
    Row& row = m_rows[field - 1];
    row.present = true;
    row.label = new wxStaticText(this, kLabelId + field, wxEmptyString, wxDefaultPosition,
                                 wxDefaultSize, wxALIGN_RIGHT);
    SetLabelFont(*row.label, row.labelFont);
    row.label->Bind(wxEVT_LEFT_DOWN, [this, field](wxMouseEvent& event) {
        OnFieldEvent(static_cast<unsigned>(event.GetModifiers()), event.GetX(), event.GetY(),
                     field - 1);
        event.Skip();
    });
    if (HasListButton(field)) {
        row.listButton =
            new wxButton(this, kListButtonId + field, Utf8ToWx("\u2026"), wxDefaultPosition,
                         wxSize(24, kMinEditorHeight + 4), wxBU_EXACTFIT);
        row.listButton->SetToolTip(wxS("Insert Term (F8)"));
        // Tab goes from field to field; F8 does what the button does for the field with the
        // caret.
        row.listButton->DisableFocusFromKeyboard();
        // Into its own field, whichever editor is current.
        row.listButton->Bind(wxEVT_BUTTON, [this, field](wxCommandEvent&) {
            InsertTerm(field, GetFieldEditor(field), true);
        });
    }
}

CPaigeEdit* RecordEditView::MakeRowEditor(int field)
{
    if (!HasFieldRow(field))
        return nullptr;
    Row& row = m_rows[field - 1];
    if (row.editor)
        return row.editor;
    row.editor = MakeEditor(kEditorId + field);
    row.editor->SetReadOnly(IsReadOnly());
    row.editor->ShowInvisibles(settings::ShowInvisibles.Get() != 0);
    {
        DefaultFontScope font;
        const bool loading = m_loading;
        m_loading = true;
        SetControlStyledText(*row.editor, row.text);
        m_loading = loading;
    }
    row.text = CStyledString();
    row.drawn.reset();
    row.drawnWidth = -1;
    row.place = nullptr;
    if (!m_building) {
        // Into its place in the grid and the tab order, as high as its text.
        ArrangeRows();
        Layout();
        FitEditorHeight(*row.editor);
        Layout();
        FitInside();
        Refresh();
    }
    return row.editor;
}

void RecordEditView::DestroyRow(int field)
{
    Row& row = m_rows[field - 1];
    if (row.editor && m_current == row.editor)
        m_current = nullptr;
    for (wxWindow* window : {static_cast<wxWindow*>(row.label), static_cast<wxWindow*>(row.editor),
                             static_cast<wxWindow*>(row.listButton)})
        if (window)
            window->Destroy();
    row = Row{};
}

void RecordEditView::CreateReprintControls()
{
    if (m_dateEditor)
        return;
    m_statusButton = new wxButton(this, kStatusButtonId, Utf8ToWx("\u25BE"), wxDefaultPosition,
                                  wxDefaultSize, wxBU_EXACTFIT);
    m_statusButton->SetToolTip(wxS("Reprint Status"));
    // Tab goes from the status to the date; the status can be typed as well as chosen.
    m_statusButton->DisableFocusFromKeyboard();
    m_statusButton->Bind(wxEVT_BUTTON, &RecordEditView::OnReprintButton, this);
    m_dateLabel = new wxStaticText(this, wxID_ANY, wxS("Date: "));
    SetLabelFont(*m_dateLabel, m_dateLabelFont);
    m_dateEditor = MakeEditor(kDateEditorId);
}

void RecordEditView::RemoveReprintControls()
{
    if (!m_dateEditor)
        return;
    if (m_current == m_dateEditor)
        m_current = nullptr;
    m_statusButton->Destroy();
    m_dateLabel->Destroy();
    m_dateEditor->Destroy();
    m_statusButton = nullptr;
    m_dateLabel = nullptr;
    m_dateLabelFont = 0;
    m_dateEditor = nullptr;
}

void RecordEditView::BuildFieldEditors()
{
    DBRecord* record = GetRecord();
    if (!record)
        return;
    wxWindowUpdateLocker noRedraw(this);
    if (auto* host = dynamic_cast<RecordToolbarHost*>(GetParentFrame()))
        host->ShowRecordToolbar(settings::ShowRecordToolbar.Get() != 0);
    const WorkformDefinition& workform = Workform();
    const std::vector<int> wanted =
        WantedFieldRows(*record, workform, settings::ShowEmptyFields.Get() != 0);
    m_building = true;
    for (int f = 1; f <= kRecordFieldCount; ++f) {
        const bool want = std::binary_search(wanted.begin(), wanted.end(), f);
        if (want && !m_rows[f - 1].present)
            CreateRow(f);
        else if (!want && m_rows[f - 1].present)
            DestroyRow(f);
    }
    m_reprintMode = m_rows[kReprintField - 1].present && qx::IsReprintMode(workform);
    if (m_reprintMode) {
        MakeRowEditor(kReprintField);
        CreateReprintControls();
    } else {
        RemoveReprintControls();
    }
    if (!wanted.empty()) {
        // The first row takes the focus; the last is where Shift+Tab into the view lands.
        MakeRowEditor(wanted.front());
        MakeRowEditor(wanted.back());
    }
    // Tab and paragraph marks are painted by the editors.
    if (settings::ShowInvisibles.Get() != 0)
        for (const int f : wanted)
            MakeRowEditor(f);
    m_building = false;
    ArrangeRows();
    if (!m_current && !wanted.empty())
        m_current = m_rows[wanted.front() - 1].editor;
}

// Puts the rows into the grid in field order; the tab order follows.
void RecordEditView::ArrangeRows()
{
    // Drawn rows keep their heights; clearing the grid deletes their cells.
    std::array<int, kRecordFieldCount> drawnHeights{};
    for (int f = 1; f <= kRecordFieldCount; ++f) {
        Row& row = m_rows[f - 1];
        drawnHeights[f - 1] = row.place ? row.place->GetMinSize().GetHeight() : kMinEditorHeight;
        row.place = nullptr;
    }
    m_grid->Clear(false);
    wxWindow* previous = nullptr;
    auto follow = [this, &previous](wxWindow* window) {
        if (previous)
            window->MoveAfterInTabOrder(previous);
        else if (wxWindow* first = GetChildren().GetFirst()->GetData(); first != window)
            window->MoveBeforeInTabOrder(first);
        previous = window;
    };
    for (int f = 1; f <= kRecordFieldCount; ++f) {
        Row& row = m_rows[f - 1];
        if (!row.present)
            continue;
        m_grid->Add(row.label, 0, wxALIGN_RIGHT | wxTOP, 1);
        if (!row.editor) {
            row.place = m_grid->Add(0, drawnHeights[f - 1], 1, wxEXPAND);
        } else if (f == kReprintField && m_reprintMode) {
            follow(row.editor);
            auto* line = new wxBoxSizer(wxHORIZONTAL);
            line->Add(row.editor, 0, wxALIGN_TOP);
            line->Add(m_statusButton, 0, wxALIGN_TOP | wxLEFT | wxRIGHT, 4);
            line->Add(m_dateLabel, 0, wxALIGN_TOP | wxTOP | wxLEFT, 1);
            line->Add(m_dateEditor, 1, wxALIGN_TOP | wxLEFT, 4);
            m_grid->Add(line, 1, wxEXPAND);
            follow(m_statusButton);
            follow(m_dateEditor);
        } else {
            follow(row.editor);
            m_grid->Add(row.editor, 1, wxEXPAND);
        }
        if (row.listButton && settings::ShowListButtons.Get() && !IsReadOnly()) {
            row.listButton->Show();
            follow(row.listButton);
            m_grid->Add(row.listButton, 0, wxALIGN_TOP);
        } else {
            if (row.listButton)
                row.listButton->Hide();
            m_grid->AddSpacer(0);
        }
    }
}

int RecordEditView::FitEditorHeight(CPaigeEdit& editor)
{
    const int height = std::max(editor.GetContentHeight() + 4, kMinEditorHeight);
    if (editor.GetMinSize().GetHeight() != height)
        editor.SetMinSize(wxSize(editor.GetMinSize().GetWidth(), height));
    return height;
}

void RecordEditView::LayoutFields()
{
    FitFields();
    m_drawnMoved = false;
    Refresh();
}

void RecordEditView::FitFields()
{
    const bool numbers = settings::ShowFieldNumbers.Get() != 0;
    const bool readOnly = IsReadOnly();
    const bool invisibles = settings::ShowInvisibles.Get() != 0;
    const WorkformDefinition& workform = Workform();
    for (int f = 1; f <= kRecordFieldCount; ++f) {
        Row& row = m_rows[f - 1];
        if (!row.present)
            continue;
        const bool newFont = SetLabelFont(*row.label, row.labelFont);
        // Stepping to a record of the same workform keeps the labels as they are.
        const wxString label = StoredToWx(FieldRowLabel(workform.GetFieldLabel(f), f, numbers));
        if (newFont || row.label->GetLabel() != label || row.label->GetMinSize().GetWidth() < 0) {
            row.label->SetLabel(label);
            // Measured in the label's font: the toolkit answers for the font it had before
            // until the label is shown, which would lay every row out twice. It rounds up.
            row.label->SetMinSize(wxSize(row.label->GetTextExtent(label).GetWidth() + 1, -1));
        }
        if (row.editor) {
            row.editor->SetReadOnly(readOnly);
            row.editor->ShowInvisibles(invisibles);
        } else if (invisibles) {
            MakeRowEditor(f);
        }
    }
    if (m_reprintMode) {
        // The status editor is as wide as the longest status word and a little more.
        const int width = GetTextExtent(wxS("On RequestMMMMM")).GetWidth();
        CPaigeEdit* status = m_rows[kReprintField - 1].editor;
        status->SetMinSize(wxSize(width, status->GetMinSize().GetHeight()));
        SetLabelFont(*m_dateLabel, m_dateLabelFont);
        m_dateEditor->SetReadOnly(readOnly);
        m_statusButton->Enable(!readOnly);
    }
    // Widths first, then each editor as high as its wrapped text (drawn rows: in Layout).
    Layout();
    for (Row& row : m_rows)
        if (row.editor)
            FitEditorHeight(*row.editor);
    if (m_dateEditor)
        FitEditorHeight(*m_dateEditor);
    Layout();
    FitInside();
    m_layoutWidth = GetClientSize().GetWidth();
}

void RecordEditView::FitToWidth()
{
    m_fitQueued = false;
    if (GetClientSize().GetWidth() <= 0 || GetClientSize().GetWidth() == m_layoutWidth)
        return;
    FitFields();
    // Drawn rows are painted again when they moved; placing a new window moves none of them,
    // and the toolkit paints a placed window whole.
    if (m_drawnMoved) {
        m_drawnMoved = false;
        Refresh();
    }
}

void RecordEditView::OnSize(wxSizeEvent& event)
{
    event.Skip();
    // Once for the size events of one placing.
    if (!m_fitQueued && GetClientSize().GetWidth() > 0 &&
        GetClientSize().GetWidth() != m_layoutWidth) {
        m_fitQueued = true;
        CallAfter([this] { FitToWidth(); });
    }
}

// --- Exchange.

void RecordEditView::LoadFields()
{
    DBRecord* record = GetRecord();
    wxWindowUpdateLocker noRedraw(this);
    m_loading = true;
    BuildFieldEditors();
    {
        DefaultFontScope font;
        for (int f = 1; f <= kRecordFieldCount; ++f) {
            Row& row = m_rows[f - 1];
            if (!row.present)
                continue;
            if (f == kReprintField && m_reprintMode) {
                LoadReprintStatus();
            } else if (row.editor) {
                SetControlStyledText(*row.editor, record->GetField(f));
            } else {
                row.text = record->GetField(f);
                PrepareDrawnRow(row);
            }
        }
    }
    RefreshToolbar();
    m_loading = false;
    LayoutFields();
}

bool RecordEditView::ConfirmUnstorableCharacters()
{
    int count = 0;
    CPaigeEdit* first = nullptr;
    for (const auto& row : m_rows) {
        if (!row.editor || !row.editor->IsModified())
            continue;
        const int here = CountUnstorableCharacters(WxToUnicode(row.editor->GetValue()));
        if (here > 0 && !first)
            first = row.editor;
        count += here;
    }
    if (count == 0)
        return true;
    const std::string text = UnstorableCharactersMessage(count) +
                             ": no character set holds them, and they would be saved as \"?\"."
                             "\n\nSave the record anyway?";
    if (DoMessageBox(text, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK)
        return true;
    first->SetFocus();
    return false;
}

bool RecordEditView::SaveFields()
{
    DBRecord* record = GetRecord();
    if (auto* host = dynamic_cast<RecordToolbarHost*>(GetParentFrame())) {
        if (const auto id = host->GetChosenWorkform(); id && *id != record->GetWorkform())
            record->SetWorkform(*id);
        const std::string text = host->GetRecordIdText();
        if (text != record->GetRecordIdText())
            record->SetRecordIdText(text);
    }
    // A field past the limit is refused whole, before anything is taken over.
    for (int f = 1; f <= kRecordFieldCount; ++f) {
        CPaigeEdit* editor = m_rows[f - 1].editor;
        if (editor && editor->IsModified() && editor->GetTextLength() > kMaxFieldLength) {
            DoMessageBox(
                LoadMessageText(IDS_FIELD_TOO_LONG_TO_SAVE, {TextArg(Workform().GetFieldLabel(f))}),
                MB_OK | MB_ICONEXCLAMATION);
            editor->SetFocus();
            return false;
        }
    }
    if (!ConfirmUnstorableCharacters())
        return false;
    bool any = false;
    DefaultFontScope font;
    for (int f = 1; f <= kRecordFieldCount; ++f) {
        // A drawn row holds its text as loaded.
        any = any || m_rows[f - 1].present;
        CPaigeEdit* editor = m_rows[f - 1].editor;
        if (!editor)
            continue;
        if (f == kReprintField && m_reprintMode) {
            if (editor->IsModified() || m_dateEditor->IsModified())
                SaveReprintStatus();
        } else if (editor->IsModified()) {
            CStyledString value;
            ReadControlStyledText(*editor, value);
            record->SetField(f, value);
            editor->SetModified(false);
        }
    }
    if (any)
        record->UpdateAllViews(this, 0, nullptr);
    return true;
}

void RecordEditView::LoadReprintStatus()
{
    const ReprintStatus parts = SplitReprintStatus(GetRecord()->GetField(kReprintField));
    SetControlStyledText(*m_rows[kReprintField - 1].editor, parts.status);
    SetControlStyledText(*m_dateEditor, parts.date);
}

void RecordEditView::SaveReprintStatus()
{
    CPaigeEdit* status = m_rows[kReprintField - 1].editor;
    CStyledString date;
    ReadControlStyledText(*m_dateEditor, date);
    GetRecord()->SetField(
        kReprintField, JoinReprintStatus(status->GetTextRange(0, status->GetTextLength()), date));
    status->SetModified(false);
    m_dateEditor->SetModified(false);
}

void RecordEditView::FocusRecordId()
{
    if (auto* host = dynamic_cast<RecordToolbarHost*>(GetParentFrame()))
        host->FocusRecordId();
}

void RecordEditView::RefreshToolbar()
{
    if (auto* host = dynamic_cast<RecordToolbarHost*>(GetParentFrame()))
        host->ShowRecord(*GetRecord());
}

// --- Editor notifications.

void RecordEditView::OnEditorChanged(wxCommandEvent& event)
{
    auto* editor = dynamic_cast<CPaigeEdit*>(event.GetEventObject());
    if (!editor || m_loading)
        return;
    if (editor->GetTextLength() > kMaxFieldLength) {
        // A paste or drop past the limit is taken back whole, once the control has recorded
        // it as an undo step; what no undo step holds is cut at the limit.
        wxWeakRef<CPaigeEdit> weak(editor);
        CallAfter([weak] {
            if (!weak || weak->GetTextLength() <= kMaxFieldLength)
                return;
            weak->Undo();
            if (weak->GetTextLength() > kMaxFieldLength)
                weak->Remove(weak->ToPosition(kMaxFieldLength), weak->GetLastPosition());
            DoMessageBox(LoadMessageText(IDS_FIELD_TOO_LONG_TO_PASTE), MB_OK | MB_ICONEXCLAMATION);
        });
        return;
    }
    const int before = editor->GetMinSize().GetHeight();
    if (FitEditorHeight(*editor) != before) {
        Layout();
        FitInside();
        // The rows below moved: drawn rows and the gaps they left are painted again.
        Refresh();
    }
    if (DBRecord* record = GetRecord())
        record->SetModifiedFlag(true);
}

void RecordEditView::OnEditorChar(wxKeyEvent& event)
{
    auto* editor = dynamic_cast<CPaigeEdit*>(event.GetEventObject());
    const int key = event.GetKeyCode();
    const bool adds =
        !event.HasModifiers() && (key == WXK_RETURN || key == WXK_TAB ||
                                  (key >= 32 && key != WXK_DELETE && key < WXK_START));
    if (editor && adds) {
        int start = 0, end = 0;
        editor->GetSel(start, end);
        if (!FitsFieldLimit(editor->GetTextLength(), end - start, 1)) {
            wxBell();
            return;
        }
    }
    event.Skip();
}

void RecordEditView::OnEditorDrag(wxMouseEvent& event)
{
    event.Skip();
    auto* editor = dynamic_cast<CPaigeEdit*>(event.GetEventObject());
    if (!editor || !event.Dragging() || !event.LeftIsDown() || !editor->HasCapture() ||
        m_dragTimer.IsRunning())
        return;
    // The first step at once, the next ones at the timer's pace.
    if (AutoScrollToPoint(*editor, event.GetPosition())) {
        m_dragEditor = editor;
        m_dragTimer.Start(kDragScrollIntervalMs);
    }
}

void RecordEditView::OnDragTimer()
{
    CPaigeEdit* editor = m_dragEditor.get();
    const wxPoint point = editor ? editor->ScreenToClient(wxGetMousePosition()) : wxPoint();
    if (!editor || !wxGetMouseState().LeftIsDown() || !editor->HasCapture() ||
        !AutoScrollToPoint(*editor, point)) {
        m_dragTimer.Stop();
        return;
    }
    // The selection follows the mouse into the text scrolled in: the point pulled into the
    // field, since the control does not select towards points outside it.
    const wxSize size = editor->GetClientSize();
    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetEventObject(editor);
    motion.SetPosition(wxPoint(std::clamp(point.x, 0, std::max(0, size.x - 1)),
                               std::clamp(point.y, 0, std::max(0, size.y - 1))));
    motion.SetLeftDown(true);
    editor->GetEventHandler()->ProcessEvent(motion);
}

bool RecordEditView::AutoScrollToPoint(CPaigeEdit& editor, const wxPoint& point)
{
    const wxRect rect = editor.GetRect(); // in this view's client coordinates
    const int y =
        std::clamp(ScreenToClient(editor.ClientToScreen(point)).y, rect.GetTop(), rect.GetBottom());
    const int step = DragScrollStep(y, GetClientSize().GetHeight());
    if (step == 0)
        return false;
    int x = 0, top = 0;
    GetViewStart(&x, &top);
    const int last = std::max(0, GetVirtualSize().GetHeight() - GetClientSize().GetHeight());
    const int target = std::clamp(top + step, 0, last);
    if (target == top)
        return false;
    Scroll(x, target);
    return true;
}

void RecordEditView::OnEditorFocus(wxCommandEvent& event)
{
    auto* editor = dynamic_cast<CPaigeEdit*>(event.GetEventObject());
    if (m_current && m_current != editor)
        m_current->SelectNone();
    m_current = editor;
    event.Skip();
    // Tab and Shift+Tab go on to the rows next door: they get their editors now.
    const int field = CurrentField();
    if (field == 0 || m_building)
        return;
    for (int f = field - 1; f >= 1; --f)
        if (m_rows[f - 1].present) {
            MakeRowEditor(f);
            break;
        }
    for (int f = field + 1; f <= kRecordFieldCount; ++f)
        if (m_rows[f - 1].present) {
            MakeRowEditor(f);
            break;
        }
}

// --- Drawn rows.

void RecordEditView::PrepareDrawnRow(Row& row)
{
    CPaigeEdit* model = AnyEditor();
    if (!model)
        return;
    // The same buffer settings, defaults and attributes the editor's load would give.
    auto buffer = std::make_unique<wxRichTextBuffer>();
    buffer->SetAttributes(model->GetBuffer().GetAttributes());
    buffer->SetBasicStyle(model->GetBasicStyle());
    buffer->SetDefaultStyle(model->GetDefaultStyleEx());
    const PaigeDefaults defaults = model->GetDefaults();
    BuildParagraphs(*buffer, PiecesFromStyledString(row.text, defaults),
                    CharAttrFromRun(FormatRun(), defaults));
    buffer->SetPartialParagraph(false);
    buffer->InvalidateHierarchy(wxRICHTEXT_ALL);
    row.drawn = std::move(buffer);
    row.drawnWidth = -1;
}

int RecordEditView::DrawnRowHeight(Row& row, int editorWidth, std::unique_ptr<wxDC>& layoutDC)
{
    if (!row.drawn)
        PrepareDrawnRow(row);
    CPaigeEdit* model = AnyEditor();
    if (!row.drawn || !model)
        return kMinEditorHeight;
    const int width = std::max(editorWidth, 10);
    if (row.drawnWidth != width) {
        // One context for all rows of a pass, on the resolution read once, as the editors do.
        if (!layoutDC) {
            if (m_layoutPpi == wxSize())
                m_layoutPpi = WindowLayoutPpi(*model);
            // Each pass that wraps measures afresh (fonts and their options may have changed)
            // and keeps what it measured for the paints after it.
            m_extents->Clear();
            layoutDC = MakeLayoutDC(*model, m_layoutPpi, m_extents);
            if (!layoutDC)
                layoutDC = std::make_unique<wxClientDC>(model);
            layoutDC->SetFont(model->GetFont());
        }
        wxDC& dc = *layoutDC;
        wxRichTextDrawingContext context(row.drawn.get());
        const wxRect space(0, 0, width, 10);
        row.drawn->Invalidate(wxRICHTEXT_ALL);
        row.drawn->Layout(dc, context, space, space,
                          wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT);
        BreakLinesAfterSlashes(*row.drawn, dc, context);
        row.drawn->Invalidate(wxRICHTEXT_NONE);
        row.drawnWidth = width;
    }
    return std::max(row.drawn->GetCachedSize().GetHeight() + 4, kMinEditorHeight);
}

bool RecordEditView::Layout()
{
    bool done = LayoutGrid();
    // A drawn row whose width changed wraps again and takes its new height, as the editor
    // would lay out its text again.
    bool grew = false;
    std::unique_ptr<wxDC> layoutDC;
    const int border = EditorBorder();
    for (Row& row : m_rows) {
        if (!row.place || row.editor || row.place->GetSize().GetWidth() <= 0)
            continue;
        const int height = DrawnRowHeight(row, row.place->GetSize().GetWidth() - border, layoutDC);
        if (height != row.place->GetMinSize().GetHeight()) {
            row.place->SetMinSize(wxSize(0, height));
            grew = true;
        }
    }
    if (grew) {
        done = LayoutGrid();
        FitInside();
    }
    // The grid places cells in scrolled coordinates; drawn rows keep theirs unscrolled.
    for (Row& row : m_rows)
        if (row.place && !row.editor) {
            const wxRect rect(CalcUnscrolledPosition(row.place->GetPosition()),
                              row.place->GetSize());
            m_drawnMoved = m_drawnMoved || rect != row.rect;
            row.rect = rect;
        }
    return done;
}

bool RecordEditView::LayoutGrid()
{
    // As the scrolled window lays out its sizer, but on the width the client area will have
    // once the window is placed: until then the toolkit counts an overlay scroll bar as taking
    // room, and every row would wrap and fit its height twice. The view has no border.
    wxSize size = GetVirtualSize();
    if (scrollBarsOverlay)
        size.x = std::max(size.x, GetSize().GetWidth());
    GetSizer()->SetDimension(CalcScrolledPosition(wxPoint(0, 0)), size);
    return true;
}

int RecordEditView::EditorBorder() const
{
    CPaigeEdit* editor = AnyEditor();
    return editor && editor->GetSize().GetWidth() > 0
               ? editor->GetSize().GetWidth() - editor->GetClientSize().GetWidth()
               : 0;
}

void RecordEditView::OnDraw(wxDC& dc)
{
    // Painted, the view is placed: its client area is what the toolkit gave.
    if (GetVirtualSize().GetHeight() > GetClientSize().GetHeight())
        scrollBarsOverlay = GetClientSize().GetWidth() >= GetSize().GetWidth();
    CPaigeEdit* model = AnyEditor();
    if (!model)
        return;
    const wxSize outer = model->GetSize();
    const wxSize inner = model->GetClientSize();
    const wxPoint inset((outer.x - inner.x) / 2, (outer.y - inner.y) / 2);
    // The update region in client coordinates: its parts, not their bounding box, so that
    // editors placed apart leave the drawn rows between them alone.
    const wxRegion& update = GetUpdateRegion();
    const wxPoint origin = dc.GetDeviceOrigin();
    // Drawn through a context that takes the lines' extents from the layout pass instead of
    // measuring each line twice more; made over `dc` as it stands, so its origin is `origin`.
    std::unique_ptr<wxDC> measured;
    for (Row& row : m_rows) {
        // Frame and text in unscrolled coordinates, as the prepared context takes them.
        if (row.editor || !row.place || row.rect.IsEmpty() ||
            update.Contains(wxRect(CalcScrolledPosition(row.rect.GetPosition()),
                                   row.rect.GetSize())) == wxOutRegion)
            continue;
        // The editors show as plain boxes of their background colour.
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(model->GetBackgroundColour()));
        dc.DrawRectangle(row.rect);
        const int width = row.rect.GetWidth() - (outer.x - inner.x);
        if (!row.drawn || row.drawnWidth != width)
            continue;
        const wxRect text(row.rect.GetTopLeft() + inset,
                          wxSize(width, row.rect.GetHeight() - (outer.y - inner.y)));
        wxDCClipper clip(dc, text);
        if (!measured && m_layoutPpi != wxSize())
            measured = MakeMeasuredDC(dc, m_layoutPpi, m_extents);
        wxDC& draw = measured ? *measured : dc;
        const wxPoint at = measured ? wxPoint() : origin;
        draw.SetDeviceOrigin(at.x + text.GetX(), at.y + text.GetY());
        draw.SetFont(model->GetFont());
        wxRichTextDrawingContext context(row.drawn.get());
        const wxRect area(0, 0, text.GetWidth(), text.GetHeight());
        row.drawn->Draw(draw, context, row.drawn->GetOwnRange(), wxRichTextSelection(), area, 0, 0);
        // Back before the clipping goes: both contexts share one surface.
        draw.SetDeviceOrigin(at.x, at.y);
    }
}

int RecordEditView::DrawnRowAt(const wxPoint& point) const
{
    const wxPoint at = CalcUnscrolledPosition(point);
    for (int f = 1; f <= kRecordFieldCount; ++f) {
        const Row& row = m_rows[f - 1];
        if (row.present && !row.editor && row.place && row.rect.Contains(at))
            return f;
    }
    return 0;
}

void RecordEditView::OnViewMouse(wxMouseEvent& event)
{
    event.Skip();
    const int field = DrawnRowAt(event.GetPosition());
    if (event.Moving() || event.Dragging()) {
        // The text cursor over drawn text, as over an editor.
        if ((field != 0) != m_textCursor) {
            m_textCursor = field != 0;
            SetCursor(m_textCursor ? wxCursor(wxCURSOR_IBEAM) : wxNullCursor);
        }
        return;
    }
    if (!field || !event.LeftDown())
        return;
    // A click on a drawn row goes on in its editor: focus, and the caret where it was.
    const wxPoint screen = ClientToScreen(event.GetPosition());
    CPaigeEdit* editor = MakeRowEditor(field);
    if (!editor)
        return;
    m_textCursor = false;
    SetCursor(wxNullCursor);
    editor->SetFocus();
    editor->SetInsertionPointAt(editor->ScreenToClient(screen));
}

void RecordEditView::OnReprintButton(wxCommandEvent&)
{
    wxMenu menu;
    const unsigned ids[] = {RecordCommand::kReprintInFile, RecordCommand::kReprintNotInFile,
                            RecordCommand::kReprintOnRequest};
    for (int i = 0; i < 3; ++i)
        menu.Append(WxIdOfCommand(ids[i]), Utf8ToWx(kReprintStatusTexts[i]));
    menu.Bind(wxEVT_MENU,
              [this](wxCommandEvent& e) { SetReprintStatus(CommandOfWxId(e.GetId())); });
    PopupMenu(&menu,
              m_statusButton->GetPosition() + wxPoint(0, m_statusButton->GetSize().GetHeight()));
}

void RecordEditView::SetReprintStatus(unsigned command)
{
    CPaigeEdit* status = GetFieldEditor(kReprintField);
    if (!status || !m_reprintMode || IsReadOnly())
        return;
    const int index = static_cast<int>(command - RecordCommand::kReprintInFile);
    if (index < 0 || index > 2)
        return;
    status->SelectAll(false);
    status->ReplaceSel(kReprintStatusTexts[index]);
    if (command == RecordCommand::kReprintOnRequest && m_dateEditor->GetTextLength() == 0) {
        const std::time_t now = std::time(nullptr);
        std::tm today{};
        localtime_r(&now, &today);
        m_dateEditor->SelectAll(false);
        m_dateEditor->ReplaceSel(FormatReprintDate(today));
    }
    status->SetFocus();
}

} // namespace qx
