// In-text citations as the citation engine sees them: one flat list of CitationEntry values in
// document order, where an entry whose grouped-with-previous flag is set belongs to the same
// citation as the entry before it. The word-processor link, Copy In-Text Citations and the
// style preview build such lists; the reference-list writer numbers them and the citation
// formatters turn each citation into one styled text.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/styled_string.h"

namespace qx {

class DBRecordStore;

// The /pt, /ft, /d and /h options of one cited record.
struct CitationOptions {
    CStyledString precedingText; // written before the number or citation text
    CStyledString followingText; // written after it
    int32_t hideAuthor = 0;      // the citation is formatted without its author names
    int32_t hideAll = 0;         // the entry writes nothing of its own (author/date styles)
};

struct CitationEntry {
    // An empty entry: no database, record -1, every number 0, empty options.
    CitationEntry() = default;
    // An entry of a record; author names to show and disambiguation index start at 0.
    CitationEntry(DBRecordStore* database, int32_t record, int32_t citationNumber = 0,
                  bool groupedWithPrevious = false, CitationOptions options = {});

    // The database document that holds the record; not owned, alive while the list is used.
    DBRecordStore* database = nullptr;
    int32_t recordNumber = -1;
    // The record's number in the reference list; set by the reference-list writer.
    int32_t citationNumber = 0;
    int32_t groupedWithPrevious = 0;
    // Least number of author names the formatter lists; 0 keeps the style's rule.
    int32_t authorNamesToShow = 0;
    // n > 0: the record is the n-th of a run whose citations read alike ("a" + n - 1).
    int32_t disambiguationIndex = 0;
    CitationOptions options;
};

using CitationList = std::vector<CitationEntry>;

// The texts around and between citation numbers, from the style's in-text settings.
class CitationDelimiters {
public:
    void Set(const CStyledString& left, const CStyledString& right, const CStyledString& separator,
             const CStyledString& rangeSeparator, bool useRanges);

    CStyledString GetLeftDelimiter() const { return m_left; }
    CStyledString GetRightDelimiter() const { return m_right; }
    CStyledString GetCitationSeparator() const { return m_separator; }
    CStyledString GetRangeSeparator() const { return m_rangeSeparator; }
    bool UsesNumberRanges() const { return m_useRanges; }

private:
    CStyledString m_left;
    CStyledString m_right;
    CStyledString m_separator;
    CStyledString m_rangeSeparator;
    bool m_useRanges = false;
};

} // namespace qx
