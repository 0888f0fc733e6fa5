// Search nodes: the tree a parsed search expression becomes, and its two-stage evaluation.
//
// Answer splits the records from the database's indexes into those that surely satisfy the
// node and those that only a test of the record decides; every other record fails it. The
// test, of each undecided record of the root against Matches of the root, is the second
// stage (RunSearchExpression, run_search.h). Evaluate gives both parts as one set: a node
// whose set may hold records that do not satisfy it sets `needsTest` to 1 and gives the set
// the candidate mark; an exact node leaves both alone.
//
// Matches tests one record: texts and terms compare after folding (letters to unaccented
// capitals, curly quotes to straight ones), byte-wise; fields are visited in ascending
// number over 1 to 45, those of the node's field set only. The record is never changed:
// texts are folded into the source's scratch buffer.
//
// Print writes the tree in a compact form for tests and tools: (a and b), (a or b), not a,
// [fields] op "TERM" with the folded term (stars kept), form op "TEXT", rec# op "id",
// rset = "name"; a field set of every bit prints as [*].
//
// A node owns its operands. Nodes hold no reference to the database.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "database/fields/date_value.h"
#include "database/record_set.h"
#include "database/search/search_text_match.h"
#include "foundation/field_set.h"

namespace qx {

class DBRecord;
class SearchSource;

// Records that surely satisfy a node, and records that only their test decides; the two
// never share a member and neither carries the candidate mark.
struct SearchAnswer {
    RecordSet sure;
    RecordSet maybe;
};

class SearchNode {
public:
    virtual ~SearchNode() = default;
    virtual bool Matches(const DBRecord& record, SearchSource& source) const = 0;
    // Whether Matches uses nothing of the source but its fold buffer and workform list, so
    // that several threads may test records at once, each with a source of its own.
    virtual bool TestsOnWorkers() const { return false; }
    // Adds the fields Matches reads (besides the workform, which is always there); every
    // field unless a node says otherwise.
    virtual void AddTestedFields(FieldSet& fields) const { fields = FieldSet(FieldSet::kAllBits); }
    virtual SearchAnswer Answer(SearchSource& source) const = 0;
    RecordSet Evaluate(SearchSource& source, int& needsTest) const;
    virtual void Print(std::string& out) const = 0;
    std::string ToString() const;
};
using SearchNodePtr = std::unique_ptr<SearchNode>;

// A node of two operands, printed "(left <word> right)".
class BinarySearchNode : public SearchNode {
public:
    ~BinarySearchNode() override;
    bool TestsOnWorkers() const override
    {
        return m_left->TestsOnWorkers() && m_right->TestsOnWorkers();
    }
    void AddTestedFields(FieldSet& fields) const override
    {
        m_left->AddTestedFields(fields);
        m_right->AddTestedFields(fields);
    }
    void Print(std::string& out) const override;

protected:
    BinarySearchNode(SearchNodePtr left, SearchNodePtr right, const char* word);

    SearchNodePtr m_left, m_right;

private:
    const char* m_word;
};

class AndSearchNode final : public BinarySearchNode {
public:
    AndSearchNode(SearchNodePtr left, SearchNodePtr right);
    bool Matches(const DBRecord& record, SearchSource& source) const override;
    // Sure where both operands are sure; undecided where both hold the record otherwise.
    SearchAnswer Answer(SearchSource& source) const override;
};

class OrSearchNode final : public BinarySearchNode {
public:
    OrSearchNode(SearchNodePtr left, SearchNodePtr right);
    bool Matches(const DBRecord& record, SearchSource& source) const override;
    SearchAnswer Answer(SearchSource& source) const override;
};

class NotSearchNode final : public SearchNode {
public:
    explicit NotSearchNode(SearchNodePtr operand);
    bool Matches(const DBRecord& record, SearchSource& source) const override;
    bool TestsOnWorkers() const override { return m_operand->TestsOnWorkers(); }
    void AddTestedFields(FieldSet& fields) const override { m_operand->AddTestedFields(fields); }
    // Sure for every record the operand leaves out; the operand's undecided stay undecided.
    SearchAnswer Answer(SearchSource& source) const override;
    void Print(std::string& out) const override;

private:
    SearchNodePtr m_operand;
};

// A test of the fields of a field set against a term.
class FieldSearchNode : public SearchNode {
public:
    const FieldSet& Fields() const { return m_fields; }
    const std::string& Term() const { return m_term; }
    bool TestsOnWorkers() const override { return true; }
    void AddTestedFields(FieldSet& fields) const override { fields |= m_fields; }

    // The term is folded; a date is parsed from the term as written when a date field is in
    // the set.
    FieldSearchNode(const FieldSet& fields, std::string_view term);

protected:
    void PrintAs(std::string& out, const char* op, std::string_view term,
                 bool withTerm = true) const;
    // Whether the term holds a date (with a year) for the date fields.
    bool HasDate() const { return m_date.start.year != 0; }
    // Every record undecided.
    static SearchAnswer Everything(SearchSource& source);

    FieldSet m_fields;
    std::string m_term;
    DateValue m_date;
};

class TermSearchNode final : public FieldSearchNode {
public:
    // A leading and a trailing "*" set the star flags and leave the term ("*" alone sets both).
    TermSearchNode(const FieldSet& fields, std::string_view term);
    bool Matches(const DBRecord& record, SearchSource& source) const override;
    SearchAnswer Answer(SearchSource& source) const override;
    void Print(std::string& out) const override;

private:
    bool m_leadingStar = false;
    bool m_trailingStar = false;
};

class CompareSearchNode : public FieldSearchNode {
public:
    bool Matches(const DBRecord& record, SearchSource& source) const override;
    SearchAnswer Answer(SearchSource& source) const override;
    void Print(std::string& out) const override;

protected:
    CompareSearchNode(const FieldSet& fields, std::string_view term, SearchCompare op);

private:
    SearchCompare m_op;
    std::string m_callNumberKey; // when field 44 is in the set
};

class LessSearchNode final : public CompareSearchNode {
public:
    LessSearchNode(const FieldSet& fields, std::string_view term)
        : CompareSearchNode(fields, term, SearchCompare::Less)
    {
    }
};
class LessOrEqualSearchNode final : public CompareSearchNode {
public:
    LessOrEqualSearchNode(const FieldSet& fields, std::string_view term)
        : CompareSearchNode(fields, term, SearchCompare::LessOrEqual)
    {
    }
};
class GreaterSearchNode final : public CompareSearchNode {
public:
    GreaterSearchNode(const FieldSet& fields, std::string_view term)
        : CompareSearchNode(fields, term, SearchCompare::Greater)
    {
    }
};
class GreaterOrEqualSearchNode final : public CompareSearchNode {
public:
    GreaterOrEqualSearchNode(const FieldSet& fields, std::string_view term)
        : CompareSearchNode(fields, term, SearchCompare::GreaterOrEqual)
    {
    }
};

// "begins with", "ends with", "exactly": in author fields each author, then each term, then
// the whole text; in the keywords field each term, then the whole text; elsewhere the text.
class ItemSearchNode : public FieldSearchNode {
public:
    bool Matches(const DBRecord& record, SearchSource& source) const override;
    SearchAnswer Answer(SearchSource& source) const override;
    void Print(std::string& out) const override;

protected:
    enum class Test { BeginsWith, EndsWith, Exactly };
    ItemSearchNode(const FieldSet& fields, std::string_view term, Test test)
        : FieldSearchNode(fields, term), m_test(test)
    {
    }
    bool TestItem(std::string_view folded) const;

private:
    Test m_test;
};

#define QX_ITEM_NODE(Name, TestKind)                                                               \
    class Name final : public ItemSearchNode {                                                     \
    public:                                                                                        \
        Name(const FieldSet& fields, std::string_view term)                                        \
            : ItemSearchNode(fields, term, Test::TestKind)                                         \
        {                                                                                          \
        }                                                                                          \
    };
QX_ITEM_NODE(BeginsWithSearchNode, BeginsWith)
QX_ITEM_NODE(EndsWithSearchNode, EndsWith)
QX_ITEM_NODE(ExactlySearchNode, Exactly)
#undef QX_ITEM_NODE

class ContainsSearchNode final : public FieldSearchNode {
public:
    using FieldSearchNode::FieldSearchNode;
    bool Matches(const DBRecord& record, SearchSource& source) const override;
    SearchAnswer Answer(SearchSource& source) const override;
    void Print(std::string& out) const override;
};

class EmptyFieldSearchNode final : public FieldSearchNode {
public:
    explicit EmptyFieldSearchNode(const FieldSet& fields) : FieldSearchNode(fields, {}) {}
    // The record's workform uses the field and the field is empty.
    bool Matches(const DBRecord& record, SearchSource& source) const override;
    SearchAnswer Answer(SearchSource& source) const override;
    void Print(std::string& out) const override;
};

class NotEmptyFieldSearchNode final : public FieldSearchNode {
public:
    explicit NotEmptyFieldSearchNode(const FieldSet& fields) : FieldSearchNode(fields, {}) {}
    bool Matches(const DBRecord& record, SearchSource& source) const override;
    SearchAnswer Answer(SearchSource& source) const override;
    void Print(std::string& out) const override;
};

// A test of the record's workform name (the workform list's name of its id, "<Default>" for
// an unknown id), folded. Evaluation tests each name of the workform index the same way and
// unites the sets of those that pass, so it is exact.
class TextSearchNode : public SearchNode {
public:
    bool Matches(const DBRecord& record, SearchSource& source) const override;
    bool TestsOnWorkers() const override { return true; }
    void AddTestedFields(FieldSet&) const override {}
    SearchAnswer Answer(SearchSource& source) const override;
    void Print(std::string& out) const override;
    const std::string& Text() const { return m_text; }

protected:
    enum class Test {
        Word,
        Less,
        LessOrEqual,
        Greater,
        GreaterOrEqual,
        BeginsWith,
        EndsWith,
        Exactly,
        Contains
    };
    TextSearchNode(std::string_view text, Test test);
    bool TestName(std::string_view foldedName) const;

    std::string m_text;
    Test m_test;
    bool m_leadingStar = false;
    bool m_trailingStar = false;
};

class WorkformSearchNode final : public TextSearchNode {
public:
    explicit WorkformSearchNode(std::string_view text);
};
#define QX_WORKFORM_NODE(Name, TestKind)                                                           \
    class Name final : public TextSearchNode {                                                     \
    public:                                                                                        \
        explicit Name(std::string_view text) : TextSearchNode(text, Test::TestKind) {}             \
    };
QX_WORKFORM_NODE(WorkformLessSearchNode, Less)
QX_WORKFORM_NODE(WorkformLessOrEqualSearchNode, LessOrEqual)
QX_WORKFORM_NODE(WorkformGreaterSearchNode, Greater)
QX_WORKFORM_NODE(WorkformGreaterOrEqualSearchNode, GreaterOrEqual)
QX_WORKFORM_NODE(WorkformBeginsWithSearchNode, BeginsWith)
QX_WORKFORM_NODE(WorkformEndsWithSearchNode, EndsWith)
QX_WORKFORM_NODE(WorkformExactlySearchNode, Exactly)
QX_WORKFORM_NODE(WorkformContainsSearchNode, Contains)
#undef QX_WORKFORM_NODE

// The record ID compared with the text in the order of the record-ID sort index (digit IDs
// as numbers, others collated), by the index in Answer and by the same keys in Matches.
class RecordIdSearchNode : public SearchNode {
public:
    explicit RecordIdSearchNode(std::string_view text)
        : RecordIdSearchNode(text, SearchCompare::Equal)
    {
    }
    bool Matches(const DBRecord& record, SearchSource& source) const override;
    SearchAnswer Answer(SearchSource& source) const override;
    void Print(std::string& out) const override;

protected:
    RecordIdSearchNode(std::string_view text, SearchCompare op) : m_text(text), m_op(op) {}

private:
    std::string m_text;
    SearchCompare m_op;
};
#define QX_RECORD_ID_NODE(Name, Op)                                                                \
    class Name final : public RecordIdSearchNode {                                                 \
    public:                                                                                        \
        explicit Name(std::string_view text) : RecordIdSearchNode(text, SearchCompare::Op) {}      \
    };
QX_RECORD_ID_NODE(RecordIdLessSearchNode, Less)
QX_RECORD_ID_NODE(RecordIdLessOrEqualSearchNode, LessOrEqual)
QX_RECORD_ID_NODE(RecordIdGreaterSearchNode, Greater)
QX_RECORD_ID_NODE(RecordIdGreaterOrEqualSearchNode, GreaterOrEqual)
#undef QX_RECORD_ID_NODE

// Membership of a group; a group that no longer exists matches nothing.
class GroupSearchNode final : public SearchNode {
public:
    explicit GroupSearchNode(std::string_view name) : m_name(name) {}
    bool Matches(const DBRecord& record, SearchSource& source) const override;
    SearchAnswer Answer(SearchSource& source) const override;
    void Print(std::string& out) const override;

private:
    std::string m_name;
};

} // namespace qx
