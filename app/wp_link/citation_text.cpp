/*
 * Builds the braced text that marks a citation in a document, and the summary a lookup returns for
 * a record. The text builder gets its name and year from the two helpers, joins them with the
 * record ID, and puts the options last, just inside the closing brace. Nothing is kept between
 * calls.
 */
#include "app/wp_link/citation_text.h"

#include "app/wp_link/citation_options_parser.h"
#include "database/fields/author_name.h"
#include "database/fields/date_value.h"
#include "database/record.h"
#include "styles/format/date_format.h"

namespace qx {

namespace {

// Years standing for "In Press", "Forthcoming", "Submitted" and "Unpublished" are above this.
constexpr uint16_t kLastRealYear = 32763;

} // namespace

CStyledString CitationName(const DBRecord& record)
{
    const CStyledString& authors = record.GetField(kRoleAuthor);
    if (authors.IsEmpty())
        return record.GetField(kRoleTitle);
    AuthorList list;
    list.Parse(authors);
    const auto& names = list.Names();
    // A field with text in it may still parse to no names, and names[0] would then be out of
    // range, so the title stands in here too.
    if (names.empty())
        return record.GetField(kRoleTitle);
    CStyledString name = names[0]->lastName;
    // The marker takes a place in the list, so this test comes before the plain two-name case,
    // which would otherwise join it with an ampersand.
    if (names.size() == 2 && names[1]->etAl)
        name += CStyledString(", et al.");
    else if (names.size() == 2)
        name += CStyledString(" & ") + names[1]->lastName;
    else if (names.size() > 2)
        name += CStyledString(", ") + names[1]->lastName + CStyledString(", et al.");
    return name;
}

CStyledString CitationYear(const DBRecord& record)
{
    const CStyledString& date = record.GetField(kRoleDate);
    if (date.IsEmpty())
        return {};
    const DateValue value(date.GetText());
    // 32763 is still formatted as a year, while 0 and 32764 give back the field's own text.
    if (value.start.year == 0 || value.start.year > kLastRealYear)
        return CStyledString(date.GetText());
    return CStyledString(FormatDateYear(kYearFourDigits, value.start, false, 0));
}

CStyledString BuildCitationText(const DBRecord& record, bool numberForm,
                                const CitationOptions& options)
{
    CStyledString text("{");
    if (numberForm) {
        text += CStyledString("#" + record.GetRecordIdText());
    } else {
        const CStyledString name = CitationName(record);
        const CStyledString year = CitationYear(record);
        text += name;
        // Year 1999 alone with ID 12 starts "{1999 #12"; with neither name nor year the text
        // starts "{ #12".
        if (!name.IsEmpty() && !year.IsEmpty())
            text += CStyledString(" ");
        text += year;
        text += CStyledString(" #" + record.GetRecordIdText());
    }
    text += WriteCitationOptions(options);
    text += CStyledString("}");
    return text;
}

MatchedRecord MakeMatchedRecord(const DBRecord& record, int32_t number, const std::string& path)
{
    MatchedRecord matched;
    matched.reference = CitationReference(number, path);
    matched.recordId = CStyledString(record.GetRecordIdText());
    matched.author = record.GetField(kRoleAuthor);
    matched.title = record.GetField(kRoleTitle);
    matched.date = record.GetField(kRoleDate);
    return matched;
}

} // namespace qx
