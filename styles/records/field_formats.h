// Field-format settings of a format set: how author, title, journal, date, keyword and page
// number fields are printed. Each record holds the data of one editor page (the dialog side
// lives in the UI library) and archives exactly its options, with no count, tag or version of
// its own; only JournalFormatPage reads differently by the style's version.
//
// Archive items, in order (byte = low byte of the member, loaded unsigned; word = 16 bits;
// choice = byte whose out-of-list values load as the default; styled = styled string):
//
// AuthorAbbreviation      byte abbreviate | word list-first | word threshold | styled text
// EmptyAuthorSubstitution choice mode | styled text
// AuthorListPage          abbreviation | empty author | choice repeated-author mode |
//                         styled repeated-author text
// CitationAuthorListPage  abbreviation | empty author
// LegacyCitationAuthorListPage  first-citation abbreviation | subsequent | empty author
// AuthorSeparatorsPage    styled two-author | styled separator | styled last separator
// AuthorNamesPage         six choices: first author order, initials, upper-casing; others same
// AuthorTextPage          four styled texts
// TitleFormatPage         choice title case
// JournalFormatPage       from 0x0400: choice title case, string (written empty, read and
//                         dropped); before 0x0400: one skipped byte first
// DateFormatPage          byte enable | choice first | styled sep | choice second | styled sep |
//                         choice third | choice month | choice day | choice year | byte pad
// KeywordFormatPage       styled separator
// PageNumberFormatPage    four styled texts | choice range format
// Author sheets           Author List page, Separators, Names, Text
// A few options have no place in these forms; the format set archives them in its tail.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/styled_string.h"
#include "styles/records/archive_fields.h"

namespace qx {

// The abbreviation options of an author list: with `abbreviate` set, a list of `threshold`
// names or more prints its first `listFirstCount` names and then `text`.
struct AuthorAbbreviation {
    AuthorAbbreviation();
    void Serialize(CArchive& ar); // byte abbreviate, word list-first, word threshold, styled

    std::int32_t abbreviate = 0;
    std::int32_t threshold = 4;
    std::int32_t listFirstCount = 1;
    CStyledString text; // " and others"
    // The list's last name printed after the text (". . . Last, L."); archived in the format
    // set's tail (format_sets.h), not in this record's form.
    std::int32_t lastNameAfterText = 0;
};

// What prints for an empty author field.
struct EmptyAuthorSubstitution {
    EmptyAuthorSubstitution();
    void Serialize(CArchive& ar); // choice mode, styled text

    std::int32_t mode = 0; // 0 no substitution, 1 move the title, 2 print the text
    CStyledString text;    // "Anon."
};

// Author List page of bibliography formats.
struct AuthorListPage {
    AuthorListPage();
    void Serialize(CArchive& ar);

    AuthorAbbreviation abbreviation;
    EmptyAuthorSubstitution emptyAuthor;
    std::int32_t repeatedAuthorMode = 0; // 0 as defined, 1 replace with text, 2 suppress
    CStyledString repeatedAuthorText;    // "-----"
};

// Author List page of citation formats: no repeated-author options.
struct CitationAuthorListPage {
    void Serialize(CArchive& ar);

    AuthorAbbreviation abbreviation;
    EmptyAuthorSubstitution emptyAuthor;
};

// Author List page of the style-wide citation format of old style files: separate
// abbreviations for first and subsequent citations.
struct LegacyCitationAuthorListPage {
    void Serialize(CArchive& ar);

    AuthorAbbreviation first;
    AuthorAbbreviation subsequent;
    EmptyAuthorSubstitution emptyAuthor;
};

struct AuthorSeparatorsPage {
    AuthorSeparatorsPage();
    void Serialize(CArchive& ar);

    CStyledString twoAuthorSeparator; // " and "
    CStyledString separator;          // ", "
    CStyledString lastSeparator;      // ", and "
};

struct AuthorNamesPage {
    void Serialize(CArchive& ar);

    std::int32_t firstNameOrder = 1; // 0 First Middle Last ... 3 Last
    std::int32_t firstInitials = 0;  // 0 First Middle ... 5 FM
    std::int32_t firstUpperCase = 0; // 0 none, 1 last name, 2 entire name
    std::int32_t otherNameOrder = 1;
    std::int32_t otherInitials = 0;
    std::int32_t otherUpperCase = 0;
};

struct AuthorTextPage {
    void Serialize(CArchive& ar);

    CStyledString singlePreceding;
    CStyledString singleFollowing;
    CStyledString multiplePreceding;
    CStyledString multipleFollowing;
};

// The four pages of an author field's format; ListPage differs by kind of format set.
template <class ListPage> struct AuthorFormatSheetOf {
    void Serialize(CArchive& ar)
    {
        authorList.Serialize(ar);
        separators.Serialize(ar);
        names.Serialize(ar);
        text.Serialize(ar);
    }

    ListPage authorList;
    AuthorSeparatorsPage separators;
    AuthorNamesPage names;
    AuthorTextPage text;
};

using AuthorFormatSheet = AuthorFormatSheetOf<AuthorListPage>;
using CitationAuthorFormatSheet = AuthorFormatSheetOf<CitationAuthorListPage>;
using LegacyCitationAuthorFormatSheet = AuthorFormatSheetOf<LegacyCitationAuthorListPage>;

struct TitleFormatPage {
    void Serialize(CArchive& ar);

    std::int32_t titleCase = 0;       // 0 unchanged, 1 upper, 2 lower, 3 headline
    std::int32_t captionStringId = 0; // not archived
};

struct JournalFormatPage {
    void Serialize(CArchive& ar, StyleVersion version);

    std::int32_t titleCase = 0;
    std::string journalListPath; // working copy of the style's path; never archived
};

struct DateFormatPage {
    DateFormatPage();
    void Serialize(CArchive& ar);

    std::int32_t enable = 1;
    std::int32_t firstComponent = 2; // 0 month, 1 day, 2 year, 3 none
    CStyledString firstSeparator;    // "/"
    std::int32_t secondComponent = 3;
    CStyledString secondSeparator; // "/"
    std::int32_t thirdComponent = 3;
    std::int32_t monthFormat = 3; // 0 full, 1 "Sept.", 2 "Sep", 3 numeric, 4 roman
    std::int32_t dayFormat = 0;   // 0 numeric, 1 roman
    std::int32_t yearFormat = 1;  // 0 four digits, 1 two digits, 2 roman
    std::int32_t pad = 0;
    std::int32_t captionStringId = 0; // not archived
    // Archived in the format set's tail, not in this record's form:
    // printed in place of an empty field ("n.d."); empty: the element prints nothing
    CStyledString noDateText;
    // set: the field prints only for a record without a date of publication (field 20), as
    // an access date that some manuals give for undated works alone
    std::int32_t onlyWithoutPublicationDate = 0;
    // set: three-letter months take a period, May excepted ("Jun.", "Sep.")
    std::int32_t monthPeriods = 0;
    // A later appearance of the field in the same template, as a web page's full date after
    // its site name ("2017. ... Privacy & Terms. April 17, 2017."): with a first component
    // other than none, it prints these components, separators and month format, and only a
    // date that has a month; otherwise it prints as the first appearance.
    std::int32_t laterFirstComponent = 3;
    CStyledString laterFirstSeparator;
    std::int32_t laterSecondComponent = 3;
    CStyledString laterSecondSeparator;
    std::int32_t laterThirdComponent = 3;
    std::int32_t laterMonthFormat = 0;
    bool HasLaterAppearanceFormat() const { return laterFirstComponent != 3; }
    // The later appearance's format, as the format set's tail keeps it.
    void SerializeLaterAppearance(CArchive& ar);
    // Printed in place of a date the parser reads as "In Press" or "Forthcoming" ("to be
    // published"); empty: the word as typed.
    CStyledString inPressText;
    // Joins the first and the third component when the second is missing, as "April 2018" of a
    // month, day and year format; empty: the second separator ("April, 2018"). The first for
    // the field's format, the second for its later appearance.
    CStyledString missingMiddleSeparator;
    CStyledString laterMissingMiddleSeparator;
    // Set: a range prints what its start and end share once ("May 4-6, 2022", "2022 May 4-6");
    // otherwise the start and the end in full, or the start alone when the end adds nothing.
    std::int32_t shortRanges = 0;
    // Joins a range's start and end; empty: "-".
    CStyledString rangeDash;
    // The options above, as the format set's tail keeps them in its dates record.
    bool HasDateRecordValues() const;
    void SerializeDateRecord(CArchive& ar);
};

struct KeywordFormatPage {
    KeywordFormatPage();
    void Serialize(CArchive& ar);

    CStyledString separator; // "/"
};

struct PageNumberFormatPage {
    void Serialize(CArchive& ar);

    CStyledString singlePreceding;
    CStyledString singleFollowing;
    CStyledString rangePreceding;
    CStyledString rangeFollowing;
    // 0 full, 1 abbreviated, 2 Chicago, 3 MLA, 4 start only, 5 count (how many the range
    // spans: "1-4" prints "4"; only the volumes page, in the tail, keeps it)
    std::int32_t rangeFormat = 0;
    // When set, an article number (a single item such as "e0209899") takes the preceding text
    // below, which may be empty, in place of the single page preceding text. Archived in the
    // format set's tail, not in this record's form.
    std::int32_t articleNumberOwnText = 0;
    CStyledString articleNumberPreceding;
    // What joins the first and last page of a range ("\x96", an en dash); empty: "-". Tail.
    CStyledString rangeDash;
    // The page as the format set's tail keeps it for the volumes of field 33: the four texts,
    // the range format (count included) and the range dash.
    bool HasVolumeValues() const;
    void SerializeVolumesRecord(CArchive& ar);
};

// A text that a plain field's value prints as another: a role word "Director" as "dir.", a
// country "United States" as "U.S.". Matched wherever it occurs, in any letter case.
struct TextReplacement {
    void Serialize(CArchive& ar); // byte field, styled text, styled replacement

    std::int32_t field = 0;
    CStyledString text;
    CStyledString replacement;
};

} // namespace qx
