#include "foundation/editor/block_markers.h"

#include <algorithm>

namespace qx {

namespace {

// The spans that pairs colour as comment: opener start to closer end. With links left from an
// earlier pairing (markers removed or moved since), a closer whose opener is gone covered at
// most kMaxBlockPairSpan before it, an inner opener whose opener is gone covered back to the
// previous marker, and an opener whose closer is gone covered at most kMaxBlockPairSpan after.
std::vector<KxRange> PairedSpans(const KxBlockMarkerList& markers)
{
    std::vector<KxRange> spans;
    KxPos open = -1;
    KxPos previousEnd = 0;
    const auto reach = [&](KxPos to) {
        return std::max({KxPos(0), to - kMaxBlockPairSpan, previousEnd});
    };
    for (const KxBlockMarker& m : markers) {
        if (m.link == 0) {
            open = -1;
        } else if (m.opens && open < 0) {
            if (m.link > 1 && reach(m.start) < m.start)
                spans.push_back({reach(m.start), m.start});
            open = m.start;
        } else if (!m.opens) {
            spans.push_back({open >= 0 ? open : reach(m.start + m.length), m.start + m.length});
            open = -1;
        }
        previousEnd = m.start + m.length;
    }
    if (open >= 0)
        spans.push_back({open, open + 2 * kMaxBlockPairSpan});
    // Spans from stale links may touch or overlap; keep them ordered and apart.
    std::sort(spans.begin(), spans.end(),
              [](const KxRange& a, const KxRange& b) { return a.start < b.start; });
    std::vector<KxRange> merged;
    for (const KxRange& r : spans) {
        if (!merged.empty() && r.start <= merged.back().end)
            merged.back().end = std::max(merged.back().end, r.end);
        else
            merged.push_back(r);
    }
    return merged;
}

bool Covered(const std::vector<KxRange>& spans, KxPos position)
{
    auto it = std::upper_bound(spans.begin(), spans.end(), position,
                               [](KxPos p, const KxRange& r) { return p < r.start; });
    return it != spans.begin() && position < std::prev(it)->end;
}

// Calls recolour over the characters whose comment coverage differs between the two span
// lists, in pieces of at most kMaxBlockPairSpan.
void RecolourDifference(const std::vector<KxRange>& before, const std::vector<KxRange>& after,
                        const KxRecolourFn& recolour)
{
    std::vector<KxPos> edges;
    for (const auto* list : {&before, &after})
        for (const KxRange& r : *list) {
            edges.push_back(r.start);
            edges.push_back(r.end);
        }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        KxPos from = edges[i];
        KxPos to = edges[i + 1];
        if (Covered(before, from) == Covered(after, from))
            continue;
        for (KxPos piece = from; piece < to; piece += kMaxBlockPairSpan)
            recolour(piece, std::min(to, piece + kMaxBlockPairSpan));
    }
}

} // namespace

void UpdateBlockMarkers(KxBlockMarkerList& markers, bool deleted, KxPos start, KxPos end,
                        KxPos rescanFrom, KxPos rescanTo, const KxRescanFn& rescan)
{
    if (start >= end)
        return;
    const KxPos d = end - start;
    if (deleted) {
        std::erase_if(markers, [&](const KxBlockMarker& m) {
            return m.start <= end && m.start + m.length > start;
        });
        for (KxBlockMarker& m : markers)
            if (m.start >= end)
                m.start -= d;
    } else {
        std::erase_if(markers, [&](const KxBlockMarker& m) {
            return m.start < start && start < m.start + m.length;
        });
        for (KxBlockMarker& m : markers)
            if (m.start >= start)
                m.start += d;
    }
    if (rescanFrom >= rescanTo || !rescan)
        return;
    KxBlockMarkerList found = rescan(rescanFrom, rescanTo);
    // Markers of the span that the scan no longer finds (a delimiter that became part of a
    // string or line comment) go; those it finds again keep their pairing.
    std::erase_if(markers, [&](const KxBlockMarker& m) {
        if (m.start < rescanFrom || m.start >= rescanTo)
            return false;
        return std::none_of(found.begin(), found.end(), [&](const KxBlockMarker& f) {
            return f.start == m.start && f.opens == m.opens;
        });
    });
    for (const KxBlockMarker& f : found) {
        auto it = std::lower_bound(
            markers.begin(), markers.end(), f.start,
            [](const KxBlockMarker& m, KxPos position) { return m.start < position; });
        if (it != markers.end() && it->start == f.start)
            continue;
        markers.insert(it, f);
    }
}

void LinkBlockMarkers(KxBlockMarkerList& markers, const KxRecolourFn& recolour)
{
    const std::vector<KxRange> before = recolour ? PairedSpans(markers) : std::vector<KxRange>{};
    const int count = static_cast<int>(markers.size());
    int open = -1;
    for (int i = 0; i < count; ++i) {
        KxBlockMarker& m = markers[i];
        if (m.opens) {
            if (open < 0)
                open = i; // the first opener wins; later ones are linked with the pair
            continue;
        }
        if (open < 0) {
            m.link = 0;
            continue;
        }
        const bool pairs = m.start - markers[open].start < kMaxBlockPairSpan;
        for (int k = open; k < i; ++k)
            markers[k].link = pairs ? k - open + 1 : 0;
        m.link = pairs ? i - open : 0;
        open = -1;
    }
    if (open >= 0)
        for (int k = open; k < count; ++k)
            markers[k].link = 0;
    if (recolour)
        RecolourDifference(before, PairedSpans(markers), recolour);
}

void BlankUnpairedMarkers(const KxBlockMarkerList& markers, KxPos base, std::u16string& text)
{
    const KxPos end = base + static_cast<KxPos>(text.size());
    for (const KxBlockMarker& m : markers) {
        if (m.link != 0 || m.start < base || m.start + m.length > end)
            continue;
        for (KxPos i = 0; i < m.length; ++i)
            text[m.start - base + i] = u' ';
    }
}

void ForcePairedComments(const KxBlockMarkerList& markers, KxPos base,
                         std::vector<std::uint16_t>& flags)
{
    const KxPos end = base + static_cast<KxPos>(flags.size());
    KxPos open = -1;
    for (const KxBlockMarker& m : markers) {
        if (m.link == 0) {
            open = -1;
        } else if (m.opens) {
            if (open < 0)
                open = m.start;
        } else if (open >= 0) {
            for (KxPos i = std::max(open, base); i < std::min(m.start + m.length, end); ++i)
                flags[i - base] = 0x0002;
            open = -1;
        }
    }
}

} // namespace qx
