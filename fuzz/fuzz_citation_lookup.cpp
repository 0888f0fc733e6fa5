// Citation lookup texts from a manuscript: every text parses to a tree or the parser's error,
// never a fault; the tree prints.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/search/citation_lookup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t length = 0;
    try {
        qx::CitationLookupParser parser(text);
        parser.Parse();
        length = parser.TakeResult()->ToString().size();
    } catch (const qx::CitationLookupError& error) {
        length = error.GetErrorMessage().size();
    }
    volatile size_t sink = length;
    (void)sink;
    return 0;
}
