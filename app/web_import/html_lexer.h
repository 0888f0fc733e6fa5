// The lexer of the web page grammar (html_import_parser.h). It works in modes and starts in
// content mode; characters that fit no token of the current mode are dropped.
//   content:  whitespace, text, "&", named and numeric references, tags, "<!" comments
//   attribute: attribute names of the grammar, "=", ">"
//   value:    one quoted string, number, percentage, keyword or name, then attribute mode
//   script:   everything up to "</script" is dropped
//   unknown-attribute: everything up to ">" is one token
// Tag and attribute names are compared without regard to case and come out in capitals.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qx {

enum class HtmlToken {
    eof,
    whitespace,
    text,
    literal,        // "<" and the character after it, or "</" alone
    ampersand,      // a lone "&"
    namedRef,       // "&name;": text holds the name
    numericRef,     // "&#digits;": number holds the value (saturated)
    openTag,        // "<NAME" of a tag the grammar knows: text holds NAME
    endTag,         // "</NAME>" of a known end tag
    unknownOpen,    // "<" and another name
    unknownEnd,     // "</name>" of another name
    unknownEndOpen, // "</name" not followed by ">"
    script,         // "<SCRIPT": its content is dropped
    attribute,      // an attribute name of the grammar
    equals,
    close, // ">" ending a tag
    number,
    percent,
    name,
    string,
    nullString,
    keyword, // a value keyword (BOTTOM, CHECKBOX, ... TOP)
    unknownAttributes,
};

struct HtmlLexeme {
    HtmlToken token = HtmlToken::eof;
    std::string text;
    uint32_t number = 0;
};

class HtmlLexer {
public:
    explicit HtmlLexer(std::string_view page) : m_page(page) {}
    HtmlLexeme Next();

private:
    enum class Mode { content, attribute, value, script, unknownAttribute };

    HtmlLexeme Content();
    HtmlLexeme Tag();
    HtmlLexeme Reference();
    HtmlLexeme Attribute();
    HtmlLexeme Value();
    HtmlLexeme UnknownAttributes();
    bool AtEnd() const { return m_pos >= m_page.size(); }
    char Peek(size_t ahead = 0) const
    {
        return m_pos + ahead < m_page.size() ? m_page[m_pos + ahead] : '\0';
    }
    std::string TakeWord();

    std::string_view m_page;
    size_t m_pos = 0;
    Mode m_mode = Mode::content;
};

// True for the opening tags, end tags and attribute names the grammar knows (in capitals).
bool IsKnownOpenTag(std::string_view name);
bool IsKnownEndTag(std::string_view name);
bool IsKnownAttribute(std::string_view name);

} // namespace qx
