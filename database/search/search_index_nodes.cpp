// The nodes answered from an index alone: workform names, record IDs and groups.
#include "database/search/search_nodes.h"

#include "database/fields/workform_list.h"
#include "database/index/sorted_record_cursor.h"
#include "database/index/sorted_record_list.h"
#include "database/index/workform_index.h"
#include "database/record.h"
#include "database/search/search_source.h"

namespace qx {

// --- workform names

TextSearchNode::TextSearchNode(std::string_view text, Test test)
    : m_text(FoldText(text)), m_test(test)
{
}

// The base constructor has already folded the text, so stars are cut from the folded form: "*art*"
// leaves "art" with both flags set, and "art*" leaves "art" with only the trailing one.
WorkformSearchNode::WorkformSearchNode(std::string_view text) : TextSearchNode(text, Test::Word)
{
    if (!m_text.empty() && m_text.front() == '*') {
        m_leadingStar = true;
        m_text.erase(0, 1);
        // A lone "*" is used up by the leading check, so the trailing flag has to be set here; the
        // check below sees an empty text and would leave it unset.
        if (m_text.empty())
            m_trailingStar = true;
    }
    if (!m_text.empty() && m_text.back() == '*') {
        m_trailingStar = true;
        m_text.pop_back();
    }
}

// Tests one name for both Matches and Answer, which keeps the two in agreement. The name must come
// in folded, because m_text is folded and the comparisons are bytewise. An empty m_text makes the
// begins, ends and contains tests true for any name, while Word turns away an empty name even for
// a lone "*".
bool TextSearchNode::TestName(std::string_view name) const
{
    switch (m_test) {
    case Test::Word:
        return !name.empty() && WordMatches(name, m_text, m_leadingStar, m_trailingStar);
    case Test::Less:
        return OrderHolds(SearchCompare::Less, CompareBytes(name, m_text));
    case Test::LessOrEqual:
        return OrderHolds(SearchCompare::LessOrEqual, CompareBytes(name, m_text));
    case Test::Greater:
        return OrderHolds(SearchCompare::Greater, CompareBytes(name, m_text));
    case Test::GreaterOrEqual:
        return OrderHolds(SearchCompare::GreaterOrEqual, CompareBytes(name, m_text));
    case Test::BeginsWith:
        return name.starts_with(m_text);
    case Test::EndsWith:
        return name.ends_with(m_text);
    case Test::Exactly:
        return name == m_text;
    case Test::Contains:
        return name.find(m_text) != std::string_view::npos;
    }
    return false;
}

bool TextSearchNode::Matches(const DBRecord& record, SearchSource& source) const
{
    // A null name is tested as an empty one. The folded text lives in the source's shared buffer,
    // so it holds only until the next fold into that buffer.
    const char* name = source.Workforms().GetName(record.GetWorkform());
    std::string& folded = source.FoldBuffer();
    FoldInto(name ? name : "", folded);
    return TestName(folded);
}

// The index holds a few dozen names: each is tested as a record's name would be, so the
// answer agrees with Matches whatever the order of the index's keys.
SearchAnswer TextSearchNode::Answer(SearchSource& source) const
{
    RecordSet result;
    source.WorkformNames().RecordSetsNamed(
        [this](const std::string& name) { return TestName(FoldText(name)); }, result);
    result.SetName(CStyledString());
    // The second set, the records still to be tested, stays empty: the index's names decide each
    // record.
    return {std::move(result), RecordSet()};
}

void TextSearchNode::Print(std::string& out) const
{
    // Indexed by the numeric value of Test, so the order here must follow that enum.
    static constexpr const char* kOps[] = {
        "=", "<", "<=", ">", ">=", "bw", "ew", "exactly", "contains"};
    out += "form ";
    out += kOps[static_cast<int>(m_test)];
    out += " \"";
    if (m_leadingStar)
        out += '*';
    out += m_text;
    // A lone "*" has both flags and no text, and is printed as one star instead of two.
    if (m_trailingStar && !(m_leadingStar && m_text.empty()))
        out += '*';
    out += '"';
}

// --- record IDs

bool RecordIdSearchNode::Matches(const DBRecord& record, SearchSource& source) const
{
    SortedRecordList& index = source.RecordIdIndex();
    // Both sides become keys of the same index, so a record test orders IDs by the index's own
    // comparison. The record's key is the left operand: Less means that the record's ID comes
    // before the searched one.
    const SortItem search = index.MakeSearchItem(m_text);
    const SortItem own = index.MakeRecordKey(record);
    return OrderHolds(m_op, index.CompareFirstParts(own, search));
}

SearchAnswer RecordIdSearchNode::Answer(SearchSource& source) const
{
    RecordSet result;
    SortedRecordCursor cursor(&source.RecordIdIndex());
    switch (m_op) {
    case SearchCompare::Equal:
        cursor.CollectEqual(m_text, result);
        break;
    case SearchCompare::Less:
        cursor.CollectLess(m_text, result);
        break;
    case SearchCompare::LessOrEqual:
        cursor.CollectLessOrEqual(m_text, result);
        break;
    case SearchCompare::Greater:
        cursor.CollectGreater(m_text, result);
        break;
    case SearchCompare::GreaterOrEqual:
        cursor.CollectGreaterOrEqual(m_text, result);
        break;
    }
    return {std::move(result), RecordSet()};
}

void RecordIdSearchNode::Print(std::string& out) const
{
    static constexpr const char* kOps[] = {"=", "<", "<=", ">", ">="};
    out += "rec# ";
    out += kOps[static_cast<int>(m_op)];
    out += " \"" + m_text + '"';
}

// --- groups

bool GroupSearchNode::Matches(const DBRecord& record, SearchSource& source) const
{
    const RecordSet* group = source.FindGroup(m_name);
    return group && group->Contains(record.GetRecordNumber());
}

SearchAnswer GroupSearchNode::Answer(SearchSource& source) const
{
    // An unknown group gives an empty answer, in line with Matches, which is then false for each
    // record.
    const RecordSet* group = source.FindGroup(m_name);
    RecordSet result;
    if (group)
        result.AssignMembers(*group);
    // Membership alone decides this search, so the result must not carry a mark that asks for
    // record tests.
    result.SetCandidateFlag(0);
    return {std::move(result), RecordSet()};
}

void GroupSearchNode::Print(std::string& out) const
{
    out += "rset = \"" + m_name + '"';
}

} // namespace qx
