/*
 * Works out which page the user is looking at and picks the object its content is read from.
 * GetCurrentBrowserURL asks three finders in turn and stops at the first that fills in an address;
 * CreatePageSource likewise prefers a registered window to a fetch from the network. Both begin
 * with the process-wide window list kept by RegisterBrowserWindow and UnregisterBrowserWindow.
 * That list holds plain pointers it does not own, so an attached page source looks its window up
 * again before reading from it.
 */
#include "exchange/web/browser_link.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "exchange/web/network_page_source.h"
#include "foundation/browser/netscape_dde_client.h"

namespace qx {

namespace {

std::vector<BrowserWindow*>& Windows()
{
    static std::vector<BrowserWindow*> windows;
    return windows;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A finder writes `address` only when it returns true, so a failed one leaves the caller's text
// untouched for the next.
class BrowserUrlFinder {
public:
    virtual ~BrowserUrlFinder() = default;
    virtual bool GetCurrentURL(std::string& address) = 0;
};

// The program's own browser windows: the first that shows an HTML page.
class BrowserWindowUrlFinder : public BrowserUrlFinder {
public:
    bool GetCurrentURL(std::string& address) override
    {
        for (const BrowserWindow* window : Windows()) {
            if (WindowContentKind(window->GetMimeType()) == kContentHtml) {
                address = window->GetAddress();
                return true;
            }
        }
        return false;
    }
};

// A browser serving the DDE functions: the address of its current window.
class NetscapeUrlFinder : public BrowserUrlFinder {
public:
    bool GetCurrentURL(std::string& address) override
    {
        std::string found, title;
        // An answer with an empty address counts as none, which lets the search go on to the
        // clipboard.
        if (!m_client.GetWindowInfo(kDdeAnyWindow, found, title) || found.empty())
            return false;
        address = found;
        return true;
    }

private:
    NetscapeDdeClient m_client;
};

// An address copied from a browser's address bar.
class ClipboardUrlFinder : public BrowserUrlFinder {
public:
    bool GetCurrentURL(std::string& address) override
    {
        const std::optional<std::string> text = ClipboardTextSlot().Get()();
        const std::optional<std::string> found =
            text ? AddressOnClipboardText(*text) : std::nullopt;
        if (!found)
            return false;
        address = *found;
        return true;
    }
};

// The page of one of the program's browser windows.
class BrowserWindowPageSource : public BrowserPageSource {
public:
    bool Attach(const std::string& address) override
    {
        const std::string wanted = Lower(address);
        for (BrowserWindow* window : Windows()) {
            if (Lower(window->GetAddress()) == wanted) {
                m_window = window;
                return true;
            }
        }
        return false;
    }
    void Detach() override { m_window = nullptr; }
    bool GetContentKind(int& kind) override
    {
        if (!Present())
            return false;
        kind = WindowContentKind(m_window->GetMimeType());
        return true;
    }
    bool WriteContent(std::FILE* file) override
    {
        if (!Present())
            return false;
        int kind = kContentNone;
        GetContentKind(kind);
        // An HTML page is asked for as source first; when that comes back empty, its text is taken
        // instead.
        std::string content = m_window->GetContent(kind == kContentHtml);
        if (content.empty())
            content = m_window->GetContent(false);
        return std::fwrite(content.data(), 1, content.size(), file) == content.size();
    }
    void ReportError() override {}

private:
    // The window may have closed since it was attached.
    bool Present() const
    {
        // Only the pointer's value is compared with the list; it is not followed until found
        // there, since a closed window's pointer would dangle.
        return m_window &&
               std::find(Windows().begin(), Windows().end(), m_window) != Windows().end();
    }
    BrowserWindow* m_window = nullptr;
};

} // namespace

void RegisterBrowserWindow(BrowserWindow* window)
{
    Windows().push_back(window);
}

void UnregisterBrowserWindow(BrowserWindow* window)
{
    // Removes each entry equal to the pointer; one that was never registered changes nothing.
    std::erase(Windows(), window);
}

ServiceSlot<ClipboardTextReader>& ClipboardTextSlot()
{
    static ServiceSlot<ClipboardTextReader> slot("readClipboardText");
    return slot;
}

std::optional<std::string> AddressOnClipboardText(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::nullopt;
    const size_t last = text.find_last_not_of(" \t\r\n");
    std::string address = text.substr(first, last - first + 1);
    const std::string lower = Lower(address.substr(0, 8));
    if (lower.rfind("http://", 0) != 0 && lower.rfind("https://", 0) != 0)
        return std::nullopt;
    // Index 4 follows "http": an "s" there means a scheme of 8 characters, a ":" one of 7. An
    // address that is the scheme alone is refused below.
    const size_t scheme = lower[4] == 's' ? 8 : 7;
    if (address.size() <= scheme)
        return std::nullopt;
    const bool clean = std::none_of(address.begin(), address.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
    });
    if (!clean)
        return std::nullopt;
    return address;
}

int WindowContentKind(const std::string& mimeType)
{
    const std::string lower = Lower(mimeType);
    // "text/html" contains both words, so "html" must be tested first. "application/xhtml+xml"
    // counts as HTML too.
    if (lower.find("html") != std::string::npos)
        return kContentHtml;
    return lower.find("text") != std::string::npos ? kContentText : kContentNone;
}

int NetworkContentKind(const std::string& contentType)
{
    // Without a ";" find gives npos and substr keeps the whole text. "Text/HTML; charset=utf-8"
    // becomes "text/html".
    std::string type = Lower(contentType.substr(0, contentType.find(';')));
    type.erase(
        std::remove_if(type.begin(), type.end(), [](char c) { return c == ' ' || c == '\t'; }),
        type.end());
    if (type == "text/html")
        return kContentHtml;
    return type.rfind("text/", 0) == 0 ? kContentText : kContentNone;
}

bool GetCurrentBrowserURL(std::string& address)
{
    if (BrowserWindowUrlFinder().GetCurrentURL(address))
        return true;
    if (NetscapeUrlFinder().GetCurrentURL(address))
        return true;
    return ClipboardUrlFinder().GetCurrentURL(address);
}

std::unique_ptr<BrowserPageSource> CreatePageSource(const std::string& address)
{
    std::unique_ptr<BrowserPageSource> source = std::make_unique<BrowserWindowPageSource>();
    if (source->Attach(address))
        return source;
    // Attach fetches the page before it returns and is true even when the fetch fails, so the
    // caller has to ask Failed().
    source = std::make_unique<NetworkPageSource>();
    if (source->Attach(address))
        return source;
    return nullptr;
}

} // namespace qx
