#include <gtest/gtest.h>

#include "app/web_import/html_import_parser.h"
#include "output/styled_output_sink.h"

namespace qx {
namespace {

// Records the runs a page renders to: paragraph ends as "|", and each change of format as
// "{b}", "{i}", "{bi}" or "{}" (plain), with "{Courier New}" for a face change and "{#238}"
// for a change of character set.
class RunRecorder : public StyledOutputSink {
public:
    void WriteRun(const char* text, int length) override
    {
        const FontDescriptor& font = m_currentFont;
        if (font.Face() != m_face) {
            m_face = font.Face();
            out += "{" + m_face + "}";
        }
        if (font.CharsetByte() != m_charset) {
            m_charset = font.CharsetByte();
            out += "{#" + std::to_string(m_charset) + "}";
        }
        if (font.style != m_style) {
            m_style = font.style;
            out += std::string("{") + (m_style & SinkStyle::kBold ? "b" : "") +
                   (m_style & SinkStyle::kItalic ? "i" : "") + "}";
        }
        for (int i = 0; i < length; ++i)
            out += text[i] == '\r' ? '|' : text[i];
        sizes.insert(font.pointSize);
    }
    std::string out;
    std::set<int> sizes;

private:
    std::string m_face = "Times New Roman";
    uint32_t m_style = 0;
    uint8_t m_charset = 0;
};

struct Rendered {
    std::string text;
    std::string title;
};

Rendered Render(std::string_view page)
{
    RunRecorder sink;
    std::string title = RenderHtmlPage(page, sink, PageFont{});
    return {sink.out, title};
}

TEST(HtmlImportParser, RendersThePageGrammar)
{
    struct Case {
        const char* page;
        const char* text;
    };
    const Case cases[] = {
        {"<html><head><title>T</title></head>dropped<body>Hello  world</body>after",
         "Hello world|"},
        {"<title>T</title>shown<body>b", "shownb"}, // no <HTML>: nothing is dropped
        {"a&bogus;b", "a b"},                       // unknown named reference: a space
        {"&#232;&EGRAVE;&Ouml;&lt;&gt;&amp;&quot;&ntilde;&nbsp;x", "\xE8\xE8\xF6<>&\"\xF1 x"},
        {"&amp text", "&amp text"},                                    // no ";": a lone "&"
        {"&#0;&#99999999999;&#8364;&#x41;", "\x80&#x41;"},             // 0 and no character dropped
        {"one<BR>  two<p> three</h2>\n four", "one|two||three||four"}, // no space after breaks
        {"a<br/>b", "a|b"},               // "/" fits no attribute token
        {"a<!-- x > y -->b", "a y -->b"}, // a comment ends at its first ">"
        {"a<li>b<li>c</ul>d", "a|b|c||d"},
        {"a<p><p><br>b", "a||b"}, // never more than one empty line
        {"a<hr width=50%>b", "a|-----|b"},
        {"a<p class=x>b", "ab"}, // P takes no attributes: skipped
        {"a<img src=\"x.png\" alt=\"\" align=left>b<img align=center>c", "abc"},
        {"a<div class=\"x\">b</div>c</p x>d", "abc x>d"}, // unknown tags have no action
        {"a<script>if (a<b) x();</SCRIPT>b", "a>b"},
        {"1 <= 2 <> x</ y", "1 <= 2 <> x</ y"},
        {"a < b>c", "a c"}, // "< b" opens an unknown tag
        {"a<option selected>b<option value=1>c", "a b c"},
        {"<pre>  x\r\n  y</pre> z", "{Courier New}  x|  y{Times New Roman}z"},
        {"a<textarea rows=2>  x\n</textarea> b", "a  x|b"},
        {"a<b", "a"}, // cut off: the parse ends
    };
    for (const Case& c : cases)
        EXPECT_EQ(Render(c.page).text, c.text) << c.page;
}

TEST(HtmlImportParser, FormatsFollowTheElements)
{
    EXPECT_EQ(Render("a<b>b<i>c</b>d</i><h1>e</h1>f<h3>g</h3>").text,
              "a{b}b{bi}c{i}d{}||{b}e{}||f{b}||g{}||");
    EXPECT_EQ(Render("a<kbd>b</kbd>c<xmp>d</xmp>e").text,
              "a{Courier New}b{Times New Roman}c{Courier New}d{Times New Roman}e");
    RunRecorder sink;
    RenderHtmlPage("x", sink, PageFont{"Arial", 14});
    EXPECT_EQ(sink.sizes, std::set<int>{14});
}

TEST(HtmlImportParser, TitleRules)
{
    struct Case {
        const char* page;
        const char* title;
    };
    const Case cases[] = {
        {"<title> First  one </title><title>Second</title>", " First one "},
        {"<TITLE>A &amp; B&#233;</TITLE>", "A & Bé"},
        {"<title>Łódź 王</title>", "Łódź 王"},
        {"<html>no title</html>", ""},
        {"<title>cut off", "cut off"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Render(c.page).title, c.title) << c.page;
    std::string longTitle = "<title>";
    longTitle.append(40000, 'x');
    EXPECT_EQ(Render(longTitle).title.size(), 32000u);
}

TEST(HtmlImportParser, EveryScriptTakesTheCodePageThatHoldsIt)
{
    // Stored bytes: "Łódź" in 1250, "王" in GBK, "≥" in the symbol font; an emoji no code
    // page holds is counted and shown as "?".
    RunRecorder sink;
    int replaced = -1;
    RenderHtmlPage("<b>\xC5\x81\xC3\xB3"
                   "d\xC5\xBA</b> &#29579; &#8805; \xF0\x9F\x98\x80",
                   sink, PageFont{}, &replaced);
    EXPECT_EQ(sink.out, "{#238}{b}\xA3\xF3"
                        "d\x9F{#0}{} {#134}\xCD\xF5{#0} {Symbol}{#2}\xB3"
                        "{Times New Roman}{#0} ?");
    EXPECT_EQ(replaced, 1);
}

TEST(HtmlImportParser, PlainTextKeepsLinesAndEndsWithAParagraph)
{
    RunRecorder sink;
    ReadPlainTextPage("line <b>1</b>\r\n  line 2\n\nend", sink, PageFont{});
    EXPECT_EQ(sink.out, "line <b>1</b>|  line 2||end|");
}

} // namespace
} // namespace qx
