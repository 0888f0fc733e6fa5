/*
 * Builds the text that replaces a selection, with separators chosen from the single characters
 * just outside it. SpacedWord and JoinedTerm both get these from NeighboursOf and return only the
 * insertion, so the caller does the replacing.
 */
#include "app/search/search_text_insert.h"

#include <algorithm>

namespace qx {
namespace {

// The characters around the selection; 0 where the text starts or ends.
struct Neighbours {
    char before = 0;
    char after = 0;
};

Neighbours NeighboursOf(std::string_view text, int selStart, int selEnd)
{
    const int length = static_cast<int>(text.size());
    // selStart is clamped first because it is the lower bound for selEnd; a reversed selection
    // such as 5, 2 in ten bytes thus becomes empty at 5.
    selStart = std::clamp(selStart, 0, length);
    selEnd = std::clamp(selEnd, selStart, length);
    Neighbours n;
    if (selStart > 0)
        n.before = text[static_cast<size_t>(selStart - 1)];
    if (selEnd < length)
        n.after = text[static_cast<size_t>(selEnd)];
    return n;
}

} // namespace

std::string_view WordOfLine(std::string_view line)
{
    return line.substr(0, line.find('\t'));
}

std::string SpacedWord(std::string_view text, int selStart, int selEnd, std::string_view word)
{
    const Neighbours n = NeighboursOf(text, selStart, selEnd);
    std::string out;
    if (n.before != 0 && n.before != ' ')
        out += ' ';
    out += word;
    if (n.after != 0 && n.after != ' ')
        out += ' ';
    return out;
}

std::string JoinedTerm(std::string_view text, int selStart, int selEnd, std::string_view term)
{
    const Neighbours n = NeighboursOf(text, selStart, selEnd);
    std::string out;
    // With the caret after "x", the term y becomes , "y" and the text then reads "x", "y".
    if (n.before == '"')
        out += ", ";
    else if (n.before != 0 && n.before != ' ')
        out += ' ';
    out += '"';
    out += term;
    out += '"';
    if (n.after == '"')
        out += ", ";
    else if (n.after != 0 && n.after != ' ')
        out += ' ';
    return out;
}

} // namespace qx
