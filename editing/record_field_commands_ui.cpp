// The commands of the record edit window that change the text of the field being edited:
// the edit commands, character styles, invisibles, Insert Previous Field/Record, and Open
// File/URL. They act on the current editor.
#include <wx/utils.h>

#include "database/db_document.h"
#include "database/fields/workform_list.h"
#include "database/record.h"
#include "editing/previous_record.h"
#include "editing/record_edit_view_ui.h"
#include "editing/record_rows.h"
#include "editing/record_term_inserter.h"
#include "editing/record_window_askers.h"
#include "foundation/messages/messages.h"
#include "foundation/settings_table.h"
#include "foundation/styled_text/font_box_commands_ui.h"
#include "foundation/styled_text/insert_symbol_dialog_ui.h"
#include "foundation/styled_text/paige_edit_ui.h"
#include "foundation/styled_text/paige_format_ui.h"
#include "foundation/styled_text/style_bits.h"
#include "foundation/styled_text/styled_exchange_ui.h"
#include "foundation/text/text_edge.h"
#include "foundation/views/font_boxes.h"
#include "platform/docview/doc_host.h"
#include "platform/prompt.h"
#include "resources/command_ids.h"
#include "resources/strings_record_edit.h"

namespace qx {
namespace {

// The bit is what a style command turns on or off, and the mask is the set of bits its request
// covers. They differ where two styles exclude each other: superscript (0x1000) and subscript
// (0x2000) share mask 0x3000, so a request for one also covers the other's bit.
struct StyleCommand {
    unsigned id;
    uint32_t bit;
    uint32_t mask;
};
constexpr StyleCommand kStyleCommands[] = {
    {ID_FONT_BOLD, 0x0001, 0x0001},      {ID_FONT_ITALIC, 0x0002, 0x0002},
    {ID_FONT_UNDERLINE, 0x0004, 0x0004}, {ID_FONT_SUPERSCRIPT, 0x1000, 0x3000},
    {ID_FONT_SUBSCRIPT, 0x2000, 0x3000},
};

} // namespace

// Handlers read m_current when they run, not when they are registered, so one registration follows
// the focus from editor to editor. Each must therefore cope with a null m_current.
void RecordEditView::RegisterFieldCommands()
{
    using namespace RecordCommand;
    for (int id : {ID_EDIT_UNDO, ID_EDIT_REDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE,
                   ID_EDIT_CLEAR, ID_EDIT_SELECT_ALL}) {
        const auto command = static_cast<unsigned>(id);
        // The id is captured by value because the handler outlives the loop variable.
        OnCommand(command, [this, id] {
            if (m_current)
                m_current->RunEditCommand(id);
        });
        OnUpdateCommand(command, [this, id](CCmdUI& ui) {
            // An editor that gives no answer for the command counts as disabled.
            ui.Enable(m_current && m_current->IsEditCommandEnabled(id).value_or(false));
        });
    }
    for (const StyleCommand& style : kStyleCommands) {
        OnCommand(style.id, [this, style] {
            if (!m_current || IsReadOnly())
                return;
            uint32_t bits = 0, uniform = 0;
            PaigeGetStyleBits(m_current, bits, uniform);
            // The new state is worked out from the selection's present bits, so the same command
            // both sets and clears a style.
            PaigeSetStyleBits(m_current, ToggleRequest(style.bit, bits, uniform), style.mask,
                              nullptr, true);
        });
        OnUpdateCommand(style.id, [this, style](CCmdUI& ui) {
            ui.Enable(m_current && !IsReadOnly());
            if (!m_current)
                return;
            uint32_t bits = 0, uniform = 0;
            PaigeGetStyleBits(m_current, bits, uniform);
            // The uniform bit is tested first, because the style bit means nothing for a mixed
            // selection. For bold, uniform 0 gives 2 (undetermined) whatever bits holds; uniform 1
            // gives 1 when bits has 0x0001 and 0 when it does not.
            ui.SetCheck((uniform & style.bit) == 0 ? 2 : (bits & style.bit) != 0 ? 1 : 0);
        });
    }
    // The main toolbar's font and size boxes; without a current editor they stay as they are.
    for (unsigned box : {ID_FONT_NAME, ID_FONT_SIZE}) {
        OnCommand(box, [this, box] {
            // Focus returns to the text only when the choice was applied; otherwise it stays where
            // it is.
            if (m_current && !IsReadOnly() && ApplyFontBoxChoice(*m_current, box))
                m_current->SetFocus();
        });
        OnUpdateCommand(box, [this, box](CCmdUI& ui) {
            if (!m_current)
                return;
            ShowFontBoxState(*m_current, box, ui);
            ui.Enable(!IsReadOnly());
        });
    }
    OnCommand(ID_SHOW_INVISIBLES, [this] {
        // Any nonzero setting counts as on and becomes 0.
        settings::ShowInvisibles.Set(settings::ShowInvisibles.Get() == 0 ? 1 : 0);
        LayoutFields();
    });
    OnUpdateCommand(ID_SHOW_INVISIBLES,
                    [](CCmdUI& ui) { ui.SetCheck(settings::ShowInvisibles.Get() != 0 ? 1 : 0); });
    OnCommand(ID_INSERT_FIELD, [this] { InsertFromPreviousRecord(false); });
    OnCommand(ID_INSERT_PREVIOUS_RECORD, [this] { InsertFromPreviousRecord(true); });
    for (unsigned id : {ID_INSERT_FIELD, ID_INSERT_PREVIOUS_RECORD})
        OnUpdateCommand(id, [this](CCmdUI& ui) { ui.Enable(m_current && !IsReadOnly()); });
    OnCommand(ID_INSERT_SYMBOL, [this] { InsertSymbol(); });
    OnUpdateCommand(ID_INSERT_SYMBOL,
                    [this](CCmdUI& ui) { ui.Enable(m_current && !IsReadOnly()); });
    OnCommand(ID_OPEN_FILE_URL, [this] { OpenFileOrUrl(); });
    OnUpdateCommand(ID_OPEN_FILE_URL, [this](CCmdUI& ui) {
        // FieldHasText answers without making the row's editor, so refreshing the command's state
        // never creates a control.
        ui.Enable((m_current && m_current->HasSelectedText()) || FieldHasText(kUrlField));
    });
}

int RecordEditView::CurrentField() const
{
    if (!m_current)
        return 0;
    // The date editor is tested first because it is held outside m_rows and the loop would not
    // find it. Rows are 0-based and fields 1-based: the editor in m_rows[11] gives field 12.
    if (m_current == m_dateEditor)
        return kReprintField;
    for (int f = 1; f <= kRecordFieldCount; ++f)
        if (m_rows[f - 1].editor == m_current)
            return f;
    return 0;
}

// Works on the records rather than the editors: edits are saved to the record, the previous
// record's text is appended there, and the editors are reloaded from the result.
void RecordEditView::InsertFromPreviousRecord(bool wholeRecord)
{
    CWaitCursor wait;
    DBRecord* record = GetRecord();
    DBDocument* document = GetDatabaseDocument();
    int32_t number = -1;
    // The null tests must come first, since the later operands use both pointers and the call
    // fills in number. A previous record that is this same record counts as none.
    if (!record || !document || !document->GetRecordTemplate().GetPreviousRecordNumber(number) ||
        number == record->GetRecordNumber()) {
        wxBell();
        return;
    }
    DBRecord* previous = document->GetRecordTemplate().OpenRecordWindow(number, false);
    if (!previous)
        return;
    // The reference keeps the previous record alive through the save and any message box; every
    // path below reaches the Release.
    previous->AddRef();
    const int field = CurrentField();
    // Saving first puts typed text into the record, so the append follows it and the reload does
    // not discard it. A refused save, or a single-field request with no current field, inserts
    // nothing.
    if (UpdateData(true) && (wholeRecord || (field != 0 && !IsReadOnly()))) {
        if (AppendFromPreviousRecord(*record, *previous, wholeRecord, field)) {
            if (wholeRecord)
                SetNewRecordWorkform(TheWorkformList(), previous->GetWorkform());
            UpdateData(false);
        } else {
            DoMessageBox(LoadMessageText(IDS_FIELD_TOO_LONG_TO_PASTE), MB_OK | MB_ICONEXCLAMATION);
        }
    }
    previous->Release();
}

void RecordEditView::InsertTerm(int field, CPaigeEdit* editor, bool focusAfter)
{
    DBDocument* document = GetDatabaseDocument();
    if (!editor || !document || IsReadOnly())
        return;
    const TermInsertRule rule = GetTermInsertRule(field);
    // The editor may go while the dialog runs (the record closed behind it).
    wxWeakRef<CPaigeEdit> target(editor);
    // The rule is copied into the callback. If the editor has gone, the term is dropped without
    // touching the view.
    RecordTermsSlot().Get()(*this, *document, rule.listKey, rule.defaultKind,
                            [this, target, rule](const CStyledString& term) {
                                if (target)
                                    InsertTermText(*target, rule.separator, term);
                            });
    if (focusAfter && target)
        target->SetFocus();
}

bool RecordEditView::InsertTermText(CPaigeEdit& editor, std::string_view separator,
                                    const CStyledString& term)
{
    int start = 0, end = 0;
    editor.GetSel(start, end);
    // The separators depend on the text around the selection, so the whole field is passed along
    // with the selection's ends.
    const CStyledString text = ComposeTermInsertion(
        term, separator, editor.GetTextRange(0, editor.GetTextLength()), start, end);
    // The limit is checked on the composed text, separators included, less the selection it
    // replaces: 100 characters with 10 selected and 20 to insert make 110. The ends may come in
    // either order, hence the absolute value.
    if (!FitsFieldLimit(editor.GetTextLength(), std::abs(end - start), text.GetLength())) {
        DoMessageBox(LoadMessageText(IDS_FIELD_TOO_LONG_TO_PASTE), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The old height is kept so that rows are laid out again and the scroll range recomputed only
    // when the insertion changes it.
    const int before = editor.GetMinSize().GetHeight();
    InsertControlStyledText(editor, text);
    if (FitEditorHeight(editor) != before) {
        Layout();
        FitInside();
        Refresh();
    }
    // UpdateData reads back only edited editors, so without this mark the inserted term could be
    // missed on saving.
    editor.SetModified(true);
    if (DBRecord* record = GetRecord())
        record->SetModifiedFlag(true);
    return true;
}

bool RecordEditView::AppendToField(int field, const CStyledString& text)
{
    CPaigeEdit* editor = GetFieldEditor(field);
    if (!editor || IsReadOnly())
        return false;
    const int end = editor->GetTextLength();
    // An empty selection at the end makes the insertion replace nothing. Focus moves before the
    // length check, so it stays in this field even when the text is refused.
    editor->SetSel(end, end);
    editor->SetFocus();
    return InsertTermText(*editor, GetTermInsertRule(field).separator, text);
}

void RecordEditView::OnFieldEvent(unsigned, int, int, int) {}

void RecordEditView::InsertSymbol()
{
    if (m_current && !IsReadOnly())
        RunInsertSymbolDialog(*m_current, this);
}

void RecordEditView::OpenFileOrUrl()
{
    CWaitCursor wait;
    std::string text;
    // The selection of the editor that holds it; else the record's address field.
    if (m_current && m_current->HasSelectedText()) {
        int start = 0, end = 0;
        m_current->GetSel(start, end);
        // A selection can run backwards, so its ends are put in order before the range is read.
        text = m_current->GetTextRange(std::min(start, end), std::max(start, end));
    } else if (CPaigeEdit* url = GetFieldEditor(kUrlField)) {
        text = url->GetTextRange(0, url->GetTextLength());
    }
    // A selection of blanks beeps here too; it does not fall back to the address field.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        wxBell();
        return;
    }
    DBDocument* document = GetDatabaseDocument();
    // Without a document the folder is empty.
    const std::filesystem::path folder =
        document ? document->GetDataFilePath().parent_path() : std::filesystem::path();
    OpenRecordAddress(StoredToUtf8(text), folder, m_launch);
}

} // namespace qx
