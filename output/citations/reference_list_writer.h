// The reference list of the word-processor citation link: the cited records formatted as a
// bibliography into a new temporary file, and the citation entries numbered from it.
//
// Order code 0 or less lists the records in the order of their first citation; codes 1 to 6
// sort them (reference_list_sort.h) and, when the style's in-text citations show a date, give
// records whose citations read alike the letters a, b, c (citation_record_map.h), both in the
// list and in the citations. The title and two paragraph ends are written centred first, even
// when the title is empty; a record cited several times is listed once and every citation of
// it gets its number.
//
// Failures leave nothing behind: when a cited record cannot be loaded the operation throws
// CitedRecordException (naming the database and the record), the temporary file is deleted
// and the path emptied; any other exception does the same.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/file_based_document.h"
#include "foundation/styled_string_array.h"
#include "output/citations/citation_entry.h"
#include "output/citations/citation_keys.h"
#include "output/citations/numbering_layout.h"
#include "styles/format/bibliography_formatter.h"
#include "styles/format/journal_list_lookup.h"
#include "styles/records/bibliography_layout.h"

namespace qx {

class COutputStyleDoc;

// File kinds of the reference list.
enum ReferenceListFileKind : int32_t {
    kReferenceListRtf = 0,
    kReferenceListRtfWordPerfect = 1,
    kReferenceListHtml = 2,
    kReferenceListText = 3,
};

// What the citation run needs of the program: its documents and its text measurement.
struct CitationRunServices {
    // The output style of a path, opened without a window and read-only and held by the
    // reference; an empty reference when it cannot be opened (the opener has said why).
    std::function<DocumentRef(const std::string& path)> openOutputStyle;
    // The journal-title lookup of an existing journal list file; empty when it cannot be had.
    // By default the program's installed opener (journal_list_lookup.h).
    std::function<JournalTitleLookup(const std::string& path)> openJournalList =
        OpenJournalListLookup;
    TextMeasurer* measurer = nullptr; // null: DefaultTextMeasurer()
    CitationSortSettings sortSettings = CitationSortSettings::FromSettings();
};

// Writes the reference list of `list` with the open style into a new temporary file whose
// path goes into `path`, and sets every entry's citation number, author names to show and
// disambiguation index. CNotSupportedException for a file kind outside 0 to 3, before any
// file is made.
void WriteCitationReferenceList(CitationList& list, const CitationLayout& layout,
                                COutputStyleDoc& style, const JournalTitleLookup& journal,
                                int32_t fileKind, std::string& path,
                                const CitationRunServices& services);

// The whole run: opens the layout's output style (CUserException when it cannot be opened)
// and its journal list when that file exists, writes the reference list, formats the in-text
// citations into `citations` (one text per entry, see FormatInTextCitations), and deletes the
// file and empties the path when the style includes no bibliography.
void GenerateCitationsAndReferenceList(CitationList& list, const CitationLayout& layout,
                                       int32_t fileKind, CStyledStringArray& citations,
                                       std::string& path, const CitationRunServices& services);

} // namespace qx
