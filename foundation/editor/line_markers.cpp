#include "foundation/editor/line_markers.h"

#include <algorithm>

namespace qx {

std::uint8_t KxLineMarkers::Get(int line) const
{
    for (const KxLineMarker& entry : m_entries)
        if (entry.line == line)
            return entry.flags;
    return 0;
}

bool KxLineMarkers::Set(const KxTextModel& model, int line, std::uint8_t bits,
                        KxMarkerOperation operation)
{
    if (line < 0 || line >= model.GetLineCount())
        return false;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->line != line)
            continue;
        switch (operation) {
        case KxMarkerOperation::kClear:
            it->flags &= static_cast<std::uint8_t>(~bits);
            break;
        case KxMarkerOperation::kSet:
            it->flags |= bits;
            break;
        case KxMarkerOperation::kToggle:
            it->flags ^= bits;
            break;
        }
        if (it->flags == 0)
            m_entries.erase(it);
        return true;
    }
    if (operation != KxMarkerOperation::kClear && bits != 0)
        m_entries.push_back({line, model.LineStart(line), bits});
    return true;
}

void KxLineMarkers::Clear(std::uint8_t bits)
{
    for (KxLineMarker& entry : m_entries)
        entry.flags &= static_cast<std::uint8_t>(~bits);
    std::erase_if(m_entries, [](const KxLineMarker& entry) { return entry.flags == 0; });
}

bool KxLineMarkers::TextChanged(const KxTextModel& model, bool deleted, KxPos from, KxPos to)
{
    if (to <= from)
        return false;
    const KxPos length = to - from;
    bool linesChanged = false;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        KxPos p = it->index;
        if (deleted) {
            if (from + 1 < p && p < to) {
                it = m_entries.erase(it);
                linesChanged = true;
                continue;
            }
            // A line start just after the deletion's first character joins the line there.
            if (from < p)
                p = p < to ? from : p - length;
        } else if (p >= from) {
            p += length;
        }
        it->index = p;
        const int line = model.LineFromPosition(p);
        if (line != it->line) {
            it->line = line;
            linesChanged = true;
        }
        ++it;
    }
    if (linesChanged)
        MergeSameLines();
    return linesChanged || length > 1;
}

void KxLineMarkers::TextReplaced(const KxTextModel& model)
{
    for (KxLineMarker& entry : m_entries) {
        entry.index = std::clamp(entry.index, KxPos{0}, model.GetLength());
        entry.line = model.LineFromPosition(entry.index);
    }
    MergeSameLines();
}

void KxLineMarkers::MergeSameLines()
{
    for (size_t i = 0; i < m_entries.size(); ++i) {
        for (size_t j = i + 1; j < m_entries.size();) {
            if (m_entries[j].line == m_entries[i].line) {
                m_entries[i].flags |= m_entries[j].flags;
                m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(j));
            } else {
                ++j;
            }
        }
    }
}

int KxLineMarkers::FindBookmark(int caretLine, int lineCount, bool forward) const
{
    int best = -1;
    // Distance in the search direction from the caret line, wrapping round.
    auto distance = [&](int line) {
        const int d = forward ? line - caretLine : caretLine - line;
        return d > 0 ? d : d + lineCount;
    };
    for (const KxLineMarker& entry : m_entries) {
        if (!(entry.flags & kx_marker::kBookmark) || entry.line == caretLine || entry.line < 0 ||
            entry.line >= lineCount)
            continue;
        if (best < 0 || distance(entry.line) < distance(best))
            best = entry.line;
    }
    return best;
}

} // namespace qx
