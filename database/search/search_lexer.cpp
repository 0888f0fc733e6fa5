/*
 * Splits the text of a search expression into tokens, one per call, moving a single position
 * forward through the text. The dispatcher skips blanks and handles punctuation and quoted texts
 * itself, and hands everything else to the word reader, which looks for keywords before settling
 * for a plain string. A number sign sets a flag that makes the following call read a field number,
 * so the meaning of a call depends on the one before it. Token numbers can also be turned back
 * into short names for messages.
 */
#include "database/search/search_lexer.h"

#include <array>

namespace qx {
namespace {

constexpr char kLeftCurlyQuote = '\x93';
constexpr char kRightCurlyQuote = '\x94';

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

// Each character refused here must be skipped as a blank or have its own case in Next. Otherwise
// ReadWord would be entered on it, find a word of length zero and return an empty string token
// without advancing, again and again.
bool IsWordChar(char c)
{
    switch (c) {
    case ' ':
    case '\t':
    case '\n':
    case '"':
    case '#':
    case '\'':
    case '(':
    case ')':
    case ',':
    case '<':
    case '=':
    case '>':
    case kLeftCurlyQuote:
        return false;
    default:
        return true;
    }
}

// Keywords compare in ASCII letter case only: the table holds no other letters.
bool EqualsKeyword(std::string_view word, std::string_view keyword)
{
    // Only the typed word is lowered, so the keyword passed in must already be in lower case.
    if (word.size() != keyword.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i) {
        char c = word[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != keyword[i])
            return false;
    }
    return true;
}

// Several spellings may share a token: "key", "keyword" and "keywords" all give 31. The field tags
// must stay within kTokFirstTag to kTokLastTag, the range IsTagToken accepts.
struct Keyword {
    std::string_view text;
    int token;
};

// The field tags in token order, then the other one-word keywords.
constexpr Keyword kKeywords[] = {
    {"abst", 19},
    {"abstract", 19},
    {"auth", 20},
    {"author", 20},
    {"call", 21},
    {"codn", 22},
    {"ctno", 23},
    {"desc", 24},
    {"dtmt", 25},
    {"edit", 26},
    {"isbn", 27},
    {"isid", 28},
    {"issn", 29},
    {"jrnl", 30},
    {"key", 31},
    {"keyword", 31},
    {"keywords", 31},
    {"medm", 32},
    {"note", 33},
    {"plpu", 34},
    {"publ", 35},
    {"prid", 36},
    {"sred", 37},
    {"sris", 38},
    {"srti", 39},
    {"srvo", 40},
    {"titl", 41},
    {"title", 41},
    {"jour", 42},
    {"journal", 42},
    {"void", 43},
    {"id", kTokRecordId},
    {"recid", kTokRecordId},
    {"recno", kTokRecordId},
    {"date", kTokDate},
    {"form", kTokForm},
    {"workform", kTokForm},
    {"rs", kTokResultSet},
    {"group", kTokResultSet},
    {"and", kTokAnd},
    {"or", kTokOr},
    {"not", kTokNot},
    {"empty", kTokEmpty},
    {"exactly", kTokExactly},
    {"contains", kTokContains},
};

// Keywords of two words: the first word, the second, the token.
struct TwoWordKeyword {
    std::string_view first, second;
    int token;
};
// Searched before the one-word table, so "not empty" becomes one token, while "not" before another
// word is still found as kTokNot.
constexpr std::array<TwoWordKeyword, 6> kTwoWordKeywords{{
    {"begins", "with", kTokBeginsWith},
    {"ends", "with", kTokEndsWith},
    {"record", "id", kTokRecordId},
    {"record", "number", kTokRecordId},
    {"result", "set", kTokResultSet},
    {"not", "empty", kTokNotEmpty},
}};

} // namespace

size_t SearchExpressionLexer::WordEnd(size_t from) const
{
    while (from < m_text.size() && IsWordChar(m_text[from]))
        ++from;
    return from;
}

SearchLexeme SearchExpressionLexer::Next()
{
    // Checked before blanks are skipped, so the digits must touch the number sign: "# 5" is an
    // error.
    if (m_afterNumberSign)
        return ReadFieldNumber();
    for (;;) {
        while (m_pos < m_text.size() && IsBlank(m_text[m_pos]))
            ++m_pos;
        // The position stays at the end, so each later call arrives here again.
        if (m_pos >= m_text.size())
            return {kTokEof, {}};
        const char c = m_text[m_pos];
        const size_t start = m_pos;
        auto single = [&](int token, size_t length) {
            m_pos += length;
            return SearchLexeme{token, std::string(m_text.substr(start, length))};
        };
        // A zero character stands in for the one after the last, so a final "<" or ">" is read as
        // a one-character operator.
        const char next = m_pos + 1 < m_text.size() ? m_text[m_pos + 1] : '\0';
        switch (c) {
        case '(':
            return single(kTokOpen, 1);
        case ')':
            return single(kTokClose, 1);
        case ',':
            return single(kTokComma, 1);
        case '=':
            return single(kTokEqual, 1);
        case '<':
            if (next == '>')
                return single(kTokNotEqual, 2);
            return next == '=' ? single(kTokLessOrEqual, 2) : single(kTokLess, 1);
        case '>':
            return next == '=' ? single(kTokGreaterOrEqual, 2) : single(kTokGreater, 1);
        case '#':
            m_afterNumberSign = true;
            return single(kTokNumberSign, 1);
        case '\'':
        case '"':
        case kLeftCurlyQuote: {
            const char close = c == kLeftCurlyQuote ? kRightCurlyQuote : c;
            const size_t end = m_text.find(close, start + 1);
            // stop ends the content and m_pos goes past the closing quote; without a closing quote
            // both are the end of the text. For "ab" in double quotes at position 0, end is 3, the
            // content is characters 1 and 2, and reading resumes at 4.
            const size_t stop = end == std::string_view::npos ? m_text.size() : end;
            m_pos = end == std::string_view::npos ? m_text.size() : end + 1;
            // m_pos is already past the quotes, so the loop goes on with the text behind them. A
            // single opening quote at the very end also comes here and then yields the end token.
            if (stop == start + 1)
                continue; // two quotes with nothing between them: no token
            return {kTokString, std::string(m_text.substr(start + 1, stop - start - 1))};
        }
        default:
            return ReadWord();
        }
    }
}

SearchLexeme SearchExpressionLexer::ReadWord()
{
    const size_t start = m_pos;
    const size_t end = WordEnd(start);
    const std::string_view word = m_text.substr(start, end - start);
    auto take = [&](int token, size_t stop) {
        m_pos = stop;
        return SearchLexeme{token, std::string(m_text.substr(start, stop - start))};
    };
    // "rec#" and "record#": the number sign is no word character, so the longer match wins.
    if (end < m_text.size() && m_text[end] == '#' &&
        (EqualsKeyword(word, "rec") || EqualsKeyword(word, "record")))
        return take(kTokRecordId, end + 1);
    // A keyword of two words: exactly one blank, and the second word ends where a word does.
    if (end + 1 < m_text.size() && m_text[end] == ' ' && IsWordChar(m_text[end + 1])) {
        // The second word is measured in full before it is compared, so "begins within" is not
        // taken for "begins with" and gives two plain words.
        const size_t secondEnd = WordEnd(end + 1);
        const std::string_view second = m_text.substr(end + 1, secondEnd - end - 1);
        for (const auto& keyword : kTwoWordKeywords)
            if (EqualsKeyword(word, keyword.first) && EqualsKeyword(second, keyword.second))
                return take(keyword.token, secondEnd);
    }
    for (const auto& keyword : kKeywords)
        if (EqualsKeyword(word, keyword.text))
            return take(keyword.token, end);
    // No keyword matched; the string keeps the letter case as typed.
    return take(kTokString, end);
}

SearchLexeme SearchExpressionLexer::ReadFieldNumber()
{
    // Cleared before anything can throw. After an error m_pos is unchanged, so a further call
    // would read the same text as ordinary tokens.
    m_afterNumberSign = false;
    const size_t start = m_pos;
    auto digit = [&](size_t at, char low, char high) {
        return at < m_text.size() && m_text[at] >= low && m_text[at] <= high;
    };
    // Zero means that no number starts here. A leading 0 needs a second digit, so "#0" fails and
    // "#07" passes; "#46" gives 4, because 46 is above the range, and leaves "6" as the next word.
    size_t length = 0;
    if (digit(start, '0', '0'))
        length = digit(start + 1, '0', '9') ? 2 : 0;
    else if (digit(start, '1', '3'))
        length = digit(start + 1, '0', '9') ? 2 : 1;
    else if (digit(start, '4', '4'))
        length = digit(start + 1, '0', '5') ? 2 : 1;
    else if (digit(start, '5', '9'))
        length = 1;
    if (length == 0) {
        // The reported text runs to the next blank, not to the end of a word, so "#x) and" reports
        // "#x)". With nothing after the number sign it is "#" alone.
        const size_t stop = m_text.find_first_of(" \t\n", start);
        throw SearchLexError("#" + std::string(m_text.substr(start, stop == std::string_view::npos
                                                                        ? std::string_view::npos
                                                                        : stop - start)));
    }
    m_pos = start + length;
    return {kTokFieldNumber, std::string(m_text.substr(start, length))};
}

const char* SearchExpressionLexer::TokenName(int token)
{
    // Indexed by token minus kTokFirstTag: token 31 takes entry 12, "key". The entries must keep
    // the order of the token numbers, one for each from 19 to 43; a missing one would leave a null
    // pointer at the end of the array.
    static constexpr std::array<const char*, 25> kTags{
        "abst", "auth", "call", "codn", "ctno", "desc", "dtmt", "edit", "isbn",
        "isid", "issn", "jrnl", "key",  "medm", "note", "plpu", "publ", "prid",
        "sred", "sris", "srti", "srvo", "titl", "jour", "void"};
    if (IsTagToken(token))
        return kTags[static_cast<size_t>(token - kTokFirstTag)];
    // Some names are short forms that differ from what is typed, such as "bw" for "begins with".
    // Numbers in the gaps of the enum, such as 1 or 16, reach the default.
    switch (token) {
    case kTokEof:
        return "eof";
    case kTokString:
        return "string";
    case kTokEqual:
        return "=";
    case kTokNotEqual:
        return "<>";
    case kTokLess:
        return "<";
    case kTokLessOrEqual:
        return "<=";
    case kTokGreater:
        return ">";
    case kTokGreaterOrEqual:
        return ">=";
    case kTokBeginsWith:
        return "bw";
    case kTokEndsWith:
        return "ew";
    case kTokExactly:
        return "exactly";
    case kTokContains:
        return "contains";
    case kTokOpen:
        return "(";
    case kTokClose:
        return ")";
    case kTokComma:
        return ",";
    case kTokRecordId:
        return "rec#";
    case kTokDate:
        return "date";
    case kTokNumberSign:
        return "#";
    case kTokForm:
        return "form";
    case kTokResultSet:
        return "rset";
    case kTokAnd:
        return "and";
    case kTokOr:
        return "or";
    case kTokNot:
        return "not";
    case kTokEmpty:
        return "empty";
    case kTokNotEmpty:
        return "nempty";
    case kTokFieldNumber:
        return "fld#";
    default:
        return "SSLexTokenNotFound";
    }
}

} // namespace qx
