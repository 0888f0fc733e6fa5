/*
 * Fills the two value types that citation formatting works on: the entry for one cited record, and
 * the delimiter texts, which are replaced together as a set. The grouping flag is stored as an
 * integer 0 or 1.
 */
#include "output/citations/citation_entry.h"

#include <utility>

namespace qx {

CitationEntry::CitationEntry(DBRecordStore* db, int32_t record, int32_t number, bool grouped,
                             CitationOptions entryOptions)
    : database(db), recordNumber(record), citationNumber(number),
      groupedWithPrevious(grouped ? 1 : 0), options(std::move(entryOptions))
{
}

void CitationDelimiters::Set(const CStyledString& left, const CStyledString& right,
                             const CStyledString& separator, const CStyledString& rangeSeparator,
                             bool useRanges)
{
    m_left = left;
    m_right = right;
    m_separator = separator;
    m_rangeSeparator = rangeSeparator;
    m_useRanges = useRanges;
}

} // namespace qx
