/*
 * Searches the editor's text and replaces matches. FindInRange does the matching; KxFindCycle
 * chooses the ranges to hand it and turns a match into the selection, which carries the position
 * from one step to the next. m_wrap and m_restart hold the state of the cycle: a reported failure
 * or a Replace All makes the next search begin a new one.
 */
#include "foundation/editor/find_replace.h"

#include <algorithm>

#include "foundation/editor/formater.h"

namespace qx {

namespace {

unsigned char Fold(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 32);
    // Latin-1 capitals lie 32 below their small letters, as in ASCII: 0xE9 becomes 0xC9. 0xF7 is
    // the division sign and 0xFF has its capital outside Latin-1, so both stay as they are.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<unsigned char>(c - 32);
    return c;
}

bool WordByte(unsigned char c)
{
    return KxIsWordChar(c);
}

} // namespace

CKxFindState& KxFindState()
{
    static CKxFindState state;
    return state;
}

std::vector<std::string>& KxFindHistory()
{
    static std::vector<std::string> history;
    return history;
}

std::vector<std::string>& KxReplaceHistory()
{
    static std::vector<std::string> history;
    return history;
}

void PushHistory(std::vector<std::string>& history, const std::string& text, bool allowEmpty)
{
    if (text.empty() && !allowEmpty)
        return;
    // `text` must not refer to an entry of `history`: the erase moves or destroys entries before
    // the insert copies the text.
    std::erase(history, text);
    history.insert(history.begin(), text);
}

KxRange FindInRange(const KxTextModel& model, const CKxFindState& state, KxPos from, KxPos to)
{
    const std::string& needle = state.findText;
    from = std::max<KxPos>(from, 0);
    to = std::min(to, model.GetLength());
    // An empty text would match everywhere and Replace All would never end.
    if (needle.empty() || to - from < static_cast<KxPos>(needle.size()))
        return {-1, -1};
    // The characters on either side decide whole words.
    const KxPos before = from > 0 ? 1 : 0;
    // The copy has one more character on each side where the model has one. For 10..20 it starts
    // at 9, so position 10 is index 1, and a find text of 3 characters is tried up to position 17.
    const std::string text = model.GetTextRange(from - before, std::min(to + 1, model.GetLength()));
    const KxPos last = to - static_cast<KxPos>(needle.size());
    for (KxPos p = from; p <= last; ++p) {
        const std::size_t at = static_cast<std::size_t>(p - from + before);
        bool match = true;
        for (std::size_t i = 0; i < needle.size() && match; ++i) {
            const unsigned char a = text[at + i];
            const unsigned char b = needle[i];
            match = state.matchCase ? a == b : Fold(a) == Fold(b);
        }
        if (!match)
            continue;
        if (state.wholeWord) {
            // Only an edge of the find text that is a word character needs a boundary.
            const std::size_t end = at + needle.size();
            // `at` is 0 only at the start of the model's text, and `end` reaches the size only at
            // its end; both count as boundaries.
            const bool startsWord = !WordByte(needle.front()) || at == 0 || !WordByte(text[at - 1]);
            const bool endsWord =
                !WordByte(needle.back()) || end >= text.size() || !WordByte(text[end]);
            if (!startsWord || !endsWord)
                continue;
        }
        return {p, p + static_cast<KxPos>(needle.size())};
    }
    return {-1, -1};
}

KxReplaceButtons ReplaceButtonsFor(bool scopeSelection, int defaultId)
{
    if (scopeSelection)
        return {false, false, true, kReplaceAllId};
    if (defaultId != kFindNextId && defaultId != kReplaceId)
        defaultId = kCancelId;
    return {true, true, true, defaultId};
}

bool ReplaceScopeIsSelection(const KxTextModel& model)
{
    const KxRange selection = model.GetSelection();
    return model.LineFromPosition(selection.start) != model.LineFromPosition(selection.end);
}

int DialogTopOffMatch(int dialogLeft, int dialogTop, int dialogWidth, int dialogHeight, int matchX,
                      int matchY, int screenHeight)
{
    const bool underDialog = matchX >= dialogLeft && matchX < dialogLeft + dialogWidth &&
                             matchY >= dialogTop && matchY < dialogTop + dialogHeight;
    if (!underDialog)
        return dialogTop;
    // Above the match is tried first: with a height of 200 and matchY 500 the top is 280, so the
    // dialog ends 20 pixels above the match.
    if (dialogHeight < matchY)
        return matchY - 20 - dialogHeight;
    if (matchY + dialogHeight < screenHeight)
        return matchY + 40;
    return dialogTop;
}

bool KxFindCycle::FindNext(const CKxFindState& state)
{
    KxTextModel& model = m_editor.Model();
    const KxRange selection = model.GetSelection();
    if (m_restart) {
        m_wrap = selection.start;
        m_restart = false;
    }
    const KxPos length = model.GetLength();
    // A selection is taken as the last match, so the search starts one character later and still
    // finds overlapping matches. With only a caret, a match right at it counts.
    const KxPos from = selection.start + (selection.Empty() ? 0 : 1);
    // Begun at 30 in a text of 100, m_wrap is 30 and becomes -70 after the wrap, so the end is 100
    // - 70 = 30. If replacements before that point add 5 characters, it is 105 - 70 = 35, the same
    // place in the text.
    const KxPos to = m_wrap < 0 ? length + m_wrap : length;
    KxRange found = FindInRange(model, state, from, to);
    if (found.start < 0) {
        if (m_wrap <= 0)
            return false;
        found = FindInRange(model, state, 0, m_wrap);
        // Done after the search has used the old value, and also when nothing was found, so the
        // cycle cannot wrap twice.
        m_wrap -= length;
        if (found.start < 0)
            return false;
    }
    model.SetSelection(found.start, found.end);
    model.ScrollCaret();
    m_editor.SelectionChanged();
    return true;
}

bool KxFindCycle::FindAgain(const CKxFindState& state)
{
    if (FindNext(state))
        return true;
    m_restart = true;
    return FindNext(state);
}

bool KxFindCycle::FindNextOrReport(const CKxFindState& state)
{
    if (FindNext(state))
        return true;
    ReportNotFound(state.findText);
    return false;
}

bool KxFindCycle::Replace(const CKxFindState& state)
{
    KxTextModel& model = m_editor.Model();
    const KxRange selection = model.GetSelection();
    CKxFindState exact = state;
    // The selected text alone decides, not its neighbours; the range is exactly as long as the
    // find text, so only its start can match.
    exact.wholeWord = false;
    if (!state.findText.empty() &&
        selection.Length() == static_cast<KxPos>(state.findText.size()) &&
        FindInRange(model, exact, selection.start, selection.end).start == selection.start)
        m_editor.ReplaceSelection(state.replaceText);
    return FindNextOrReport(state);
}

bool KxFindCycle::ReplaceAll(const CKxFindState& state, bool scopeSelection)
{
    KxTextModel& model = m_editor.Model();
    KxRange selection = model.GetSelection();
    KxRange range = scopeSelection ? selection : KxRange{0, model.GetLength()};
    const KxPos delta =
        static_cast<KxPos>(state.replaceText.size()) - static_cast<KxPos>(state.findText.size());
    int replaced = 0;
    m_editor.BeginCompoundEdit();
    for (;;) {
        const KxRange found = FindInRange(model, state, range.start, range.end);
        if (found.start < 0)
            break;
        model.SetSelection(found.start, found.end);
        // A refused replacement ends the loop, because going on would find the same match again.
        if (!m_editor.ReplaceSelection(state.replaceText))
            break;
        ++replaced;
        // Replacing "ab" at 4..6 by "xyz" gives a delta of 1: the next search starts at 7 and the
        // range ends one later.
        range.end += delta;
        // Searching goes on after the inserted text, so it is never searched again.
        range.start = found.end + delta;
    }
    m_editor.EndCompoundEdit();
    m_restart = true;
    if (replaced == 0)
        ReportNotFound(state.findText);
    if (scopeSelection)
        selection.end = range.end;
    model.SetSelection(selection.start, selection.end);
    m_editor.SelectionChanged();
    return replaced > 0;
}

void KxFindCycle::MarkAll(const CKxFindState& state, const std::function<void(int line)>& markLine)
{
    const KxTextModel& model = m_editor.Model();
    KxPos from = 0;
    for (;;) {
        const KxRange found = FindInRange(model, state, from, model.GetLength());
        if (found.start < 0)
            break;
        markLine(model.LineFromPosition(found.start));
        // Matches do not overlap, and a line with several is passed to markLine once for each.
        from = found.end;
    }
}

void KxFindCycle::ReportNotFound(const std::string& text)
{
    m_restart = true;
    if (KxEditHost* host = m_editor.GetHost())
        host->OnNotFound(text);
}

} // namespace qx
