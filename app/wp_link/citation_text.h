// The citation text the word processor keeps in a document for one record, and the summary of
// a record that a citation lookup answers.
//
// Citation text: "{", the body, the options (citation_options_parser.h), "}". The number form
// of the body is "#" and the record ID; the author-date form is the citation name and the year
// (a blank between when both exist), then " #" and the record ID. The citation name comes from
// the first non-empty author field: "Last"; "Last & Last"; "Last, et al." when the second
// entry is the field's et-al marker; "Last, Last, et al." for three entries or more. Without
// an author it is the first non-empty title field. The year is the first non-empty date
// field's four-digit year, or its whole text when it holds no year or a status word ("In
// Press"). Names and titles keep their format runs; the added characters are plain.
#pragma once

#include <cstdint>
#include <string>

#include "app/wp_link/citation_objects.h"
#include "output/citations/citation_entry.h"

namespace qx {

class DBRecord;

CStyledString CitationName(const DBRecord& record);
CStyledString CitationYear(const DBRecord& record);
CStyledString BuildCitationText(const DBRecord& record, bool numberForm,
                                const CitationOptions& options);

// The record's ID, first author, title and date fields, referenced by number and path.
MatchedRecord MakeMatchedRecord(const DBRecord& record, int32_t number, const std::string& path);

} // namespace qx
