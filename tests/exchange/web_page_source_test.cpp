/*
 * Checks how a web page is found and read for import. Page sources run against a server in the
 * test's own process and are asked for content kind, bytes and error text, also where time, size
 * or redirects go past their limits. The last test follows the search for a current address
 * through open browser windows, DDE and the clipboard, with a fake for each. Progress reporter,
 * clipboard reader, DDE transport and window list are set for the whole process, and the code
 * under test uses whatever is installed when it runs.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "exchange/web/browser_link.h"
#include "exchange/web/network_page_source.h"
#include "foundation/browser/dde_arguments.h"
#include "foundation/browser/dde_transport.h"
#include "foundation/browser/netscape_dde_client.h"
#include "foundation/foundation_services.h"
#include "foundation/tasks/progress.h"
#include "platform/prompt.h"
#include "tests/exchange/local_http_server.h"

namespace qx {
namespace {

// Returns what the source writes, by way of a temporary file that is deleted when closed. The
// length is the file position right after writing, so nothing may move it before ftell. The file
// is open in binary mode, so position and byte count agree.
std::string Written(BrowserPageSource& source)
{
    std::FILE* file = std::tmpfile();
    EXPECT_TRUE(source.WriteContent(file));
    std::string text(static_cast<size_t>(std::ftell(file)), '\0');
    std::rewind(file);
    EXPECT_EQ(std::fread(text.data(), 1, text.size(), file), text.size());
    std::fclose(file);
    return text;
}

// The 0 is the server's delay, so these pages come at once; the slow server further down has 20000
// in the same place.
test::HttpPage Answer(std::string body, std::string type, int status = 200,
                      std::string headers = {})
{
    return {{status, std::move(body), 0}, std::move(type), std::move(headers)};
}

TEST(WebPageSource, ContentKinds)
{
    // Type names are matched without regard to case or to a charset behind them. The two ways of
    // reading differ in one row: XHTML counts as HTML in a browser window and as nothing usable
    // from the network.
    struct Case {
        const char* type;
        int network;
        int window;
    };
    const Case cases[] = {
        {"text/html", kContentHtml, kContentHtml},
        {"Text/HTML; charset=UTF-8", kContentHtml, kContentHtml},
        {"text/plain", kContentText, kContentText},
        {"text/xml", kContentText, kContentText},
        {"application/xhtml+xml", kContentNone, kContentHtml},
        {"image/gif", kContentNone, kContentNone},
        {"", kContentNone, kContentNone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NetworkContentKind(c.type), c.network) << c.type;
        EXPECT_EQ(WindowContentKind(c.type), c.window) << c.type;
    }
}

TEST(WebPageSource, NetworkPagesFromTheLoopbackServer)
{
    test::LocalHttpServer server([](const std::string& target) -> test::HttpPage {
        if (target == "/page")
            return Answer("<title>Caf\xC3\xA9</title>", "text/html; charset=utf-8");
        if (target == "/latin")
            return Answer("caf\xE9", "text/plain; charset=iso-8859-1");
        // The header names no charset here, so the one in the page has to be used. Read as Latin
        // text, the three bytes of the dash would come out as three characters.
        if (target == "/meta")
            return Answer("<meta charset=\"utf-8\">\xE2\x80\x93", "text/html");
        if (target == "/image")
            return Answer("GIF89a", "image/gif");
        if (target == "/moved")
            return Answer("", "text/html", 302, "Location: /page\r\n");
        if (target == "/elsewhere")
            return Answer("", "text/html", 302, "Location: file:///etc/passwd\r\n");
        if (target == "/loop")
            return Answer("", "text/html", 301, "Location: /loop\r\n");
        if (target == "/big")
            return Answer(std::string(3000, 'x'), "text/plain");
        return Answer("gone", "text/html", 404);
    });
    struct Case {
        const char* path;
        int kind;
        const char* content; // null: loading failed
    };
    const Case cases[] = {
        // Handed on in UTF-8 whatever the page's own charset.
        {"page", kContentHtml, "<title>Caf\xC3\xA9</title>"},
        {"latin", kContentText, "caf\xC3\xA9"},
        {"meta", kContentHtml, "<meta charset=\"utf-8\">\xE2\x80\x93"},
        {"image", kContentNone, "GIF89a"},
        {"moved", kContentHtml, "<title>Caf\xC3\xA9</title>"},
        {"elsewhere", kContentNone, nullptr}, // redirects stay on http and https
        {"loop", kContentNone, nullptr},      // at most ten of them
        {"missing", kContentNone, nullptr},
        {"big", kContentNone, nullptr}, // past the size cap
    };
    for (const Case& c : cases) {
        NetworkPageSource source(PageFetchOptions{2000, 5, 2048});
        // Attach is true even for the pages that fail to load; Failed tells how the loading went.
        // False is for an address it does not take at all, such as file or ftp.
        ASSERT_TRUE(source.Attach(server.Root() + c.path)) << c.path;
        // A start value that is no answer, so a failed page has to set kContentNone itself.
        int kind = 99;
        EXPECT_TRUE(source.GetContentKind(kind));
        EXPECT_EQ(kind, c.kind) << c.path;
        EXPECT_EQ(source.Failed(), c.content == nullptr) << c.path << source.GetErrorText();
        if (c.content) {
            EXPECT_EQ(Written(source), c.content) << c.path;
        }
    }

    ScriptedPrompt prompt;
    NetworkPageSource missing;
    missing.Attach(server.Root() + "missing");
    missing.ReportError();
    ASSERT_EQ(prompt.Shown().size(), 1u);
    EXPECT_NE(prompt.Shown()[0].text.find("404"), std::string::npos) << prompt.Shown()[0].text;
    NetworkPageSource elsewhere;
    elsewhere.Attach(server.Root() + "elsewhere");
    EXPECT_NE(elsewhere.GetErrorText().find("file:///etc/passwd, which was not followed"),
              std::string::npos)
        << elsewhere.GetErrorText();
    EXPECT_FALSE(NetworkPageSource().Attach("file:///etc/passwd"));
    EXPECT_FALSE(NetworkPageSource().Attach("ftp://example.org/"));
}

// Counts its calls (the calling thread is free meanwhile) and answers Stop from the n-th on.
class StopAfter : public ProgressReporter {
public:
    StopAfter(int calls, int& made) : m_calls(calls), m_made(made) {}
    // With calls at 10, the first nine answers are true and the tenth and later ones false. The
    // counter belongs to the test, which can still read it when the reporter is gone.
    bool UpdateProgress(int32_t) override { return ++m_made < m_calls; }

private:
    int m_calls;
    int& m_made;
};

TEST(WebPageSource, ASlowPageEndsAtTheTimeLimitOrAtStop)
{
    test::LocalHttpServer server(
        [](const std::string&) { return Answer("late", "text/html; charset=utf-8", 200); });
    test::LocalHttpServer slow([](const std::string&) -> test::HttpPage {
        return {{200, "late", 20000}, "text/html", {}};
    });
    using Clock = std::chrono::steady_clock;
    int updates = 0;
    ProgressSlot().Install([&](int32_t, int32_t, unsigned) -> std::unique_ptr<ProgressReporter> {
        return std::make_unique<StopAfter>(1000000, updates);
    });
    {
        // The stall limit alone would wait 30 s.
        NetworkPageSource source(PageFetchOptions{2000, 30, 2048, 800});
        // The fourth option, 800, limits the whole fetch. Five seconds leave room for a slow
        // machine and still tell that limit from the 20 s the server waits and the 30 s of the
        // stall limit.
        const auto start = Clock::now();
        ASSERT_TRUE(source.Attach(slow.Root() + "page"));
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
        EXPECT_TRUE(source.Failed());
        EXPECT_FALSE(source.Stopped());
        EXPECT_GT(updates, 5); // the caller's thread ran on while the page was read
    }
    ProgressSlot().Install([&](int32_t, int32_t, unsigned) -> std::unique_ptr<ProgressReporter> {
        return std::make_unique<StopAfter>(10, updates);
    });
    {
        // Counted from zero again: with the count left by the first part the reporter could be
        // past 10 at once and stop too early.
        updates = 0;
        ScriptedPrompt prompt;
        NetworkPageSource source;
        const auto start = Clock::now();
        ASSERT_TRUE(source.Attach(slow.Root() + "page"));
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
        EXPECT_TRUE(source.Stopped());
        EXPECT_TRUE(source.Failed());
        source.ReportError();
        EXPECT_TRUE(prompt.Shown().empty()); // the user stopped it: nothing to tell
    }
    // The reporters installed above write to this function's own counter, so the headless one is
    // put back before that variable goes away.
    ProgressSlot().Install(FoundationHeadlessServices().progress);
    NetworkPageSource quick;
    ASSERT_TRUE(quick.Attach(server.Root() + "page"));
    EXPECT_FALSE(quick.Failed()) << quick.GetErrorText();
}

TEST(WebPageSource, RedirectsStayOnTheWebAndNeverLeaveHttps)
{
    struct Case {
        const char* from;
        const char* to;
        bool allowed;
    };
    // Schemes are compared without regard to case. From http a redirect may go to either web
    // scheme, from https only to https.
    const Case cases[] = {
        {"http://a.org/", "http://b.org/", true},
        {"http://a.org/", "HTTPS://b.org/", true},
        {"https://a.org/", "https://b.org/x", true},
        {"HTTPS://a.org/", "http://a.org/", false}, // a downgrade
        {"https://a.org/", "HTTP://b.org/", false},
        {"http://a.org/", "file:///etc/passwd", false},
        {"https://a.org/", "ftp://a.org/", false},
        {"http://a.org/", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RedirectAllowed(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
}

TEST(WebPageSource, ClipboardAddresses)
{
    EXPECT_EQ(AddressOnClipboardText("  https://example.org/a?b=c \n"),
              "https://example.org/a?b=c");
    EXPECT_EQ(AddressOnClipboardText("HTTP://x"), "HTTP://x");
    // An address must be alone on the clipboard. Blanks around it are trimmed, but a blank inside,
    // a second line, a bare scheme or another scheme makes it no address.
    for (const char* text : {"", "http://", "example.org", "file:///etc", "http://a b",
                             "javascript:alert(1)", "http://a\nhttp://b"})
        EXPECT_EQ(AddressOnClipboardText(text), std::nullopt) << text;
}

class FakeWindow : public BrowserWindow {
public:
    FakeWindow(std::string address, std::string type) : m_address(address), m_type(type)
    {
        // The list is given a pointer to this very object, so the destructor has to take it out
        // again.
        RegisterBrowserWindow(this);
    }
    ~FakeWindow() override { UnregisterBrowserWindow(this); }
    std::string GetAddress() const override { return m_address; }
    std::string GetMimeType() const override { return m_type; }
    std::string GetContent(bool html) const override { return html ? "<p>source" : "text"; }

private:
    std::string m_address, m_type;
};

// A browser answering the DDE functions in the process.
class DdeBrowser : public DdeServer {
public:
    DdeBrowser() : m_previous(SetDdeTransport(m_transport.get()))
    {
        m_transport->RegisterService(kNetscapeService, this);
    }
    // This body runs before the members are destroyed, so the previous transport is back in place
    // before the one owned here is freed.
    ~DdeBrowser() override { SetDdeTransport(m_previous); }
    std::optional<std::string> OnRequest(std::string_view topic, std::string_view) override
    {
        if (topic != "WWW_GetWindowInfo")
            return std::nullopt;
        return MakeDdeAnswer("QCS,QCS", {address, std::string("t")});
    }
    bool OnPoke(std::string_view, std::string_view, std::string_view) override { return false; }
    std::string address = "http://dde.example/";

private:
    // Must stay above m_previous: members are built in the order of their declaration, and the
    // initialiser of m_previous already hands this transport to SetDdeTransport.
    std::unique_ptr<DdeTransport> m_transport = MakeInProcessDdeTransport();
    DdeTransport* m_previous;
};

TEST(WebPageSource, FindersAskInTheirOrder)
{
    DdeBrowser dde;
    std::optional<std::string> clipboard = "http://clip.example/";
    ClipboardTextSlot().Install([&] { return clipboard; });
    std::string address;

    {
        // The image window is registered first but holds nothing to import, so the search must
        // pass over it to the page window.
        FakeWindow image("http://image.example/", "image/png");
        FakeWindow page("http://window.example/", "text/html");
        ASSERT_TRUE(GetCurrentBrowserURL(address));
        EXPECT_EQ(address, "http://window.example/");
        // The window's own page is read from the window, whatever the letter case.
        auto source = CreatePageSource("HTTP://WINDOW.example/");
        ASSERT_TRUE(source);
        int kind = kContentNone;
        EXPECT_TRUE(source->GetContentKind(kind));
        EXPECT_EQ(kind, kContentHtml);
        EXPECT_EQ(Written(*source), "<p>source");
    }
    // Both windows went with their block, so DDE is the next to answer. Once its address is empty,
    // the search goes on to the clipboard.
    ASSERT_TRUE(GetCurrentBrowserURL(address));
    EXPECT_EQ(address, "http://dde.example/");
    dde.address.clear();
    ASSERT_TRUE(GetCurrentBrowserURL(address));
    EXPECT_EQ(address, "http://clip.example/");
    clipboard = "not an address";
    EXPECT_FALSE(GetCurrentBrowserURL(address));
    EXPECT_EQ(CreatePageSource("mailto:a@b"), nullptr);
}

} // namespace
} // namespace qx
