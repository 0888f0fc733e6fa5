/*
 * Holds a document as one string, with a parallel vector of colour classes and a table of line
 * start offsets. Replace and SetAllText change the text, and both bring the classes and the line
 * table back in step before they return. The line queries rely on that table, and incoming
 * positions are clamped or answered with a default when out of range.
 */
#include "tests/foundation/memory_text_model.h"

#include <algorithm>

namespace qx {

KxMemoryTextModel::KxMemoryTextModel(std::string_view text)
{
    SetAllText(text);
}

// The length itself is a valid result, since a caret may stand after the last character.
KxPos KxMemoryTextModel::Clamp(KxPos position) const
{
    return std::clamp<KxPos>(position, 0, GetLength());
}

void KxMemoryTextModel::IndexLines()
{
    // Entry 0 is there even for an empty text, so there is always at least one line. Each '\r' and
    // each '\n' ends a line by itself: "a\r\nb" gets the starts 0, 2 and 3.
    m_lineStarts.assign(1, 0);
    for (std::size_t i = 0; i < m_text.size(); ++i)
        if (m_text[i] == '\n' || m_text[i] == '\r')
            m_lineStarts.push_back(static_cast<KxPos>(i + 1));
}

std::string KxMemoryTextModel::GetTextRange(KxPos from, KxPos to) const
{
    from = Clamp(from);
    to = Clamp(to);
    return to <= from ? std::string() : m_text.substr(from, to - from);
}

void KxMemoryTextModel::SetSelection(KxPos start, KxPos end)
{
    start = Clamp(start);
    end = Clamp(end);
    m_selection = {std::min(start, end), std::max(start, end)};
}

int KxMemoryTextModel::LineFromPosition(KxPos position) const
{
    position = Clamp(position);
    auto it = std::upper_bound(m_lineStarts.begin(), m_lineStarts.end(), position);
    return static_cast<int>(it - m_lineStarts.begin()) - 1;
}

KxPos KxMemoryTextModel::LineStart(int line) const
{
    if (line < 0)
        return 0;
    if (line >= GetLineCount())
        return GetLength();
    return m_lineStarts[line];
}

KxPos KxMemoryTextModel::LineLength(int line) const
{
    if (line < 0 || line >= GetLineCount())
        return 0;
    KxPos start = m_lineStarts[line];
    // The -1 leaves out the line break character; the last line has none.
    KxPos next = line + 1 < GetLineCount() ? m_lineStarts[line + 1] - 1 : GetLength();
    return next - start;
}

void KxMemoryTextModel::Replace(KxPos from, KxPos to, std::string_view text)
{
    from = Clamp(from);
    // An end before the start turns the call into an insertion at `from`.
    to = std::max(from, Clamp(to));
    ++m_replaces;
    m_text.replace(from, to - from, text);
    // Erasing and inserting the same ranges as in the text keeps one class per character; new text
    // starts in class 0.
    m_classes.erase(m_classes.begin() + from, m_classes.begin() + to);
    m_classes.insert(m_classes.begin() + from, text.size(), 0);
    IndexLines();
    KxPos caret = from + static_cast<KxPos>(text.size());
    m_selection = {caret, caret};
}

void KxMemoryTextModel::SetAllText(std::string_view text)
{
    m_text.assign(text);
    m_classes.assign(m_text.size(), 0);
    IndexLines();
    m_selection = {};
}

void KxMemoryTextModel::SetColourClass(KxPos from, KxPos to, int colourClass)
{
    from = Clamp(from);
    to = Clamp(to);
    for (KxPos i = from; i < to; ++i)
        m_classes[i] = static_cast<unsigned char>(colourClass);
}

int KxMemoryTextModel::GetColourClass(KxPos position) const
{
    return position >= 0 && position < GetLength() ? m_classes[position] : 0;
}

std::string KxMemoryTextModel::ColourDigits() const
{
    std::string digits;
    // Readable as digits for classes 0 to 9 only; 10 would come out as ':'.
    for (unsigned char c : m_classes)
        digits += static_cast<char>('0' + c);
    return digits;
}

} // namespace qx
