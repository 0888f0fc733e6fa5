// FontCache: the font and metrics of each character format met during one print or preview
// run, made once per format and found again by the run's style bits, point size, face (without
// regard to case) and character set. The metrics belong to the DrawContext they were read
// from; asking through another context empties the cache first.
#pragma once

#include <vector>

#include "output/print/draw_context.h"

namespace qx {

class FontCache {
public:
    struct Entry {
        FormatRun key; // length unused
        bool reduced = false;
        FontSpec spec;
        FontMetrics metrics;
    };

    // The entry for the run's format; `reduced` as in FontSpecForRun.
    const Entry& Get(DrawContext& context, const FormatRun& run, bool reduced);
    void Clear();

private:
    std::vector<Entry> m_entries;
    DrawContext* m_context = nullptr;
    std::size_t m_last = 0;
};

} // namespace qx
