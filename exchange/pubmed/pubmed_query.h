// The PubMed query builder: the field table of the PubMed search, the escaping of typed text
// for a request address, the formatting of one term by its field's kind, and the search rows
// of the PubMed window with their archive (the "Default Query" value and the saved
// expressions of the "PmedExpr" list) and the query they make.
//
// Query text is the term part of a request address: clauses joined by "+AND+", "+OR+" and
// "+NOT+", a plain term as escaped text and its tag ("Smith+JA[AU]"), words as
// "(w1[TI]+AND+w2[TI])", dates as "1995/03/07[DP]" or "1995:1996[EDAT]". An id search is a
// list of record ids joined by "," with no tags.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/internet_search/search_item_rows.h"
#include "resources/strings_internet_search.h"

namespace qx {

enum class PubMedTermKind { kPlain, kWords, kAuthor, kDate, kIdList };

struct PubMedField {
    const char* label;
    const char* tag; // empty for the id-list kind
    PubMedTermKind kind;
};

// The 24 fields; a field's index is its item data and the value its rows archive stores.
const std::vector<PubMedField>& PubMedFieldTable();
inline constexpr int32_t kPubMedFieldAuthor = 2;
inline constexpr int32_t kPubMedFieldKeywords = 10;
inline constexpr int32_t kPubMedFieldTitle = 12;
inline constexpr int32_t kPubMedFieldAnyField = 1;

// Escapes typed text for an address, byte by byte: a space becomes "+"; bytes below 0x20 and
// above 0x7F and the characters that would change what the address means (& + [ ] ( ) ' % #
// and the characters an address may not hold: " < > \ ^ ` { | }) become "%" and two lower-case
// hexadecimal digits; 0x7F is dropped; every other byte is copied.
std::string EscapeQueryText(std::string_view text);

// One term of the field, formatted by the field's kind (see the header comment).
std::string FormatPubMedTerm(std::string_view term, const PubMedField& field);

struct PubMedQuery {
    bool ok = false;
    bool idSearch = false;
    std::string text;
    unsigned errorId = 0; // the message to show when not ok
};

class PubMedSearchRows : public SearchItemRows {
public:
    // Rows whose term is empty are skipped with their operators; the operator of the first
    // row used is ignored. An id search must use id-list fields only (else kMsgPubMedIdsOnly)
    // joined by AND (else kMsgPubMedIdsAndOnly).
    PubMedQuery BuildQuery() const;
    // True when a row with a term has a field of the id-list kind.
    bool IsIdSearch() const;

    // Author, Title, Keywords and Any Field, operator AND, empty terms.
    void ResetToDefault() override;
    const std::vector<SearchFieldChoice>& FieldChoices() const override;

    // The rows archive, all integers little-endian:
    //   u32 row count n
    //   per row: u32 operator (0 AND, 1 OR, 2 NOT; not in row 0), u32 field index (0-23),
    //            u32 reserved (written 0, ignored), the term as an archived string.
    // Nothing selected is written as 0. Loading reads the whole archive before it changes the
    // rows (a damaged archive raises CArchiveException and leaves them as they were); the row
    // count is held to 1-17, an unknown operator loads as AND and an unknown field as the
    // first field of the sorted list.
    void Serialize(CArchive& ar) override;
};

} // namespace qx
