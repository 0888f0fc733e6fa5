/*
 * Cuts a web page into lexemes, one for each call of Next. Next picks a reader by m_mode; the
 * reader moves m_pos past what it took and sets the mode for the following call. An opening tag of
 * the grammar leads from content to attribute mode, "=" to value mode, and ">" back to content.
 * Attribute answers eof for a piece it drops, which Next swallows, so the caller sees eof only at
 * the end of the page. The lexer keeps just a view of the page, whose characters must outlive it.
 */
#include "app/web_import/html_lexer.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace qx {

namespace {

// SCRIPT has no entry here because Tag tests for it before looking a name up. Entries must be in
// capitals, as names are converted before the lookup.
constexpr std::string_view kPlainOpenTags[] = {
    "HTML", "HEAD", "HEADER", "BODY", "ISINDEX", "TITLE", "TR",         "TD",     "H1",   "H2",
    "H3",   "H4",   "H5",     "H6",   "P",       "PRE",   "DIR",        "DD",     "DT",   "MENU",
    "OL",   "UL",   "LI",     "EM",   "STRONG",  "CODE",  "KBD",        "VAR",    "SAMP", "DFN",
    "CITE", "B",    "I",      "TT",   "XMP",     "BR",    "BLOCKQUOTE", "ADDRESS"};
constexpr std::string_view kAttributeOpenTags[] = {"BASE",  "LINK",     "NEXTID", "A",
                                                   "DL",    "HR",       "IMG",    "FORM",
                                                   "INPUT", "TEXTAREA", "SELECT", "OPTION"};
// LI, DD, DT and BR open without an entry here, so a page that writes "</LI>" gets unknownEnd for
// it.
constexpr std::string_view kEndTags[] = {
    "HTML", "HEAD", "HEADER", "BODY",       "TITLE",   "TR",   "TD",       "H1",    "H2",   "H3",
    "H4",   "H5",   "H6",     "P",          "PRE",     "A",    "DIR",      "DL",    "MENU", "OL",
    "UL",   "EM",   "STRONG", "CODE",       "KBD",     "VAR",  "SAMP",     "DFN",   "CITE", "B",
    "I",    "TT",   "XMP",    "BLOCKQUOTE", "ADDRESS", "FORM", "TEXTAREA", "SELECT"};
constexpr std::string_view kAttributes[] = {
    "HREF", "REL",   "REV",       "URN",    "TITLE",  "METHODS",  "N",
    "REF",  "NAME",  "COMPACT",   "WIDTH",  "ALIGN",  "SIZE",     "SRC",
    "ALT",  "ISMAP", "HEIGHT",    "BORDER", "ACTION", "METHOD",   "ENCTYPE",
    "TYPE", "VALUE", "MAXLENGTH", "ROWS",   "COLS",   "MULTIPLE", "SELECTED"};
constexpr std::string_view kValueKeywords[] = {"BOTTOM", "CHECKBOX", "GET",  "HIDDEN", "IMAGE",
                                               "LEFT",   "MIDDLE",   "POST", "RADIO",  "RIGHT",
                                               "RESET",  "SUBMIT",   "TEXT", "TOP"};

template <size_t N> bool Contains(const std::string_view (&list)[N], std::string_view name)
{
    return std::find(std::begin(list), std::end(list), name) != std::end(list);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
// The cast matters for bytes above 127: a negative char passed to std::isalpha is undefined
// behaviour.
bool IsAlpha(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool IsAlnum(char c)
{
    return IsAlpha(c) || IsDigit(c);
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// `pos` must not exceed text.size(), or the unsigned subtraction wraps and the length test passes
// wrongly. `word` must be in capitals, since only the characters of `text` are converted.
bool StartsNoCase(std::string_view text, size_t pos, std::string_view word)
{
    if (text.size() - pos < word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[pos + i])) != word[i])
            return false;
    return true;
}

HtmlLexeme Make(HtmlToken token, std::string text = {}, uint32_t number = 0)
{
    return {token, std::move(text), number};
}

} // namespace

bool IsKnownOpenTag(std::string_view name)
{
    return Contains(kPlainOpenTags, name) || Contains(kAttributeOpenTags, name);
}
bool IsKnownEndTag(std::string_view name)
{
    return Contains(kEndTags, name);
}
bool IsKnownAttribute(std::string_view name)
{
    return Contains(kAttributes, name);
}

// Needs no AtEnd test: Peek answers '\0' past the end, which is not alphanumeric. The word is
// empty when no letter or digit stands at m_pos, so callers check that first.
std::string HtmlLexer::TakeWord()
{
    const size_t start = m_pos;
    while (IsAlnum(Peek()))
        ++m_pos;
    return std::string(m_page.substr(start, m_pos - start));
}

HtmlLexeme HtmlLexer::Next()
{
    while (true) {
        if (AtEnd())
            return Make(HtmlToken::eof);
        switch (m_mode) {
        case Mode::content:
            return Content();
        case Mode::attribute:
            // Here eof means that something was dropped and m_pos has moved on; the loop then
            // tests for the real end before reading again.
            if (HtmlLexeme lexeme = Attribute(); lexeme.token != HtmlToken::eof)
                return lexeme;
            break;
        case Mode::value:
            return Value();
        case Mode::unknownAttribute:
            return UnknownAttributes();
        case Mode::script: {
            // Dropped up to and with "</script"; the ">" after it is content again.
            size_t at = m_pos;
            while (at < m_page.size() &&
                   !(m_page[at] == '<' && StartsNoCase(m_page, at + 1, "/SCRIPT")))
                ++at;
            // "</script" has 8 characters: found at 20, it leaves m_pos at 28. In an unclosed
            // script `at` stops at the page size, min keeps m_pos there, and the next round
            // answers eof.
            m_pos = std::min(m_page.size(), at + 8);
            m_mode = Mode::content;
            break;
        }
        }
    }
}

HtmlLexeme HtmlLexer::Content()
{
    const char c = Peek();
    if (IsBlank(c)) {
        const size_t start = m_pos;
        while (!AtEnd() && IsBlank(Peek()))
            ++m_pos;
        return Make(HtmlToken::whitespace, std::string(m_page.substr(start, m_pos - start)));
    }
    if (c == '&')
        return Reference();
    if (c == '<')
        return Tag();
    // The first character is neither blank, "<" nor "&", so at least one is taken and the lexer
    // moves forward.
    const size_t start = m_pos;
    while (!AtEnd() && Peek() != '<' && Peek() != '&' && !IsBlank(Peek()))
        ++m_pos;
    return Make(HtmlToken::text, std::string(m_page.substr(start, m_pos - start)));
}

// A reference counts only when its ";" is there. The name keeps its case, unlike tag names, so
// "&Auml;" and "&auml;" stay distinct.
HtmlLexeme HtmlLexer::Reference()
{
    const size_t start = m_pos;
    ++m_pos; // "&"
    if (Peek() == '#') {
        size_t at = m_pos + 1;
        uint64_t value = 0;
        while (at < m_page.size() && IsDigit(m_page[at])) {
            // Clamping at each digit keeps the product within 64 bits however many digits follow.
            // "&#65;" goes from 6 to 65; a value beyond 32 bits stays at UINT32_MAX.
            value = std::min<uint64_t>(value * 10 + static_cast<unsigned>(m_page[at] - '0'),
                                       UINT32_MAX);
            ++at;
        }
        if (at > m_pos + 1 && at < m_page.size() && m_page[at] == ';') {
            m_pos = at + 1;
            return Make(HtmlToken::numericRef, {}, static_cast<uint32_t>(value));
        }
    } else {
        size_t at = m_pos;
        while (at < m_page.size() && IsAlpha(m_page[at]))
            ++at;
        if (at > m_pos && at < m_page.size() && m_page[at] == ';') {
            std::string name(m_page.substr(m_pos, at - m_pos));
            m_pos = at + 1;
            return Make(HtmlToken::namedRef, std::move(name));
        }
    }
    // Only the "&" is consumed, so what follows is read again as content: "&amp" without ";" gives
    // an ampersand, then the text "amp".
    m_pos = start + 1;
    return Make(HtmlToken::ampersand, "&");
}

HtmlLexeme HtmlLexer::Tag()
{
    const size_t start = m_pos;
    ++m_pos; // "<"
    if (Peek() == '!') {
        // A comment ends at its first ">".
        const size_t close = m_page.find('>', m_pos);
        // Without a ">" the rest of the page is dropped and Next answers eof.
        m_pos = close == std::string_view::npos ? m_page.size() : close + 1;
        return Next();
    }
    if (Peek() == '/') {
        ++m_pos;
        if (!IsAlnum(Peek()))
            return Make(HtmlToken::literal, "</");
        const std::string name = Upper(TakeWord());
        // For "</P >" this gives unknownEndOpen with "P". The mode is still content, so the blank
        // and the ">" arrive as whitespace and text.
        if (Peek() != '>')
            return Make(HtmlToken::unknownEndOpen, name);
        ++m_pos;
        return Make(IsKnownEndTag(name) ? HtmlToken::endTag : HtmlToken::unknownEnd, name);
    }
    if (IsAlnum(Peek())) {
        const std::string name = Upper(TakeWord());
        // The mode changes before the lexeme is returned, so the next call already skips the
        // script, including the attributes of its tag.
        if (name == "SCRIPT") {
            m_mode = Mode::script;
            return Make(HtmlToken::script, name);
        }
        if (IsKnownOpenTag(name)) {
            m_mode = Mode::attribute;
            return Make(HtmlToken::openTag, name);
        }
        m_mode = Mode::unknownAttribute;
        return Make(HtmlToken::unknownOpen, name);
    }
    // A name after blanks is not looked up: "< B>" comes out as unknownOpen with "B". `at` only
    // looks ahead; m_pos moves once a name is found.
    size_t at = m_pos;
    while (at < m_page.size() && IsBlank(m_page[at]))
        ++at;
    if (at > m_pos && at < m_page.size() && IsAlnum(m_page[at])) {
        m_pos = at;
        const std::string name = Upper(TakeWord());
        m_mode = Mode::unknownAttribute;
        return Make(HtmlToken::unknownOpen, name);
    }
    // "<=" gives the literal "<=". When "<" is the page's last character, min keeps m_pos within
    // the page and the literal is "<" alone.
    m_pos = std::min(m_page.size(), start + 2);
    return Make(HtmlToken::literal, std::string(m_page.substr(start, m_pos - start)));
}

// Answers eof for a dropped character or word, so that Next goes on.
HtmlLexeme HtmlLexer::Attribute()
{
    const char c = Peek();
    if (c == '>') {
        ++m_pos;
        m_mode = Mode::content;
        return Make(HtmlToken::close);
    }
    if (c == '=') {
        ++m_pos;
        m_mode = Mode::value;
        return Make(HtmlToken::equals);
    }
    if (IsAlpha(c)) {
        std::string word = Upper(TakeWord());
        // Only the unknown word itself is dropped. Its "=" still switches to value mode, so in
        // "FOO=1" the equals and the number reach the caller without an attribute before them.
        if (IsKnownAttribute(word))
            return Make(HtmlToken::attribute, std::move(word));
        return Make(HtmlToken::eof);
    }
    ++m_pos;
    return Make(HtmlToken::eof);
}

HtmlLexeme HtmlLexer::Value()
{
    while (!AtEnd() && IsBlank(Peek()))
        ++m_pos;
    if (AtEnd())
        return Make(HtmlToken::eof);
    // "=" directly followed by ">" has no value: the tag closes here and the caller gets close in
    // place of a value.
    if (Peek() == '>') {
        ++m_pos;
        m_mode = Mode::content;
        return Make(HtmlToken::close);
    }
    // Set before the value is read, so one "=" takes exactly one value whichever return below is
    // used.
    m_mode = Mode::attribute;
    if (Peek() == '"') {
        if (Peek(1) == '"') {
            m_pos += 2;
            return Make(HtmlToken::nullString);
        }
        const size_t start = ++m_pos;
        // ">" ends the string too, so a missing closing quote cannot swallow the page beyond the
        // tag. The ">" is left for Attribute, which closes the tag with it.
        while (!AtEnd() && Peek() != '"' && Peek() != '>')
            ++m_pos;
        std::string text(m_page.substr(start, m_pos - start));
        if (Peek() == '"')
            ++m_pos;
        return Make(HtmlToken::string, std::move(text));
    }
    const size_t start = m_pos;
    while (!AtEnd() && !IsBlank(Peek()) && Peek() != '>')
        ++m_pos;
    std::string word(m_page.substr(start, m_pos - start));
    // The word has at least one character here, as blanks, ">" and the end were handled above;
    // all_of would call an empty word a number.
    const bool digits = std::all_of(word.begin(), word.end(), IsDigit);
    if (digits)
        return Make(HtmlToken::number, std::move(word));
    // "50%" is a percent and keeps its sign in the text; a lone "%" fails the size test and
    // becomes a name.
    if (word.size() > 1 && word.back() == '%' && std::all_of(word.begin(), word.end() - 1, IsDigit))
        return Make(HtmlToken::percent, std::move(word));
    // A keyword comes out in capitals, a name as written: "left" gives the keyword "LEFT", "main"
    // the name "main".
    if (Contains(kValueKeywords, Upper(word)))
        return Make(HtmlToken::keyword, Upper(word));
    return Make(HtmlToken::name, std::move(word));
}

// Takes two calls for a tag with attributes: "<FOO A=1>" gives " A=1" first, then close. Leaving
// m_pos on the ">" is what makes the second call close the tag; "<FOO>" closes at once.
HtmlLexeme HtmlLexer::UnknownAttributes()
{
    if (Peek() == '>') {
        ++m_pos;
        m_mode = Mode::content;
        return Make(HtmlToken::close);
    }
    const size_t close = m_page.find('>', m_pos);
    const size_t end = close == std::string_view::npos ? m_page.size() : close;
    std::string text(m_page.substr(m_pos, end - m_pos));
    m_pos = end;
    return Make(HtmlToken::unknownAttributes, std::move(text));
}

} // namespace qx
