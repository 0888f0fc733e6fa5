// The options of a citation as the word processor keeps them after the citation's text:
// "/pt" preceding text, "/ft" following text, "/d" hide the author, "/h" hide the citation.
//
// Lexical rules (UTF-8 text, as the word processor and the manuscripts send it): tab, line feed
// and blank separate. "/pt", "/ft", "/h" and "/d" in any case are options when the run ends
// there ("/pts" is a word). A run starting with any other character goes up to a separator or
// "=" and is a word, quotes inside it included. A double or single quote starts a text running
// to the next such quote, a left curly quote (U+201C) one running to the next left or right
// curly quote (U+201D); the quotes are not part of the text, there is no escape, line breaks
// may stand inside, and a quote never closed is a lexical error. "=" is a following-text
// option whose text is the rest of the line.
// Grammar: any sequence of "/h", "/d", "/pt" text, "/ft" text and lone words (ignored); a
// later option of a kind replaces an earlier one. An option without its text, or a lexical
// error, raises CitationOptionsError with the parser's message.
//
// The texts of the options are stored text in the code pages their characters need, so text
// in any script reaches the formatted citation whole. WriteCitationOptions writes options back
// in that form, each text in quotes it does not hold (double, else single, else curly), so
// that reading the result back (as UTF-8) gives the same options; only a text holding every
// kind of quote has its double quotes made single.
#pragma once

#include <string>
#include <string_view>

#include "output/citations/citation_entry.h"
#include "platform/exceptions.h"

namespace qx {

enum CitationOptionsToken : int {
    kOptionsEof = -1,
    kOptionsError = -2,
    kOptionsString = 2,
    kOptionsFollowing = 6,
    kOptionsHideAll = 7,
    kOptionsHideAuthor = 8,
    kOptionsPreceding = 9,
};

struct CitationOptionsLexeme {
    int token = kOptionsEof;
    std::string text;
};

class CitationOptionsLexer {
public:
    // The text must outlive the lexer.
    explicit CitationOptionsLexer(std::string_view text) : m_text(text) {}
    CitationOptionsLexeme Next();
    // "string", "following", "hideall", "hideauthor", "preceding", "%error";
    // "SSLexTokenNotFound" for any other number.
    static const char* TokenName(int token);

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
    bool m_restOfLine = false; // after "=": the rest of the line is one text
};

class CitationOptionsError : public CException {
public:
    CitationOptionsError(int found, int expected) : m_found(found), m_expected(expected) {}
    std::string GetErrorMessage() const override;

private:
    int m_found, m_expected;
};

class CitationOptionsParser {
public:
    // Reads the options of the UTF-8 text into `options`.
    static void Parse(std::string_view text, CitationOptions& options);
};

// " /pt <text>", " /ft <text>", " /d", " /h", each only when set, in this order.
CStyledString WriteCitationOptions(const CitationOptions& options);

} // namespace qx
