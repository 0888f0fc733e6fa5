/*
 * Shows a workform as a title box in the frame's bar and one row per chosen field in a scrolling
 * view. Updates flow from the document into the controls through UpdateData(false), and typed text
 * goes back only through UpdateData(true), which may ask or refuse. In between, typing just flags
 * the row and marks the document modified. Set Fields saves pending text before it changes the
 * field set, since the reload that follows refills every row. The edit commands act on whichever
 * box has, or last had, the focus.
 */
#include "editing/workform_view_ui.h"

#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/statline.h>
#include <wx/wupdlock.h>

#include "database/fields/selected_fields_dlg_ui.h"
#include "database/fields/workform_doc.h"
#include "database/fields/workform_list.h"
#include "editing/workform_editing.h"
#include "foundation/file_based_document.h"
#include "foundation/text/stored_text.h"
#include "foundation/text/text_edge_ui.h"
#include "foundation/views/command_menu_ui.h"
#include "platform/docview/frame.h"
#include "platform/prompt.h"
#include "resources/command_ids.h"

namespace qx {
namespace {

constexpr const char* kWorkformFrameClass = "CWorkformFrame";
// The left column: the field's number and built-in name.
constexpr int kNameColumnWidth = 180;
constexpr int kMargin = 8;

enum EditCommand : unsigned {
    kUndo = 57643,
    kCut = 57635,
    kCopy = 57634,
    kPaste = 57637,
    kClear = 57632,
    kSelectAll = 57642,
};

// Yields an empty name when there is no default definition, so a row label can still be built.
const char* BuiltInName(int field)
{
    const WorkformDefinition* builtIn = TheWorkformList().GetDefaultDefinition();
    return builtIn ? builtIn->GetFieldLabel(field) : "";
}

} // namespace

// --- Frame.

CWorkformFrame::CWorkformFrame(wxAuiMDIParentFrame* parent, const std::string& title)
    : CMDIChildFrame(parent, title)
{
    m_bar = new wxPanel(this);
    m_bar->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    auto* titleRow = new wxBoxSizer(wxHORIZONTAL);
    titleRow->Add(new wxStaticText(m_bar, wxID_ANY, wxS("Workform Tit&le:")), 0,
                  wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(6));
    m_title = new wxTextCtrl(m_bar, kTitleEditId, wxEmptyString, wxDefaultPosition,
                             FromDIP(wxSize(300, -1)));
    m_title->SetMaxLength(kMaxWorkformTitle);
    titleRow->Add(m_title, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, FromDIP(12));
    m_setFields = new wxButton(m_bar, kSetFieldsId, wxS("&Set Fields..."));
    titleRow->Add(m_setFields, 0, wxALIGN_CENTER_VERTICAL);
    // The button sends the command that the view registers, so both routes end in
    // CWorkformView::SetFields.
    m_setFields->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        OnCmdMsg(CWorkformView::kSetFieldsCommand, nullptr);
    });

    auto* headings = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxStaticText(m_bar, wxID_ANY, wxS("Default Field Name:"));
    left->SetMinSize(wxSize(FromDIP(kNameColumnWidth), -1));
    headings->Add(left, 0, wxRIGHT, FromDIP(4));
    headings->Add(new wxStaticText(m_bar, wxID_ANY, wxS("Workform Specific Field Name:")));

    auto* bar = new wxBoxSizer(wxVERTICAL);
    bar->Add(titleRow, 0, wxALL, FromDIP(kMargin));
    bar->Add(new wxStaticLine(m_bar), 0, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(kMargin));
    bar->Add(headings, 0, wxALL, FromDIP(kMargin));
    m_bar->SetSizer(bar);
}

void CWorkformFrame::PlaceBar()
{
    // Called from each view's first update. The GetItem test keeps the bar from being inserted
    // twice, and without a sizer nothing is placed.
    if (wxSizer* sizer = GetSizer(); sizer && !sizer->GetItem(m_bar)) {
        sizer->Insert(0, m_bar, 0, wxEXPAND);
        Layout();
    }
}

void InstallWorkformWindows(WxFrameFactory& frames)
{
    frames.RegisterFrameClass(kWorkformFrameClass,
                              [](wxAuiMDIParentFrame* parent, CDocTemplate&, CDocument& doc) {
                                  return new CWorkformFrame(parent, doc.GetTitle());
                              });
}

// --- View.

CWorkformView::CWorkformView(wxWindow* parent) : CExtendedScrollView(parent)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    m_grid = new wxFlexGridSizer(2, FromDIP(4), FromDIP(4));
    // The second column, which holds the edit boxes, takes all the extra width.
    m_grid->AddGrowableCol(1, 1);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(m_grid, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(kMargin));
    SetSizer(outer);
    Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& event) {
        const wxPoint at = event.GetPosition();
        // A context menu opened from the keyboard carries no mouse position, so it opens near the
        // view's top left corner.
        ShowContextMenu(at == wxDefaultPosition ? wxPoint(5, 5) : ScreenToClient(at));
    });
    RegisterCommands();
}

CView* CWorkformView::Create(CFrame& frame, CDocument& doc)
{
    // Any other kind of document gets no view; the rest of the class relies on a CWorkformDoc.
    if (!dynamic_cast<CWorkformDoc*>(&doc))
        return nullptr;
    return new CWorkformView(FrameWindow(frame));
}

CWorkformDoc* CWorkformView::GetWorkformDoc() const
{
    return dynamic_cast<CWorkformDoc*>(GetDocument());
}

wxStaticText* CWorkformView::GetFieldLabel(int field) const
{
    // Null for a number outside 1 to 45, and also for a field that has no row at present.
    return field >= 1 && field <= 45 ? m_rows[field - 1].label : nullptr;
}

wxTextCtrl* CWorkformView::GetFieldEditor(int field) const
{
    return field >= 1 && field <= 45 ? m_rows[field - 1].editor : nullptr;
}

wxTextCtrl* CWorkformView::GetTitleEdit() const
{
    auto* frame = dynamic_cast<CWorkformFrame*>(GetParentFrame());
    return frame ? frame->GetTitleEdit() : nullptr;
}

void CWorkformView::OnInitialUpdate()
{
    if (auto* frame = dynamic_cast<CWorkformFrame*>(GetParentFrame())) {
        frame->PlaceBar();
        // The title box belongs to the frame, so its edits have to be routed to the view
        // explicitly.
        frame->GetTitleEdit()->Bind(wxEVT_TEXT, &CWorkformView::OnEdited, this);
    }
    CExtendedScrollView::OnInitialUpdate();
    // Making the rows is no edit.
    if (CWorkformDoc* doc = GetWorkformDoc())
        doc->SetModifiedFlag(false);
}

void CWorkformView::OnUpdate(CView*, uint32_t hint, CObject*)
{
    // A change of properties reloads the title alone, which leaves names still being typed in the
    // rows untouched.
    if (hint == kHintPropertiesChanged)
        LoadTitle();
    else
        UpdateData(false);
}

bool CWorkformView::UpdateData(bool saveAndValidate)
{
    // Without a workform document there is nothing to save, so the caller is not held up. Past
    // this point the load and save methods may dereference the document.
    if (!GetWorkformDoc())
        return true;
    if (saveAndValidate)
        return SaveRows();
    LoadTitle();
    LoadRows();
    return true;
}

void CWorkformView::LoadTitle()
{
    wxTextCtrl* title = GetTitleEdit();
    if (!title)
        return;
    m_loading = true;
    // ChangeValue sends no text event, unlike SetValue, so loading does not count as an edit;
    // m_loading guards OnEdited as well.
    title->ChangeValue(StoredToWx(GetWorkformDoc()->GetTitleString()));
    title->DiscardEdits();
    m_loading = false;
}

// Brings the rows in line with the document's field set: creates missing ones, refills those that
// exist and destroys those no longer chosen. Refilling overwrites the box and clears its edited
// flag, so unsaved typing must be stored beforehand. Rows are laid out again only if one came or
// went.
void CWorkformView::LoadRows()
{
    CWorkformDoc& doc = *GetWorkformDoc();
    // Holds back repainting until this method returns, layout included, as up to 45 rows may be
    // created or destroyed.
    wxWindowUpdateLocker noRedraw(this);
    m_loading = true;
    bool changed = false;
    for (int f = 1; f <= 45; ++f) {
        Row& row = m_rows[f - 1];
        if (doc.m_fieldSet.Contains(f)) {
            if (!row.editor) {
                row.label = new wxStaticText(this, wxID_ANY,
                                             StoredToWx(WorkformRowLabel(f, BuiltInName(f))));
                row.label->SetMinSize(wxSize(FromDIP(kNameColumnWidth), -1));
                row.editor = new wxTextCtrl(this, wxID_ANY);
                row.editor->Bind(wxEVT_TEXT, &CWorkformView::OnEdited, this);
                row.editor->Bind(wxEVT_SET_FOCUS, [editor = row.editor](wxFocusEvent& event) {
                    // Selecting is put off until the focus event is done, because the control's
                    // own focus and click handling may set the caret afterwards and drop the
                    // selection.
                    editor->CallAfter([editor] { editor->SelectAll(); });
                    event.Skip();
                });
                changed = true;
            }
            row.editor->ChangeValue(StoredToWx(doc.m_labels[static_cast<std::size_t>(f - 1)]));
            row.edited = false;
        } else if (row.editor) {
            // Only the controls go. The name in m_labels stays, so it shows again if the field is
            // chosen later.
            row.label->Destroy();
            row.editor->Destroy();
            // Clears both pointers, which would otherwise refer to destroyed controls; a null
            // editor is what marks a field as having no row.
            row = Row{};
            changed = true;
        }
    }
    m_loading = false;
    if (changed)
        ArrangeRows();
}

// The rows in field order; the tab order follows.
void CWorkformView::ArrangeRows()
{
    // Detaches the controls without destroying them. All are added again because a new row may
    // belong between old ones: field 7 has to land between 4 and 10, not at the end.
    m_grid->Clear(false);
    wxWindow* previous = nullptr;
    for (const Row& row : m_rows) {
        if (!row.editor)
            continue;
        m_grid->Add(row.label, 0, wxALIGN_CENTER_VERTICAL);
        m_grid->Add(row.editor, 1, wxEXPAND);
        if (previous)
            row.editor->MoveAfterInTabOrder(previous);
        previous = row.editor;
    }
    Layout();
    // Recomputes the scrollable area from the sizer, since the number of rows has changed.
    FitInside();
    Refresh();
}

// Counts the characters that would be lost in saving and asks once for all boxes together. Answers
// true when there are none or the user accepts the loss; otherwise it puts the focus on the first
// box concerned and answers false.
bool CWorkformView::ConfirmUnstorableCharacters()
{
    // The title and the names are kept in Windows-1252 alone.
    int count = 0;
    wxTextCtrl* first = nullptr;
    const auto check = [&](wxTextCtrl* box) {
        const int here =
            CountCharactersOutsideSet(WxToUnicode(box->GetValue()), FormatRun::kAnsiCharset);
        if (here > 0 && !first)
            first = box;
        count += here;
    };
    wxTextCtrl* title = GetTitleEdit();
    // Only a changed title and edited rows are checked, so text that came from the document
    // unchanged raises no question.
    if (title && WxToStored(title->GetValue()) != GetWorkformDoc()->GetTitleString())
        check(title);
    for (const Row& row : m_rows)
        if (row.editor && row.edited)
            check(row.editor);
    if (count == 0)
        return true;
    const std::string text =
        UnstorableCharactersMessage(count) +
        ": a workform's name and field names hold only Western European letters, and they "
        "would be saved as \"?\".\n\nSave them anyway?";
    // Cancel is the default button, so pressing Enter does not give up characters by accident.
    if (DoMessageBox(text, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDOK)
        return true;
    // `first` is set here: a count above zero means that some box had such a character.
    first->SetFocus();
    return false;
}

// Stores the title and the edited names in the document. Both checks that can refuse come before
// the first write, so a false answer leaves the document as it was and the edited flags set.
bool CWorkformView::SaveRows()
{
    CWorkformDoc& doc = *GetWorkformDoc();
    if (!ConfirmUnstorableCharacters())
        return false;
    if (wxTextCtrl* title = GetTitleEdit()) {
        const std::string text = WxToStored(title->GetValue());
        // The limit applies to the converted text, in the form in which it is stored.
        if (text.size() > kMaxWorkformTitle) {
            DoMessageBox("Please enter no more than 63 characters.", MB_OK | MB_ICONEXCLAMATION);
            title->SetFocus();
            return false;
        }
        if (text != doc.GetTitleString())
            doc.SetTitleString(text);
    }
    bool any = false;
    for (int f = 1; f <= 45; ++f) {
        Row& row = m_rows[f - 1];
        // Names that were not typed in are skipped, so they never pass through the conversion to
        // and from the control.
        if (!row.editor || !row.edited)
            continue;
        doc.m_labels[static_cast<std::size_t>(f - 1)] = WxToStored(row.editor->GetValue());
        row.edited = false;
        any = true;
    }
    // Tells the views about new names once, after all are stored, with this view passed as the
    // sender.
    if (any)
        doc.BroadcastUpdate(this, 0, nullptr);
    return true;
}

// Receives text events from the row editors and from the frame's title box. A title edit matches
// no row, so it only marks the document modified; SaveRows finds a changed title by comparing it.
void CWorkformView::OnEdited(wxCommandEvent& event)
{
    event.Skip();
    if (m_loading)
        return;
    for (Row& row : m_rows)
        if (row.editor && row.editor == event.GetEventObject())
            row.edited = true;
    if (CWorkformDoc* doc = GetWorkformDoc())
        doc->SetModifiedFlag(true);
}

void CWorkformView::SetFields()
{
    CWorkformDoc* doc = GetWorkformDoc();
    // Typed text must reach the document first, because taking a new field set reloads the rows
    // from it. If saving is refused, the dialog does not open.
    if (!doc || !doc->UpdateAllViewsData(true))
        return;
    // The dialog gets a copy, so cancelling leaves the document's set as it was.
    FieldSet chosen = doc->m_fieldSet;
    CSelectedFieldsDlg dialog(chosen, this);
    if (dialog.ShowModal() == wxID_OK)
        TakeWorkformFields(*doc, chosen);
}

// Finds the box that the edit commands act on: the focused one if it is the title box or lies in
// this view, else possibly the last one used. The result may be null, and callers test for that.
wxTextCtrl* CWorkformView::FocusedEdit() const
{
    wxWindow* focus = wxWindow::FindFocus();
    if (auto* edit = dynamic_cast<wxTextCtrl*>(focus);
        edit && (edit == GetTitleEdit() || IsDescendant(edit))) {
        m_lastEdit = edit;
        return edit;
    }
    // While this view's context menu is up the toolkit gives the focus to the view (and a menu
    // of the bar takes it away): the commands still act on the box they were opened over.
    auto* frame = dynamic_cast<wxWindow*>(GetParentFrame());
    // Focus on another control of this frame, such as the Set Fields button, means that no box is
    // being edited, so the remembered one is not used.
    if (!focus || focus == this || !frame || !frame->IsDescendant(focus))
        return m_lastEdit.get();
    return nullptr;
}

void CWorkformView::RegisterCommands()
{
    OnCommand(kSetFieldsCommand, [this] { SetFields(); });
    // Wraps an action so that the box is looked up when the command runs, not when it is
    // registered; with no box the command does nothing.
    const auto withEdit = [this](auto action) {
        return [this, action] {
            if (wxTextCtrl* edit = FocusedEdit())
                action(*edit);
        };
    };
    // The matching wrapper for enabling: the test runs only when there is a box, and without one
    // the command is disabled.
    const auto enableIf = [this](auto test) {
        return [this, test](CCmdUI& ui) {
            wxTextCtrl* edit = FocusedEdit();
            ui.Enable(edit && test(*edit));
        };
    };
    // Cut and Copy need a selection; equal ends mean there is just a caret.
    const auto selected = [](wxTextCtrl& edit) {
        long from = 0, to = 0;
        edit.GetSelection(&from, &to);
        return from != to;
    };
    OnCommand(kUndo, withEdit([](wxTextCtrl& edit) { edit.Undo(); }));
    OnUpdateCommand(kUndo, enableIf([](wxTextCtrl& edit) { return edit.CanUndo(); }));
    OnCommand(ID_EDIT_REDO, withEdit([](wxTextCtrl& edit) { edit.Redo(); }));
    OnUpdateCommand(ID_EDIT_REDO, enableIf([](wxTextCtrl& edit) { return edit.CanRedo(); }));
    OnCommand(kCut, withEdit([](wxTextCtrl& edit) { edit.Cut(); }));
    OnUpdateCommand(kCut, enableIf(selected));
    OnCommand(kCopy, withEdit([](wxTextCtrl& edit) { edit.Copy(); }));
    OnUpdateCommand(kCopy, enableIf(selected));
    OnCommand(kPaste, withEdit([](wxTextCtrl& edit) { edit.Paste(); }));
    OnUpdateCommand(kPaste, enableIf([](wxTextCtrl& edit) { return edit.CanPaste(); }));
    OnCommand(kClear, withEdit([](wxTextCtrl& edit) { edit.RemoveSelection(); }));
    OnCommand(kSelectAll, withEdit([](wxTextCtrl& edit) {
                  edit.SelectAll();
                  // Scrolls to the end of the text after selecting it.
                  edit.ShowPosition(edit.GetLastPosition());
              }));
    OnUpdateCommand(kSelectAll, enableIf([](wxTextCtrl& edit) { return !edit.IsEmpty(); }));
}

CCmdTarget& CWorkformView::CommandTarget()
{
    // Through the frame, so Properties reaches the document.
    if (CFrame* frame = GetParentFrame())
        return *frame;
    return *this;
}

std::unique_ptr<wxMenu> CWorkformView::MakeContextMenu()
{
    auto menu = std::make_unique<wxMenu>();
    // The commands are resolved against the same target that PopupCommandMenu is given.
    AppendCommandItems(*menu, CommandTarget(),
                       {{kCut, "Cu&t\tCtrl+X"},
                        {kCopy, "&Copy\tCtrl+C"},
                        {kPaste, "&Paste\tCtrl+V"},
                        {kClear, "Cle&ar\tDel"},
                        {kSelectAll, "&Select All\tCtrl+A"},
                        {0, nullptr},
                        {ID_FILE_PROPERTIES, "P&roperties..."}});
    return menu;
}

void CWorkformView::ShowContextMenu(const wxPoint& point)
{
    // The menu is owned here and must stay alive until the popup call returns.
    const std::unique_ptr<wxMenu> menu = MakeContextMenu();
    PopupCommandMenu(*this, *menu, CommandTarget(), point);
}

} // namespace qx
