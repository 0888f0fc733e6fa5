// The logical nodes and the field nodes.
#include "database/search/search_nodes.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <vector>

#include "database/fields/call_number_key.h"
#include "database/fields/workform_list.h"
#include "database/index/date_index.h"
#include "database/index/date_walk.h"
#include "database/index/stored_set_union.h"
#include "database/index/term_extractors.h"
#include "database/index/term_index.h"
#include "database/index/word_prefix_index.h"
#include "database/record.h"
#include "database/search/search_source.h"
#include "foundation/text/text_spans.h"
#include "platform/parallel_for.h"

namespace qx {
namespace {

constexpr int kCallNumberField = 44;
constexpr int kKeywordField = 45;

// The fields the word-prefix index holds.
const FieldSet kWordFields = AuthorFields | TitleFields | JournalTitleFields | KeywordFields;
const FieldSet kIndexedFields = kWordFields | DateFields;

FieldSet FieldSetOf(const std::vector<uint8_t>& fields)
{
    FieldSet set;
    for (const uint8_t field : fields)
        set.Set(field);
    return set;
}

// A date of a year alone, which the date index answers exactly.
bool IsYearAlone(const DateValue& date)
{
    return !date.range && date.start.letter == 0 && date.start.month == 0 && date.start.year != 0 &&
           date.start.year < kLargestDateKeyYear;
}

bool IsSubset(const FieldSet& fields, const FieldSet& of)
{
    return (fields & of) == fields;
}

bool Intersects(const FieldSet& a, const FieldSet& b)
{
    return !(a & b).IsEmpty();
}

// Members of set that are not in other (both unmarked).
void RemoveMembers(RecordSet& set, const RecordSet& other)
{
    set.ToggleMembers(set.Intersection(other));
}

SearchAnswer Undecided(RecordSet set)
{
    set.SetCandidateFlag(0);
    return {RecordSet(), std::move(set)};
}

// Calls test(field, text) for each field of the set from 1 to 45; true at the first true.
template <class Test> bool AnyField(const FieldSet& fields, const DBRecord& record, Test test)
{
    // The set's bits as one word, lowest first: a record test visits its few fields only.
    uint64_t bits = 0;
    const auto& bytes = fields.Bytes();
    for (size_t i = 0; i < bytes.size(); ++i)
        bits |= uint64_t{bytes[i]} << (8 * i);
    bits &= ((uint64_t{1} << (kRecordFieldCount + 1)) - 1) & ~uint64_t{1};
    for (; bits != 0; bits &= bits - 1) {
        const int field = std::countr_zero(bits);
        if (test(field, record.GetField(field).GetText()))
            return true;
    }
    return false;
}

void AppendQuoted(std::string& out, std::string_view text)
{
    out += '"';
    out += text;
    out += '"';
}

// Calls test(item) on each item that `next` finds in text (next(rest) gives the item's span
// within rest); true at the first true.
template <class Next, class Test> bool AnyItem(std::string_view text, Next next, Test test)
{
    size_t position = 0;
    while (position < text.size()) {
        const std::string_view rest = text.substr(position);
        const TextSpan span = next(rest);
        if (span.begin >= span.end)
            return false;
        if (test(rest.substr(span.begin, span.Length())))
            return true;
        position += span.end;
    }
    return false;
}

// The answer of the term indexes' word tables when the fields are exactly those of some term
// indexes and each table answers; none otherwise. Tables not built yet start building
// (word_table_build.h) and this search takes the other path.
std::optional<SearchAnswer> WordTableAnswer(const FieldSet& fields, std::string_view word,
                                            bool truncated, SearchSource& source)
{
    if (!source.UsesWordTables())
        return std::nullopt;
    FieldSet covered;
    std::vector<TermIndex*> indexes;
    for (TermIndex* index : source.TermIndexes()) {
        const FieldSet own = FieldSetOf(index->GetFields());
        if (IsSubset(own, fields)) {
            covered |= own;
            indexes.push_back(index);
        }
    }
    if (indexes.empty() || !(covered == fields))
        return std::nullopt;
    bool ready = true;
    for (TermIndex* index : indexes)
        if (!index->WordTableReady()) {
            index->StartWordTable();
            ready = false;
        }
    if (!ready)
        return std::nullopt;
    SearchAnswer answer;
    for (TermIndex* index : indexes)
        if (!index->FindWordTerms(word, truncated, answer.sure, answer.maybe))
            return std::nullopt;
    answer.sure.SetCandidateFlag(0);
    answer.maybe.SetCandidateFlag(0);
    RemoveMembers(answer.maybe, answer.sure);
    return answer;
}

} // namespace

RecordSet SearchNode::Evaluate(SearchSource& source, int& needsTest) const
{
    SearchAnswer answer = Answer(source);
    if (answer.maybe.Count() == 0)
        return std::move(answer.sure);
    answer.sure.UnionWith(answer.maybe);
    answer.sure.SetCandidateFlag(1);
    needsTest = 1;
    return std::move(answer.sure);
}

std::string SearchNode::ToString() const
{
    std::string out;
    Print(out);
    return out;
}

// --- and, or, not

BinarySearchNode::BinarySearchNode(SearchNodePtr left, SearchNodePtr right, const char* word)
    : m_left(std::move(left)), m_right(std::move(right)), m_word(word)
{
}
BinarySearchNode::~BinarySearchNode() = default;

void BinarySearchNode::Print(std::string& out) const
{
    out += '(';
    m_left->Print(out);
    out += m_word;
    m_right->Print(out);
    out += ')';
}

AndSearchNode::AndSearchNode(SearchNodePtr left, SearchNodePtr right)
    : BinarySearchNode(std::move(left), std::move(right), " and ")
{
}

bool AndSearchNode::Matches(const DBRecord& record, SearchSource& source) const
{
    return m_left->Matches(record, source) && m_right->Matches(record, source);
}

namespace {

// Records few enough to test rather than read whole terms for (about 10 ms of tests).
constexpr int32_t kFewTests = 2048;

// A node of an and visits at most one term key for this many of the and's candidates.
constexpr uint32_t kTestsPerTermKey = 4;

// Sets how term nodes read whole terms for as long as it lives.
class TermReading {
public:
    TermReading(SearchSource& source, bool whole, uint32_t keyLimit)
        : m_source(source), m_whole(source.ReadsWholeTerms()), m_limit(source.TermKeyLimit())
    {
        source.SetReadsWholeTerms(whole);
        source.SetTermKeyLimit(keyLimit);
    }
    ~TermReading()
    {
        m_source.SetReadsWholeTerms(m_whole);
        m_source.SetTermKeyLimit(m_limit);
    }
    TermReading(const TermReading&) = delete;
    TermReading& operator=(const TermReading&) = delete;

private:
    SearchSource& m_source;
    bool m_whole;
    uint32_t m_limit;
};

SearchAnswer BothOf(SearchAnswer left, SearchAnswer right)
{
    SearchAnswer result;
    result.sure = left.sure.Intersection(right.sure);
    left.maybe.UnionWith(left.sure);
    right.maybe.UnionWith(right.sure);
    result.maybe = left.maybe.Intersection(right.maybe);
    RemoveMembers(result.maybe, result.sure);
    return result;
}

} // namespace

SearchAnswer AndSearchNode::Answer(SearchSource& source) const
{
    if (!source.ReadsWholeTerms())
        return BothOf(m_left->Answer(source), m_right->Answer(source));
    SearchAnswer quick;
    {
        const TermReading off(source, false, source.TermKeyLimit());
        quick = BothOf(m_left->Answer(source), m_right->Answer(source));
    }
    // Tests spread over worker threads cost a fraction of their time each.
    const uint32_t threads = TestsOnWorkers() && quick.maybe.Count() >= source.WorkerTestThreshold()
                                 ? std::max(ParallelThreadCount(), 1u)
                                 : 1;
    if (quick.maybe.Count() <= kFewTests * static_cast<int32_t>(threads))
        return quick;
    // Whole terms can spare at most the tests of the and's candidates; a term read costs
    // about a test, so a node reads a fraction of that many.
    const auto candidates = static_cast<uint32_t>(quick.sure.Count() + quick.maybe.Count());
    const TermReading limited(
        source, true, std::min(source.TermKeyLimit(), candidates / (kTestsPerTermKey * threads)));
    return BothOf(m_left->Answer(source), m_right->Answer(source));
}

OrSearchNode::OrSearchNode(SearchNodePtr left, SearchNodePtr right)
    : BinarySearchNode(std::move(left), std::move(right), " or ")
{
}

bool OrSearchNode::Matches(const DBRecord& record, SearchSource& source) const
{
    return m_left->Matches(record, source) || m_right->Matches(record, source);
}

SearchAnswer OrSearchNode::Answer(SearchSource& source) const
{
    SearchAnswer result = m_left->Answer(source);
    SearchAnswer right = m_right->Answer(source);
    result.sure.UnionWith(right.sure);
    result.maybe.UnionWith(right.maybe);
    RemoveMembers(result.maybe, result.sure);
    return result;
}

NotSearchNode::NotSearchNode(SearchNodePtr operand) : m_operand(std::move(operand)) {}

bool NotSearchNode::Matches(const DBRecord& record, SearchSource& source) const
{
    return !m_operand->Matches(record, source);
}

SearchAnswer NotSearchNode::Answer(SearchSource& source) const
{
    SearchAnswer operand = m_operand->Answer(source);
    SearchAnswer result;
    result.sure = source.AllRecords();
    result.sure.SetCandidateFlag(0);
    result.sure.SetName(CStyledString());
    RemoveMembers(result.sure, operand.sure);
    RemoveMembers(result.sure, operand.maybe);
    result.maybe = std::move(operand.maybe);
    return result;
}

void NotSearchNode::Print(std::string& out) const
{
    out += "not ";
    m_operand->Print(out);
}

// --- field nodes

FieldSearchNode::FieldSearchNode(const FieldSet& fields, std::string_view term)
    : m_fields(fields), m_term(FoldText(term))
{
    if (Intersects(fields, DateFields))
        m_date.Parse(term);
}

void FieldSearchNode::PrintAs(std::string& out, const char* op, std::string_view term,
                              bool withTerm) const
{
    out += '[';
    if (m_fields == AllFields) {
        out += '*';
    } else {
        bool first = true;
        for (int field = 0; field < FieldSet::kBits; ++field) {
            if (!m_fields.Contains(field))
                continue;
            if (!first)
                out += ',';
            out += std::to_string(field);
            first = false;
        }
    }
    out += "] ";
    out += op;
    if (withTerm) {
        out += ' ';
        AppendQuoted(out, term);
    }
}

SearchAnswer FieldSearchNode::Everything(SearchSource& source)
{
    return Undecided(source.AllRecords());
}

TermSearchNode::TermSearchNode(const FieldSet& fields, std::string_view term)
    : FieldSearchNode(fields, term)
{
    if (!m_term.empty() && m_term.front() == '*') {
        m_leadingStar = true;
        m_term.erase(0, 1);
        if (m_term.empty())
            m_trailingStar = true;
    }
    if (!m_term.empty() && m_term.back() == '*') {
        m_trailingStar = true;
        m_term.pop_back();
    }
}

bool TermSearchNode::Matches(const DBRecord& record, SearchSource& source) const
{
    std::string& folded = source.FoldBuffer();
    return AnyField(m_fields, record, [&](int field, const std::string& text) {
        if (DateFields.Contains(field) && HasDate()) {
            const DateValue date(text);
            return date.start.year != 0 && date.Matches(m_date);
        }
        // Most candidates of a word hold it in some other field, not in this one's text
        // anywhere: they are turned away before the text is folded.
        if (!m_term.empty() && !FoldedTextHolds(text, m_term))
            return false;
        FoldInto(text, folded);
        return !folded.empty() && WordMatches(folded, m_term, m_leadingStar, m_trailingStar);
    });
}

// From the term indexes' word tables when the fields are theirs. Otherwise candidates from the
// word and date indexes; records whose term, as the term indexes spell it, starts with the
// word are matches without a test.
SearchAnswer TermSearchNode::Answer(SearchSource& source) const
{
    // Whole words read their few keys and test few records as it is; a truncated word may
    // reach thousands of terms and records, which the tables answer at once.
    if (!m_leadingStar && m_trailingStar)
        if (std::optional<SearchAnswer> fromTables =
                WordTableAnswer(m_fields, m_term, m_trailingStar, source))
            return std::move(*fromTables);
    SearchAnswer answer = Everything(source);
    RecordSet words;
    const bool wordFields = Intersects(m_fields, kWordFields);
    if (!m_leadingStar && wordFields) {
        if (m_trailingStar)
            source.WordPrefixes().FindWordsTruncated(m_term, source.AllRecords(), words,
                                                     source.WorkerTermLeaves());
        else
            source.WordPrefixes().FindWords(m_term, source.AllRecords(), words);
        words.SetCandidateFlag(0);
    }
    if (IsSubset(m_fields, kIndexedFields) && !m_leadingStar) {
        RecordSet& result = answer.maybe;
        result = RecordSet();
        if (Intersects(m_fields, DateFields))
            source.Dates().FindOverlapping(m_date, source.AllRecords(), result,
                                           source.WorkerTermLeaves());
        if (wordFields)
            result.UnionWith(words);
        result.SetCandidateFlag(0);
    }
    if (m_leadingStar || !source.ReadsWholeTerms())
        return answer;
    // A term's key is its words' collation key, which leaves out characters that the word
    // match takes for letters (such as ª or µ): a word the key spells may run on in the text
    // ("Smithª"). A term whose name fails the match is left to the test.
    const StoredSetUnion::NameTest takes = [&](const std::string& name) {
        return WordMatches(FoldText(name), m_term, false, m_trailingStar);
    };
    for (TermIndex* index : source.TermIndexes())
        if (IsSubset(FieldSetOf(index->GetFields()), m_fields))
            index->AddFirstWordTerms(m_term, m_trailingStar, takes, answer.sure,
                                     source.TermKeyLimit(), source.WorkerTermLeaves());
    // A key leaves out characters that the word match takes for letters (such as Ž), so a key
    // word may be only part of a word of the text: the word index, which keeps the words as the
    // match reads them, must hold the word too.
    answer.sure.IntersectWith(words);
    RemoveMembers(answer.maybe, answer.sure);
    return answer;
}

void TermSearchNode::Print(std::string& out) const
{
    std::string term = m_leadingStar ? "*" : "";
    term += m_term;
    if (m_trailingStar && !(m_leadingStar && m_term.empty()))
        term += '*';
    PrintAs(out, "=", term);
}

CompareSearchNode::CompareSearchNode(const FieldSet& fields, std::string_view term,
                                     SearchCompare op)
    : FieldSearchNode(fields, term), m_op(op)
{
    if (fields.Contains(kCallNumberField))
        m_callNumberKey = MakeCallNumberKey(term);
}

bool CompareSearchNode::Matches(const DBRecord& record, SearchSource& source) const
{
    std::string& folded = source.FoldBuffer();
    return AnyField(m_fields, record, [&](int field, const std::string& text) {
        if (DateFields.Contains(field) && HasDate()) {
            const DateValue date(text);
            if (date.start.year == 0)
                return false;
            switch (m_op) {
            case SearchCompare::Less:
                return date.IsBefore(m_date.start);
            case SearchCompare::LessOrEqual:
                return date.IsBeforeOrSame(m_date.start);
            case SearchCompare::Greater:
                return date.IsAfter(m_date);
            default:
                return date.IsAfterOrSame(m_date);
            }
        }
        if (field == kCallNumberField && !m_callNumberKey.empty()) {
            const std::string key = MakeCallNumberKey(text);
            return !key.empty() && OrderHolds(m_op, CompareBytes(key, m_callNumberKey));
        }
        FoldInto(text, folded);
        return !folded.empty() && OrderHolds(m_op, CompareBytes(folded, m_term));
    });
}

SearchAnswer CompareSearchNode::Answer(SearchSource& source) const
{
    if (!Intersects(m_fields, DateFields) || !IsSubset(m_fields, DateFields))
        return Everything(source);
    DateIndex& dates = source.Dates();
    if (m_fields == DateFields && IsYearAlone(m_date)) {
        // Exact from the keys' years: "<" and "<=" compare the start year, ">" and ">=" the
        // last year (a range's end), as the record test does.
        const uint32_t year = m_date.start.year;
        SearchAnswer answer;
        switch (m_op) {
        case SearchCompare::Less:
        case SearchCompare::LessOrEqual:
            answer.sure = dates.StartYearsBelow(m_op == SearchCompare::Less ? year : year + 1,
                                                source.WorkerTermLeaves());
            break;
        default:
            dates.EndYearsFrom(m_op == SearchCompare::Greater ? year + 1 : year, answer.sure,
                               answer.maybe, source.WorkerTermLeaves());
            break;
        }
        return answer;
    }
    RecordSet result;
    switch (m_op) {
    case SearchCompare::Less:
        dates.FindBefore(m_date, source.AllRecords(), result, source.WorkerTermLeaves());
        break;
    case SearchCompare::LessOrEqual:
        dates.FindBeforeOrSame(m_date, source.AllRecords(), result, source.WorkerTermLeaves());
        break;
    case SearchCompare::Greater:
    case SearchCompare::GreaterOrEqual: {
        // Ranges that begin before the query date and end after it pass the record test too.
        dates.FindAfter(m_date, source.AllRecords(), result, source.WorkerTermLeaves());
        RecordSet overlapping;
        dates.FindOverlapping(m_date, source.AllRecords(), overlapping, source.WorkerTermLeaves());
        result.UnionWith(overlapping);
        break;
    }
    default:
        break;
    }
    return Undecided(std::move(result));
}

void CompareSearchNode::Print(std::string& out) const
{
    static constexpr const char* kOps[] = {"=", "<", "<=", ">", ">="};
    PrintAs(out, kOps[static_cast<int>(m_op)], m_term);
}

bool ItemSearchNode::Matches(const DBRecord& record, SearchSource& source) const
{
    std::string& folded = source.FoldBuffer();
    auto test = [&](std::string_view item) {
        FoldInto(item, folded);
        return TestItem(folded);
    };
    return AnyField(m_fields, record, [&](int field, const std::string& text) {
        if (AuthorFields.Contains(field) && AnyItem(text, FirstTokenSpan, test))
            return true;
        if ((AuthorFields.Contains(field) || field == kKeywordField) &&
            AnyItem(text, FindTermBounds, test))
            return true;
        return test(text);
    });
}

namespace {

RecordSet ExactlyCandidates(const FieldSet& fields, const std::string& term, SearchSource& source)
{
    RecordSet result;
    if (!IsSubset(fields, AuthorFields | TitleFields | JournalTitleFields | KeywordFields))
        return source.AllRecords();
    source.WordPrefixes().FindWords(term, source.AllRecords(), result);
    return result;
}

} // namespace

SearchAnswer ItemSearchNode::Answer(SearchSource& source) const
{
    if (m_test != Test::Exactly)
        return Everything(source);
    return Undecided(ExactlyCandidates(m_fields, m_term, source));
}

bool ItemSearchNode::TestItem(std::string_view folded) const
{
    switch (m_test) {
    case Test::BeginsWith:
        return folded.starts_with(m_term);
    case Test::EndsWith:
        return folded.ends_with(m_term);
    default:
        return folded == m_term;
    }
}

void ItemSearchNode::Print(std::string& out) const
{
    static constexpr const char* kOps[] = {"bw", "ew", "exactly"};
    PrintAs(out, kOps[static_cast<int>(m_test)], m_term);
}

bool ContainsSearchNode::Matches(const DBRecord& record, SearchSource&) const
{
    return AnyField(m_fields, record,
                    [&](int, const std::string& text) { return FoldedTextHolds(text, m_term); });
}
SearchAnswer ContainsSearchNode::Answer(SearchSource& source) const
{
    return Everything(source);
}
void ContainsSearchNode::Print(std::string& out) const
{
    PrintAs(out, "contains", m_term);
}

bool EmptyFieldSearchNode::Matches(const DBRecord& record, SearchSource& source) const
{
    const WorkformListBase& workforms = source.Workforms();
    return AnyField(m_fields, record, [&](int field, const std::string& text) {
        return text.empty() && workforms.IsFieldUsed(record.GetWorkform(), field);
    });
}
SearchAnswer EmptyFieldSearchNode::Answer(SearchSource& source) const
{
    return Everything(source);
}
void EmptyFieldSearchNode::Print(std::string& out) const
{
    PrintAs(out, "= empty", {}, false);
}

bool NotEmptyFieldSearchNode::Matches(const DBRecord& record, SearchSource&) const
{
    return AnyField(m_fields, record, [](int, const std::string& text) { return !text.empty(); });
}
SearchAnswer NotEmptyFieldSearchNode::Answer(SearchSource& source) const
{
    return Everything(source);
}
void NotEmptyFieldSearchNode::Print(std::string& out) const
{
    PrintAs(out, "= not empty", {}, false);
}

} // namespace qx
