/*
 * Writes a styled document as HTML, one run at a time. WriteRun decides on centring and list tags,
 * WriteStyleChanges writes the tags for the difference between m_lastFont and m_currentFont, and
 * WriteEscaped escapes the UTF-8 text, passing the plain stretches between special bytes to
 * WriteLinked. State carries over between runs: WriteEscaped sets m_atParagraphStart at the end of
 * a paragraph, and the next WriteRun acts on it.
 */
#include "output/html_output_writer.h"

#include <array>
#include <string>

#include "foundation/text/stored_text.h"

namespace qx {

namespace {

constexpr std::string_view kListClose = "\r\n</ol>\r\n";

struct StyleTag {
    std::uint32_t bit;
    std::string_view open;
    std::string_view close;
};

// Closed and opened in this order; superscript and subscript are handled apart because only
// one of them counts.
constexpr std::array<StyleTag, 3> kStyleTags = {{
    {SinkStyle::kBold, "<b>", "</b>"},
    {SinkStyle::kItalic, "<i>", "</i>"},
    {SinkStyle::kUnderline, "<u>", "</u>"},
}};

// Schemes that start a link, tried in this order, matched with their case.
constexpr std::array<std::string_view, 18> kLinkSchemes = {
    "http", "ftp", "gopher", "wais",     "file",   "https",  "mailto", "msn", "news",
    "nntp", "mid", "cid",    "prospero", "telnet", "rlogin", "tn3270", "pnm", "mms",
};

// The bytes that end a plain stretch. Each one needs its own case in WriteEscaped, except those
// from 128 up, which go to the default.
bool IsSpecialByte(unsigned char c)
{
    return c == 10 || c == 12 || c == 13 || c == '"' || c == '&' || c == '<' || c == '>' ||
           c >= 128;
}

} // namespace

HtmlOutputWriter::HtmlOutputWriter() : m_lastFont(DefaultFontDescriptor()) {}

void HtmlOutputWriter::EndOutput()
{
    CloseOutputFile();
}

void HtmlOutputWriter::BeginBody()
{
    m_listOpen = false;
    WriteOutput("<html>\r\n");
    WriteOutput("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n");
    WriteOutput("\r\n<title>");
    WriteOutput("Title");
    WriteOutput("</title>\r\n");
    WriteOutput("\r\n<body>\r\n");
}

void HtmlOutputWriter::EndBody()
{
    // WriteRun closes a list only at a paragraph that begins with a lone tab and has no number, so
    // one can still be open here.
    if (m_listOpen)
        WriteOutput(kListClose);
    WriteOutput("</body>\r\n");
    WriteOutput("</html>\r\n");
}

// A numbered entry arrives as a lone tab, then the number with a tab at its end, then the text.
// For the first entry, the lone tab only sets m_pendingListItem, the number run opens the list and
// writes the li tag in place of the number, and the text run is written out. For the second entry
// the list is already open, so only the li tag is written.
void HtmlOutputWriter::WriteRun(const char* text, int length)
{
    if (length <= 0)
        return;
    const bool endsWithTab = text[length - 1] == kTabByte;
    // Returns with m_atParagraphStart still set, so the next run counts as the start of the
    // paragraph too.
    if (m_atParagraphStart && length == 1 && endsWithTab) {
        m_pendingListItem = true;
        return;
    }
    // Saved because the block below clears the flag, while the li test further down still needs
    // it.
    const bool beganParagraph = m_atParagraphStart;
    if (m_atParagraphStart) {
        if (m_currentParagraph.alignment == kAlignCentred)
            WriteOutput("<center>");
        m_atParagraphStart = false;
        // A lone tab followed by a run without a tab at its end is not a numbered entry, so the
        // list ends before this paragraph.
        if (m_listOpen && m_pendingListItem && !endsWithTab) {
            WriteOutput(kListClose);
            m_listOpen = false;
        }
        if (!m_listOpen && m_pendingListItem && endsWithTab) {
            WriteOutput("\r\n<ol>");
            m_listOpen = true;
        }
    }
    m_pendingListItem = false;
    WriteStyleChanges();
    if (m_listOpen && beganParagraph && endsWithTab) {
        // The piece is the entry number; the list item numbers itself.
        WriteOutput("\r\n<li>");
        return;
    }
    // Converted before escaping, because WriteEscaped treats bytes from 128 up as parts of UTF-8
    // characters.
    const std::string utf8 =
        StoredRunToUtf8(std::string_view(text, static_cast<std::size_t>(length)),
                        m_currentFont.CharsetByte(), 0, m_currentFont.Face());
    WriteEscaped(utf8.data(), static_cast<int>(utf8.size()));
}

void HtmlOutputWriter::WriteStyleChanges()
{
    const FontDescriptor& now = m_currentFont;
    const FontDescriptor& before = m_lastFont;
    // A change of face or charset alone writes nothing; m_lastFont then keeps its old value, of
    // which only the style matters here.
    if (now.style == before.style)
        return;
    // Closing tags go out before opening ones: a change from bold to italic writes the closing b,
    // then the opening i.
    for (const StyleTag& tag : kStyleTags) {
        if ((before.style & tag.bit) && !(now.style & tag.bit))
            WriteOutput(tag.close);
    }
    // Superscript and subscript compare by the one that takes effect, so the tags stay
    // balanced when both bits are set.
    if (before.IsSuperscript() && !now.IsSuperscript()) {
        WriteOutput("</sup>");
    } else if (before.IsSubscript() && !now.IsSubscript()) {
        WriteOutput("</sub>");
    }
    for (const StyleTag& tag : kStyleTags) {
        if (!(before.style & tag.bit) && (now.style & tag.bit))
            WriteOutput(tag.open);
    }
    if (!before.IsSuperscript() && now.IsSuperscript()) {
        WriteOutput("<sup>");
    } else if (!before.IsSubscript() && now.IsSubscript()) {
        WriteOutput("<sub>");
    }
    m_lastFont = m_currentFont;
}

void HtmlOutputWriter::WriteEscaped(const char* text, int length)
{
    // Start of the text not yet written. For "a<b" the stretch "a" goes out at i = 1, followed by
    // the entity; the stretch then starts at 2, and "b" is written after the loop.
    int stretch = 0;
    for (int i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!IsSpecialByte(c))
            continue;
        WriteLinked(text + stretch, i - stretch);
        stretch = i + 1;
        switch (c) {
        case 10:
            WriteOutput("<br>\r\n");
            break;
        case 12:
            WriteOutput("<hr>\r\n");
            // Read by the next WriteRun; the rest of this run continues without new paragraph or
            // list handling.
            m_atParagraphStart = true;
            break;
        case 13:
            if (m_currentParagraph.alignment == kAlignCentred)
                WriteOutput("</center><p>\r\n");
            WriteOutput("<p>\r\n");
            // A paragraph's own margin is one line; more space after takes an empty one.
            if (SpaceAfterHalfLines(m_currentParagraph.spaceAfter) > 2) {
                WriteOutput("<p>\r\n");
            }
            m_atParagraphStart = true;
            break;
        case '"':
            WriteOutput("&quot;");
            break;
        case '&':
            WriteOutput("&amp;");
            break;
        case '<':
            WriteOutput("&lt;");
            break;
        case '>':
            WriteOutput("&gt;");
            break;
        default: // UTF-8 bytes of a character beyond ASCII, which end a link
            // The bytes of a character go out one after another and so stay a whole sequence,
            // matching the utf-8 charset declared in BeginBody.
            WriteOutput(std::string_view(text + i, 1));
            break;
        }
    }
    WriteLinked(text + stretch, length - stretch);
}

void HtmlOutputWriter::WriteLinked(const char* text, int length)
{
    // Two special bytes in a row give a length of 0; the loop is then skipped and an empty piece
    // is written.
    std::string_view rest(text, static_cast<std::size_t>(length > 0 ? length : 0));
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        // A link needs "//" after the colon and at least one byte after that.
        if (colon == std::string_view::npos || rest.substr(colon + 1, 2) != "//" ||
            colon + 3 >= rest.size()) {
            break;
        }
        std::size_t start = std::string_view::npos;
        for (std::string_view scheme : kLinkSchemes) {
            if (colon >= scheme.size() &&
                rest.substr(colon - scheme.size(), scheme.size()) == scheme) {
                start = colon - scheme.size();
                break;
            }
        }
        if (start == std::string_view::npos)
            break;
        // Only a space has to be looked for: quotes and angle brackets have already ended the
        // stretch in WriteEscaped, so the link can go into the attribute as it is.
        std::size_t end = rest.find(' ', colon);
        if (end == std::string_view::npos)
            end = rest.size();
        const std::string_view link = rest.substr(start, end - start);
        WriteOutput(rest.substr(0, start));
        WriteOutput("<A HREF=\"");
        WriteOutput(link);
        WriteOutput("\">");
        WriteOutput(link);
        WriteOutput("</A>");
        rest.remove_prefix(end);
    }
    WriteOutput(rest);
}

} // namespace qx
