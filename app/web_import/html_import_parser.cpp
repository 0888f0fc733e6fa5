/*
 * Turns a web page, HTML or plain text, into styled text in an output sink. For HTML,
 * Renderer::Run pulls tokens from the lexer and keeps a small state: text and space modes say what
 * becomes of characters and white space, while face and style apply to what is written next. Tags
 * change that state or write breaks, and a known start tag takes effect only when its attributes
 * fit its rule. Page text ends in WriteUtf8, which counts the characters no code page holds; the
 * title is gathered apart and returned. The sink is called in the order BeginOutput, BeginBody,
 * text, EndBody, EndOutput.
 */
#include "app/web_import/html_import_parser.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <vector>

#include "app/web_import/html_lexer.h"
#include "foundation/text/stored_text.h"
#include "foundation/text/text_edge.h"
#include "output/styled_output_sink.h"
#include "output/styled_string_output.h"

namespace qx {

namespace {

// Fields hold at most this much; a longer title is cut.
constexpr size_t kMaxTitleLength = 32000;

struct NamedCharacter {
    std::string_view name;
    std::string_view utf8;
};
constexpr NamedCharacter kNamedCharacters[] = {
    {"lt", "<"},   {"gt", ">"},     {"amp", "&"},    {"quot", "\""},
    {"ouml", "ö"}, {"ntilde", "ñ"}, {"egrave", "è"}, {"nbsp", " "},
};

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The character of a numeric reference (UTF-8); none for 0 and for what is no character.
std::string NumericCharacter(uint32_t code)
{
    // 0xD800 to 0xDFFF are the surrogate halves of UTF-16, which stand for nothing alone, and
    // 0x10FFFF is the last code point of Unicode.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {};
    const char32_t character = code;
    return UnicodeToUtf8(std::u32string_view(&character, 1));
}

// At most `limit` bytes of UTF-8 text, never ending inside a character.
std::string_view CutUtf8(std::string_view text, size_t limit)
{
    if (text.size() <= limit)
        return text;
    // Bytes of the form 10xxxxxx continue a character. With "aö" (3 bytes) and a limit of 2,
    // text[2] is such a byte, so the cut moves back to 1 and leaves "a".
    while (limit > 0 && (static_cast<unsigned char>(text[limit]) & 0xC0) == 0x80)
        --limit;
    return text.substr(0, limit);
}

// Writes UTF-8 text in runs of the code pages that hold it; answers the characters that none
// holds (written as "?").
int WriteUtf8(StyledOutputSink& sink, std::string_view text, const FontDescriptor& font)
{
    CStyledString stored;
    // The size is held in 16 bits, so it is clamped instead of wrapping: -5 becomes 0 and 70000
    // becomes 65535.
    const FormatRun format(SinkStyleToRunStyle(font.style),
                           static_cast<uint16_t>(std::clamp(font.pointSize, 0, 0xFFFF)),
                           font.Face(), 0);
    const int replaced = AppendUtf8ToStored(stored, text, format);
    WriteStyledStringToSink(sink, stored);
    return replaced;
}

// How a tag's attributes may look: the names it takes, how many at least and at most.
struct AttributeRule {
    std::set<std::string_view> names;
    int least = 0;
    int most = 0; // -1: any number
};

// A tag without an entry takes no attributes at all: P with ALIGN=LEFT counts 1 against a most of
// 0, so ReadAttributes finds it invalid and Run makes no paragraph break for it.
const std::map<std::string_view, AttributeRule>& AttributeRules()
{
    static const std::map<std::string_view, AttributeRule> rules = {
        {"BASE", {{"HREF"}, 1, 1}},
        {"LINK", {{"HREF", "REL", "REV", "URN", "TITLE", "METHODS"}, 1, -1}},
        {"NEXTID", {{"N"}, 1, 1}},
        {"A", {{"REF", "HREF", "NAME", "TITLE"}, 1, -1}},
        {"DL", {{"COMPACT"}, 0, 1}},
        {"HR", {{"WIDTH", "ALIGN", "SIZE"}, 0, -1}},
        {"IMG", {{"SRC", "ALT", "ALIGN", "ISMAP", "WIDTH", "HEIGHT", "BORDER"}, 1, -1}},
        {"FORM", {{"ACTION", "METHOD", "ENCTYPE"}, 0, -1}},
        {"INPUT", {{"TYPE", "NAME", "VALUE", "SRC", "SIZE", "MAXLENGTH", "ALIGN"}, 1, -1}},
        {"TEXTAREA", {{"NAME", "ROWS", "COLS"}, 0, -1}},
        {"SELECT", {{"NAME", "SIZE", "MULTIPLE"}, 0, -1}},
        {"OPTION", {{"SELECTED", "VALUE"}, 0, -1}},
    };
    return rules;
}

// These stand alone, as in DL COMPACT; ReadAttributes refuses them with a value, and the others
// without one.
bool IsBareAttribute(std::string_view name)
{
    return name == "COMPACT" || name == "ISMAP" || name == "MULTIPLE" || name == "SELECTED";
}

bool IsValueToken(HtmlToken token)
{
    return token == HtmlToken::number || token == HtmlToken::percent || token == HtmlToken::name ||
           token == HtmlToken::string || token == HtmlToken::nullString ||
           token == HtmlToken::keyword;
}

// Whether `value` fits attribute `name` of tag `tag`.
bool ValueFits(std::string_view tag, std::string_view name, const HtmlLexeme& value)
{
    static const std::set<std::string_view> kAlign = {"TOP", "LEFT", "RIGHT", "MIDDLE", "BOTTOM"};
    static const std::set<std::string_view> kInputTypes = {"CHECKBOX", "HIDDEN", "RADIO", "RESET",
                                                           "SUBMIT",   "TEXT",   "IMAGE"};
    if (name == "ALIGN")
        return value.token == HtmlToken::keyword && kAlign.count(value.text);
    if (name == "METHOD" && tag == "FORM")
        return value.token == HtmlToken::keyword && (value.text == "GET" || value.text == "POST");
    if (name == "TYPE" && tag == "INPUT")
        return value.token == HtmlToken::keyword && kInputTypes.count(value.text);
    const bool numeric = name == "MAXLENGTH" || name == "ROWS" || name == "COLS" ||
                         (name == "SIZE" && (tag == "INPUT" || tag == "SELECT"));
    if (numeric)
        return value.token == HtmlToken::number;
    // What no check above covers, such as an HREF or the SIZE of an HR, passes with any value.
    return true;
}

class Renderer {
public:
    Renderer(StyledOutputSink& sink, const PageFont& font) : m_sink(sink), m_font(font) {}

    std::string Run(std::string_view page);
    int Replaced() const { return m_replaced; }

private:
    // first and preformatted write text to the page, title gathers it in m_title, and ignore drops
    // it.
    enum class TextMode { first, title, preformatted, ignore };
    // ignore drops white space, single makes one space of each white-space token, and preformatted
    // keeps it with its line ends.
    enum class SpaceMode { ignore, single, preformatted };

    void Text(const std::string& text);
    void Space(const std::string& space);
    void Write(const std::string& text);
    void LineBreak();
    void ParagraphBreak();
    void SetBold(bool on);
    void SetItalic(bool on);
    void Handlers(TextMode text, SpaceMode space)
    {
        m_text = text;
        m_space = space;
    }
    void OpenElement(const std::string& name);
    void EndElement(const std::string& name);
    // Reads the attributes up to ">"; false when the page ends first. `valid` tells whether
    // they fit the tag's rule.
    bool ReadAttributes(HtmlLexer& lexer, const std::string& tag, bool& valid);

    StyledOutputSink& m_sink;
    PageFont m_font;
    // Face and style are read at each Write, so a change affects only the text that follows.
    std::string m_face;
    uint32_t m_style = 0;
    TextMode m_text = TextMode::first;
    // The text mode when TITLE opened; EndElement uses it to tell a title between HTML and BODY
    // from one in a page without those tags.
    TextMode m_beforeTitle = TextMode::first;
    SpaceMode m_space = SpaceMode::ignore;
    // Returns written by LineBreak and ParagraphBreak since the last text, so that the breaks of
    // neighbouring tags merge instead of adding up.
    int m_breaks = 0;
    std::string m_title;
    int m_replaced = 0;
};

void Renderer::Write(const std::string& text)
{
    if (text.empty())
        return;
    m_replaced += WriteUtf8(m_sink, text, FontDescriptor(m_face, m_style, m_font.pointSize, 0));
}

void Renderer::Text(const std::string& text)
{
    switch (m_text) {
    case TextMode::first:
        // The first text ends the stretch in which white space is dropped; from here on it
        // separates words.
        m_space = SpaceMode::single;
        m_breaks = 0;
        Write(text);
        break;
    case TextMode::title:
        // The limit is the room left in the title; the inner min keeps the unsigned subtraction
        // from wrapping.
        m_title += CutUtf8(text, kMaxTitleLength - std::min(kMaxTitleLength, m_title.size()));
        break;
    case TextMode::preformatted:
        m_breaks = 0;
        Write(text);
        break;
    case TextMode::ignore:
        break;
    }
}

void Renderer::Space(const std::string& space)
{
    switch (m_space) {
    case SpaceMode::ignore:
        break;
    case SpaceMode::single:
        // A space right after a break would indent the new line, so it is left out. Going through
        // Text sends it to m_title while a title is being read.
        if (m_breaks == 0)
            Text(" ");
        break;
    case SpaceMode::preformatted: {
        // A line feed ends a paragraph; a carriage return before it is the same line end.
        std::string out;
        for (size_t i = 0; i < space.size(); ++i) {
            if (space[i] == '\r' && i + 1 < space.size() && space[i + 1] == '\n')
                continue;
            out += space[i] == '\n' ? '\r' : space[i];
        }
        Write(out);
        break;
    }
    }
}

void Renderer::LineBreak()
{
    if (m_breaks == 0) {
        Write("\r");
        ++m_breaks;
    }
}

void Renderer::ParagraphBreak()
{
    // Tops up to two returns: after a line break one more is written, after another paragraph
    // break none.
    while (m_breaks < 2) {
        Write("\r");
        ++m_breaks;
    }
}

void Renderer::SetBold(bool on)
{
    m_style = on ? m_style | SinkStyle::kBold : m_style & ~SinkStyle::kBold;
}

void Renderer::SetItalic(bool on)
{
    m_style = on ? m_style | SinkStyle::kItalic : m_style & ~SinkStyle::kItalic;
}

void Renderer::OpenElement(const std::string& name)
{
    // Names are matched exactly, in upper case, and one that fits no branch changes nothing.
    static const std::set<std::string_view> kParagraph = {"P", "MENU", "BLOCKQUOTE"};
    static const std::set<std::string_view> kLine = {"DD", "OL", "UL", "LI", "BR"};
    if (name == "HTML") {
        Handlers(TextMode::ignore, SpaceMode::ignore);
    } else if (name == "TITLE") {
        m_beforeTitle = m_text;
        // Once a title has text, a later TITLE element is dropped whole.
        if (m_title.empty())
            Handlers(TextMode::title, SpaceMode::single);
        else
            Handlers(TextMode::ignore, SpaceMode::ignore);
    } else if (name == "BODY") {
        Handlers(TextMode::first, SpaceMode::ignore);
    } else if (kParagraph.count(name)) {
        ParagraphBreak();
    } else if (kLine.count(name)) {
        LineBreak();
    } else if (name == "H1") {
        ParagraphBreak();
        SetBold(true);
    } else if (name.size() == 2 && name[0] == 'H' && name[1] >= '2' && name[1] <= '6') {
        // Bold goes on before the break here, so the returns themselves are written bold; at H1
        // they keep the style before it.
        SetBold(true);
        ParagraphBreak();
    } else if (name == "B" || name == "EM" || name == "STRONG") {
        SetBold(true);
    } else if (name == "I") {
        SetItalic(true);
    } else if (name == "KBD") {
        m_face = kFixedPitchFace;
    } else if (name == "PRE" || name == "XMP") {
        m_face = kFixedPitchFace;
        Handlers(TextMode::preformatted, SpaceMode::preformatted);
    } else if (name == "TEXTAREA") {
        Handlers(TextMode::preformatted, SpaceMode::preformatted);
    } else if (name == "OPTION") {
        Space(" ");
    } else if (name == "HR") {
        LineBreak();
        // In page text this sets m_breaks back to 0, which lets the second LineBreak write its
        // return, so the dashes get a line of their own.
        Text("-----");
        LineBreak();
    }
}

void Renderer::EndElement(const std::string& name)
{
    static const std::set<std::string_view> kParagraph = {"OL", "UL", "BLOCKQUOTE", "FORM"};
    static const std::set<std::string_view> kLine = {"TR", "TD", "DL"};
    if (name == "TITLE" && m_beforeTitle == TextMode::ignore) {
        // Between <HTML> and <BODY> only the title counts.
        Handlers(TextMode::ignore, SpaceMode::ignore);
    } else if (name == "TITLE" || name == "TEXTAREA") {
        // Leaves white space dropped until the next text, as at the start of a body.
        Handlers(TextMode::first, SpaceMode::ignore);
    } else if (name == "BODY") {
        LineBreak();
        Handlers(TextMode::ignore, SpaceMode::ignore);
    } else if (kParagraph.count(name)) {
        ParagraphBreak();
    } else if (kLine.count(name)) {
        LineBreak();
    } else if (name.size() == 2 && name[0] == 'H' && name[1] >= '1' && name[1] <= '6') {
        SetBold(false);
        ParagraphBreak();
    } else if (name == "B" || name == "EM" || name == "STRONG") {
        SetBold(false);
    } else if (name == "I") {
        SetItalic(false);
    } else if (name == "KBD") {
        // The face returns to the page's own; faces are not stacked.
        m_face = m_font.face;
    } else if (name == "PRE" || name == "XMP") {
        m_face = m_font.face;
        Handlers(TextMode::first, SpaceMode::ignore);
    }
}

bool Renderer::ReadAttributes(HtmlLexer& lexer, const std::string& tag, bool& valid)
{
    const auto rules = AttributeRules().find(tag);
    const AttributeRule none;
    const AttributeRule& rule = rules == AttributeRules().end() ? none : rules->second;
    valid = true;
    int count = 0;
    std::string pending; // the attribute waiting for "=" and its value
    bool pendingHasValue = false;
    bool afterEquals = false;
    // An attribute is judged only when the next one or the tag's close shows whether a value came.
    // For OPTION with SELECTED VALUE=2, VALUE finishes SELECTED as bare, the close finishes VALUE
    // with its value, and count is 2.
    auto finishPending = [&] {
        if (pending.empty())
            return;
        // Equality is the misfit: a bare attribute with a value (both true), or another one
        // without (both false).
        if (!rule.names.count(pending) || IsBareAttribute(pending) == pendingHasValue)
            valid = false;
        ++count;
        pending.clear();
        pendingHasValue = false;
    };
    while (true) {
        const HtmlLexeme lexeme = lexer.Next();
        if (lexeme.token == HtmlToken::eof)
            return false;
        if (lexeme.token == HtmlToken::close)
            break;
        if (lexeme.token == HtmlToken::attribute && !afterEquals) {
            finishPending();
            pending = lexeme.text;
        } else if (lexeme.token == HtmlToken::equals && !pending.empty() && !pendingHasValue &&
                   !afterEquals) {
            afterEquals = true;
        } else if (IsValueToken(lexeme.token) && afterEquals) {
            afterEquals = false;
            pendingHasValue = true;
            if (!ValueFits(tag, pending, lexeme))
                valid = false;
        } else {
            // Reading goes on after a misfit, so that the lexer still gets past the tag's close
            // and the page continues from there.
            valid = false;
        }
    }
    // The tag closed straight after an equals sign.
    if (afterEquals)
        valid = false;
    finishPending();
    // Repeats count each time, so BASE with two HREFs has 2 and is over its most of 1.
    if (count < rule.least || (rule.most >= 0 && count > rule.most))
        valid = false;
    return true;
}

std::string Renderer::Run(std::string_view page)
{
    m_face = m_font.face;
    // The font is set before BeginOutput and the paragraph between it and BeginBody;
    // ReadPlainTextPage keeps the same order.
    m_sink.m_currentFont = FontDescriptor(m_font.face, 0, m_font.pointSize, 0);
    m_sink.BeginOutput();
    m_sink.m_currentParagraph = m_sink.m_pageFormat.defaultParagraph;
    m_sink.BeginBody();
    HtmlLexer lexer(page);
    bool ended = false;
    while (!ended) {
        const HtmlLexeme lexeme = lexer.Next();
        switch (lexeme.token) {
        case HtmlToken::eof:
            ended = true;
            break;
        case HtmlToken::whitespace:
            Space(lexeme.text);
            break;
        case HtmlToken::text:
        case HtmlToken::literal:
        case HtmlToken::ampersand:
            Text(lexeme.text);
            break;
        case HtmlToken::namedRef: {
            const auto it = std::find_if(
                std::begin(kNamedCharacters), std::end(kNamedCharacters),
                [&](const NamedCharacter& named) { return EqualsNoCase(named.name, lexeme.text); });
            // An unknown name counts as white space, so after a break or before a body's first
            // text it leaves nothing. A known one goes through Text and is written there too.
            if (it == std::end(kNamedCharacters))
                Space(" ");
            else
                Text(std::string(it->utf8));
            break;
        }
        case HtmlToken::numericRef:
            if (const std::string character = NumericCharacter(lexeme.number); !character.empty())
                Text(character);
            break;
        case HtmlToken::openTag: {
            bool valid = false;
            // By now the attributes are read up to the close, so a tag that does not fit is
            // skipped alone and the text inside its element still shows.
            if (!ReadAttributes(lexer, lexeme.text, valid))
                ended = true; // cut off by the end of the page
            else if (valid)
                OpenElement(lexeme.text);
            break;
        }
        case HtmlToken::endTag:
            EndElement(lexeme.text);
            break;
        case HtmlToken::unknownOpen: {
            HtmlLexeme next = lexer.Next();
            if (next.token == HtmlToken::unknownAttributes)
                next = lexer.Next();
            // Anything but the tag's close ends the reading; what was written so far stays.
            ended = next.token != HtmlToken::close;
            break;
        }
        default:
            // An unknown end tag has no action; a script start tag or an end tag without its
            // ">" is a syntax error that is passed over.
            break;
        }
    }
    // Each way out of the loop comes here, so a page cut off inside a tag still gets its body and
    // output closed.
    m_sink.EndBody();
    m_sink.EndOutput();
    return m_title;
}

} // namespace

std::string RenderHtmlPage(std::string_view page, StyledOutputSink& sink, const PageFont& font,
                           int* replaced)
{
    Renderer renderer(sink, font);
    // Run works on a view, and what ValidUtf8 returns lives until this statement ends; the title
    // is a string of its own and outlasts it.
    std::string title = renderer.Run(ValidUtf8(page));
    // The count covers text written to the page, not the title, which is returned without going
    // through the sink.
    if (replaced)
        *replaced = renderer.Replaced();
    return title;
}

void ReadPlainTextPage(std::string_view page, StyledOutputSink& sink, const PageFont& font,
                       int* replaced)
{
    sink.m_currentFont = FontDescriptor(font.face, 0, font.pointSize, 0);
    sink.BeginOutput();
    sink.m_currentParagraph = sink.m_pageFormat.defaultParagraph;
    sink.BeginBody();
    std::string text;
    // Each byte of the page gives at most one byte here, and the return after the loop adds one.
    text.reserve(page.size() + 1);
    for (size_t i = 0; i < page.size(); ++i) {
        if (page[i] == '\r' && i + 1 < page.size() && page[i + 1] == '\n')
            continue; // a line ends with its line feed
        text += page[i] == '\n' ? '\r' : page[i];
    }
    // Ends the last line when the page does not: "a", CR, LF, "b" becomes a, return, b, return. An
    // empty page gives a single return.
    text += '\r';
    const int count =
        WriteUtf8(sink, ValidUtf8(text), FontDescriptor(font.face, 0, font.pointSize, 0));
    if (replaced)
        *replaced = count;
    sink.EndBody();
    sink.EndOutput();
}

} // namespace qx
