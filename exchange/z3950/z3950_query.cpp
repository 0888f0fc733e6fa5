/*
 * Turns the rows of the catalogue search into clauses and the clauses into Prefix Query Format
 * text, and keeps the rows' fields in step with the selected databases. SetDatabases rebuilds the
 * field choices, BuildQuery gathers the rows that have a term, and BuildPqf nests the resulting
 * clauses. A row stores its field as an index into m_choices, so whatever must outlast a rebuild
 * or go into an archive is carried as a name and matched again by SetFieldByName.
 */
#include "exchange/z3950/z3950_query.h"

#include <algorithm>

namespace qx {

namespace {

constexpr const char* kDefaultFields[] = {"Author", "Title", "Keyword", "Any"};

} // namespace

std::string QuotePqfTerm(std::string_view term)
{
    std::string quoted = "\"";
    for (const char c : term) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        // The cast keeps bytes from 0x80 up, negative where char is signed, from being taken for
        // control characters.
        quoted += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c;
    }
    return quoted + "\"";
}

std::string BuildPqf(const BkwrQuery& query)
{
    static const char* const kOperators[] = {"@and ", "@or ", "@not "};
    std::string pqf;
    for (const BkwrClause& clause : query.clauses) {
        const std::string term = "@attr 1=" + std::to_string(Bib1UseAttribute(clause.field)) + " " +
                                 QuotePqfTerm(clause.term);
        // A term is never empty text, so an empty `pqf` marks the first clause.
        if (pqf.empty()) {
            pqf = term;
            continue;
        }
        // An operator outside the table counts as AND, which also keeps the index in range.
        const int32_t op = clause.op >= 0 && clause.op <= 2 ? clause.op : 0;
        // The operator goes in front of all that was built so far: A, AND B, OR C becomes "@or
        // @and A B C", that is (A and B) or C.
        pqf = kOperators[op] + pqf + " " + term;
    }
    return pqf;
}

BkwrSearchItemRows::BkwrSearchItemRows()
{
    Attach();
    // Without a selection the list is filled with the standard fields.
    SetDatabases({}, true);
}

std::vector<std::string> BkwrSearchItemRows::Labels() const
{
    std::vector<std::string> labels;
    for (const SearchFieldChoice& choice : m_choices)
        labels.push_back(choice.label);
    return labels;
}

std::string BkwrSearchItemRows::FieldName(int row) const
{
    const int32_t field = Row(row).field;
    return field >= 0 && field < static_cast<int32_t>(m_choices.size())
               ? m_choices[static_cast<std::size_t>(field)].label
               : std::string();
}

void BkwrSearchItemRows::SetFieldByName(int row, std::string_view name)
{
    Row(row).field = MatchFieldLabel(Labels(), name);
}

void BkwrSearchItemRows::SetDatabases(const BkwrSelection& selection, bool includeAllFields)
{
    m_selection = selection;
    RefreshFieldLists(includeAllFields);
}

void BkwrSearchItemRows::RefreshFieldLists(bool includeAllFields)
{
    // The names must be taken before m_choices is rebuilt, since the rows' indexes mean nothing in
    // the new list.
    std::vector<std::string> kept;
    for (int i = 0; i < GetRowCount(); ++i)
        kept.push_back(FieldName(i));
    std::vector<std::string> names = CollectFieldNames(m_selection);
    if (m_selection.empty())
        names = StandardSearchFields();
    std::erase_if(names, [&](const std::string& name) {
        return !IsFieldOffered(m_selection, includeAllFields, name);
    });
    std::sort(names.begin(), names.end());
    m_choices.clear();
    // Each choice's value is its position after sorting, which is what FieldName indexes with.
    for (std::size_t i = 0; i < names.size(); ++i)
        m_choices.push_back({names[i], static_cast<int32_t>(i)});
    for (int i = 0; i < GetRowCount(); ++i)
        SetFieldByName(i, kept[static_cast<std::size_t>(i)]);
}

BkwrQuery BkwrSearchItemRows::BuildQuery() const
{
    BkwrQuery query;
    for (int i = 0; i < GetRowCount(); ++i) {
        const SearchItemRow& row = Row(i);
        // A skipped row takes its operator with it. If row 0 is the empty one, the first clause
        // keeps its own operator, which BuildPqf ignores.
        if (row.term.empty())
            continue;
        query.AddTerm(i == 0 || row.op < 0 ? 0 : row.op, FieldName(i), row.term);
    }
    return query;
}

void BkwrSearchItemRows::ResetToDefault()
{
    SetRowCount(static_cast<int>(std::size(kDefaultFields)));
    for (int i = 0; i < GetRowCount(); ++i) {
        Row(i).op = i == 0 ? -1 : 0;
        Row(i).term.clear();
        SetFieldByName(i, kDefaultFields[i]);
    }
}

void BkwrSearchItemRows::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(GetRowCount());
        for (int i = 0; i < GetRowCount(); ++i) {
            if (i > 0)
                ar << static_cast<uint32_t>(std::max(Row(i).op, 0));
            // The name is stored, not the index, because the index depends on the databases
            // selected at the time.
            ar << FieldName(i) << uint32_t{0} << Row(i).term;
        }
        return;
    }
    struct Stored {
        int32_t op = -1;
        std::string field;
        std::string term;
    };
    uint32_t count = 0;
    ar >> count;
    std::vector<Stored> rows;
    for (uint32_t i = 0; i < count; ++i) {
        Stored row;
        uint32_t op = 0;
        uint32_t reserved = 0;
        if (i > 0)
            ar >> op;
        ar >> row.field >> reserved >> row.term;
        row.op = i == 0 ? -1 : (op <= 2 ? static_cast<int32_t>(op) : 0);
        // Rows beyond the limit are still read, so the archive is consumed to its end, but not
        // kept.
        if (rows.size() < static_cast<std::size_t>(kMaxSearchItemRows))
            rows.push_back(std::move(row));
    }
    // An archive without rows yields one blank row.
    if (rows.empty())
        rows.emplace_back();
    SetRowCount(static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i);
        Row(row).op = rows[i].op;
        Row(row).term = std::move(rows[i].term);
        SetFieldByName(row, rows[i].field);
    }
}

} // namespace qx
