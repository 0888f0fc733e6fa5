// Style sources: any text read into a style either fills it or is refused with a
// StyleSourceError; nothing else may escape, and every template stored has runs covering it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "styles/output_style.h"
#include "styles/style_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string source(reinterpret_cast<const char*>(data), size);
    qx::OutputStyle style;
    try {
        qx::ReadStyleSource(source, style);
    } catch (const qx::StyleSourceError&) {
        return 0;
    }
    for (qx::ReferenceType type : style.EntryFormatTypes()) {
        qx::BibliographyEntryFormat entry;
        style.LoadEntryFormat(type, entry);
        if (entry.templateText.GetRuns().TotalLength() != entry.templateText.GetLength())
            std::abort();
    }
    return 0;
}
