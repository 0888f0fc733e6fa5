// Style sources: output styles written as readable text, from which the build makes the
// program's shipped style files. A source is read into an OutputStyle; no byte of a style file
// is written by hand.
//
// A source is UTF-8 text in lines. "#" starts a comment line; blank lines are ignored. Other
// lines are "[section]" headers or "key = value" settings of the section above them. A value
// is the rest of the line after "= " (spaces at its end are dropped); a value written in
// double quotes keeps its spaces. Sections:
//
//   [style]             include-bibliography = 0 | 1; journal-list = path of the journal
//                       list (relative: to the program folder) whose abbreviations print
//   [reference list]    title = text; title-style = plain | bold | italic;
//                       order = record-number | author-title-date |
//                       author-date-title | author-title-title-date | title-date |
//                       date-author-title | call-number | custom; ascending, numbered = 0 | 1;
//                       first-number = n; prefix, suffix = text;
//                       alignment = left | right | none; first-line, hanging = twips;
//                       line-spacing = single | 1.5 | double;
//                       space-after = none | single | 1.5 | double | page
//   [in-text]           left, right, separator, range-separator = text; ranges = 0 | 1;
//                       order = document | author-date | date-up | date-down
//   [citation]          the "<Default>" first in-text citation: template and field formats
//   [entry T1 T2 ...]   bibliography entries of the workform ids listed ("default" is the
//                       "<Default>" entry): template and field formats
//   [entry T1 T2 ... when F test and F test ...]
//                       an alternate format of those entries, for records whose field F is
//                       empty, filled, or holds an address other than a DOI (test = empty |
//                       filled | address), every condition met; the first alternate that fits
//                       stands in for the entry's format. It follows the entry section of all
//                       its ids, starts as a copy of that section's format and says what
//                       differs.
//
// Templates: "{A}" author, "{T}" title, "{D}" date, "{AT}" author or title, "{N}" citation
// number, "{I}" record ID, "{n}" field n (1-45); "*" turns italics on and off; "«", "»" and
// "|" are the template language's groups and separator, "\" its escape.
//
// Field formats take "name=value" options separated by spaces (values with spaces quoted):
//   authors, author.F (F = 1, 7, 16, 30): order, others-order = given-first |
//       last-comma-given | last-given | last; initials, others-initials = none | middle |
//       spaced | dotted | blank | bare; upper, others-upper = none | last | whole; two, sep,
//       last (separators); etal-from, etal-first, etal (list the first names of a long list,
//       then the text); etal-last = 1 (and the list's last name after the text);
//       repeat = print | replace | suppress, repeat-text; empty = nothing |
//       title | text, empty-text; before, after, before-many, after-many
//   dates, date.F (F = 12, 20, 21): parts = up to three of month, day, year (in their order);
//       sep1, sep2; month = full | abbr | three | three-dotted ("Jun.", "May") | numeric |
//       roman; day = numeric | roman;
//       year = four | two | roman; zeros = 0 | 1; none (printed for an empty field: "n.d.";
//       works whose citations read alike add their letter, "n.d.-a", "no date a");
//       only-undated = 1 (printed only for a record without a date of publication, field 20);
//       later = up to three of month, day, year, later-sep1, later-sep2, later-month: the
//       field's later appearances in the template print so, and only a date with a month;
//       sep13, later-sep13 (join the first and third parts when the second is missing: "April
//       2018"); range = full | short (what a range's start and end share prints once: "May
//       4-6, 2022"); dash (joins a range; "-" when not given); in-press (printed for a date
//       read as "In Press" or "Forthcoming")
//   titles, title.F (F = 4, 9, 11, 32), journal: case = unchanged | upper | lower | headline
//       | sentence
//   pages: range = full | abbreviated | chicago | mla | start; before, after, range-before,
//       range-after; article-before (before an article number such as "e0209899"); dash (joins
//       a range's pages; "-" when not given)
//   volumes: the options of pages but article-before, and range = count as well ("1-4"
//       prints "4"): field 33, a volume of a multi-volume work, prints by them ("vol. 3", "4
//       vols.")
//   doi: before (a DOI in field 38 prints as this text and the bare DOI)
//   publisher: same-as-author = print | omit
//   keywords: sep
//   replace.F (F = a plain field, not a title, journal, name, date, pages or address):
//       "text"=replacement pairs; the field prints each text, found in any letter case, as
//       its replacement, pair after pair: replace.2 = Director=dir. "United States"=U.S.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace qx {

class OutputStyle;

// A mistake in a source: the message names the line.
class StyleSourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads `source` into `style` (which starts as a new style); throws StyleSourceError.
void ReadStyleSource(std::string_view source, OutputStyle& style);

// A template in the markup above, in stored form with its italic runs.
class CStyledString;
CStyledString StoredTemplateFromSource(std::string_view markup);

} // namespace qx
