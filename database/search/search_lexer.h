// SearchExpressionLexer: the tokens of a search expression, read from 8-bit (Windows-1252)
// text.
//
// Blanks, tabs and line feeds separate tokens. A plain word runs up to a blank, tab, line
// feed, '"', '#', '\'', '(', ')', ',', '<', '=', '>' or 0x93 (carriage returns, '*', the
// right curly quote 0x94 and bytes above 127 belong to words). A quoted text opens with '\'',
// '"' or 0x93 and closes at the next '\'', '"' or 0x94 respectively (no escape; unclosed:
// the rest of the text; empty: no token at all), so "O'Brien" is the word "O" and a quoted
// text from "Brien". Keywords match in any letter case and only as whole words ("andy" is a
// word); multi-word keywords take exactly one blank between their words. Directly after '#'
// comes a field number: 00-09, 1-39, 40-45 or 5-9, longest first ("#456" is 45, then the
// word "6"); anything else there is a lexical error.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qx {

// Token numbers, as the error messages name them (SearchExpressionLexer::TokenName).
enum SearchToken : int {
    kTokEof = 0,
    kTokString = 2,
    kTokEqual = 3,
    kTokNotEqual = 4,
    kTokLess = 5,
    kTokLessOrEqual = 6,
    kTokGreater = 7,
    kTokGreaterOrEqual = 8,
    kTokBeginsWith = 9,
    kTokEndsWith = 10,
    kTokExactly = 11,
    kTokContains = 12,
    kTokOpen = 13,
    kTokClose = 14,
    kTokComma = 15,
    kTokFirstTag = 19, // "abst" ... "void": the field tags, in the order of kSearchTags
    kTokLastTag = 43,
    kTokRecordId = 44,
    kTokDate = 45,
    kTokNumberSign = 46,
    kTokForm = 47,
    kTokResultSet = 48,
    kTokAnd = 49,
    kTokOr = 50,
    kTokNot = 51,
    kTokEmpty = 52,
    kTokNotEmpty = 53,
    kTokFieldNumber = 57,
};

inline bool IsTagToken(int token)
{
    return token >= kTokFirstTag && token <= kTokLastTag;
}

struct SearchLexeme {
    int token = kTokEof;
    std::string text; // as typed; a quoted text without its quotes; empty at the end
};

// A text the lexer cannot read: `text` is what stands from the failing position on.
class SearchLexError : public std::runtime_error {
public:
    explicit SearchLexError(std::string text)
        : std::runtime_error("search expression lexical error"), m_text(std::move(text))
    {
    }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

class SearchExpressionLexer {
public:
    // The text is not copied; it must outlive the lexer.
    explicit SearchExpressionLexer(std::string_view text) : m_text(text) {}

    // The next token; kTokEof (for ever) at the end. Throws SearchLexError.
    SearchLexeme Next();

    // The name of a token number in messages ("string", "=", "bw", "abst", "eof", ...);
    // "SSLexTokenNotFound" for a number without a token.
    static const char* TokenName(int token);

private:
    SearchLexeme ReadWord();
    SearchLexeme ReadFieldNumber();
    // The plain word starting at `from` ends here.
    size_t WordEnd(size_t from) const;

    std::string_view m_text;
    size_t m_pos = 0;
    bool m_afterNumberSign = false;
};

} // namespace qx
