/*
 * Looks up a run's format in a small list and, when it is new, builds its font description and
 * reads its metrics from the context. The entry found last is tried first, since neighbouring runs
 * often share a format.
 */
#include "output/print/font_cache.h"

#include "output/styled_format.h"

namespace qx {
namespace {

bool SameFormat(const FormatRun& a, const FormatRun& b)
{
    return a.styleBits == b.styleBits && a.pointSize == b.pointSize && a.charSet == b.charSet &&
           a.sourceSet == b.sourceSet && FaceNamesEqual(a.faceName, b.faceName);
}

} // namespace

const FontCache::Entry& FontCache::Get(DrawContext& context, const FormatRun& run, bool reduced)
{
    if (&context != m_context) {
        Clear();
        m_context = &context;
    }
    // Base fonts are shared by plain, superscript and subscript runs of one size.
    reduced = reduced && IsScriptRun(run);
    FormatRun key = run;
    key.length = 0;
    if (!reduced)
        key.styleBits &= ~(FormatRun::kSuperscript | FormatRun::kSubscript);
    // The bounds check also covers an empty cache, where m_last is 0.
    if (m_last < m_entries.size() && m_entries[m_last].reduced == reduced &&
        SameFormat(m_entries[m_last].key, key))
        return m_entries[m_last];
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].reduced == reduced && SameFormat(m_entries[i].key, key)) {
            m_last = i;
            return m_entries[i];
        }
    }
    Entry entry;
    entry.key = key;
    entry.reduced = reduced;
    entry.spec = FontSpecForRun(key, reduced);
    entry.metrics = context.GetMetrics(entry.spec);
    m_entries.push_back(std::move(entry));
    m_last = m_entries.size() - 1;
    // The reference points into the vector: a later Get that adds an entry or changes context can
    // invalidate it, so use it before asking again.
    return m_entries.back();
}

void FontCache::Clear()
{
    m_entries.clear();
    m_context = nullptr;
    m_last = 0;
}

} // namespace qx
