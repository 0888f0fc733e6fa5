// Searching and replacing in the Unicode text of a styled-text control, without the window:
// the Find and Replace commands of the styled-text view drive these.
//
// Texts are the control's characters; a paragraph end is U+000D and a line break U+000A, as
// stored. Matching compares characters one by one, folding case unless asked to match it.
#pragma once

#include <string>
#include <string_view>

namespace qx {

class ProgressReporter;

// "^t" becomes a tab, "^l" a line break (10) and "^p" a paragraph end (13), in that order.
std::u32string ExpandFindEscapes(std::u32string_view text);

// The position of the first match at or after `from` (forward), or of the last match that
// ends at or before `from` (backward); -1 when there is none or the needle is empty.
int FindInText(std::u32string_view text, std::u32string_view needle, int from, bool forward,
               bool matchCase);

// True when `selected` is the needle (by the same rule as FindInText).
bool TextMatches(std::u32string_view selected, std::u32string_view needle, bool matchCase);

// Receives each replacement of ReplaceAllInText as it is made.
class ReplaceTarget {
public:
    virtual ~ReplaceTarget() = default;
    // Replace characters [start, end) by `text`.
    virtual void ReplaceRange(int start, int end, std::u32string_view text) = 0;
};

// Replaces every match of `needle` in `text` (kept up to date) from the start, telling the
// target each one. The search resumes after the inserted text, so a replacement that contains
// the needle is never searched again. `progress` (may be null) hears each match's position
// first and stops the loop when it answers false; the replacements made so far stay. Answers
// the number of replacements; nothing happens for an empty needle.
int ReplaceAllInText(std::u32string& text, std::u32string_view needle,
                     std::u32string_view replacement, bool matchCase, ReplaceTarget& target,
                     ProgressReporter* progress);

} // namespace qx
