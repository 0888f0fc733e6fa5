// SearchExpressionParser: turns a search expression into a tree of search nodes.
//
// Grammar (and and or share one precedence and group from the left; not binds tighter; the
// comparisons tighter than all three):
//   Goal     := Expr eof
//   Expr     := Unary { ("and" | "or") Unary }
//   Unary    := "not" Unary | Primary
//   Primary  := "(" Expr ")" | TermList                      (every field, "=")
//             | Field Op TermList | Field Cmp Value | Field "=" ("empty" | "not empty")
//             | "form" Op TermList | "form" Cmp Value
//             | "rec#" ("=" | "<>") TermList | "rec#" Cmp Value | "rset" "=" TermList
//   Field    := tag | "date" | "#" fld#
//   Op       := "=" | "<>" | "begins with" | "ends with" | "exactly" | "contains"
//   Cmp      := "<" | "<=" | ">" | ">="
//   TermList := string { "," string }          Value := string
// A term list becomes the left-deep or of one node per term; "<>" is the not of the "="
// chain; a record-ID term "a-b" is the range a to b (split at its first "-").
//
// Errors are reported as a message id with its arguments, chosen as the table-driven parser
// chose them: each parse position has an ordered list of acceptable tokens, and the first
// token that is not acceptable where it stands gives IDS_SEARCH_UNMATCHED_PARENTHESIS (end of text
// where ")" could come), IDS_SEARCH_UNEXPECTED_COMMA (a comma), IDS_SEARCH_EXPECTED_FIELD (a field
// could come), IDS_SEARCH_EXPECTED_OPERATOR (an operator could come), IDS_SEARCH_EXPECTED_TERM (a
// term could come) or else IDS_SEARCH_EXPECTED with the acceptable names. A record-ID part that is
// empty or longer than 20 characters gives IDS_SEARCH_BAD_RECORD_ID, a group the database lacks
// IDS_SEARCH_NO_GROUP, a text the lexer cannot read IDS_SEARCH_BAD_FIELD_NUMBER, a tree nested
// beyond kMaxSearchDepth IDS_SEARCH_TOO_DEEP. No partial tree survives.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "database/search/search_lexer.h"
#include "database/search/search_nodes.h"

namespace qx {

class DBDatabase;

// Deeper trees are refused: evaluation, tests and destruction recurse once per level.
inline constexpr int kMaxSearchDepth = 1000;

// Whether the database has a group of that name.
using SearchGroupLookup = std::function<bool(const std::string&)>;

struct SearchExpressionError : std::runtime_error {
    SearchExpressionError(unsigned messageId, std::string arg1 = {}, std::string arg2 = {})
        : std::runtime_error("search expression error"), id(messageId), first(std::move(arg1)),
          second(std::move(arg2))
    {
    }
    unsigned id;
    std::string first, second;
    // The string-table text with %1 and %2 filled in.
    std::string Message() const;
};

class SearchExpressionParser {
public:
    // The text (Windows-1252) must outlive the parser; groupExists answers for "rset".
    SearchExpressionParser(std::string_view text, SearchGroupLookup groupExists);
    // The tree of the whole text; throws SearchExpressionError.
    SearchNodePtr Parse();

private:
    struct Built {
        SearchNodePtr node;
        int depth = 0;
    };
    using TokenList = std::initializer_list<int>;

    void Advance();
    // Throws when the lookahead is not in the list.
    void Expect(TokenList acceptable);
    [[noreturn]] void Fail(TokenList acceptable);
    Built Expression(int level);
    Built Unary(int level);
    Built Primary(int level);
    std::vector<std::string> TermList();
    std::string Value();
    Built FieldComparison(const FieldSet& fields);
    Built WorkformComparison();
    Built RecordIdComparison();
    Built GroupMembership();
    static Built Join(Built left, Built right, bool isAnd);
    static Built Negate(Built operand);

    SearchExpressionLexer m_lexer;
    SearchGroupLookup m_groupExists;
    SearchLexeme m_look;
};

// The tree of the text, or the error. The text is Windows-1252 (see ConvertTypedSearchText).
SearchNodePtr ParseSearchExpressionText(std::string_view text, const SearchGroupLookup& groups,
                                        SearchExpressionError* error = nullptr);
// For a database: the tree, or null after the message was shown (prompt service).
SearchNodePtr ParseSearchExpression(std::string_view text, DBDatabase& database);

} // namespace qx
