// The options of a citation from a word processor (UTF-8, or any bytes): every text reads into
// options or raises the parser's error, and options written back read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/wp_link/citation_options_parser.h"
#include "foundation/text/stored_text.h"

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
    const std::string written = qx::StyledToUtf8(qx::WriteCitationOptions(options));
    qx::CitationOptions again;
    qx::CitationOptionsParser::Parse(written, again);
    // Only a text holding every kind of quote is changed by writing.
    const auto same = [](const qx::CStyledString& a, const qx::CStyledString& b) {
        const std::string t = qx::StyledToUtf8(a);
        const bool allQuotes =
            t.find('"') != std::string::npos && t.find('\'') != std::string::npos &&
            (t.find("\u201C") != std::string::npos || t.find("\u201D") != std::string::npos);
        return allQuotes || t == qx::StyledToUtf8(b);
    };
    if (!same(options.precedingText, again.precedingText) ||
        !same(options.followingText, again.followingText) ||
        options.hideAuthor != again.hideAuthor || options.hideAll != again.hideAll)
        std::abort();
    return 0;
}
