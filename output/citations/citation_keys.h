// Citation keys: byte strings that order the entries of one in-text citation (and the records
// of a reference list by date). They live only while one list is formatted, so their layout is
// free to differ from the stored sort keys of a database.
//
//   author part  the names of the record's author field (role 255), each name's words joined
//                by blanks with a leading stop word dropped (the generic stop list for a name
//                written "=...", else the author stop list), names joined by 0x01, upper-cased;
//                at most 256 bytes; without an author, the title's words (role 254), a
//                leading generic stop word dropped, as the citation names such a work
//   date part    the date field (role 253) as 8 upper-case hex digits of its packed start
//                (PackCitationDate without month and day), 8 more of the packed end of a
//                range (with month and day); empty without a year
//   suffix       for disambiguation index n > 0: 'a' + (n - 1) % 26, then n / 26 in decimal
//                when n > 26 (26 gives "z", 27 "a1")
//
//   author/date key  author part, 0x01, date part, suffix (at most 256 bytes)
//   date key         date part, suffix
#pragma once

#include <cstdint>
#include <string>

#include "foundation/text/stop_word_list.h"

namespace qx {

class DBRecord;
struct CitationEntry;
struct DatePart;

// The stop lists and collation that citation keys and reference-list keys are built with.
struct CitationSortSettings {
    StopWordList authorStops;
    StopWordList genericStops;
    int languageSortId = 1;

    // "Author Stop List", "Generic Stop List" and "Language Sort ID" of "Database Settings".
    static CitationSortSettings FromSettings();
};

// A date half packed so that unsigned comparison is date order, B.C. included: bit 31 set
// unless B.C., bits 30-16 the year (for B.C. 0x7FFF less the year, so earlier years come
// first), bits 15-12 the year's letter, bits 11-8 the month and 7-0 the day (0 without
// `withMonthAndDay`).
uint32_t PackCitationDate(const DatePart& part, bool withMonthAndDay);

// The letters that tell apart works whose citations read alike.
std::string DisambiguationSuffix(int32_t index);

class CitationKeyBuilder {
public:
    explicit CitationKeyBuilder(
        CitationSortSettings settings = CitationSortSettings::FromSettings());

    std::string MakeEmptyKey(const CitationEntry&) const { return {}; }
    // Load the entry's record (LoadCitedRecord: CitedRecordException when it cannot be).
    std::string MakeAuthorDateKey(const CitationEntry& entry) const;
    std::string MakeDateKey(const CitationEntry& entry) const;

    // The same for a record already loaded.
    std::string MakeAuthorDateKey(const DBRecord& record, int32_t disambiguationIndex) const;
    std::string MakeDateKey(const DBRecord& record, int32_t disambiguationIndex) const;

    std::string MakeAuthorPart(const DBRecord& record) const;
    // `room`: at most 8, or 16 for a range.
    static std::string MakeDatePart(const DBRecord& record, std::size_t room = 16);

private:
    CitationSortSettings m_settings;
};

} // namespace qx
