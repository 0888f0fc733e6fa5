// CitationRecordMap: what the reference list found out about each cited record, by
// (database, record number): its citation number, the least number of author names its
// citations show, and its disambiguation index. Filled by the reference-list writer and by
// AssignDisambiguationIndices, read back into the citation entries.
//
// AssignDisambiguationIndices walks the sorted records and formats each one's "<Default>"-or-
// own first-citation text (plain: no author count, no year letter, authors shown). Texts are
// compared by their letters and digits alone, without case; a run of records in a row whose
// texts are equal gets the indices 1, 2, 3, ... (shown as a, b, c after the year), every other
// record 0. Only neighbours in the list's order are compared.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace qx {

class CitedRecordCache;
class COutputStyleDoc;
class DBRecordStore;
class ReferenceListSortTree;

struct CitedRecordInfo {
    int32_t citationNumber = 0;
    int32_t authorNamesToShow = 0;
    int32_t disambiguationIndex = 0;
};

using CitationRecordMap = std::map<std::pair<const DBRecordStore*, int32_t>, CitedRecordInfo>;

// The alphanumeric words of a citation text joined by single blanks, lower-cased.
std::string NormalizeCitationText(const std::string& text);

// Fills the map's disambiguation indices from the records of the tree (see above). Records
// come from the cache (CitedRecordException when one cannot be read).
void AssignDisambiguationIndices(COutputStyleDoc& style, ReferenceListSortTree& tree,
                                 CitationRecordMap& map, CitedRecordCache& records);

// True when the style's "<Default>" first-citation template prints a date (the date role or
// field 12, 20 or 21), so that alike citations need letters.
bool CitationTemplateShowsDate(const COutputStyleDoc& style);

} // namespace qx
