// Find and replace in the editor: the process-wide find state and histories, and the search
// cycle of one editor. A cycle starts at the selection of the first search after a restart and
// searches forward to the end of the text, then once from the beginning up to where the cycle
// began; the wrap point turns negative after wrapping (its distance from the end), so later
// searches stop where the cycle began even when replacements changed the text's length.
//
// Searching compares bytes; without match case, ASCII and Latin-1 letters match either case.
// With whole words, an end of the find text that is a letter, digit or "_" must not touch
// another such character. An empty find text never matches, and a range that ends before it
// starts holds nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/editor/edit_gateway.h"

namespace qx {

// Ids of the find and replace dialogs' buttons.
inline constexpr int kFindNextId = 28204;
inline constexpr int kMarkAllId = 28205;
inline constexpr int kReplaceId = 28206;
inline constexpr int kReplaceAllId = 28207;
inline constexpr int kCancelId = 2;

struct CKxFindState {
    std::string findText;
    std::string replaceText;
    bool matchCase = false;
    bool wholeWord = false;
    bool down = true;   // kept for the dialog; searching is always forward
    bool regex = false; // kept for the dialog; never used
};

// The process's find state and histories (most recent first), shared by every editor.
CKxFindState& KxFindState();
std::vector<std::string>& KxFindHistory();
std::vector<std::string>& KxReplaceHistory();
// Puts the text at the front of the history, removing an equal entry; an empty text is left
// out unless allowed (the replace history keeps it).
void PushHistory(std::vector<std::string>& history, const std::string& text, bool allowEmpty);

// The first match of the text starting in from..to and ending by `to`; {-1,-1} when none.
KxRange FindInRange(const KxTextModel& model, const CKxFindState& state, KxPos from, KxPos to);

// Which Replace dialog buttons are usable and which is default, for the scope and the default
// asked for (kFindNextId, kReplaceId or kCancelId).
struct KxReplaceButtons {
    bool findNext = true;
    bool replace = true;
    bool replaceAll = true;
    int defaultId = kFindNextId;
};
KxReplaceButtons ReplaceButtonsFor(bool scopeSelection, int defaultId);
// The scope the Replace dialog opens with: selection when it spans more than one line.
bool ReplaceScopeIsSelection(const KxTextModel& model);
// Where a dialog over the match goes: its new top, or its old top when the match is not under
// it (or neither side has room). All in screen pixels.
int DialogTopOffMatch(int dialogLeft, int dialogTop, int dialogWidth, int dialogHeight, int matchX,
                      int matchY, int screenHeight);

class KxFindCycle {
public:
    // The host's OnNotFound is told when nothing is found (a beep).
    explicit KxFindCycle(KxEditGateway& editor) : m_editor(editor) {}

    // One step with wrap-around; selects the match.
    bool FindNext(const CKxFindState& state);
    // Repeat: FindNext, and when nothing is found a new cycle at the selection, silently.
    bool FindAgain(const CKxFindState& state);
    // Find Next from a dialog: FindNext, reporting a failure.
    bool FindNextOrReport(const CKxFindState& state);
    // Replace: the selection is replaced when it is the find text; then FindNextOrReport.
    bool Replace(const CKxFindState& state);
    // Replace All in the selection (scopeSelection) or the whole text, as one undo step.
    // True when anything was replaced.
    bool ReplaceAll(const CKxFindState& state, bool scopeSelection);
    // Calls markLine with the line of each match in the whole text.
    void MarkAll(const CKxFindState& state, const std::function<void(int line)>& markLine);
    // Nothing found: a new cycle starts next time, and the host is told.
    void ReportNotFound(const std::string& text);

    void Restart() { m_restart = true; }
    bool RestartPending() const { return m_restart; }
    KxPos WrapPoint() const { return m_wrap; }

private:
    KxEditGateway& m_editor;
    bool m_restart = true;
    KxPos m_wrap = 0;
};

} // namespace qx
