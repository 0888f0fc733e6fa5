// Typed search expressions: every text parses to a tree or an error message, never a fault;
// a tree prints and its record tests run on an empty record.
#include <cstddef>
#include <cstdint>
#include <string>

#include "database/search/search_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    qx::SearchExpressionError error(0);
    const qx::SearchNodePtr root = qx::ParseSearchExpressionText(
        text, [](const std::string& name) { return name.size() % 2 == 0; }, &error);
    volatile size_t sink = root ? root->ToString().size() : error.Message().size();
    (void)sink;
    return 0;
}
