// The browser link: finds the address of the page a browser shows, and reads a page's
// content into a file for the web page import.
//
// Finding the page shown (GetCurrentBrowserURL) asks, in order: the program's own browser
// windows (a process-wide list; the first that shows an HTML page), a browser answering the
// DDE functions (its window 0xFFFFFFFF, foundation/browser/netscape_dde_client.h), and last the
// clipboard: an http or https address copied from a browser's address bar.
//
// A page source (CreatePageSource) is the program's browser window showing that address
// (compared without regard to case) when there is one, else the network: the page is
// fetched with an HTTP GET.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/service_slot.h"
#include "resources/strings_web_import.h"

namespace qx {

// Content kinds of a page.
inline constexpr int kContentNone = -1;
inline constexpr int kContentHtml = 0;
inline constexpr int kContentText = 1;

class BrowserPageSource {
public:
    virtual ~BrowserPageSource() = default;
    // Takes the page of `address`; false when this source cannot give it.
    virtual bool Attach(const std::string& address) = 0;
    virtual void Detach() = 0;
    // The page's kind (kContentHtml, kContentText, kContentNone); false when it cannot be told.
    virtual bool GetContentKind(int& kind) = 0;
    // Writes the content (Windows-1252 bytes) into `file`; false when there is none.
    virtual bool WriteContent(std::FILE* file) = 0;
    // Shows the reason of a failure, when the source knows one.
    virtual void ReportError() = 0;
    // True when loading failed (ReportError then has something to say).
    virtual bool Failed() const { return false; }
};

// A browser window of this program, as the link sees it.
class BrowserWindow {
public:
    virtual ~BrowserWindow() = default;
    virtual std::string GetAddress() const = 0;
    // The MIME type of the document shown ("text/html", ...).
    virtual std::string GetMimeType() const = 0;
    // The document's source (for HTML) or its text.
    virtual std::string GetContent(bool html) const = 0;
};
// The window list, in the order windows were registered. Windows unregister before they go.
void RegisterBrowserWindow(BrowserWindow* window);
void UnregisterBrowserWindow(BrowserWindow* window);

// The text on the clipboard (UTF-8), read by the program's windows (exchange_services.h); none
// when it holds none.
using ClipboardTextReader = std::function<std::optional<std::string>()>;
ServiceSlot<ClipboardTextReader>& ClipboardTextSlot();

// The address of the page shown in an open browser; false, without a message, when none is
// found.
bool GetCurrentBrowserURL(std::string& address);
// A page source attached to the page of `address`; null when none can take it.
std::unique_ptr<BrowserPageSource> CreatePageSource(const std::string& address);

// A clipboard text that is one http or https address (blanks around it allowed), else none.
std::optional<std::string> AddressOnClipboardText(const std::string& text);

// The kind of a MIME type as a browser window reports it: containing "html" HTML, else
// containing "text" text, else none (without regard to case).
int WindowContentKind(const std::string& mimeType);
// The kind of a Content-Type the network answers: exactly "text/html" HTML, another "text/..."
// text, else none (parameters and case ignored).
int NetworkContentKind(const std::string& contentType);

} // namespace qx
