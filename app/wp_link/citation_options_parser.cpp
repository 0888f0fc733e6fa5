/*
 * Reads citation options from UTF-8 text and writes them back in a form the same reader accepts.
 * The lexer hands out one token per call and keeps its place between calls; Parse pulls tokens
 * until the end, and an option that takes a text pulls one more token for it. Errors leave Parse
 * as CitationOptionsError, which names the found and the expected token. Quoted picks its quotes
 * to suit the lexer's rules, so a change to one side needs the matching change to the other.
 */
#include "app/wp_link/citation_options_parser.h"

#include <algorithm>

#include "app/search/citation_lookup.h"
#include "foundation/messages/messages.h"
#include "foundation/text/stored_text.h"
#include "resources/strings_wp_link.h"

namespace qx {

namespace {

constexpr std::string_view kLeftCurlyQuote = "\u201C";
constexpr std::string_view kRightCurlyQuote = "\u201D";

// Where the next left or right curly quote begins at or after `from`; npos when none does.
std::size_t FindCurlyQuote(std::string_view text, std::size_t from)
{
    // npos is the largest size_t, so the minimum is the nearer quote found, and npos only when
    // both searches fail.
    return std::min(text.find(kLeftCurlyQuote, from), text.find(kRightCurlyQuote, from));
}

bool IsSeparator(char c)
{
    return c == '\t' || c == '\n' || c == ' ';
}

// Only `a` is folded, and only its ASCII letters, so `b` must be given in lower case.
bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'A' && x <= 'Z' ? x - 'A' + 'a' : x) == y;
           });
}

} // namespace

// The end token has no name of its own: an option whose text is missing at the end of the input is
// reported as "SSLexTokenNotFound".
const char* CitationOptionsLexer::TokenName(int token)
{
    switch (token) {
    case kOptionsString:
        return "string";
    case kOptionsFollowing:
        return "following";
    case kOptionsHideAll:
        return "hideall";
    case kOptionsHideAuthor:
        return "hideauthor";
    case kOptionsPreceding:
        return "preceding";
    case kOptionsError:
        return "%error";
    default:
        return "SSLexTokenNotFound";
    }
}

CitationOptionsLexeme CitationOptionsLexer::Next()
{
    // Comes before separators are skipped and the end is tested, so the text keeps its leading
    // blanks and "=" at the very end gives an empty text, not the end token. For "= see 4" the
    // text is " see 4". The line feed is left for the next call to skip.
    if (m_restOfLine) {
        m_restOfLine = false;
        const std::size_t end = std::min(m_text.find('\n', m_pos), m_text.size());
        std::string line(m_text.substr(m_pos, end - m_pos));
        m_pos = end;
        return {kOptionsString, std::move(line)};
    }
    while (m_pos < m_text.size() && IsSeparator(m_text[m_pos]))
        ++m_pos;
    if (m_pos >= m_text.size())
        return {kOptionsEof, {}};
    const char c = m_text[m_pos];
    if (c == '=') {
        ++m_pos;
        m_restOfLine = true;
        return {kOptionsFollowing, {}};
    }
    // Only the left curly quote opens a text; a right one standing first begins a plain word.
    const bool curly = m_text.substr(m_pos).starts_with(kLeftCurlyQuote);
    if (c == '"' || c == '\'' || curly) {
        const std::size_t start = m_pos + (curly ? kLeftCurlyQuote.size() : 1);
        const std::size_t end = curly ? FindCurlyQuote(m_text, start) : m_text.find(c, start);
        if (end == std::string_view::npos) {
            // Moving to the end makes the error final: a further call gives the end token.
            m_pos = m_text.size();
            return {kOptionsError, {}};
        }
        // Both curly quotes are three bytes long.
        m_pos = end + (curly ? kRightCurlyQuote.size() : 1);
        return {kOptionsString, std::string(m_text.substr(start, end - start))};
    }
    // The first character is neither a separator nor "=", so the run holds at least one character
    // and each call moves forward.
    std::size_t end = m_pos;
    while (end < m_text.size() && !IsSeparator(m_text[end]) && m_text[end] != '=')
        ++end;
    const std::string_view run = m_text.substr(m_pos, end - m_pos);
    m_pos = end;
    // The whole run must match, so an option needs a separator before its quoted text: /pt"see" is
    // a single word and sets nothing.
    if (EqualsNoCase(run, "/pt"))
        return {kOptionsPreceding, {}};
    if (EqualsNoCase(run, "/ft"))
        return {kOptionsFollowing, {}};
    if (EqualsNoCase(run, "/h"))
        return {kOptionsHideAll, {}};
    if (EqualsNoCase(run, "/d"))
        return {kOptionsHideAuthor, {}};
    return {kOptionsString, std::string(run)};
}

std::string CitationOptionsError::GetErrorMessage() const
{
    return LoadMessageText(IDS_CITATION_SYNTAX_ERROR,
                           {TextArg(CitationOptionsLexer::TokenName(m_found)),
                            TextArg(CitationOptionsLexer::TokenName(m_expected))});
}

// Only options present in the text are set; the other members of `options` keep their values. When
// an error is thrown, those read before it stay set.
void CitationOptionsParser::Parse(std::string_view text, CitationOptions& options)
{
    CitationOptionsLexer lexer(text);
    // Any string token will do, quoted or not. From "/pt see p. 4" the preceding text is just
    // "see"; "p." and "4" are then lone words.
    const auto textAfter = [&lexer] {
        CitationOptionsLexeme value = lexer.Next();
        if (value.token != kOptionsString)
            throw CitationOptionsError(value.token, kOptionsString);
        return Utf8ToStyled(value.text);
    };
    for (CitationOptionsLexeme look = lexer.Next(); look.token != kOptionsEof;
         look = lexer.Next()) {
        switch (look.token) {
        case kOptionsHideAll:
            options.hideAll = 1;
            break;
        case kOptionsHideAuthor:
            options.hideAuthor = 1;
            break;
        case kOptionsPreceding:
            options.precedingText = textAfter();
            break;
        case kOptionsFollowing:
            options.followingText = textAfter();
            break;
        case kOptionsString:
            break; // a lone word says nothing
        // Only the lexer's error token gets here, from a quote left open outside an option's text.
        default:
            throw CitationOptionsError(look.token, kOptionsString);
        }
    }
}

namespace {

// The text (UTF-8) between quotes it does not hold.
std::string Quoted(std::string text)
{
    if (text.find('"') == std::string::npos)
        return '"' + text + '"';
    if (text.find('\'') == std::string::npos)
        return '\'' + text + '\'';
    // Either curly quote inside the text rules this form out, because the lexer ends a curly text
    // at the first of the two.
    if (FindCurlyQuote(text, 0) == std::string::npos)
        return std::string(kLeftCurlyQuote) + text + std::string(kRightCurlyQuote);
    // Double quotes are the only ones that would end the text early here, so single and curly ones
    // stay as they are.
    std::replace(text.begin(), text.end(), '"', '\'');
    return '"' + text + '"';
}

} // namespace

CStyledString WriteCitationOptions(const CitationOptions& options)
{
    // Written in UTF-8 and stored once, so each character lands in a code page that holds it
    // (a quote is no byte of another character there).
    std::string out;
    // Each piece starts with a blank because the lexer needs it: "/d/h" would be read as one word.
    if (!options.precedingText.IsEmpty())
        out += " /pt " + Quoted(StyledToUtf8(options.precedingText));
    if (!options.followingText.IsEmpty())
        out += " /ft " + Quoted(StyledToUtf8(options.followingText));
    if (options.hideAuthor)
        out += " /d";
    if (options.hideAll)
        out += " /h";
    return Utf8ToStyled(out);
}

} // namespace qx
