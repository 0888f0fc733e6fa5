// TaggedConfig: how one tagged-file format (MEDLINE, RIS, Web of Science, MARC, ...) maps onto
// records, read from a small text file of our own (".cfg" in the configuration folders).
//
// The file is lines of a keyword and its arguments separated by blanks; an argument with
// blanks is written in double quotes ("" inside quotes is one quote). "#" starts a comment
// outside quotes; blank lines are ignored. Keywords:
//
// | line                          | meaning                                                   |
// |-------------------------------|-----------------------------------------------------------|
// | name <text>                   | the format's name (optional)                              |
// | charset utf-8|windows-1252    | bytes of the input; UTF-8 values that are not valid UTF-8 |
// |                               | are read as Windows-1252 (default utf-8)                  |
// | tag-line <form>               | how a line names its tag (default dash):                  |
// |                               |   dash     "TAG - value" (blanks before "-" optional)     |
// |                               |   ris      "TG  - value": two characters, two blanks      |
// |                               |   medline  "TAG - value": the tag padded to four columns  |
// |                               |   space    "TAG value" (tag-width fixes the tag's length) |
// |                               |   percent  "%X value": "%" and one character is the tag   |
// |                               |   equals   "=TAG  value": "=", the tag, two blanks        |
// |                               | In every form but dash the dash or blank must be followed |
// |                               | by a blank or the line's end.                             |
// | tag-width <n>                 | space form: tags have exactly n characters               |
// | continuation indent|untagged|none | which lines continue the previous value: indented    |
// |                               | lines, every line that is no tag line, or none            |
// |                               | (default indent)                                          |
// | record-start <tag> [required|repeated] | a line with this tag begins a new record; with   |
// |                               | required only it does (other tag lines outside a record   |
// |                               | are skipped and counted), else any tag line outside a     |
// |                               | record begins one; with repeated it begins one only when  |
// |                               | the open record holds it already (tags may come before it)|
// | record-end blank|<tag>        | a blank line, or a line with this tag, ends the record    |
// | ignore <tag>...               | lines with these tags belong to no record (file headers)  |
// | skip <tag>...                 | values of these tags are left out on purpose (the record's |
// |                               | own bookkeeping: dates, owners, status, database names); a |
// |                               | last "*" stands for any characters ("9*": 900 to 999)      |
// | leader <tag>                  | an untagged line that begins a record is this tag's value |
// | recognise <tag>...            | a file whose first lines hold tag lines of this form with |
// |                               | these tags is of this format (tagged_format_recognition.h)|
// | subfield-mark after-blank|anywhere | where "$" starts a MARC subfield (default          |
// |                               | after-blank: at the value's start or after a blank)       |
// | trim on|off                   | blanks around values removed (default on)                 |
// | type-tag <tag> [<at> <count>] | a tag whose value chooses the workform (characters at..at+ |
// |                               | count-1 of it when given); several lines: the first that  |
// |                               | chooses one wins                                          |
// | type <value> <workform id> [if=<tag>=<v>,<v>] | a type value (letter case ignored) and its |
// |                               | workform, with if= only for records whose tag holds one   |
// |                               | of those values; a value "a; b" is also tried part by part|
// | type-when <tag> <workform id> | a record holding the tag takes the workform (before types)|
// | default-type <workform id>    | the workform when nothing else chooses one (default 0)    |
// | join authors|keywords|other <separator> | how repeated values of a field join: cr      |
// |                               | (paragraph end), lf (line break), space, or the text given |
// |                               | authors are fields 1, 7, 16, 30; keywords field 45        |
// |                               | (defaults: cr, cr, cr)                                    |
// | map <tag> <fields>|id|by-label [options] | the tag's values go to a field, or to the  |
// |                               | record ID, or to the field its label= names               |
// | unplaced <field>|none         | where a value goes, as "TAG: value", when no field of its |
// |                               | map suits the record's workform, a tag no line reads, and |
// |                               | a line that breaks the tag layout (default 42, the notes) |
//
// <fields> is a field number 1-45, or several ("1,7,16"): the first one the record's workform
// uses takes the value (the first listed when the workform is unknown); a value no listed field
// suits goes to the unplaced field (unless the map is optional), so every stored field shows
// under its workform's label. With label=<text>[,<text>] the field the record's workform labels
// with one of the texts (letter case aside: "Original Title") comes first; by-label has no
// field besides. A value of a tag that no map line, skip, ignore, type or record line names
// goes to the unplaced field as "TAG: value" (MARC subfield marks left out), and is listed.
//
// Options of map, applied in this order: lines (every continuation line is a value of its own;
// otherwise the lines join with one blank), split=<text> (the value is several, cut at the
// text), subfields[=codes] (MARC "$a" subfields, only the codes listed when given, joined with
// subfield-join=<text> or a blank), link=<tag>[,<tag>] (MARC 880: only when subfield 6 links to
// one of the tags; "*" links to any), strip-start=<chars>, strip-end=<chars> (characters removed
// from the value's ends), cataloguing (square and angle brackets, and the "c" or "p" before a year,
// removed:
// "[Wooster, Ohio]", "<1973-c1980 >"), fuller-name (MARC: the subfield q fuller form "(John
// Adam)" replaces the given names it spells out), name (person names as "Last, Given": "Smith
// JA", "J. A. Smith", "Smith,John" become "Smith, J. A." and "Smith, John"), initials (the
// same), title-case (an all-capitals value in title case), source=journal|date|volume|issue|
// pages (that part of a citation "Journal. 2001 May;12(4):101-10."), date (a date; the dates of
// one field merge into year and month, the map listed first giving the year), doi (a DOI
// becomes its "https://doi.org/" address; a value without one goes to the unplaced field, or
// with ignore-others is left out: identifier lists such as MEDLINE's hold other kinds too),
// doi-links (an address at doi.org or dx.doi.org becomes the "https://doi.org/" address of its
// DOI; other values stay), optional (a value no listed field suits is left out without a word:
// what some workforms do not show on purpose, such as a journal's publisher or a document type
// the workform names itself), prefix=<text>, isbd (the spaced colon and semicolon of catalogue
// punctuation written as text writes them: "Bílá nemoc : drama" as "Bílá nemoc: drama"), roles
// (MARC added entries: a person whose relator, subfield e or 4, names a role other than author
// goes to the field the workform labels with that role, "Translator", "Illustrator", "Editor",
// else to the unplaced field as "TAG: name (role)", never among the authors). A subfield that is
// only "?" marks (a catalogue's stand-in for a script it could not romanise) is no value.
// note=<text> introduces a value of a by-label or roles map in the unplaced field instead of
// "TAG: ". Then where the value goes: once (the field part
// keeps its first value), last (a later value replaces an earlier one), part=<n> (the field's
// values join in part order, so "EP" read before "SP" still ends the range), join=<text>
// (separator in front of this value when the field has text already), unless=<tag>[,<tag>]
// (skipped when the record has one of those tags), types=<id>,<id>... (only for records of
// those workforms), if-empty (only while the field holds nothing, else the value is left to the
// tag's later maps), otherwise (only when no earlier map of the tag placed the value). Repeated
// equal values of a field other than an author field are kept once (letter case and the form of an
// address aside). A value that would be stored mostly as "?" (characters no code page holds) is not
// stored. Tags compare without letter case. At least one record boundary (record-start or
// record-end) is required.
//
// A bad line raises TaggedConfigError, whose message names the line number and the fault.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

class TaggedConfigError : public std::runtime_error {
public:
    // `line` 0: the fault is in the file as a whole (not found, no record boundary).
    TaggedConfigError(int line, const std::string& message);
    int GetLine() const { return m_line; }

private:
    int m_line;
};

enum class TaggedCharset { kUtf8, kWindows1252 };
enum class TagLineForm { kDash, kSpace, kRis, kMedline, kPercent, kEquals };
enum class ContinuationRule { kIndent, kUntagged, kNone };
enum class CitationPart { kNone, kJournal, kDate, kVolume, kIssue, kPages };

// A field number for `TagMapping::fields` that means the record ID.
inline constexpr int kRecordIdTarget = 0;
inline constexpr int kTaggedFieldCount = 45;

struct TagMapping {
    std::string tag;         // upper case
    std::vector<int> fields; // candidates 1-45 in order, or the one kRecordIdTarget
    bool once = false;
    bool last = false;
    bool date = false;
    bool doi = false;
    bool name = false;
    bool lines = false;
    bool titleCase = false;
    bool subfields = false;
    bool ignoreOthers = false;
    bool optional = false;
    bool doiLinks = false;
    bool fullerName = false;
    bool cataloguing = false;
    bool isbd = false;
    bool roles = false;
    bool ifEmpty = false;
    bool otherwise = false;
    std::vector<std::string> labels; // lower case; before `fields`
    bool hasNote = false;
    std::string note;
    std::string subfieldCodes; // empty: every subfield
    std::string subfieldJoin = " ";
    std::vector<std::string> links; // upper case; empty: any
    std::string split;              // empty: none
    CitationPart source = CitationPart::kNone;
    std::string prefix;
    bool hasJoin = false;
    std::string join;
    int part = 0;
    std::vector<std::string> unless; // upper case
    std::vector<int16_t> types;
    std::string stripStart;
    std::string stripEnd;
};

struct TypeMapping {
    std::string value; // as written; compared without letter case
    int16_t workform = 0;
    std::string ifTag;                 // upper case; empty: any record
    std::vector<std::string> ifValues; // compared without letter case
};

struct TypeTag {
    std::string tag;       // upper case
    std::size_t at = 0;    // first character of the value that counts
    std::size_t count = 0; // 0: the rest of the value
};

struct TypeWhen {
    std::string tag; // upper case
    int16_t workform = 0;
};

struct TaggedConfig {
    std::string name;
    TaggedCharset charset = TaggedCharset::kUtf8;
    TagLineForm tagLine = TagLineForm::kDash;
    std::size_t tagWidth = 0; // space form: 0 any length up to 16
    ContinuationRule continuation = ContinuationRule::kIndent;
    std::string recordStartTag; // upper case; empty: none
    bool recordStartRequired = false;
    bool recordStartRepeated = false;
    bool endAtBlankLine = false;
    std::string recordEndTag;               // upper case; empty: none
    std::vector<std::string> ignoredTags;   // upper case
    std::vector<std::string> skippedTags;   // upper case
    std::string leaderTag;                  // upper case; empty: none
    std::vector<std::string> recogniseTags; // upper case
    bool subfieldsAnywhere = false;
    bool trim = true;
    std::vector<TypeTag> typeTags;
    std::vector<TypeMapping> types;
    std::vector<TypeWhen> typeWhen;
    int16_t defaultType = 0;
    std::string authorJoin = "\r";
    std::string keywordJoin = "\r";
    std::string otherJoin = "\r";
    int unplacedField = 42;           // 0: none
    std::vector<TagMapping> mappings; // in file order

    // The separator between repeated values of `field`.
    const std::string& JoinFor(int field) const;
    // The workform of a type value: the whole value, then each of its ";" parts, in turn.
    // `holds` answers whether the record has a tag with a value (for if=); unset: none.
    bool FindType(
        std::string_view value, int16_t& workform,
        const std::function<bool(const std::string& tag, const std::vector<std::string>& values)>&
            holds = {}) const;
    bool IsIgnored(std::string_view tag) const;
    // Whether a line of the configuration reads the tag (maps, types, record lines, skip,
    // ignore, leader): values of other tags are kept in the unplaced field.
    bool ReadsTag(std::string_view tag) const;
};

// Reads a configuration from its text; throws TaggedConfigError on the first bad line.
TaggedConfig ParseTaggedConfig(std::string_view text);
// Reads the file; throws TaggedConfigError (line 0 when the file cannot be read).
TaggedConfig LoadTaggedConfig(const std::filesystem::path& path);

// Upper-cases ASCII letters (tags compare this way).
std::string UpperTag(std::string_view tag);

} // namespace qx
