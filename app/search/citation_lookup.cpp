#include "app/search/citation_lookup.h"

#include <new>

#include "app/search/citation_term_node.h"
#include "database/db_document.h"
#include "database/record.h"
#include "database/record_id.h"
#include "database/search/run_search.h"
#include "database/search/search_parser.h"
#include "database/search/search_source.h"
#include "exchange/import/automation_errors.h"
#include "foundation/messages/messages.h"
#include "foundation/text/text_edge.h"
#include "resources/strings_search.h"
#include "resources/strings_wp_link.h"

namespace qx {

namespace {

constexpr std::string_view kLeftCurlyQuote = "\u201C";
constexpr std::string_view kRightCurlyQuote = "\u201D";

bool IsSeparator(char c)
{
    return c == '\t' || c == '\n' || c == ' ' || c == ',';
}

bool IsQuoteAt(std::string_view text, std::size_t pos)
{
    return text[pos] == '"' || text[pos] == '\'' || text.substr(pos).starts_with(kLeftCurlyQuote);
}

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether the text at `pos` starts with `word` (upper-case letters) in any case.
bool StartsWithNoCase(std::string_view text, std::size_t pos, std::string_view word)
{
    if (text.size() - pos < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (Upper(text[pos + i]) != word[i])
            return false;
    return true;
}

// The term fields of a word (authors, titles, journal, keywords) and the date fields.
FieldSet Fields(std::initializer_list<int> numbers)
{
    FieldSet set;
    for (int n : numbers)
        set.Set(n);
    return set;
}

// A record ID equal to the text byte for byte. The record-ID index finds the candidates (its
// keys may fold case), the record's own ID decides.
class ExactRecordIdSearchNode final : public SearchNode {
public:
    explicit ExactRecordIdSearchNode(std::string text) : m_text(std::move(text)) {}
    bool Matches(const DBRecord& record, SearchSource&) const override
    {
        return Fits() && record.GetRecordIdText() == m_text;
    }
    SearchAnswer Answer(SearchSource& source) const override
    {
        if (!Fits())
            return {RecordSet(), RecordSet()};
        SearchAnswer index = RecordIdSearchNode(m_text).Answer(source);
        index.maybe.UnionWith(index.sure);
        return {RecordSet(), std::move(index.maybe)};
    }
    void Print(std::string& out) const override { out += "rec# exactly \"" + m_text + '"'; }

private:
    bool Fits() const { return !m_text.empty() && m_text.size() <= kMaxRecordIdLength; }
    std::string m_text;
};

} // namespace

// --- lexer

const char* CitationLookupLexer::TokenName(int token)
{
    switch (token) {
    case kLookupString:
        return "string";
    case kLookupRecordId:
        return "/ID";
    case kLookupNumberSign:
        return "#";
    case kLookupEof:
        return "eof";
    case kLookupError:
        return "%error";
    default:
        return "SSLexTokenNotFound";
    }
}

std::size_t CitationLookupLexer::WordEnd(std::size_t from, bool equalsInWord) const
{
    std::size_t end = from;
    while (end < m_text.size() && !IsSeparator(m_text[end]) && (equalsInWord || m_text[end] != '='))
        ++end;
    return end;
}

bool CitationLookupLexer::StandsAlone(std::size_t end) const
{
    return end >= m_text.size() || IsSeparator(m_text[end]) || m_text[end] == '=';
}

bool CitationLookupLexer::SkipSeparatorsAndComments()
{
    while (m_pos < m_text.size()) {
        const char c = m_text[m_pos];
        if (IsSeparator(c)) {
            ++m_pos;
        } else if (c == '=') {
            const std::size_t lineEnd = m_text.find('\n', m_pos);
            m_pos = lineEnd == std::string_view::npos ? m_text.size() : lineEnd + 1;
        } else {
            return true;
        }
    }
    return false;
}

std::size_t CitationLookupLexer::SkippedFormLength() const
{
    const std::size_t p = m_pos;
    if (m_text[p] == '&' && StandsAlone(p + 1))
        return 1;
    if (StartsWithNoCase(m_text, p, "AND") && StandsAlone(p + 3))
        return 3;
    if ((StartsWithNoCase(m_text, p, "/D") || StartsWithNoCase(m_text, p, "/H")) &&
        StandsAlone(p + 2))
        return 2;
    if (StartsWithNoCase(m_text, p, "ET")) {
        // "et", up to two periods, one blank, "al", up to two blanks or periods.
        std::size_t q = p + 2;
        for (int i = 0; i < 2 && q < m_text.size() && m_text[q] == '.'; ++i)
            ++q;
        if (q < m_text.size() && m_text[q] == ' ' && StartsWithNoCase(m_text, q + 1, "AL")) {
            q += 3;
            for (int i = 0; i < 2 && q < m_text.size() && (m_text[q] == ' ' || m_text[q] == '.');
                 ++i)
                ++q;
            // Longest match: a longer word ("et.x al" cannot occur, "etc" is no form) wins.
            if (q - p > WordEnd(p, false) - p)
                return q - p;
        }
    }
    return 0;
}

std::string CitationLookupLexer::ReadQuoted()
{
    const bool curly = m_text.substr(m_pos).starts_with(kLeftCurlyQuote);
    const std::string_view close = curly ? kRightCurlyQuote : m_text.substr(m_pos, 1);
    m_pos += curly ? kLeftCurlyQuote.size() : 1;
    const std::size_t end = m_text.find(close, m_pos);
    const std::size_t stop = end == std::string_view::npos ? m_text.size() : end;
    std::string value(m_text.substr(m_pos, stop - m_pos));
    m_pos = end == std::string_view::npos ? m_text.size() : end + close.size();
    return value;
}

CitationLookupLexeme CitationLookupLexer::Next()
{
    while (SkipSeparatorsAndComments()) {
        if (const std::size_t skipped = SkippedFormLength()) {
            m_pos += skipped;
            continue;
        }
        const char c = m_text[m_pos];
        if (c == '#') {
            ++m_pos;
            return {kLookupNumberSign, {}};
        }
        if (c == '/' && StartsWithNoCase(m_text, m_pos, "/ID") && StandsAlone(m_pos + 3)) {
            m_pos += 3;
            return {kLookupRecordId, {}};
        }
        if (c == '/' &&
            (StartsWithNoCase(m_text, m_pos, "/PT") || StartsWithNoCase(m_text, m_pos, "/FT")) &&
            StandsAlone(m_pos + 3)) {
            // The option and its argument, which a lookup ignores.
            m_pos += 3;
            while (m_pos < m_text.size() && IsSeparator(m_text[m_pos]))
                ++m_pos;
            if (m_pos < m_text.size() && IsQuoteAt(m_text, m_pos))
                ReadQuoted();
            else
                m_pos = WordEnd(m_pos, true);
            continue;
        }
        if (IsQuoteAt(m_text, m_pos)) {
            std::string value = ReadQuoted();
            if (value.empty())
                continue;
            return {kLookupString, std::move(value)};
        }
        const std::size_t end = WordEnd(m_pos, false);
        std::string word(m_text.substr(m_pos, end - m_pos));
        m_pos = end;
        return {kLookupString, std::move(word)};
    }
    return {kLookupEof, {}};
}

CitationLookupError::CitationLookupError(int found, int expected)
    : m_message(LoadMessageText(IDS_CITATION_SYNTAX_ERROR,
                                {TextArg(CitationLookupLexer::TokenName(found)),
                                 TextArg(CitationLookupLexer::TokenName(expected))}))
{
}

CitationLookupError::CitationLookupError() : m_message(LoadMessageText(IDS_SEARCH_TOO_DEEP)) {}

// --- parser

void CitationLookupParser::Parse()
{
    CitationLookupLexeme look = m_lexer.Next();
    while (look.token != kLookupEof) {
        if (look.token == kLookupNumberSign) {
            CitationLookupLexeme word = m_lexer.Next();
            if (word.token != kLookupString)
                throw CitationLookupError(word.token, kLookupString);
            look = m_lexer.Next();
            if (look.token == kLookupRecordId)
                look = m_lexer.Next();
            AddRecordIdItem(word.text);
        } else if (look.token == kLookupString) {
            CitationLookupLexeme next = m_lexer.Next();
            if (next.token == kLookupRecordId) {
                AddRecordIdItem(look.text);
                look = m_lexer.Next();
            } else {
                AddTermItem(look.text);
                look = std::move(next);
            }
        } else {
            throw CitationLookupError(look.token, kLookupString);
        }
    }
}

SearchNodePtr CitationLookupParser::TakeResult()
{
    if (!m_tree)
        return std::make_unique<EmptySearchNode>();
    return std::move(m_tree);
}

SearchNodePtr CitationLookupParser::MakeTermNode(const std::string& word)
{
    static const FieldSet kDateFields = Fields({12, 20, 21});
    SearchNodePtr term = std::make_unique<CitationTermSearchNode>(word);
    const DateValue date(word);
    if (date.start.year == 0 && word.find_first_of("[](){}") == std::string::npos)
        return term;
    return std::make_unique<OrSearchNode>(std::move(term),
                                          std::make_unique<TermSearchNode>(kDateFields, word));
}

void CitationLookupParser::AddRecordIdItem(const std::string& text)
{
    // Record IDs are stored in Windows-1252; one it cannot hold names no record.
    std::string stored = Utf8ToStored(text);
    if (StoredToUtf8(stored) != text)
        stored.clear();
    m_recordIds.push_back(stored);
    Combine(std::make_unique<ExactRecordIdSearchNode>(std::move(stored)));
}

void CitationLookupParser::AddTermItem(const std::string& word)
{
    Combine(MakeTermNode(word));
}

void CitationLookupParser::Combine(SearchNodePtr node)
{
    // Each item nests the tree one level deeper; evaluation and destruction recurse per level.
    if (++m_items > kMaxSearchDepth)
        throw CitationLookupError();
    m_tree = m_tree ? std::make_unique<AndSearchNode>(std::move(m_tree), std::move(node))
                    : std::move(node);
}

void FindRecordsForCitationText(std::string_view text, DBDocument& document, RecordSet& result)
{
    SearchNodePtr tree;
    std::string recordId;
    try {
        CitationLookupParser parser(text);
        parser.Parse();
        if (const std::string* id = parser.FirstRecordId())
            recordId = *id;
        tree = parser.TakeResult();
    } catch (const std::bad_alloc&) {
        throw AutomationMessageError(LoadMessageText(IDS_INVALID_SEARCH_EXPRESSION));
    }
    SearchSource source(document.GetDatabase());
    RecordSet found;
    if (recordId.empty()) {
        RunSearchExpression(*tree, source, found);
    } else {
        // A record ID names at most a few records: test those against the whole text rather
        // than answering every term of it from the indexes.
        found = ExactRecordIdSearchNode(recordId).Answer(source).maybe;
        KeepMatchingRecords(*tree, source, found);
    }
    result = std::move(found);
}

} // namespace qx
