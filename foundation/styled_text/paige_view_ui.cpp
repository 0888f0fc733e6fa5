/*
 * Puts a styled-text control into the document/view frame and adds find, replace, printing and
 * preview. The constructor ties menu commands to the methods. All views share one find dialog,
 * held in a static state with its owner; the dialog's requests reach the owner's OnFindEvent,
 * which passes them to FindText, ReplaceText or ReplaceAllText. These search the control's
 * characters from the selection or caret and then scroll to the result. Printing and preview work
 * on copies of the buffer, so later edits do not reach them.
 */
#include "foundation/styled_text/paige_view_ui.h"

#include <wx/app.h>
#include <wx/print.h>
#include <wx/richtext/richtextprint.h>
#include <wx/utils.h>

#include <algorithm>
#include <memory>

#include "foundation/styled_text/find_text.h"
#include "foundation/tasks/progress_dialog_ui.h"
#include "foundation/text/text_edge_ui.h"
#include "platform/docview/document.h"
#include "platform/docview/mdi_frame_ui.h"
#include "resources/command_ids.h"
#include "resources/strings_foundation.h"

namespace qx {
namespace {

// The one find dialog of the program, the view whose text it searches, and the data it edits.
struct FindState {
    // Null while no dialog is open; owner is set and cleared together with it on opening and
    // closing.
    wxFindReplaceDialog* dialog = nullptr;
    CPaigeView* owner = nullptr;
    bool findOnly = true;
    // The dialog keeps a pointer to this data, so it has to live at least as long as the dialog.
    wxFindReplaceData data;
};

constexpr const wxEventTypeTag<wxFindDialogEvent>* kFindEvents[] = {
    &wxEVT_FIND, &wxEVT_FIND_NEXT, &wxEVT_FIND_REPLACE, &wxEVT_FIND_REPLACE_ALL, &wxEVT_FIND_CLOSE};

FindState& State()
{
    static FindState state;
    return state;
}

std::u32string Expanded(const wxString& text)
{
    // The cast relies on wchar_t being 32 bits wide, as on Linux, so that one wide character is
    // one char32_t.
    const wchar_t* chars = text.wc_str();
    return ExpandFindEscapes(
        std::u32string_view(reinterpret_cast<const char32_t*>(chars), text.length()));
}

// Inserts each replacement in the format of the text it replaces.
class ViewReplaceTarget : public ReplaceTarget {
public:
    explicit ViewReplaceTarget(CPaigeView& view) : m_view(view) {}
    void ReplaceRange(int start, int end, std::u32string_view text) override
    {
        // The format is read first, while the old characters are still there. Replacing "cat" with
        // a bold c by "horse" makes all five letters bold.
        wxRichTextAttr attr;
        m_view.GetStyle(start, attr);
        m_view.ReplacePositions(start, end, {{std::u32string(text), attr}});
    }

private:
    CPaigeView& m_view;
};

// A printout over its own copy of the text: the preview window outlives nothing it points at.
class OwnedTextPrintout : public wxRichTextPrintout {
public:
    OwnedTextPrintout(const wxString& title, std::shared_ptr<wxRichTextBuffer> text)
        : wxRichTextPrintout(title), m_text(std::move(text))
    {
        SetRichTextBuffer(m_text.get());
    }

private:
    // Shared, so the two printouts of a preview can use one copy; the base class holds just a raw
    // pointer to it.
    std::shared_ptr<wxRichTextBuffer> m_text;
};

// The printer's setup, kept for the rest of the run as a print dialog keeps it.
wxPrintDialogData& PrintSetup()
{
    static wxPrintDialogData data;
    return data;
}

} // namespace

CPaigeView::CPaigeView(wxWindow* parent, wxWindowID id)
    : CPaigeEdit(parent, id, wxDefaultPosition, wxDefaultSize,
                 wxRE_MULTILINE | wxBORDER_SUNKEN | wxVSCROLL)
{
    for (const int command : {ID_EDIT_UNDO, ID_EDIT_REDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE,
                              ID_EDIT_CLEAR, ID_EDIT_SELECT_ALL}) {
        // The id is captured by value, since the loop variable is gone when the command runs.
        OnCommand(command, [this, command] { RunEditCommand(command); });
        OnUpdateCommand(command, [this, command](CCmdUI& ui) {
            ui.Enable(IsEditCommandEnabled(command).value_or(false));
        });
    }
    OnCommand(ID_EDIT_FIND, [this] { OpenFindDialog(true); });
    OnCommand(ID_EDIT_REPLACE, [this] { OpenFindDialog(false); });
    for (const int command : {ID_EDIT_FIND, ID_EDIT_REPLACE}) {
        OnUpdateCommand(command, [this](CCmdUI& ui) { ui.Enable(GetLastPosition() > 0); });
    }
    OnCommand(ID_FILE_PRINT, [this] { PrintText(); });
    OnCommand(ID_FILE_PRINT_PREVIEW, [this] { PreviewText(); });
    for (const unsigned command : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW})
        OnUpdateCommand(command, [this](CCmdUI& ui) { ui.Enable(GetLastPosition() > 0); });
    OnCommand(ID_EDIT_REPEAT, [] {});
    OnUpdateCommand(ID_EDIT_REPEAT, [](CCmdUI&) {});
    // OnFindEvent does not skip its events, so a request already answered at the dialog does not
    // travel on to be answered here again.
    for (const auto* type : kFindEvents)
        Bind(*type, &CPaigeView::OnFindEvent, this);
}

CPaigeView::~CPaigeView()
{
    // The dialog belongs to the main window, not to this view: it searches this view's text,
    // so it goes with it.
    FindState& state = State();
    // A dialog opened by another view is left open.
    if (state.dialog && state.owner == this) {
        state.dialog->Destroy();
        state.dialog = nullptr;
        state.owner = nullptr;
    }
}

CView* CPaigeView::Create(CFrame& frame, CDocument&)
{
    // The frame's window becomes the parent and, as wx parents do, deletes the view with itself.
    return new CPaigeView(FrameWindow(frame));
}

wxString CPaigeView::GetPrintTitle() const
{
    if (CDocument* doc = GetDocument(); doc && !doc->GetTitle().empty())
        return Utf8ToWx(doc->GetTitle());
    return _("Preview");
}

bool CPaigeView::PrintText()
{
    auto text = std::make_shared<wxRichTextBuffer>(GetBuffer());
    OwnedTextPrintout printout(GetPrintTitle(), text);
    wxPrinter printer(&PrintSetup());
    const bool printed = printer.Print(this, &printout, true);
    // The setup is taken over only after a successful print; a cancelled dialog leaves the former
    // one in force.
    if (printed)
        PrintSetup() = printer.GetPrintDialogData();
    return printed;
}

wxWindow* CPaigeView::PreviewText()
{
    if (GetLastPosition() == 0)
        return nullptr;
    auto text = std::make_shared<wxRichTextBuffer>(GetBuffer());
    // wxPrintPreview owns both printouts: the first draws the pages on screen, the second serves
    // printing from the preview window. Deleting the preview deletes them too.
    auto* preview = new wxPrintPreview(new OwnedTextPrintout(GetPrintTitle(), text),
                                       new OwnedTextPrintout(GetPrintTitle(), text), &PrintSetup());
    if (!preview->IsOk()) {
        delete preview;
        return nullptr;
    }
    auto* frame = new wxPreviewFrame(preview, wxGetTopLevelParent(this), GetPrintTitle(),
                                     wxDefaultPosition, FromDIP(wxSize(700, 800)));
    // wxPreviewFrame needs Initialize before Show, as it builds the canvas and the control bar.
    frame->Initialize();
    frame->Show();
    return frame;
}

wxFindReplaceDialog* CPaigeView::GetFindDialog()
{
    return State().dialog;
}

void CPaigeView::OpenFindDialog(bool findOnly)
{
    FindState& state = State();
    if (state.dialog) {
        // Reused only for the same kind and the same view, because the buttons and the bound
        // handlers are fixed when the dialog is made.
        if (state.findOnly == findOnly && state.owner == this) {
            state.dialog->Show();
            state.dialog->Raise();
            return;
        }
        state.dialog->Destroy();
        state.dialog = nullptr;
    }
    // Every dialog opens empty, searching down, without matching case.
    state.data = wxFindReplaceData(wxFR_DOWN);
    auto* dialog = new wxFindReplaceDialog(this, &state.data, findOnly ? _("Find") : _("Replace"),
                                           wxFR_NOWHOLEWORD | (findOnly ? 0 : wxFR_REPLACEDIALOG));
    // The toolkit gives the dialog to the main window, whose events never reach this view:
    // its requests are answered here, where they start.
    for (const auto* type : kFindEvents)
        dialog->Bind(*type, &CPaigeView::OnFindEvent, this);
    state.dialog = dialog;
    state.owner = this;
    state.findOnly = findOnly;
    dialog->Show();
    dialog->Raise();
}

void CPaigeView::OnFindEvent(wxFindDialogEvent& event)
{
    const wxEventType type = event.GetEventType();
    const bool down = (event.GetFlags() & wxFR_DOWN) != 0;
    const bool matchCase = (event.GetFlags() & wxFR_MATCHCASE) != 0;
    if (type == wxEVT_FIND || type == wxEVT_FIND_NEXT) {
        FindText(event.GetFindString(), down, matchCase);
    } else if (type == wxEVT_FIND_REPLACE) {
        ReplaceText(event.GetFindString(), event.GetReplaceString(), down, matchCase);
    } else if (type == wxEVT_FIND_REPLACE_ALL) {
        ReplaceAllText(event.GetFindString(), event.GetReplaceString(), matchCase);
    } else if (type == wxEVT_FIND_CLOSE) {
        FindState& state = State();
        // The shared state is cleared only if it still refers to the closing dialog, so a newer
        // one stays registered.
        if (state.dialog == event.GetDialog()) {
            state.dialog = nullptr;
            state.owner = nullptr;
        }
        event.GetDialog()->Destroy();
    }
}

bool CPaigeView::FindText(const wxString& find, bool down, bool matchCase)
{
    const std::u32string needle = Expanded(find);
    long start = GetInsertionPoint();
    long end = start;
    if (HasSelection()) {
        start = GetSelectionRange().GetStart();
        end = GetSelectionRange().GetEnd();
    }
    // Going down starts at the selection's end, so a repeated search passes the match just found:
    // with [0, 2) selected it starts at 2. Indexes into the character text are used directly as
    // control positions, which needs one character per position.
    const int at =
        FindInText(GetUnicodeText(), needle, static_cast<int>(down ? end : start), down, matchCase);
    // Without a match the selection and caret stay as they were.
    if (at < 0) {
        wxBell();
        return false;
    }
    SetSelection(at, at + static_cast<long>(needle.size()));
    ShowSelection();
    return true;
}

void CPaigeView::ReplaceText(const wxString& find, const wxString& replace, bool down,
                             bool matchCase)
{
    const std::u32string needle = Expanded(find);
    if (needle.empty())
        return;
    if (HasSelection()) {
        const long start = GetSelectionRange().GetStart();
        const long end = GetSelectionRange().GetEnd();
        const std::u32string selected = GetUnicodeText().substr(
            static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
        // Only a match is replaced; any other selection stays and the next match is found.
        if (IsEditable() && TextMatches(selected, needle, matchCase)) {
            ViewReplaceTarget target(*this);
            // The caret ends up after the inserted text, so a downward search goes on from there:
            // replacing "cat" by "cats" does not find the same word again.
            target.ReplaceRange(static_cast<int>(start), static_cast<int>(end), Expanded(replace));
        }
    }
    // Runs whether or not something was replaced, so in a read-only control Replace acts as Find.
    FindText(find, down, matchCase);
}

int CPaigeView::ReplaceAllText(const wxString& find, const wxString& replace, bool matchCase)
{
    const std::u32string needle = Expanded(find);
    if (needle.empty() || !IsEditable())
        return 0;
    wxBusyCursor wait;
    // Remembered now because each replacement moves the caret.
    long start = GetInsertionPoint();
    long end = start;
    if (HasSelection()) {
        start = GetSelectionRange().GetStart();
        end = GetSelectionRange().GetEnd();
    }
    std::u32string text = GetUnicodeText();
    int count = 0;
    {
        CProgressDialog progress(0, static_cast<int32_t>(text.size()), IDS_REPLACING_TITLE, this);
        ViewReplaceTarget target(*this);
        Freeze();
        // The batch makes all replacements one undo step; it and Freeze must each be closed by
        // their counterpart below, before the selection is restored.
        BeginBatchUndo(_("Replace All"));
        count = ReplaceAllInText(text, needle, Expanded(replace), matchCase, target, &progress);
        EndBatchUndo();
        Thaw();
    }
    const long length = GetLastPosition();
    // The old positions are kept as numbers and cut to the new length. With [8, 12) selected, a
    // text shrunk to 10 gives [8, 10); one shrunk to 7 leaves just a caret at 7.
    start = std::min(start, length);
    end = std::min(end, length);
    if (start < end)
        SetSelection(start, end);
    else
        SetInsertionPoint(start);
    ShowSelection();
    return count;
}

void CPaigeView::ShowSelection()
{
    // Scrolls to the start of the selection, so a long match shows its beginning.
    ShowPosition(HasSelection() ? GetSelectionRange().GetStart() : GetInsertionPoint());
    Refresh();
}

} // namespace qx
