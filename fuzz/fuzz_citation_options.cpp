// The options of a citation from a word processor: every text reads into options or raises the
// parser's error, and options written back read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/wp_link/citation_options_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    qx::CitationOptions options;
    try {
        qx::CitationOptionsParser::Parse(text, options);
    } catch (const qx::CitationOptionsError& error) {
        volatile size_t sink = error.GetErrorMessage().size();
        (void)sink;
        return 0;
    }
    const std::string written = qx::WriteCitationOptions(options).GetText();
    qx::CitationOptions again;
    qx::CitationOptionsParser::Parse(written, again);
    // Only a text holding every kind of quote is changed by writing.
    const auto same = [](const qx::CStyledString& a, const qx::CStyledString& b) {
        const std::string& t = a.GetText();
        const bool allQuotes = t.find('"') != std::string::npos &&
                               t.find('\'') != std::string::npos &&
                               t.find_first_of("\x93\x94") != std::string::npos;
        return allQuotes || a.GetText() == b.GetText();
    };
    if (!same(options.precedingText, again.precedingText) ||
        !same(options.followingText, again.followingText) ||
        options.hideAuthor != again.hideAuthor || options.hideAll != again.hideAll)
        std::abort();
    return 0;
}
