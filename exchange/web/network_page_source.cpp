/*
 * Fetches one web page with libcurl and keeps its body, content type and error text for later
 * calls. Attach runs the transfer on a worker thread while the calling thread shows progress;
 * during the transfer they signal each other only through atomic flags, and the results are read
 * after the join. The other methods work from what Attach stored, so it has to come first. An
 * empty m_error stands for success, and a failure also empties the body.
 */
#include "exchange/web/network_page_source.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <memory>
#include <thread>

#include "foundation/messages/message_text.h"
#include "foundation/messages/messages.h"
#include "foundation/tasks/progress.h"
#include "foundation/text/text_edge.h"
#include "platform/prompt.h"
#include "resources/strings_web_import.h"

namespace qx {

namespace {

constexpr size_t kChunk = 32767;

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t\"'");
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\"'");
    return std::string(text.substr(first, last - first + 1));
}

bool IsWebAddress(const std::string& address)
{
    const std::string lower = Lower(address.substr(0, 8));
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

// The value of "charset=" in a text (a Content-Type, or the start of a page), lower case.
std::string CharsetIn(std::string_view text)
{
    const std::string lower = Lower(std::string(text));
    const size_t at = lower.find("charset=");
    if (at == std::string::npos)
        return {};
    // Eight is the length of "charset=". In 'text/html; charset="UTF-8"; x=1' the scan stops at
    // the second ";" and gives "utf-8", the quotes trimmed.
    const size_t start = at + 8;
    size_t end = start;
    while (end < lower.size() &&
           (std::isalnum(static_cast<unsigned char>(lower[end])) || lower[end] == '-' ||
            lower[end] == '_' || lower[end] == '"' || lower[end] == '\''))
        ++end;
    return Trimmed(std::string_view(lower).substr(start, end - start));
}

// What Attach shares with the libcurl callbacks. `body` points at m_body. `stop` is atomic because
// the calling thread sets it while the worker reads it; `tooLarge` is read only after the join.
struct Transfer {
    std::string* body;
    size_t maxBytes;
    bool tooLarge = false;
    std::atomic<bool> stop{false};
};

// libcurl calls this also while it waits for data, so a stop is noticed on a silent connection.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Transfer*>(user)->stop ? 1 : 0; // non-zero ends the transfer
}

size_t WriteBody(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // A body of exactly maxBytes still fits. Returning fewer bytes than were offered makes libcurl
    // end the transfer.
    if (transfer->body->size() + bytes > transfer->maxBytes) {
        transfer->tooLarge = true;
        return 0; // ends the transfer with a write error
    }
    transfer->body->append(data, bytes);
    return bytes;
}

constexpr int kMaxRedirects = 10;

bool StartsWithNoCase(const std::string& text, std::string_view start)
{
    return Lower(text.substr(0, start.size())) == start;
}

} // namespace

bool RedirectAllowed(const std::string& from, const std::string& to)
{
    if (StartsWithNoCase(to, "https://"))
        return true;
    return StartsWithNoCase(to, "http://") && !StartsWithNoCase(from, "https://");
}

std::string PageBytesToUtf8(std::string_view body, const std::string& contentType)
{
    // The server's charset wins over the page's own, which is looked for in the first 2048 bytes
    // only; the guess from the bytes comes last.
    std::string charset = CharsetIn(contentType);
    if (charset.empty())
        charset = CharsetIn(body.substr(0, 2048));
    if (charset.empty())
        charset = IsValidUtf8(body) ? "utf-8" : "windows-1252";
    std::string utf8;
    // A charset no converter knows reads as the Western code page, as browsers do.
    if (!CharsetBytesToUtf8(body, charset, utf8))
        CharsetBytesToUtf8(body, "windows-1252", utf8);
    return utf8;
}

bool NetworkPageSource::Attach(const std::string& address)
{
    if (!IsWebAddress(address))
        return false;
    m_address = address;
    m_body.clear();
    m_contentType.clear();
    m_error.clear();
    CURL* curl = curl_easy_init();
    if (!curl) {
        m_error = curl_easy_strerror(CURLE_FAILED_INIT);
        // True means only that the address is one for this source; the failure shows in Failed().
        return true;
    }
    // libcurl writes a zero-ended message here during the transfer, so the buffer has to outlive
    // it; filled with zeros, it reads as empty when nothing is written.
    std::string errorText(CURL_ERROR_SIZE, '\0');
    Transfer transfer{&m_body, m_options.maxBytes};
    m_stopped = false;
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed here, one by one, so that each is judged (RedirectAllowed).
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Quillex/5.0");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, m_options.connectTimeoutMs);
    // Less than 1 byte a second for stallTimeoutS seconds ends the transfer.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, m_options.stallTimeoutS);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText.data());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, m_options.totalTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // The progress callback is off by default; without this line OnProgress would not run and Stop
    // would have no effect.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    // The transfer runs apart; this thread keeps the windows alive and offers Stop.
    std::atomic<bool> done{false};
    CURLcode result = CURLE_OK;
    std::string refused; // a redirect not followed
    std::thread worker([&] {
        std::string current = address;
        for (int hops = 0;; ++hops) {
            // Drops the body of a redirect answer, so that only the last page is kept and the size
            // limit counts afresh for each hop.
            m_body.clear();
            curl_easy_setopt(curl, CURLOPT_URL, current.c_str());
            result = curl_easy_perform(curl);
            long code = 0;
            char* next = nullptr;
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
            // `next` belongs to the curl handle, so it is copied before the handle is used again.
            curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &next);
            // A 3xx answer without a target ends the loop as an ordinary result.
            if (result != CURLE_OK || code < 300 || code > 399 || !next)
                break;
            // `hops` counts the redirects already followed: at 10 a further one is an error.
            if (hops == kMaxRedirects) {
                result = CURLE_TOO_MANY_REDIRECTS;
                break;
            }
            if (!RedirectAllowed(current, next)) {
                refused = next;
                break;
            }
            current = next;
        }
        // Set last, when the results above are complete; it ends the waiting loop.
        done = true;
    });
    {
        const int64_t start = SteadyMilliseconds();
        const auto total = static_cast<int32_t>(m_options.totalTimeoutMs);
        std::unique_ptr<ProgressReporter> progress = MakeProgress(0, total, IDS_READING_PAGE);
        while (!done) {
            const auto elapsed =
                static_cast<int32_t>(std::min<int64_t>(SteadyMilliseconds() - start, total));
            // After a stop the window is no longer updated, but the loop goes on until the worker
            // has ended.
            if (!transfer.stop && !progress->UpdateProgress(elapsed))
                transfer.stop = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    worker.join();
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    const char* type = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
        m_contentType = type;
    curl_easy_cleanup(curl);
    // A stop and an oversized page can also leave an error in `result`, so these more telling
    // causes are tested first.
    if (transfer.stop) {
        m_stopped = true;
        m_error = "Stopped.";
    } else if (!refused.empty()) {
        m_error = LoadMessageText(IDS_REDIRECT_REFUSED, {TextArg(refused)});
    } else if (transfer.tooLarge) {
        m_error = "The page is larger than " + std::to_string(m_options.maxBytes >> 20) + " MB.";
    } else if (result != CURLE_OK) {
        errorText.resize(errorText.find('\0'));
        m_error = ValidUtf8(errorText.empty() ? curl_easy_strerror(result) : errorText);
    } else if (status >= 400) {
        m_error = "The server answered HTTP status " + std::to_string(status) + ".";
    }
    // Also drops the server's error page, so WriteContent has nothing to write after a failure.
    if (Failed())
        m_body.clear();
    return true;
}

bool NetworkPageSource::GetContentKind(int& kind)
{
    kind = Failed() ? kContentNone : NetworkContentKind(m_contentType);
    return true;
}

bool NetworkPageSource::WriteContent(std::FILE* file)
{
    if (m_body.empty())
        return false;
    // Converted afresh at each call, with m_body left as received.
    const std::string stored = PageBytesToUtf8(m_body, m_contentType);
    for (size_t at = 0; at < stored.size(); at += kChunk) {
        const size_t size = std::min(kChunk, stored.size() - at);
        if (std::fwrite(stored.data() + at, 1, size, file) != size)
            return false;
    }
    return true;
}

void NetworkPageSource::ReportError()
{
    if (Failed() && !m_stopped)
        MessageBoxById(IDS_PAGE_NOT_LOADED, {TextArg(m_address), TextArg(m_error)},
                       MB_OK | MB_ICONEXCLAMATION);
}

} // namespace qx
