/*
 * Checks one web record from fetch to clean-up against a small local server. Each case fetches a
 * page, compares the content kind and any message, and for a readable page renders it into a text
 * sink and then deletes its file. The server's reply depends on the path alone, so the table of
 * cases and the server's branches have to be changed together.
 */
#include <gtest/gtest.h>

#include "app/web_import/url_record.h"
#include "exchange/web/browser_link.h"
#include "output/styled_output_sink.h"
#include "platform/prompt.h"
#include "tests/exchange/local_http_server.h"

namespace qx {
namespace {

class TextSink : public StyledOutputSink {
public:
    // A run comes with its length, so the text is appended by count and needs no terminating zero.
    void WriteRun(const char* text, int length) override { out.append(text, length); }
    std::string out;
};

TEST(CURLRecord, FetchesRendersAndDeletesItsPage)
{
    test::LocalHttpServer server([](const std::string& target) -> test::HttpPage {
        if (target == "/a.html")
            return {{200, "<title>T</title>x<br>y", 0}, "text/html", {}};
        if (target == "/a.txt")
            return {{200, "line 1\nline 2", 0}, "text/plain", {}};
        if (target == "/a.png")
            return {{200, "PNG", 0}, "image/png", {}};
        return {{404, "no", 0}, "text/html", {}};
    });
    ScriptedPrompt prompt;
    struct Case {
        const char* path;
        int kind;
        const char* shown;
        const char* title;
        const char* message; // part of the message shown, null when none
    };
    // A null in shown also means that the fetch is expected to fail.
    const Case cases[] = {
        {"a.html", kContentHtml, "x\ry", "T", nullptr},
        {"a.txt", kContentText, "line 1\rline 2\r", "", nullptr},
        {"a.png", kContentNone, nullptr, nullptr, "is not a valid html or text document"},
        {"gone", kContentNone, nullptr, nullptr, "HTTP status 404"},
    };
    for (const Case& c : cases) {
        // All cases share the prompt, so it is emptied to let each count its own messages.
        prompt.Clear();
        CURLRecord record;
        const bool fetched = record.FetchPage(server.Root() + c.path);
        EXPECT_EQ(fetched, c.shown != nullptr) << c.path;
        EXPECT_EQ(record.GetContentKind(), c.kind) << c.path;
        if (c.message) {
            ASSERT_EQ(prompt.Shown().size(), 1u) << c.path;
            EXPECT_NE(prompt.Shown()[0].text.find(c.message), std::string::npos)
                << prompt.Shown()[0].text;
        } else {
            EXPECT_TRUE(prompt.Shown().empty()) << c.path;
        }
        // Failed cases carry null for title and shown, which must not reach the string comparisons
        // below.
        if (!fetched)
            continue;
        TextSink sink;
        EXPECT_EQ(record.RenderPage(sink, PageFont{}), c.title);
        EXPECT_EQ(sink.out, c.shown);
        const std::filesystem::path file = record.GetContentFile();
        EXPECT_TRUE(std::filesystem::exists(file));
        record.DeleteContents();
        EXPECT_FALSE(std::filesystem::exists(file));
        // Deleting also resets the record: no path, and no content kind.
        EXPECT_TRUE(record.GetContentFile().empty());
        EXPECT_EQ(record.GetContentKind(), kContentNone);
    }
}

} // namespace
} // namespace qx
