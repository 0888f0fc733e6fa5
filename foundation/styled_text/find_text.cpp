/*
 * Finds and replaces text held as UTF-32, comparing position by position with optional case
 * folding. FindInText tries each possible start through MatchesAt, and ReplaceAllInText repeats
 * that search while it edits the text and tells a target of each edit.
 */
#include "foundation/styled_text/find_text.h"

#include <algorithm>

#include <unicode/uchar.h>

#include "foundation/tasks/progress.h"

namespace qx {
namespace {

bool SameCharacter(char32_t a, char32_t b, bool matchCase)
{
    if (a == b)
        return true;
    // This folding maps one character to one character, so a match is always as long as the needle
    // and "ß" does not match "ss".
    return !matchCase && u_foldCase(static_cast<UChar32>(a), U_FOLD_CASE_DEFAULT) ==
                             u_foldCase(static_cast<UChar32>(b), U_FOLD_CASE_DEFAULT);
}

bool MatchesAt(std::u32string_view text, std::u32string_view needle, std::size_t at, bool matchCase)
{
    if (at + needle.size() > text.size())
        return false;
    for (std::size_t i = 0; i < needle.size(); ++i) {
        if (!SameCharacter(text[at + i], needle[i], matchCase))
            return false;
    }
    return true;
}

} // namespace

std::u32string ExpandFindEscapes(std::u32string_view text)
{
    std::u32string out(text);
    const std::pair<char32_t, char32_t> escapes[] = {{U't', 9}, {U'l', 10}, {U'p', 13}};
    // One pass per escape. The characters put in are neither "^" nor an escape letter, so no pass
    // creates an escape for a later one; a "^" before anything else stays.
    for (const auto& [letter, character] : escapes) {
        std::u32string next;
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (out[i] == U'^' && i + 1 < out.size() && out[i + 1] == letter) {
                next.push_back(character);
                ++i;
            } else {
                next.push_back(out[i]);
            }
        }
        out = std::move(next);
    }
    return out;
}

int FindInText(std::u32string_view text, std::u32string_view needle, int from, bool forward,
               bool matchCase)
{
    const int size = static_cast<int>(text.size());
    const int length = static_cast<int>(needle.size());
    if (length == 0 || length > size)
        return -1;
    if (forward) {
        for (int at = std::max(from, 0); at + length <= size; ++at) {
            if (MatchesAt(text, needle, static_cast<std::size_t>(at), matchCase))
                return at;
        }
    } else {
        // From limits the end of the match, not its start. In "abab", searching "ab" backward from
        // 4 finds 2, and from 2 finds 0.
        for (int at = std::min(from, size) - length; at >= 0; --at) {
            if (MatchesAt(text, needle, static_cast<std::size_t>(at), matchCase))
                return at;
        }
    }
    return -1;
}

bool TextMatches(std::u32string_view selected, std::u32string_view needle, bool matchCase)
{
    return !needle.empty() && selected.size() == needle.size() &&
           MatchesAt(selected, needle, 0, matchCase);
}

int ReplaceAllInText(std::u32string& text, std::u32string_view needle,
                     std::u32string_view replacement, bool matchCase, ReplaceTarget& target,
                     ProgressReporter* progress)
{
    int count = 0;
    int from = 0;
    for (;;) {
        const int at = FindInText(text, needle, from, true, matchCase);
        if (at < 0)
            break;
        if (progress && !progress->UpdateProgress(at))
            break;
        const int end = at + static_cast<int>(needle.size());
        // Positions count the earlier replacements, so the target must apply each one at once.
        // Replacing "a" by "aba" in "aa" reports 0, then 3.
        target.ReplaceRange(at, end, replacement);
        // Needle and replacement must not be views into text, which changes here while both are
        // still in use.
        text.replace(static_cast<std::size_t>(at), needle.size(), replacement);
        from = at + static_cast<int>(replacement.size());
        ++count;
    }
    return count;
}

} // namespace qx
