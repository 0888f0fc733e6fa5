// Format sets: everything an output style says about one reference type for one purpose, a
// template in stored form plus the field formats its elements apply.
//
// BibliographyEntryFormat  bibliography entries (author sheets of the bibliography kind)
// CitationFormat           first or subsequent in-text citations (citation author sheets;
//                          title of field 9 defaults to headline case)
// LegacyCitationFormat     the one style-wide citation format of style files before 0x0500,
//                          with the in-text delimiters; only ever read and converted
//
// Archive forms (v = version of the style the archive belongs to):
//   template | 4 author sheets (1, 7, 16, 30) | titles and journal | 3 date pages (12, 20, 21)
//   | keyword page | page number page
// where "titles and journal" is, when reading with v < 0x0400, the title pages of fields 4, 11
// and 32 then the journal page (field 9 then takes the journal page's title case); otherwise
// the title pages of 4, 9, 11, 32 then the journal page. LegacyCitationFormat puts after the
// template: left delimiter | right delimiter | citation separator | byte use number ranges |
// range separator | choice citation sort order (only when v > 0x0400; always written).
//
// Tail of BibliographyEntryFormat and CitationFormat: options the forms above have no place
// for, written after the page number page only when one of them differs from its default, so
// a set without them keeps its exact bytes. Readers of the forms above stop before it.
//   4 bytes "QXT1" | word tail version (4, or 3 without records) | 4 bytes: last name after
//   the abbreviation text,
//   authors 1, 7, 16, 30 | byte article numbers have their own text | styled article number
//   preceding text | styled DOI preceding text | byte leave out a publisher that repeats the
//   author | from version 2: per date page (12, 20, 21) styled no-date text, byte printed
//   only without a date of publication and byte three-letter months with a period | styled
//   page range dash | from version 3: per date page the format of a later appearance: byte
//   component, styled separator, byte component, styled separator, byte component, byte month
//   format | from version 4: tagged records to the end, each a word tag, a dword length and
//   that many bytes, written only when they hold something other than defaults:
//     1 dates: per date page (12, 20, 21) styled in-press text, styled separator for a missing
//       middle component and the same for the later appearance, byte short ranges, styled
//       range dash
//     2 replacements: word count, then per replacement byte field, styled text, styled
//       replacement
//     3 volumes: the page number page of field 33 (four styled texts, choice range format,
//       styled range dash)
//     4 alternates (bibliography entry formats only): word count, then per alternate a dword
//       length and that many bytes: byte condition count, per condition byte field and choice
//       test, then the alternate's format set in full (its tail without alternates)
// A reader takes the tail when at least its 4 marker bytes are left and they match; a tail of
// a later version is read as far as this one knows it, a record of a later form likewise, and
// a record with a tag it does not know is skipped.
#pragma once

#include <array>
#include <vector>

#include "foundation/styled_string.h"
#include "styles/records/archive_fields.h"
#include "styles/records/field_formats.h"

namespace qx {

// The field formats shared by every kind of format set.
template <class AuthorSheet> struct FieldFormatsOf {
    // Field lookups: an author, title or date field that is not one of the group's own gives
    // the group's first format.
    AuthorSheet& AuthorFormat(int field) { return authors[AuthorIndex(field)]; }
    const AuthorSheet& AuthorFormat(int field) const { return authors[AuthorIndex(field)]; }
    TitleFormatPage& TitleFormat(int field) { return titles[TitleIndex(field)]; }
    const TitleFormatPage& TitleFormat(int field) const { return titles[TitleIndex(field)]; }
    DateFormatPage& DateFormat(int field) { return dates[DateIndex(field)]; }
    const DateFormatPage& DateFormat(int field) const { return dates[DateIndex(field)]; }

    static std::size_t AuthorIndex(int field)
    {
        return field == 7 ? 1 : field == 16 ? 2 : field == 30 ? 3 : 0;
    }
    static std::size_t TitleIndex(int field)
    {
        return field == 9 ? 1 : field == 11 ? 2 : field == 32 ? 3 : 0;
    }
    static std::size_t DateIndex(int field) { return field == 20 ? 1 : field == 21 ? 2 : 0; }

    std::array<AuthorSheet, 4> authors;    // fields 1, 7, 16, 30
    std::array<TitleFormatPage, 4> titles; // fields 4, 9, 11, 32
    JournalFormatPage journal;             // field 10
    std::array<DateFormatPage, 3> dates;   // fields 12, 20, 21
    KeywordFormatPage keywords;            // field 45
    PageNumberFormatPage pageNumbers;      // field 25
    // Field 38 holding a DOI ("https://doi.org/10...", "doi:10...", "10..."): printed as this
    // text and the bare DOI in place of the field's leading text; empty: as the address
    // "https://doi.org/10...". Tail.
    CStyledString doiPreceding;
    // The publisher (field 19) is left out when it only repeats the author. Tail.
    std::int32_t omitPublisherSameAsAuthor = 0;
    // Texts that plain fields print as others, rule by rule in this order. Tail.
    std::vector<TextReplacement> replacements;
    // Field 33 (the volume of a multi-volume work) by the page-number rules: "Vol. 3", "4
    // vols."; a page with no option set leaves it a plain field. Tail.
    PageNumberFormatPage volumes;
};

// A test of one field of a record, which chooses among a reference type's entry formats.
struct FieldCondition {
    enum Test : std::int32_t {
        kEmpty = 0,
        kFilled = 1,
        kAddress = 2, // filled with something other than a DOI (field 38: read online)
    };
    std::int32_t field = 0;
    std::int32_t test = kEmpty;
};

struct AlternateEntryFormat;

class BibliographyEntryFormat : public FieldFormatsOf<AuthorFormatSheet> {
public:
    void Serialize(CArchive& ar, StyleVersion version);

    CStyledString templateText; // stored form
    // Formats for records that pass all of their conditions, the first that fits taking the
    // place of this one: a paper presented at a conference without a proceedings title, an
    // entry read online. Tail; an alternate's own alternates are never stored.
    std::vector<AlternateEntryFormat> alternates;
};

struct AlternateEntryFormat {
    std::vector<FieldCondition> conditions;
    BibliographyEntryFormat format;
};

class CitationFormat : public FieldFormatsOf<CitationAuthorFormatSheet> {
public:
    CitationFormat();
    void Serialize(CArchive& ar, StyleVersion version);

    CStyledString templateText;
};

class LegacyCitationFormat : public FieldFormatsOf<LegacyCitationAuthorFormatSheet> {
public:
    LegacyCitationFormat();
    void Serialize(CArchive& ar, StyleVersion version);

    CStyledString templateText;
    CStyledString leftDelimiter;     // "("
    CStyledString rightDelimiter;    // ")"
    CStyledString citationSeparator; // ";"
    std::int32_t useNumberRanges = 1;
    CStyledString rangeSeparator;       // "-"
    std::int32_t citationSortOrder = 0; // as InTextCitationSettings::citationOrder
};

} // namespace qx
