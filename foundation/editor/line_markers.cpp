/*
 * Keeps a list of marked lines, each entry holding a line number, a text position and a set of
 * flag bits. The list is unsorted, has one entry per line and no entry with empty flags; lookups
 * and changes rely on this. Edits move the positions, and the line numbers are then derived again
 * from the model, so the model must already hold the new text when a change is reported.
 */
#include "foundation/editor/line_markers.h"

#include <algorithm>

namespace qx {

std::uint8_t KxLineMarkers::GetLineMarkers(int line) const
{
    for (const KxLineMarker& m : m_markers)
        if (m.line == line)
            return m.flags;
    return 0;
}

void KxLineMarkers::SetLineMarker(int line, std::uint8_t bits, KxMarkerOp op)
{
    // -1 stands for the line where the selection starts; any other line outside the text is
    // ignored.
    if (line == -1)
        line = m_model.LineFromPosition(m_model.GetSelection().start);
    if (line < 0 || line >= m_model.GetLineCount())
        return;
    auto it = std::find_if(m_markers.begin(), m_markers.end(),
                           [line](const KxLineMarker& m) { return m.line == line; });
    if (it != m_markers.end()) {
        switch (op) {
        case KxMarkerOp::clear:
            it->flags &= ~bits;
            break;
        case KxMarkerOp::set:
            it->flags |= bits;
            break;
        case KxMarkerOp::toggle:
            it->flags ^= bits;
            break;
        }
        // Dropping an entry whose last bit is gone keeps the list free of empty markers: toggling
        // bit 1 on flags 1 gives 0 and removes it.
        if (it->flags == 0)
            m_markers.erase(it);
    } else if (op != KxMarkerOp::clear && bits != 0) {
        m_markers.push_back({line, m_model.LineStart(line), bits});
    }
}

void KxLineMarkers::ClearLineMarkers(std::uint8_t bits)
{
    for (KxLineMarker& m : m_markers)
        m.flags &= ~bits;
    std::erase_if(m_markers, [](const KxLineMarker& m) { return m.flags == 0; });
}

// Does nothing while its kind is disabled. SetLineMarker and ClearLineMarkers make no such check,
// so the test belongs in these wrappers.
void KxLineMarkers::ToggleMarginMark(int line)
{
    if (IsMarkerKindEnabled(kx_marker::kMarginMark))
        SetLineMarker(line, kx_marker::kMarginMark, KxMarkerOp::toggle);
}

void KxLineMarkers::ToggleBookmark(int line)
{
    if (IsMarkerKindEnabled(kx_marker::kBookmark))
        SetLineMarker(line, kx_marker::kBookmark, KxMarkerOp::toggle);
}

void KxLineMarkers::SetBookmark(int line, bool on)
{
    if (IsMarkerKindEnabled(kx_marker::kBookmark))
        SetLineMarker(line, kx_marker::kBookmark, on ? KxMarkerOp::set : KxMarkerOp::clear);
}

void KxLineMarkers::ClearMarginMarks()
{
    if (IsMarkerKindEnabled(kx_marker::kMarginMark))
        ClearLineMarkers(kx_marker::kMarginMark);
}

void KxLineMarkers::ClearBookmarks()
{
    if (IsMarkerKindEnabled(kx_marker::kBookmark))
        ClearLineMarkers(kx_marker::kBookmark);
}

// Goes round the text from the caret line and stops one step short of it, so a bookmark on the
// caret line alone gives -1.
int KxLineMarkers::FindBookmark(bool forward) const
{
    const int count = m_model.GetLineCount();
    const int caret = m_model.LineFromPosition(m_model.GetSelection().start);
    for (int step = 1; step < count; ++step) {
        // Adding count corrects the negative remainder when searching backwards: with 10 lines,
        // caret 2 and step 5, -3 becomes 7.
        const int line = ((forward ? caret + step : caret - step) % count + count) % count;
        if (GetLineMarkers(line) & kx_marker::kBookmark)
            return line;
    }
    return -1;
}

// Deleting 10..20 leaves a mark at 10, moves 11 to 10, erases 12 to 19 and moves 25 to 15.
// Inserting at 10 pushes a mark at 10 along with its text. The answer tells whether more than one
// character changed, not whether markers did.
bool KxLineMarkers::OnTextChanged(bool deleted, KxPos from, KxPos to)
{
    if (from >= to)
        return false;
    const KxPos d = to - from;
    bool linesChanged = false;
    for (auto it = m_markers.begin(); it != m_markers.end();) {
        KxPos p = it->position;
        if (deleted) {
            if (from + 1 < p && p < to) {
                it = m_markers.erase(it);
                continue;
            }
            // A mark inside the deleted text goes to where the text joined, never before it.
            if (p >= to)
                p -= d;
            else if (p > from)
                p = from;
        } else if (p >= from) {
            p += d;
        }
        it->position = p;
        const int line = m_model.LineFromPosition(p);
        if (line != it->line) {
            it->line = line;
            linesChanged = true;
        }
        ++it;
    }
    // Merging waits until the loop is over because it erases entries from the list being walked.
    if (linesChanged)
        MergeSameLines();
    return d > 1;
}

// Old positions are kept as far as the new text reaches, then snapped to the start of their line.
void KxLineMarkers::OnTextReplaced()
{
    for (KxLineMarker& m : m_markers) {
        m.line = m_model.LineFromPosition(std::min(m.position, m_model.GetLength()));
        m.position = m_model.LineStart(m.line);
    }
    MergeSameLines();
}

// The earlier entry keeps its line and position and takes over the other's bits. After an erase j
// stays, since the next entry has moved into its place.
void KxLineMarkers::MergeSameLines()
{
    for (std::size_t i = 0; i < m_markers.size(); ++i)
        for (std::size_t j = i + 1; j < m_markers.size();) {
            if (m_markers[j].line == m_markers[i].line) {
                m_markers[i].flags |= m_markers[j].flags;
                m_markers.erase(m_markers.begin() + j);
            } else {
                ++j;
            }
        }
}

} // namespace qx
