// Web pages shown in the web page import: any bytes render without reading past the page,
// every run written is whole, and the title stays within a field's size.
#include "app/web_import/html_import_parser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "output/styled_output_sink.h"

namespace {

class CountingSink : public qx::StyledOutputSink {
public:
    void WriteRun(const char* text, int length) override
    {
        if (length <= 0)
            std::abort();
        total += static_cast<size_t>(length);
        for (int i = 0; i < length; ++i)
            check ^= static_cast<unsigned char>(text[i]);
    }
    size_t total = 0;
    unsigned check = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view page(reinterpret_cast<const char*>(data), size);
    CountingSink html;
    const std::string title = qx::RenderHtmlPage(page, html, qx::PageFont{});
    if (title.size() > 32000)
        std::abort();
    CountingSink text;
    qx::ReadPlainTextPage(page, text, qx::PageFont{});
    if (text.total > size + 1)
        std::abort();
    return 0;
}
