// The citation lookup grammar: the text of a citation typed in a manuscript ("Smith 1999",
// "#A12", "van der Berg, et al. (1999)", "Dvořák 2021", "王 2020") read into a tree of search
// nodes, and the records of a database that the tree names.
//
// Lexical rules (UTF-8 text as typed, longest match at the start of a token):
//   - tab, line feed, blank and comma separate; "=" starts a comment up to the line feed;
//   - a word runs up to a separator or "=" (carriage returns, braces, "/", "#" and quotes inside
//     it belong to it); at the start of a token "#" is a token of its own;
//   - "/ID" (any case) standing alone is a token; "/D" and "/H" standing alone are skipped;
//     "/PT" and "/FT" standing alone are skipped with their argument (the next word, "="
//     included, or the next quoted text); any other "/" sequence is a word;
//   - "&" and "and" (any case) standing alone are skipped, and so are "et" with up to two
//     periods, one blank, "al" and up to two further blanks or periods;
//   - a text in double, single or curly quotes (U+201C closed by U+201D) is one word without
//     its quotes; an empty one gives no word, an unclosed one takes the rest of the text.
// Grammar: a text is any sequence of items; "#" word ["/ID"] and word "/ID" are record IDs,
// any other word a term. "#" without a word after it, or "/ID" without a word before it, is a
// syntax error (CitationLookupError).
//
// The tree is the and of the items in text order: a record-ID item matches the records whose
// ID is the text byte for byte (an ID over 20 characters matches nothing); a term item is a
// word that begins an author, title, journal or keyword term or word of the record, in any
// script (citation_term_node.h), or'ed with a term over the date fields when the word holds a
// year or one of "[](){}". No item: a tree matching nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "database/search/search_nodes.h"
#include "platform/exceptions.h"

namespace qx {

class DBDocument;

// Token numbers, as the error messages name them.
enum CitationLookupToken : int {
    kLookupEof = -1,
    kLookupError = -2,
    kLookupString = 2,
    kLookupRecordId = 14,
    kLookupNumberSign = 15,
};

struct CitationLookupLexeme {
    int token = kLookupEof;
    std::string text; // the word of a kLookupString
};

class CitationLookupLexer {
public:
    // The text must outlive the lexer.
    explicit CitationLookupLexer(std::string_view text) : m_text(text) {}
    CitationLookupLexeme Next();
    // "string", "/ID", "#", "eof", "%error"; "SSLexTokenNotFound" for any other number.
    static const char* TokenName(int token);

private:
    bool SkipSeparatorsAndComments();
    // At the start of a token: the length of a form that is skipped whole, else 0.
    std::size_t SkippedFormLength() const;
    std::size_t WordEnd(std::size_t from, bool equalsInWord) const;
    bool StandsAlone(std::size_t end) const;
    // A quoted text at m_pos: its value, and m_pos past its closing quote.
    std::string ReadQuoted();

    std::string_view m_text;
    std::size_t m_pos = 0;
};

// A text the lookup cannot take: a syntax error, whose message names the token found and the
// one expected, or more than kMaxSearchDepth items (message IDS_SEARCH_TOO_DEEP), whose tree would
// nest too deep to be searched.
class CitationLookupError : public CException {
public:
    CitationLookupError(int found, int expected);
    CitationLookupError(); // too many items
    std::string GetErrorMessage() const override { return m_message; }

private:
    std::string m_message;
};

// Matches no record.
class EmptySearchNode final : public SearchNode {
public:
    bool Matches(const DBRecord&, SearchSource&) const override { return false; }
    SearchAnswer Answer(SearchSource&) const override { return {RecordSet(), RecordSet()}; }
    void Print(std::string& out) const override { out += "nothing"; }
};

class CitationLookupParser {
public:
    explicit CitationLookupParser(std::string_view text) : m_lexer(text) {}
    // Reads the whole text; throws CitationLookupError.
    void Parse();
    // The tree of the finished parse (EmptySearchNode when no item was read).
    SearchNodePtr TakeResult();

    // The node of a term item.
    static SearchNodePtr MakeTermNode(const std::string& word);
    // The text of the first record-ID item read, or null: the whole tree's records are among
    // that ID's.
    const std::string* FirstRecordId() const
    {
        return m_recordIds.empty() ? nullptr : &m_recordIds[0];
    }

private:
    void AddRecordIdItem(const std::string& text);
    void AddTermItem(const std::string& word);
    void Combine(SearchNodePtr node);

    CitationLookupLexer m_lexer;
    SearchNodePtr m_tree;
    int m_items = 0;
    std::vector<std::string> m_recordIds;
};

// The records of the document's database that the lookup text names replace `result`.
// CitationLookupError for a text the grammar rejects; CAutomationException-style failure with
// message IDS_INVALID_SEARCH_EXPRESSION when no tree can be built; database errors propagate.
void FindRecordsForCitationText(std::string_view text, DBDocument& document, RecordSet& result);

} // namespace qx
