// NetworkPageSource: a page read from the network with an HTTP GET (libcurl), standing where
// the browser's network object stood. Only http and https, also for redirects (at most 10,
// each judged by RedirectAllowed: a redirect elsewhere is a failure that names where it led);
// a connection time-out, a stall time-out, an overall time limit and a size cap bound the wait
// and the memory. The transfer runs on a thread of its own while the calling (main) thread
// shows a progress window with Stop (MakeProgress, IDS_READING_PAGE) and goes on handling events;
// Stop ends the transfer at once. A transport error or an HTTP status of 400 and above is a failure
// whose text ReportError shows; a stop is a failure without a message. The content is handed on in
// UTF-8, converted from the charset of its Content-Type or its <meta> element, or, with neither,
// taken as UTF-8 when it is valid UTF-8 and else as Windows-1252.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "exchange/web/browser_link.h"

namespace qx {

struct PageFetchOptions {
    long connectTimeoutMs = 15000;
    long stallTimeoutS = 30;
    size_t maxBytes = size_t{16} << 20;
    long totalTimeoutMs = 120000; // the whole transfer, however slowly the bytes come
};

class NetworkPageSource : public BrowserPageSource {
public:
    explicit NetworkPageSource(PageFetchOptions options = {}) : m_options(options) {}

    // Fetches the page; false only for an address that is not http or https.
    bool Attach(const std::string& address) override;
    void Detach() override {}
    bool GetContentKind(int& kind) override;
    bool WriteContent(std::FILE* file) override;
    void ReportError() override;
    bool Failed() const override { return !m_error.empty(); }
    // The user pressed Stop while the page was read.
    bool Stopped() const { return m_stopped; }

    const std::string& GetContentType() const { return m_contentType; }
    // Why the page could not be read (UTF-8); empty when it was.
    const std::string& GetErrorText() const { return m_error; }

private:
    PageFetchOptions m_options;
    std::string m_address;
    std::string m_contentType;
    std::string m_body;
    std::string m_error;
    bool m_stopped = false;
};

// Whether a page at `from` may send the reader on to `to`: only to http and https, and from an
// https address only to https, so that a page asked for over a secure connection is never read
// over one that is not.
bool RedirectAllowed(const std::string& from, const std::string& to);

// `body` as UTF-8, by the charset of `contentType` or of the page itself.
std::string PageBytesToUtf8(std::string_view body, const std::string& contentType);

} // namespace qx
