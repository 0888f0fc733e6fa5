/*
 * Turns the rows of a PubMed search form into query text and stores or loads those rows. A row's
 * field is an index into one table, and the kind found there decides how its term is split,
 * escaped and tagged. BuildQuery joins the formatted terms with the rows' operators, or, when an
 * ID field is in use, with commas into a plain list of ids. The text it returns is already escaped
 * for an address, and its idSearch flag must travel with it, because PubMedSearchAddress treats
 * the two forms differently.
 */
#include "exchange/pubmed/pubmed_query.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>

#include "database/fields/author_name.h"
#include "database/fields/date_value.h"
#include "foundation/profile_items.h"
#include "foundation/text/text_spans.h"
#include "platform/file.h"

namespace qx {

namespace {

using K = PubMedTermKind;

// Stop words of the words kind, compared without regard to case.
constexpr std::array<std::string_view, 22> kStopWords{
    "AN",   "AND",  "ARE", "BUT", "BY", "DURING", "FOR", "FROM", "IN",   "IT",    "ITS",
    "IT'S", "LIKE", "OF",  "ON",  "OR", "OVER",   "THE", "TO",   "TYPE", "UNDER", "WITH"};

// The words of the query's clause joiners, by operator index. The server's "not" operator
// is NOT.
constexpr std::array<std::string_view, 3> kOperatorWords{"AND", "OR", "NOT"};

// Only the word is changed to capitals, so the entries of the list must be written in capitals.
bool IsStopWord(std::string_view word)
{
    return std::any_of(kStopWords.begin(), kStopWords.end(), [word](std::string_view stop) {
        return stop.size() == word.size() &&
               std::equal(stop.begin(), stop.end(), word.begin(), [](char s, char w) {
                   return s == std::toupper(static_cast<unsigned char>(w));
               });
    });
}

// The runs of letters and digits of the text.
std::vector<std::string_view> Words(std::string_view text)
{
    std::vector<std::string_view> words;
    while (true) {
        // The span counts from the start of the remaining text, so everything up to its end is cut
        // off before the next search. An empty span means that no word is left.
        const TextSpan span = FirstWordSpan(text);
        if (span.Length() == 0)
            break;
        words.push_back(text.substr(span.begin, span.Length()));
        text.remove_prefix(span.end);
    }
    return words;
}

// Each word gets its own tag: "history of plants" with [TI] becomes
// "(history[TI]+AND+plants[TI])". The brackets keep the words together when the term is joined to
// others with OR or NOT.
std::string FormatWordTerm(std::string_view term, const PubMedField& field)
{
    std::string out = "(";
    bool first = true;
    for (std::string_view word : Words(term)) {
        if (IsStopWord(word))
            continue;
        if (!first)
            out += "+AND+";
        first = false;
        out += EscapeQueryText(word);
        out += field.tag;
    }
    return out + ")";
}

// Last name, a blank, then initials without blanks: Smith with the first name John and the other
// name Paul gives "Smith+JP[AU]". A corporate name has no initials and is sent as typed.
std::string FormatAuthorTerm(std::string_view term, const PubMedField& field)
{
    AuthorName name;
    name.Parse(CStyledString(std::string(term)));
    if (name.corporate)
        return EscapeQueryText(term) + field.tag;
    std::string text = name.lastName.GetText();
    const std::string& first = name.firstName.GetText();
    if (!first.empty()) {
        text += ' ';
        text += first.front();
    }
    for (const CStyledString& other : name.otherNames)
        if (!other.GetText().empty())
            text += other.GetText().front();
    return EscapeQueryText(text) + field.tag;
}

// A month or day of zero is left out, so the result may be "2004", "2004/03" or "2004/03/05".
std::string FormatQueryDate(const DatePart& date)
{
    std::string out = std::to_string(date.year);
    char buffer[8];
    if (date.month != 0) {
        std::snprintf(buffer, sizeof buffer, "/%02u", static_cast<unsigned>(date.month));
        out += buffer;
    }
    if (date.day != 0) {
        std::snprintf(buffer, sizeof buffer, "/%02u", static_cast<unsigned>(date.day));
        out += buffer;
    }
    return out;
}

std::string FormatDateTerm(std::string_view term, const PubMedField& field)
{
    const DateValue date(term);
    // Without a year there is no date to format, so the term goes out as typed. Otherwise a range
    // from 2001 to 2003 becomes "2001:2003" before the tag.
    if (date.start.year == 0)
        return EscapeQueryText(term) + field.tag;
    std::string text = FormatQueryDate(date.start);
    if (date.range)
        text += ":" + FormatQueryDate(date.end);
    return EscapeQueryText(text) + field.tag;
}

// "111, 222 333" becomes "111,222,333". No tag is added here; PubMedSearchAddress puts "[uid]"
// after each id.
std::string FormatIdList(std::string_view term)
{
    std::string out;
    for (std::string_view word : Words(term)) {
        if (!out.empty())
            out += ',';
        out += word;
    }
    return out;
}

// The first field of the list as it shows sorted by label.
int32_t FirstSortedField()
{
    // The answer is a position in the table, not in the sorted list: "Abstract" sorts first and
    // stands at index 11.
    const auto& table = PubMedFieldTable();
    const auto it = std::min_element(table.begin(), table.end(), [](const auto& a, const auto& b) {
        return std::string_view(a.label) < std::string_view(b.label);
    });
    return static_cast<int32_t>(it - table.begin());
}

} // namespace

// The order is part of the stored format: rows hold an index into this table and Serialize writes
// it, so moving or inserting an entry would change the meaning of saved searches. The ID entries
// have no tag because their ids are tagged when the address is built.
const std::vector<PubMedField>& PubMedFieldTable()
{
    static const std::vector<PubMedField> table{
        {"Affiliation", "[AD]", K::kPlain},
        {"Any Field", "[ALL]", K::kWords},
        {"Author", "[AU]", K::kAuthor},
        {"EC/RN Number", "[RN]", K::kPlain},
        {"Journal", "[TA]", K::kPlain},
        {"MeSH Term", "[MH]", K::kPlain},
        {"MeSH Major Topic", "[MAJR]", K::kPlain},
        {"Page Number", "[PG]", K::kPlain},
        {"Date of Publication", "[DP]", K::kDate},
        {"Publication Type", "[PT]", K::kPlain},
        {"Keywords", "[KYWD]", K::kPlain},
        {"Abstract", "[AB]", K::kWords},
        {"Title", "[TI]", K::kWords},
        {"Volume", "[VI]", K::kPlain},
        {"Entrez Date", "[EDAT]", K::kDate},
        {"Substance Name", "[NM]", K::kPlain},
        {"Issue", "[IP]", K::kPlain},
        {"Language", "[LA]", K::kPlain},
        {"MeSH Subheading", "[SH]", K::kPlain},
        {"Personal Name as Subject", "[PS]", K::kAuthor},
        {"Subset", "[SB]", K::kPlain},
        {"Modification Date", "[MDAT]", K::kDate},
        {"MEDLINE UID", "", K::kIdList},
        {"PubMed ID", "", K::kIdList},
    };
    return table;
}

// A blank becomes "+", so a typed "+" must become "%2b" to stay distinct, and a raw "&" would end
// the address parameter: "A&B C" gives "A%26B+C". Bytes above 127 are written one by one, so C3 A9
// becomes "%c3%a9". Brackets are escaped too, which keeps typed text apart from the field tags
// added unescaped by the callers.
std::string EscapeQueryText(std::string_view text)
{
    static constexpr std::string_view kEscaped = "&+[]()'%#\"<>\\^`{|}";
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == ' ') {
            out += '+';
        } else if (byte == 0x7F) {
            continue;
        } else if (byte < 0x20 || byte > 0x7F || kEscaped.find(c) != std::string_view::npos) {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

std::string FormatPubMedTerm(std::string_view term, const PubMedField& field)
{
    switch (field.kind) {
    case K::kWords:
        return FormatWordTerm(term, field);
    case K::kAuthor:
        return FormatAuthorTerm(term, field);
    case K::kDate:
        return FormatDateTerm(term, field);
    case K::kIdList:
        return FormatIdList(term);
    case K::kPlain:
        break;
    }
    return EscapeQueryText(term) + field.tag;
}

namespace {

// An index outside the table falls back to the first entry. The reference stays valid because the
// table is static.
const PubMedField& FieldOf(const SearchItemRow& row)
{
    const auto& table = PubMedFieldTable();
    const auto index = row.field >= 0 && row.field < static_cast<int32_t>(table.size())
                           ? static_cast<std::size_t>(row.field)
                           : 0;
    return table[index];
}

} // namespace

// One filled ID row is enough to make the whole search an ID search. Rows without a term do not
// count, whatever their field.
bool PubMedSearchRows::IsIdSearch() const
{
    for (int i = 0; i < GetRowCount(); ++i)
        if (!Row(i).term.empty() && FieldOf(Row(i)).kind == K::kIdList)
            return true;
    return false;
}

PubMedQuery PubMedSearchRows::BuildQuery() const
{
    PubMedQuery query;
    query.idSearch = IsIdSearch();
    for (int i = 0; i < GetRowCount(); ++i) {
        const SearchItemRow& row = Row(i);
        if (row.term.empty())
            continue;
        const PubMedField& field = FieldOf(row);
        // Keeps the index into kOperatorWords in range and turns the first row's -1 into 0.
        const int op = row.op >= 0 && row.op <= 2 ? row.op : 0;
        if (query.idSearch) {
            // An ID list cannot carry tagged terms, so any other filled row ends the build with a
            // message. `ok` is set only after the last row, so such early returns never reach it.
            if (field.kind != K::kIdList) {
                query.errorId = kMsgPubMedIdsOnly;
                return query;
            }
            if (!query.text.empty()) {
                // Rows of ids merge into one list, where "OR" and "NOT" have no place; only
                // operator 0 is accepted.
                if (op != 0) {
                    query.errorId = kMsgPubMedIdsAndOnly;
                    return query;
                }
                query.text += ',';
            }
        } else if (!query.text.empty()) {
            query.text += '+';
            query.text += kOperatorWords[static_cast<std::size_t>(op)];
            query.text += '+';
        }
        query.text += FormatPubMedTerm(row.term, field);
    }
    query.ok = true;
    return query;
}

void PubMedSearchRows::ResetToDefault()
{
    SetRowCount(4);
    const int32_t fields[] = {kPubMedFieldAuthor, kPubMedFieldTitle, kPubMedFieldKeywords,
                              kPubMedFieldAnyField};
    for (int i = 0; i < 4; ++i) {
        // The first row has nothing before it to join to and is marked with -1; the others start
        // with AND.
        Row(i).op = i == 0 ? -1 : 0;
        Row(i).field = fields[i];
        Row(i).term.clear();
    }
}

const std::vector<SearchFieldChoice>& PubMedSearchRows::FieldChoices() const
{
    static const std::vector<SearchFieldChoice> choices = [] {
        std::vector<SearchFieldChoice> list;
        const auto& table = PubMedFieldTable();
        // Each choice carries its table index as its value, so the list can be shown in another
        // order without changing what a row stores.
        for (std::size_t i = 0; i < table.size(); ++i)
            list.push_back({table[i].label, static_cast<int32_t>(i)});
        return list;
    }();
    return choices;
}

// The layout is the row count, then for each row the operator (left out for the first), the field,
// a zero and the term. Both directions must keep this order, or every later value would be read
// from the wrong place.
void PubMedSearchRows::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(GetRowCount());
        for (int i = 0; i < GetRowCount(); ++i) {
            const SearchItemRow& row = Row(i);
            if (i > 0)
                ar << static_cast<uint32_t>(std::max(row.op, 0));
            ar << static_cast<uint32_t>(std::max(row.field, 0));
            ar << uint32_t{0};
            ar << row.term;
        }
        return;
    }
    uint32_t count = 0;
    ar >> count;
    std::vector<SearchItemRow> rows;
    const int32_t fieldCount = static_cast<int32_t>(PubMedFieldTable().size());
    for (uint32_t i = 0; i < count; ++i) {
        SearchItemRow row;
        uint32_t op = 0;
        uint32_t field = 0;
        uint32_t reserved = 0;
        if (i > 0)
            ar >> op;
        ar >> field >> reserved >> row.term;
        // The first row has no stored operator and gets -1 again, and an unknown operator becomes
        // AND. An unknown field becomes the one that sorts first by label.
        row.op = i == 0 ? -1 : (op <= 2 ? static_cast<int32_t>(op) : 0);
        row.field = field < static_cast<uint32_t>(fieldCount) ? static_cast<int32_t>(field)
                                                              : FirstSortedField();
        // Rows beyond the limit are still read but dropped, so the archive stands behind this
        // object's data for whatever is read next.
        if (rows.size() < static_cast<std::size_t>(kMaxSearchItemRows))
            rows.push_back(std::move(row));
    }
    // The form keeps at least one row, even when the archive held none.
    if (rows.empty())
        rows.emplace_back();
    SetRowCount(static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i)
        Row(static_cast<int>(i)) = std::move(rows[i]);
}

} // namespace qx
