/*
 * Carries out user edits as a fixed sequence: Announce, change the model, Applied. Announce asks
 * the host for refusal, decides whether the edit opens a new undo step and keeps the old range;
 * Applied uses that range and the new selection to update markers, colours, the modified flag and
 * the host. The kind and range of the last edit are shared state that lets typing or deleting run
 * on in one step. While m_settingText is set, as in loading or restoring a text, edits are not
 * refused, recorded or marked as modified. SelectionChanged then brings caret line and status text
 * up to date.
 */
#include "foundation/editor/edit_gateway.h"

#include <algorithm>

#include "foundation/editor/text_snapshot_action.h"

namespace qx {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A line of blanks only gives its full length, and an empty line gives 0.
std::size_t LeadingBlanks(std::string_view line)
{
    std::size_t n = 0;
    while (n < line.size() && IsBlank(line[n]))
        ++n;
    return n;
}

// Restores a flag when the scope ends.
class FlagScope {
public:
    // The old value is saved before the new one is written. Restoring that value, not simply
    // false, lets scopes on the same flag nest.
    FlagScope(bool& flag, bool value) : m_flag(flag), m_saved(flag) { m_flag = value; }
    ~FlagScope() { m_flag = m_saved; }

private:
    // A reference, so the flag has to outlive the scope object.
    bool& m_flag;
    bool m_saved;
};

} // namespace

KxEditGateway::KxEditGateway(KxTextModel& model, KxEditHost* host)
    : m_model(model), m_host(host), m_colouring(std::make_unique<KxColouring>(model))
{
    m_colouring->SetColouringOn(m_settings.colouring);
    m_colouring->SetKeywordCase(m_settings.keywordCase);
}

KxEditGateway::~KxEditGateway() = default;

void KxEditGateway::SetFormater(CKxFormater* formater)
{
    m_formater = formater;
    m_colouring->SetFormater(formater);
}

void KxEditGateway::ApplySettings(const KxEditorSettings& settings)
{
    // An invalid tab size in otherwise good settings is replaced with the one in use: with 4 in
    // use, a request for 0 keeps 4 and takes the rest.
    const int tabSize = m_settings.tabSize;
    m_settings = settings;
    if (!IsValidTabSize(m_settings.tabSize))
        m_settings.tabSize = tabSize;
    m_colouring->SetColouringOn(m_settings.colouring);
    m_colouring->SetKeywordCase(m_settings.keywordCase);
    RecolourAll();
}

bool KxEditGateway::SetTabSize(int size)
{
    if (!IsValidTabSize(size))
        return false;
    m_settings.tabSize = size;
    return true;
}

std::string KxEditGateway::GetCommentPrefix() const
{
    // Without a formater, lines are commented with a question mark. An empty prefix from a
    // formater makes ShiftLines do nothing.
    return m_formater ? m_formater->GetCommentPrefix() : std::string("?");
}

// --- Whole text.

void KxEditGateway::SetText(std::string_view text)
{
    {
        // The flag covers the whole block, including the closing SelectionChanged, so a load
        // reports no caret line change to the host.
        FlagScope setting(m_settingText, true);
        m_model.SetRedraw(false);
        m_model.SetAllText(text);
        m_colouring->ColourAll();
        m_model.SetRedraw(true);
        // The coalescing of typing must not join an edit after this to a step before it.
        ResetUndoCoalescing();
        if (m_host)
            m_host->OnTextReplaced();
        SelectionChanged();
    }
}

void KxEditGateway::InsertTextAt(std::string_view text, KxPos position)
{
    if (text.empty())
        return;
    // Text put in by the program keeps its spelling, as with a paste; the user's setting is
    // restored at the end.
    const bool keywordCase = m_colouring->KeywordCase();
    m_colouring->SetKeywordCase(false);
    {
        FlagScope setting(m_settingText, true);
        position = std::clamp<KxPos>(position, 0, m_model.GetLength());
        // Read before the replacement, which moves the selection.
        KxRange selection = m_model.GetSelection();
        const KxPos added = static_cast<KxPos>(text.size());
        // With m_settingText set this cannot be refused. It is still needed, because Applied works
        // from the range it keeps and does nothing without a pending change.
        if (Announce(KxEditKind::replaceSelection, {position, position})) {
            m_model.Replace(position, position, text);
            Applied();
            // The user's selection stays on the same characters.
            if (selection.start >= position)
                selection.start += added;
            if (selection.end >= position)
                selection.end += added;
            m_model.SetSelection(selection.start, selection.end);
            SelectionChanged();
        }
    }
    m_colouring->SetKeywordCase(keywordCase);
}

void KxEditGateway::RecolourAll()
{
    // Setting the same text again colours all of it but loses the selection, so that is saved
    // first. The positions stay valid because the text is identical. Undo joining is reset on the
    // way.
    const KxRange selection = m_model.GetSelection();
    SetText(m_model.GetText());
    m_model.SetSelection(selection.start, selection.end);
    SelectionChanged();
}

// --- User edits.

bool KxEditGateway::Change(KxEditKind kind, KxRange range, std::string_view text)
{
    // Must run before the replacement: the undo snapshot and the length it keeps are those of the
    // old text.
    if (!Announce(kind, range))
        return false;
    m_model.Replace(range.start, range.end, text);
    Applied();
    return true;
}

bool KxEditGateway::TypeChar(char c, bool overwrite)
{
    // A blank ends the word: the next character opens a new undo step.
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
        ResetUndoCoalescing();
    KxRange range = m_model.GetSelection();
    // Overwriting needs an empty selection and a character to replace. In "ab\ncd", typing at 1
    // replaces the b, while typing at 2 inserts, so the line break stays and the lines are not
    // joined.
    if (overwrite && range.Empty() && range.start < m_model.GetLength()) {
        const char next = m_model.GetTextRange(range.start, range.start + 1)[0];
        if (next != '\n' && next != '\r')
            range.end = range.start + 1;
    }
    return Change(KxEditKind::typing, range, std::string_view(&c, 1));
}

bool KxEditGateway::Enter()
{
    // The indentation is read before the newline goes in, from the line where the selection
    // starts. A line starting with two tabs gives a new line starting with two tabs, wherever the
    // caret stood in it.
    const KxPos caret = m_model.GetSelection().start;
    const int line = m_model.LineFromPosition(caret);
    std::string indent;
    if (m_settings.autoIndent) {
        const KxPos start = m_model.LineStart(line);
        const std::string text = m_model.GetTextRange(start, start + m_model.LineLength(line));
        indent = text.substr(0, LeadingBlanks(text));
    }
    if (!TypeChar('\n'))
        return false;
    if (!indent.empty())
        ReplaceSelection(indent);
    return true;
}

bool KxEditGateway::Tab(bool shift)
{
    // Shift matters only here: with a selection it takes indentation away, without one a tab is
    // inserted either way.
    if (!m_model.GetSelection().Empty()) {
        ShiftLines(false, !shift);
        return true;
    }
    // Gives the tab an undo step apart from the typing before it.
    ResetUndoCoalescing();
    return ReplaceSelection("\t");
}

bool KxEditGateway::DeleteKey(bool backspace)
{
    KxRange range = m_model.GetSelection();
    // With the caret at 5, Backspace deletes {4, 5} and Delete {5, 6}. At the start or end of the
    // text it returns before Announce, so there is no beep and no undo step.
    if (range.Empty()) {
        if (backspace) {
            if (range.start == 0)
                return false;
            range.start -= 1;
        } else {
            if (range.end >= m_model.GetLength())
                return false;
            range.end += 1;
        }
    }
    return Change(KxEditKind::deleteKey, range, {});
}

bool KxEditGateway::ReplaceSelection(std::string_view text, KxEditKind kind)
{
    return Change(kind, m_model.GetSelection(), text);
}

bool KxEditGateway::Cut()
{
    const KxRange selection = m_model.GetSelection();
    if (selection.Empty())
        return false;
    return Change(KxEditKind::cut, selection, {});
}

bool KxEditGateway::DragMove(KxRange source, KxPos target)
{
    // A target inside the source or at either of its ends would leave the text as it was.
    if (source.Empty() || (target >= source.start && target <= source.end))
        return false;
    if (!Announce(KxEditKind::dragMove, source))
        return false;
    const std::string moved = m_model.GetTextRange(source.start, source.end);
    // The target is a position in the old text and moves left when the source before it goes.
    // Moving {2, 5} to 8 lands at 5, and the moved text is then selected as {5, 8}.
    const KxPos landed = target > source.end ? target - source.Length() : target;
    m_model.Replace(source.start, source.end, {});
    m_model.Replace(landed, landed, moved);
    // Applied learns from the selection where the text landed, so it must be set before that call.
    m_model.SetSelection(landed, landed + source.Length());
    Applied();
    return true;
}

bool KxEditGateway::DragCopy(KxRange source, KxPos target)
{
    if (source.Empty())
        return false;
    // Copied out before the insertion, since a target ahead of the source would shift it.
    const std::string copied = m_model.GetTextRange(source.start, source.end);
    if (!Announce(KxEditKind::dragCopy, {target, target}))
        return false;
    m_model.Replace(target, target, copied);
    m_model.SetSelection(target, target + static_cast<KxPos>(copied.size()));
    Applied();
    return true;
}

// --- Bookkeeping around a change.

bool KxEditGateway::Announce(KxEditKind kind, KxRange range)
{
    // The host is asked before any state changes, so a refused edit leaves the undo joining as it
    // was.
    if (!m_settingText && m_host && m_host->IsEditRefused()) {
        m_host->Beep();
        return false;
    }
    m_editKind = kind;
    m_editRange = range;
    // Lets Applied recognise a widget that typed over a character, which leaves the length the
    // same.
    m_lengthBeforeEdit = m_model.GetLength();
    if (!m_settingText) {
        // A copy, because the stored range is overwritten below while the comparison still needs
        // the old one.
        const KxRange last = m_lastUndoRange;
        bool sameStep = false;
        // Typing two characters at 5 announces {5, 5}, then {6, 6}: one step further with equal
        // length, so both share a step. A caret moved elsewhere breaks the chain and opens a new
        // step.
        if (kind == m_lastUndoKind && kind == KxEditKind::typing) {
            // Typing on: an empty caret one after the last, or (overwrite) the next character.
            sameStep = range.start == last.start + 1 && range.Length() == last.Length() &&
                       range.Length() <= 1;
        } else if (kind == m_lastUndoKind && kind == KxEditKind::deleteKey) {
            // Repeated Delete announces the same start, {5, 6} and {5, 6}. Repeated Backspace
            // announces {9, 10} and then {8, 9}, whose end is the last start. Deleting a longer
            // selection gets its own step.
            sameStep = last.Length() == 1 && range.Length() == 1 &&
                       (range.start == last.start || range.end == last.start);
        }
        m_lastUndoKind = kind;
        m_lastUndoRange = range;
        // Inside a compound edit this replaces the rules above: the first change records the step,
        // later ones join it whatever their kind or place.
        if (m_compoundDepth > 0) {
            sameStep = m_compoundRecorded;
            m_compoundRecorded = true;
        }
        if (!sameStep)
            RecordUndoStep();
    }
    m_changePending = true;
    return true;
}

void KxEditGateway::ApplyDeletion(KxPos start, KxPos end)
{
    // Positions are those of the old text, so this has to run before ApplyInsertion, which uses
    // positions of the new text.
    m_colouring->UpdateMarkers(true, start, end);
}

void KxEditGateway::ApplyInsertion(KxPos start, KxPos end)
{
    m_colouring->UpdateMarkers(false, start, end);
}

void KxEditGateway::Applied()
{
    // Each Applied needs an announced change; without one the kept range would belong to an
    // earlier edit.
    if (!m_changePending)
        return;
    // The selection after the change. For an insertion its end must lie behind the new text,
    // because that is how the new range is found.
    const KxRange s = m_model.GetSelection();
    const KxPos a = m_editRange.start;
    KxPos b = m_editRange.end;
    KxEditKind kind = m_editKind;
    // A widget that typed over a character announced an empty range: it replaced one.
    if (kind != KxEditKind::dragMove && kind != KxEditKind::dragCopy && a == b &&
        m_model.GetLength() == m_lengthBeforeEdit && s.end == a + 1)
        b = a + 1;
    // With nothing selected after a move there is no landed range to read, so the change is
    // treated as a paste at the announced range.
    if (kind == KxEditKind::dragMove && s.Empty())
        kind = KxEditKind::paste;
    // A widget paste re-applies formats: its words keep their case.
    const bool keywordCase = m_colouring->KeywordCase();
    if (kind == KxEditKind::paste)
        m_colouring->SetKeywordCase(false);

    switch (kind) {
    case KxEditKind::deleteKey:
    case KxEditKind::cut:
        ApplyDeletion(a, b);
        m_colouring->LinkMarkers(true);
        m_colouring->ColourLines(s.start, s.end);
        TextChanged(true, a, b);
        break;
    case KxEditKind::dragMove: {
        // Deletion in the old text first, then the insertion in the new: both stay valid
        // whichever side of the source the text landed on.
        ApplyDeletion(a, b);
        ApplyInsertion(s.start, s.end);
        m_colouring->LinkMarkers(true);
        m_colouring->ColourLines(s.start, s.end);
        // The place the text was taken from, in new positions. {2, 5} landed at {5, 8} leaves its
        // gap at 2, which is a. {6, 9} landed at {2, 5} pushes the gap right by 3 to 9, which is
        // b.
        const KxPos p = a < s.start ? a : b;
        m_colouring->ColourLines(p, p);
        TextChanged(true, a, b);
        TextChanged(false, s.start, s.end);
        break;
    }
    case KxEditKind::dragCopy:
        ApplyInsertion(s.start, s.end);
        m_colouring->LinkMarkers(true);
        m_colouring->ColourLines(s.start, s.end);
        TextChanged(false, s.start, s.end);
        break;
    default:
        // The replaced range went, the new text is a..s.end.
        ApplyDeletion(a, b);
        ApplyInsertion(a, s.end);
        m_colouring->LinkMarkers(true);
        m_colouring->ColourLines(a, s.end);
        TextChanged(true, a, b);
        TextChanged(false, a, s.end);
        break;
    }
    m_colouring->SetKeywordCase(keywordCase);
    m_editKind = KxEditKind::none;
    // Cleared before SelectionChanged, so the edit counts as finished when the host is called from
    // there.
    m_changePending = false;
    SelectionChanged();
}

void KxEditGateway::TextChanged(bool deleted, KxPos start, KxPos end)
{
    // Makes a plain insertion report no deletion and a plain deletion report no insertion,
    // although Applied calls this for both halves of a replacement.
    if (start >= end)
        return;
    if (!m_settingText) {
        // A same-length replacement (overwrite typing) is a change too.
        m_modified = true;
        if (m_host)
            m_host->NotifyHostModified();
    }
    if (m_host)
        m_host->OnTextChanged(deleted, start, end);
}

void KxEditGateway::ResetUndoCoalescing()
{
    // Clearing the kind is enough to end the step, since Announce joins only two typing or two
    // deleteKey edits in a row.
    m_lastUndoKind = KxEditKind::none;
    m_lastUndoRange = {-1, -1};
}

// --- Multi-line commands.

void KxEditGateway::ShiftLines(bool comment, bool add)
{
    const KxRange selection = m_model.GetSelection();
    if (selection.Empty())
        return;
    const std::string prefix = comment ? GetCommentPrefix() : std::string();
    if (comment && prefix.empty())
        return;
    const int first = m_model.LineFromPosition(selection.start);
    int last = m_model.LineFromPosition(selection.end);
    if (last > first && selection.end == m_model.LineStart(last))
        --last;
    const std::string insert = add ? (comment ? prefix : std::string("\t")) : std::string();

    // Each changed line may record its own snapshot; the group makes a single Undo take them all
    // back.
    m_undo.BeginGroup();
    m_model.SetRedraw(false);
    m_colouring->SetBulkEdit(true);
    bool changed = false;
    for (int line = first; line <= last; ++line) {
        // Looked up anew for each line, because the edits on the lines before have moved it.
        const KxPos start = m_model.LineStart(line);
        const std::string text = m_model.GetTextRange(start, start + m_model.LineLength(line));
        const std::size_t blanks = LeadingBlanks(text);
        // The prefix is looked for behind the indentation, so an indented comment is recognised
        // too.
        const bool hasPrefix = comment && text.compare(blanks, prefix.size(), prefix) == 0;
        KxRange range{start, start};
        if (comment && add) {
            if (hasPrefix)
                continue; // the prefix goes to column 0, in front of the indentation
        } else if (comment) {
            if (!hasPrefix)
                continue;
            range = {start + static_cast<KxPos>(blanks),
                     start + static_cast<KxPos>(blanks + prefix.size())};
        } else if (!add) {
            // Takes one tab, or up to a tab's width of spaces together with a tab right after a
            // shorter run. With a width of 4, four spaces go, two spaces go, and two spaces with a
            // tab go as three characters.
            if (!text.empty() && text[0] == '\t') {
                range.end = start + 1;
            } else {
                const int tab = m_settings.tabSize;
                int spaces = 0;
                while (spaces < tab && spaces < static_cast<int>(text.size()) &&
                       text[spaces] == ' ')
                    ++spaces;
                if (spaces == 0)
                    continue;
                if (spaces < tab && spaces < static_cast<int>(text.size()) && text[spaces] == '\t')
                    ++spaces;
                range.end = start + spaces;
            }
        }
        // Puts the selection on the piece being changed, as the undo snapshot records it and
        // Applied reads the end of the new text from it.
        m_model.SetSelection(range.start, range.end);
        if (Change(KxEditKind::replaceSelection, range, insert))
            changed = true;
    }
    m_colouring->SetBulkEdit(false);
    // Computed after the loop, so the range covers the lines at their new lengths. Selecting it
    // whole lets the command be repeated on the same lines.
    const KxPos from = m_model.LineStart(first);
    const KxPos to = m_model.LineStart(last) + m_model.LineLength(last);
    if (changed)
        m_colouring->ColourRange(from, to);
    m_model.SetSelection(from, to);
    m_model.SetRedraw(true);
    m_undo.EndGroup();
    SelectionChanged();
}

void KxEditGateway::BeginCompoundEdit()
{
    // Only the outermost call starts afresh; a nested compound edit joins the undo step of the one
    // around it.
    if (m_compoundDepth++ == 0)
        m_compoundRecorded = false;
}

void KxEditGateway::EndCompoundEdit()
{
    // A surplus call is ignored. Closing the outermost edit resets the joining, so typing that
    // follows opens its own step.
    if (m_compoundDepth > 0 && --m_compoundDepth == 0)
        ResetUndoCoalescing();
}

// --- Undo and redo.

void KxEditGateway::RecordUndoStep()
{
    // Called from Announce, so text and selection are those from before the change.
    m_undo.AddAction(
        std::make_unique<CKxTextSnapshotAction>(*this, m_model.GetSelection(), m_model.GetText()));
}

void KxEditGateway::RestoreSnapshot(const std::string& text, KxRange selection, KxPos caret)
{
    SetText(text);
    // The caret is placed and scrolled to first; the selection follows, since setting it would
    // otherwise decide which end is brought into view.
    m_model.SetSelection(caret, caret);
    m_model.ScrollCaret();
    m_model.SetSelection(selection.start, selection.end);
    SelectionChanged();
}

bool KxEditGateway::Undo()
{
    return UndoOrRedo(true);
}

bool KxEditGateway::Redo()
{
    return UndoOrRedo(false);
}

bool KxEditGateway::UndoOrRedo(bool undo)
{
    // RestoreSnapshot goes through SetText, which never sets the modified flag, so it is set here.
    // Comparing the texts avoids marking the document when a step changed nothing.
    const std::string before = m_model.GetText();
    const bool done = undo ? m_undo.Undo(true) : m_undo.Redo(true);
    ResetUndoCoalescing();
    if (done && m_model.GetText() != before) {
        // The document no longer holds what was saved.
        m_modified = true;
        if (m_host)
            m_host->NotifyHostModified();
    }
    return done;
}

// --- Selection and status.

void KxEditGateway::SelectionChanged()
{
    const KxRange selection = m_model.GetSelection();
    m_colouring->SelectionChanged(selection);
    // Reported only for a plain caret outside a load, and once per line: moving along one line
    // calls the host no further.
    if (!m_settingText && selection.Empty()) {
        const int line = m_model.LineFromPosition(selection.start);
        if (line != m_caretLine) {
            m_caretLine = line;
            if (m_host)
                m_host->OnCaretLineChanged(line, selection.start);
        }
    }
    // The end that moves: the start, or the end while the start stays where it was.
    KxPos moving = selection.start;
    // Extending {5, 5} to {5, 9} keeps the start, so the status follows 9. Extending it to {3, 5}
    // moves the start, so it follows 3.
    if (!selection.Empty() && selection.start == m_previousSelection.start)
        moving = selection.end;
    const int line = m_model.LineFromPosition(moving) + 1;
    const int column = ColumnOf(moving) + 1;
    if (line != m_line || column != m_column) {
        m_line = line;
        m_column = column;
        if (m_host)
            m_host->UpdateStatusText();
    }
    // Stored last, because the test for the moving end compares with the selection of the previous
    // call.
    m_previousSelection = selection;
}

int KxEditGateway::ColumnOf(KxPos position) const
{
    const KxPos start = m_model.LineStart(m_model.LineFromPosition(position));
    int column = 0;
    // A tab counts as the full tab size wherever it stands: with size 4, the b in "a\tb" is at
    // column 5, shown as 6.
    for (char c : m_model.GetTextRange(start, position))
        column += c == '\t' ? m_settings.tabSize : 1;
    return column;
}

std::string KxEditGateway::StatusText() const
{
    return "Ln " + std::to_string(m_line) + ", Col " + std::to_string(m_column);
}

void KxEditGateway::GoToPosition(int line, int column)
{
    // A negative column counts as 0, and the result never passes the end of the text.
    const KxPos position =
        std::min(m_model.LineStart(line) + std::max(column, 0), m_model.GetLength());
    m_model.SetSelection(position, position);
    m_model.ScrollCaret();
    SelectionChanged();
}

void KxEditGateway::FocusLost()
{
    m_editKind = KxEditKind::none;
    m_editRange = {};
}

} // namespace qx
