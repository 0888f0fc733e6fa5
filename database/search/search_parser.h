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
// token that is not acceptable where it stands gives 5293 (end of text where ")" could come),
// 5289 (a comma), 5290 (a field could come), 5292 (an operator could come), 5296 (a term
// could come) or else 5291 with the acceptable names. A record-ID part that is empty or
// longer than 20 characters gives 5294, a group the database lacks 5295, a text the lexer
// cannot read 5397, a tree nested beyond kMaxSearchDepth 5398. No partial tree survives.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "database/search/search_lexer.h"
#include "database/search/search_nodes.h"

namespace qx {

class DBDatabase;

inline constexpr unsigned IDS_SEARCH_UNEXPECTED_COMMA = 5289;
inline constexpr unsigned IDS_SEARCH_EXPECTED_FIELD = 5290;
inline constexpr unsigned IDS_SEARCH_EXPECTED = 5291;
inline constexpr unsigned IDS_SEARCH_EXPECTED_OPERATOR = 5292;
inline constexpr unsigned IDS_SEARCH_UNMATCHED_PARENTHESIS = 5293;
inline constexpr unsigned IDS_SEARCH_BAD_RECORD_ID = 5294;
inline constexpr unsigned IDS_SEARCH_NO_GROUP = 5295;
inline constexpr unsigned IDS_SEARCH_EXPECTED_TERM = 5296;
inline constexpr unsigned IDS_SEARCH_BAD_FIELD_NUMBER = 5397;
inline constexpr unsigned IDS_SEARCH_TOO_DEEP = 5398;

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
