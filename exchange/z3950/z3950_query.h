// The catalogue search's query: the clauses the search rows make, their Prefix Query Format
// text for a Z39.50 server, and the search rows of the catalogue search window with their
// archive (the "Default Query" value and the saved expressions of the "InetExpr" list).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/internet_search/search_item_rows.h"
#include "exchange/z3950/z3950_hosts.h"

namespace qx {

struct BkwrClause {
    int32_t op = 0; // 0 AND, 1 OR, 2 NOT
    std::string field;
    std::string term;
    bool operator==(const BkwrClause&) const = default;
};

struct BkwrQuery {
    std::vector<BkwrClause> clauses;
    void AddTerm(int32_t op, std::string field, std::string term)
    {
        clauses.push_back({op, std::move(field), std::move(term)});
    }
};

// The term quoted for PQF: `"` and `\` escaped with `\`, control characters turned into
// spaces, so typed text can never change the query's structure.
std::string QuotePqfTerm(std::string_view term);

// The PQF text: each clause "@attr 1=<use> <quoted term>", clauses combined from the left
// ("@and", "@or", "@not"); the first clause's own operator is not used. Empty for no clauses.
std::string BuildPqf(const BkwrQuery& query);

class BkwrSearchItemRows : public SearchItemRows {
public:
    BkwrSearchItemRows();

    // The field list offers the collected names of the selection that are offered (sorted by
    // name); each row keeps its field by the field-name matching rules.
    void SetDatabases(const BkwrSelection& selection, bool includeAllFields);
    // Again with the same selection ("Included Fields" changed).
    void RefreshFieldLists(bool includeAllFields);

    // One clause per row with a term, in row order; operator 0 for row 0 and for no choice.
    BkwrQuery BuildQuery() const;

    // Author, Title, Keyword and Any; operator AND; empty terms.
    void ResetToDefault() override;
    const std::vector<SearchFieldChoice>& FieldChoices() const override { return m_choices; }
    // The field name of a row ("" when none is chosen).
    std::string FieldName(int row) const;

    // The rows archive, integers little-endian:
    //   u32 row count n
    //   per row: u32 operator (not in row 0), field name (archived string), u32 reserved
    //            (written 0, ignored), term (archived string).
    // The whole archive is read before the rows change (damage raises CArchiveException and
    // leaves them); the row count is held to 1-17 and fields are matched by name.
    void Serialize(CArchive& ar) override;

private:
    void SetFieldByName(int row, std::string_view name);
    std::vector<std::string> Labels() const;

    BkwrSelection m_selection;
    std::vector<SearchFieldChoice> m_choices;
};

} // namespace qx
