/*
 * Turns the text of a search expression into a tree of search nodes by recursive descent with one
 * token of look-ahead. Control runs from Parse through Expression (and, or), Unary (not) and
 * Primary (one operand), which hands what follows a field, form, record ID or group token to its
 * own method. These methods share m_look, the first unread token: each starts on its own first
 * token and leaves m_look on the first one it did not use. Built carries a subtree with its depth,
 * and both depth and nesting are checked against kMaxSearchDepth. A bad expression throws
 * SearchExpressionError, which the two free functions at the end turn into a null result.
 */
#include "database/search/search_parser.h"

#include <algorithm>
#include <array>

#include "database/db_database.h"
#include "database/record_id.h"
#include "foundation/messages/messages.h"
#include "platform/prompt.h"
#include "resources/strings_search.h"

namespace qx {
namespace {

FieldSet Fields(std::initializer_list<int> numbers)
{
    FieldSet set;
    for (int n : numbers)
        set.Set(n);
    return set;
}

// The fields of each tag token, "abst" (19) to "void" (43).
const std::array<FieldSet, 25>& TagFields()
{
    static const std::array<FieldSet, 25> fields{
        Fields({43}), AuthorFields, Fields({44}), Fields({39}),    Fields({22}),
        Fields({45}), Fields({12}), Fields({15}), Fields({41}),    Fields({24, 34}),
        Fields({40}), Fields({10}), Fields({45}), Fields({5, 14}), Fields({42}),
        Fields({18}), Fields({19}), Fields({23}), Fields({30}),    Fields({34}),
        Fields({32}), Fields({33}), TitleFields,  Fields({10}),    Fields({22, 33}),
    };
    return fields;
}

bool Contains(std::initializer_list<int> list, int token)
{
    return std::find(list.begin(), list.end(), token) != list.end();
}

// The tag tokens in this list also steer Fail, which reports a missing field when it finds one
// among the acceptable tokens.
constexpr std::initializer_list<int> kExpressionStart = {
    kTokNot,  kTokOpen,     kTokString,   19, 20, 21, 22, 23, 24,       25,
    26,       27,           28,           29, 30, 31, 32, 33, 34,       35,
    36,       37,           38,           39, 40, 41, 42, 43, kTokDate, kTokNumberSign,
    kTokForm, kTokRecordId, kTokResultSet};
constexpr std::initializer_list<int> kFieldOperators = {
    kTokEqual,          kTokNotEqual,   kTokLess,     kTokLessOrEqual, kTokGreater,
    kTokGreaterOrEqual, kTokBeginsWith, kTokEndsWith, kTokExactly,     kTokContains};
constexpr std::initializer_list<int> kRecordIdOperators = {
    kTokEqual, kTokNotEqual, kTokLess, kTokLessOrEqual, kTokGreater, kTokGreaterOrEqual};
constexpr std::initializer_list<int> kAfterFieldEqual = {kTokString, kTokEmpty, kTokNotEmpty};
constexpr std::initializer_list<int> kTermOnly = {kTokString};
constexpr std::initializer_list<int> kAfterTerm = {kTokClose, kTokComma, kTokAnd, kTokOr, kTokEof};
// Lacks the comma of kAfterTerm: after a single value, "empty" or a closing parenthesis no list
// can go on.
constexpr std::initializer_list<int> kAfterValue = {kTokClose, kTokAnd, kTokOr, kTokEof};
// This list and the next go to Fail alone and shape its message: the ")" in kParenthesisEnd makes
// an early end read as an unmatched parenthesis, while kTopEnd has its tokens named in this order.
constexpr std::initializer_list<int> kTopEnd = {kTokEof, kTokOr, kTokAnd};
constexpr std::initializer_list<int> kParenthesisEnd = {kTokClose, kTokOr, kTokAnd};

// True for the operators that take exactly one value; "=" and "<>" take a term list and are left
// out.
bool IsCompareToken(int token)
{
    return token == kTokLess || token == kTokLessOrEqual || token == kTokGreater ||
           token == kTokGreaterOrEqual;
}

// The node of an ordering token ("<", "<=", ">", ">="), one class per token.
template <class Less, class LessOrEqual, class Greater, class GreaterOrEqual, class... Args>
SearchNodePtr MakeOrderingNode(int token, const Args&... args)
{
    switch (token) {
    case kTokLess:
        return std::make_unique<Less>(args...);
    case kTokLessOrEqual:
        return std::make_unique<LessOrEqual>(args...);
    case kTokGreater:
        return std::make_unique<Greater>(args...);
    // Stands for ">=", so callers must have checked the token with IsCompareToken first.
    default:
        return std::make_unique<GreaterOrEqual>(args...);
    }
}

// The node of a text token ("begins with", "ends with", "exactly", "contains", else "="),
// one class per token.
template <class BeginsWith, class EndsWith, class Exactly, class Contains, class Equal,
          class... Args>
SearchNodePtr MakeTextNode(int token, const Args&... args)
{
    switch (token) {
    case kTokBeginsWith:
        return std::make_unique<BeginsWith>(args...);
    case kTokEndsWith:
        return std::make_unique<EndsWith>(args...);
    case kTokExactly:
        return std::make_unique<Exactly>(args...);
    case kTokContains:
        return std::make_unique<Contains>(args...);
    // Reached for "<>" as well as "=": both build the same node, and OrChain adds the negation.
    default:
        return std::make_unique<Equal>(args...);
    }
}

void CheckRecordIdText(const std::string& text)
{
    if (!CheckRecordId(text))
        throw SearchExpressionError(IDS_SEARCH_BAD_RECORD_ID, text);
}

} // namespace

// The error holds only a string id and its inserts; the text is loaded when somebody asks for it.
std::string SearchExpressionError::Message() const
{
    return FormatString(LoadResourceString(id), {first, second});
}

SearchExpressionParser::SearchExpressionParser(std::string_view text, SearchGroupLookup groupExists)
    : m_lexer(text), m_groupExists(std::move(groupExists))
{
}

// Lexer errors become parser errors here, so callers of the parser have one exception type to
// catch. When Next throws, m_look keeps the previous token.
void SearchExpressionParser::Advance()
{
    try {
        m_look = m_lexer.Next();
    } catch (const SearchLexError& error) {
        throw SearchExpressionError(IDS_SEARCH_BAD_FIELD_NUMBER, error.Text());
    }
}

void SearchExpressionParser::Expect(TokenList acceptable)
{
    if (!Contains(acceptable, m_look.token))
        Fail(acceptable);
}

// Always throws. The tests run from the most specific to the most general and their order matters:
// kExpressionStart holds both tag tokens and kTokString, so the tag test must come before the
// string test or a missing operand would be reported as a missing term.
void SearchExpressionParser::Fail(TokenList acceptable)
{
    const int token = m_look.token;
    if (token == kTokEof && Contains(acceptable, kTokClose))
        throw SearchExpressionError(IDS_SEARCH_UNMATCHED_PARENTHESIS);
    if (token == kTokComma)
        throw SearchExpressionError(IDS_SEARCH_UNEXPECTED_COMMA);
    if (std::any_of(acceptable.begin(), acceptable.end(), IsTagToken))
        throw SearchExpressionError(IDS_SEARCH_EXPECTED_FIELD, m_look.text);
    if (Contains(acceptable, kTokEqual))
        throw SearchExpressionError(IDS_SEARCH_EXPECTED_OPERATOR, m_look.text);
    if (Contains(acceptable, kTokString))
        throw SearchExpressionError(IDS_SEARCH_EXPECTED_TERM, m_look.text);
    std::string names;
    size_t i = 0;
    for (int acceptableToken : acceptable) {
        // Three names read "A, B, or C": the last one, at i = 2, gets ", or " and the one before
        // it a plain comma.
        if (i > 0)
            names += i + 1 == acceptable.size() ? ", or " : ", ";
        names += SearchExpressionLexer::TokenName(acceptableToken);
        ++i;
    }
    throw SearchExpressionError(IDS_SEARCH_EXPECTED, m_look.text, names);
}

SearchNodePtr SearchExpressionParser::Parse()
{
    // Loads the look-ahead that every other method tests without reading it first.
    Advance();
    Built tree = Expression(0);
    // Each operand stops at ")", "and", "or" or the end, and Expression consumes the two words, so
    // what is left here is a stray ")", as in "a)".
    if (m_look.token != kTokEof)
        Fail(kTopEnd);
    // A member is not moved implicitly on return, and the pointer cannot be copied.
    return std::move(tree.node);
}

// Depth counts nodes on the longest path, a single node being 1: joining a and b gives 2, and
// joining that with c gives 3. The check comes before the new node is made.
SearchExpressionParser::Built SearchExpressionParser::Join(Built left, Built right, bool isAnd)
{
    const int depth = std::max(left.depth, right.depth) + 1;
    if (depth > kMaxSearchDepth)
        throw SearchExpressionError(IDS_SEARCH_TOO_DEEP);
    if (isAnd)
        return {std::make_unique<AndSearchNode>(std::move(left.node), std::move(right.node)),
                depth};
    return {std::make_unique<OrSearchNode>(std::move(left.node), std::move(right.node)), depth};
}

SearchExpressionParser::Built SearchExpressionParser::Negate(Built operand)
{
    if (operand.depth + 1 > kMaxSearchDepth)
        throw SearchExpressionError(IDS_SEARCH_TOO_DEEP);
    return {std::make_unique<NotSearchNode>(std::move(operand.node)), operand.depth + 1};
}

// "and" and "or" have equal rank and group from the left: "a or b and c" becomes ((a or b) and c).
// Parentheses are the way to group otherwise.
SearchExpressionParser::Built SearchExpressionParser::Expression(int level)
{
    Built left = Unary(level);
    while (m_look.token == kTokAnd || m_look.token == kTokOr) {
        // Must be read before Advance replaces the token.
        const bool isAnd = m_look.token == kTokAnd;
        Advance();
        left = Join(std::move(left), Unary(level), isAnd);
    }
    return left;
}

SearchExpressionParser::Built SearchExpressionParser::Unary(int level)
{
    // Limits the recursion of the parser itself. Parentheses add a level but no node, so the depth
    // checks in Join and Negate would not stop a long run of "(".
    if (level > kMaxSearchDepth)
        throw SearchExpressionError(IDS_SEARCH_TOO_DEEP);
    if (m_look.token == kTokNot) {
        Advance();
        // Negates one operand only, so "not a and b" is ((not a) and b). A comma list is one
        // operand: "not a, b" negates (a or b).
        return Negate(Unary(level + 1));
    }
    return Primary(level);
}

SearchExpressionParser::Built SearchExpressionParser::Primary(int level)
{
    Expect(kExpressionStart);
    const int token = m_look.token;
    if (token == kTokOpen) {
        Advance();
        Built inner = Expression(level + 1);
        // Only the end of the text can fail here, which Fail reports as an unmatched parenthesis.
        if (m_look.token != kTokClose)
            Fail(kParenthesisEnd);
        Advance();
        Expect(kAfterValue);
        return inner;
    }
    if (token == kTokString) {
        // A bare term list: "=" over every field.
        const std::vector<std::string> terms = TermList();
        Built chain;
        // TermList returns at least one term, so the chain is never null. Join checks the depth at
        // every step, which means a long list can be too deep without any parentheses.
        for (const std::string& term : terms) {
            Built node{std::make_unique<TermSearchNode>(AllFields, term), 1};
            chain = chain.node ? Join(std::move(chain), std::move(node), false) : std::move(node);
        }
        return chain;
    }
    if (IsTagToken(token) || token == kTokDate) {
        const FieldSet fields =
            token == kTokDate ? DateFields : TagFields()[static_cast<size_t>(token - kTokFirstTag)];
        Advance();
        return FieldComparison(fields);
    }
    if (token == kTokNumberSign) {
        Advance(); // the lexer gives a field number next, or fails
        const int number = std::stoi(m_look.text);
        Advance();
        return FieldComparison(FieldSet(number & 0xFF));
    }
    if (token == kTokForm) {
        Advance();
        return WorkformComparison();
    }
    if (token == kTokRecordId) {
        Advance();
        return RecordIdComparison();
    }
    // Expect admitted only the tokens of kExpressionStart, Unary has taken "not", and the others
    // returned above. A token added to that list needs its own branch before this point, or it
    // would be parsed as a group.
    Advance(); // "rset"
    return GroupMembership();
}

// Never returns an empty list: a term is required first and again after each comma, so "a," fails
// with a missing term. The token after the list stays in m_look.
std::vector<std::string> SearchExpressionParser::TermList()
{
    std::vector<std::string> terms;
    for (;;) {
        Expect(kTermOnly);
        terms.push_back(m_look.text);
        Advance();
        Expect(kAfterTerm);
        if (m_look.token != kTokComma)
            return terms;
        Advance();
    }
}

// One term and no list; a comma after it fails as unexpected.
std::string SearchExpressionParser::Value()
{
    Expect(kTermOnly);
    std::string value = m_look.text;
    Advance();
    Expect(kAfterValue);
    return value;
}

namespace {

// The left-deep or of one node per term, ((a or b) or c); the not of it for "<>".
template <class Make>
SearchNodePtr OrChain(const std::vector<std::string>& terms, bool negate, Make make, int& depth)
{
    SearchNodePtr chain;
    depth = 1;
    for (const std::string& term : terms) {
        SearchNodePtr node = make(term);
        if (chain) {
            chain = std::make_unique<OrSearchNode>(std::move(chain), std::move(node));
            ++depth;
        } else {
            chain = std::move(node);
        }
    }
    if (negate) {
        chain = std::make_unique<NotSearchNode>(std::move(chain));
        ++depth;
    }
    if (depth > kMaxSearchDepth)
        throw SearchExpressionError(IDS_SEARCH_TOO_DEEP);
    return chain;
}

} // namespace

SearchExpressionParser::Built SearchExpressionParser::FieldComparison(const FieldSet& fields)
{
    Expect(kFieldOperators);
    const int op = m_look.token;
    Advance();
    if (IsCompareToken(op)) {
        return {MakeOrderingNode<LessSearchNode, LessOrEqualSearchNode, GreaterSearchNode,
                                 GreaterOrEqualSearchNode>(op, fields, Value()),
                1};
    }
    // "empty" and "not empty" are accepted after "=" alone; after "<>" or a text operator TermList
    // rejects them as a missing term.
    if (op == kTokEqual) {
        Expect(kAfterFieldEqual);
        if (m_look.token == kTokEmpty || m_look.token == kTokNotEmpty) {
            const bool empty = m_look.token == kTokEmpty;
            Advance();
            Expect(kAfterValue);
            if (empty)
                return {std::make_unique<EmptyFieldSearchNode>(fields), 1};
            return {std::make_unique<NotEmptyFieldSearchNode>(fields), 1};
        }
    }
    const std::vector<std::string> terms = TermList();
    Built built;
    // Negation covers the whole chain: "<>" with terms a and b gives not (a or b), so a record
    // passes only if it matches neither.
    built.node = OrChain(
        terms, op == kTokNotEqual,
        [&](const std::string& term) {
            return MakeTextNode<BeginsWithSearchNode, EndsWithSearchNode, ExactlySearchNode,
                                ContainsSearchNode, TermSearchNode>(op, fields, term);
        },
        built.depth);
    return built;
}

// Follows FieldComparison, but without "empty" and "not empty", and its nodes take no field set.
SearchExpressionParser::Built SearchExpressionParser::WorkformComparison()
{
    Expect(kFieldOperators);
    const int op = m_look.token;
    Advance();
    if (IsCompareToken(op)) {
        return {MakeOrderingNode<WorkformLessSearchNode, WorkformLessOrEqualSearchNode,
                                 WorkformGreaterSearchNode, WorkformGreaterOrEqualSearchNode>(
                    op, Value()),
                1};
    }
    const std::vector<std::string> terms = TermList();
    Built built;
    built.node = OrChain(
        terms, op == kTokNotEqual,
        [&](const std::string& term) {
            return MakeTextNode<WorkformBeginsWithSearchNode, WorkformEndsWithSearchNode,
                                WorkformExactlySearchNode, WorkformContainsSearchNode,
                                WorkformSearchNode>(op, term);
        },
        built.depth);
    return built;
}

SearchExpressionParser::Built SearchExpressionParser::RecordIdComparison()
{
    // The text operators are missing from this list, so "begins with" after a record ID fails as a
    // missing operator.
    Expect(kRecordIdOperators);
    const int op = m_look.token;
    Advance();
    if (IsCompareToken(op)) {
        const std::string value = Value();
        // An ordering value is checked as one whole ID; a dash in it does not make a range.
        CheckRecordIdText(value);
        return {MakeOrderingNode<RecordIdLessSearchNode, RecordIdLessOrEqualSearchNode,
                                 RecordIdGreaterSearchNode, RecordIdGreaterOrEqualSearchNode>(
                    op, value),
                1};
    }
    const std::vector<std::string> terms = TermList();
    Built built;
    built.node = OrChain(
        terms, op == kTokNotEqual,
        [](const std::string& term) -> SearchNodePtr {
            // The first dash splits a range, both ends included: "5-9" becomes (rec# >= "5" and
            // rec# <= "9"). Each end is checked by itself, so "5-" puts an empty text to the
            // check.
            const size_t dash = term.find('-');
            if (dash == std::string::npos) {
                CheckRecordIdText(term);
                return std::make_unique<RecordIdSearchNode>(term);
            }
            const std::string from = term.substr(0, dash), to = term.substr(dash + 1);
            CheckRecordIdText(from);
            CheckRecordIdText(to);
            return std::make_unique<AndSearchNode>(
                std::make_unique<RecordIdGreaterOrEqualSearchNode>(from),
                std::make_unique<RecordIdLessOrEqualSearchNode>(to));
        },
        built.depth);
    // Added for plain IDs too, which makes the count an upper bound: a single ID is one node but
    // counts as 2.
    ++built.depth; // a range adds a level under the chain
    return built;
}

SearchExpressionParser::Built SearchExpressionParser::GroupMembership()
{
    Expect({kTokEqual});
    Advance();
    const std::vector<std::string> terms = TermList();
    Built built;
    built.node = OrChain(
        terms, false,
        [&](const std::string& name) -> SearchNodePtr {
            // Without a lookup every name is refused. The lookup serves parsing only; the node
            // gets just the name.
            if (!m_groupExists || !m_groupExists(name))
                throw SearchExpressionError(IDS_SEARCH_NO_GROUP, name);
            return std::make_unique<GroupSearchNode>(name);
        },
        built.depth);
    return built;
}

// Returns null on failure and fills error if the caller passed one; on success error is left as it
// was. Other exceptions, such as one thrown by the group lookup, pass through.
SearchNodePtr ParseSearchExpressionText(std::string_view text, const SearchGroupLookup& groups,
                                        SearchExpressionError* error)
{
    try {
        SearchExpressionParser parser(text, groups);
        return parser.Parse();
    } catch (const SearchExpressionError& failure) {
        if (error)
            *error = failure;
        return nullptr;
    } catch (const std::bad_alloc&) {
        if (error)
            *error = SearchExpressionError(IDS_SEARCH_TOO_DEEP);
        return nullptr;
    }
}

SearchNodePtr ParseSearchExpression(std::string_view text, DBDatabase& database)
{
    // The id 0 is a placeholder that is never shown: a null root comes only from the handlers that
    // have just replaced it.
    SearchExpressionError error(0);
    SearchNodePtr root = ParseSearchExpressionText(
        text, [&](const std::string& name) { return database.GroupExists(name); }, &error);
    if (!root)
        DoMessageBox(error.Message(), MB_OK | MB_ICONEXCLAMATION);
    return root;
}

} // namespace qx
