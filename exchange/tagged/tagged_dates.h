// Dates and citations of tagged files, read into the form the date fields read ("2001 May 15",
// "2001 Jan-Feb", "2015 Spring").
//
// Recognised: "2001/05/15/other", "2001/05//", "2001///Spring", "2001-05-15", "20010515",
// "2001 Dec 12", "2001 Jan-Feb", "Dec 2001", "15 December 2001", "December 15, 2001", "JUN",
// "SPR", "c2002.", "[2002]". A date without a year ("Jun") keeps its month for a year that
// another tag gives. Any other text is kept as it stands (its year, when it has one, still
// counts).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exchange/tagged/tagged_config.h"

namespace qx {

struct TaggedDate {
    std::string year; // four digits; empty when none
    std::string rest; // month, day, season: "May 15", "Jan-Feb"
    bool recognised = false;
    std::string text; // the value as given (trimmed) when not recognised

    std::string Format() const;
};

TaggedDate ParseTaggedDate(std::string_view text);

// One field's dates, in the order their maps are listed: the first with a year gives the year;
// the first month or season of a date of that year (or of none) completes it. A first date that
// was not recognised is kept as it stands.
std::string MergeTaggedDates(const std::vector<TaggedDate>& dates);

// Dates as a single value reads: ParseTaggedDate(text).Format().
std::string NormaliseTaggedDate(std::string_view text);

// A part of an NLM citation "J Cells. 2003 May;12(4):101-10. doi: 10.1/x": "J Cells",
// "2003 May", "12", "4", "101-10". Empty when the text holds no such part.
std::string CitationSourcePart(std::string_view citation, CitationPart part);

} // namespace qx
