// TaggedConfig: how one tagged-file format (MEDLINE, RIS, the MARC line form, ...) maps onto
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
// | tag-line dash|space           | dash: "TAG - value" (blanks around "-" optional);         |
// |                               | space: "TAG value" (default dash)                         |
// | continuation indent|untagged|none | which lines continue the previous value: indented    |
// |                               | lines, every line that is no tag line, or none            |
// |                               | (default indent); joined with one blank                   |
// | record-start <tag>            | a line with this tag begins a new record                  |
// | record-end blank|<tag>        | a blank line, or a line with this tag, ends the record    |
// | trim on|off                   | blanks around values removed (default on)                 |
// | type-tag <tag>                | the tag whose value chooses the workform                  |
// | type <value> <workform id>    | a type value (letter case ignored) and its workform       |
// | default-type <workform id>    | the workform when no type value matches (default 0)       |
// | join authors|keywords|other <separator> | how repeated values of a field join: cr      |
// |                               | (paragraph end), lf (line break), space, or the text given |
// |                               | authors are fields 1, 7, 16, 30; keywords field 45        |
// |                               | (defaults: cr, cr, cr)                                    |
// | map <tag> <field>|id [options]| the tag's values go to field 1-45, or to the record ID    |
//
// Options of map: once (only the field's first value is kept), date (date normalised), doi
// (a DOI becomes its "https://doi.org/" address; values without one are dropped), initials ("Smith
// JA" becomes "Smith, J. A."), subfields[=codes] (MARC "$a" subfields, only the codes listed when
// given, joined with blanks), prefix=<text>, join=<text> (separator in front of this tag's value
// when the field has text already), unless=<tag> (skipped when the record has that tag),
// types=<id>,<id>... (only for records of those workforms), strip-start=<chars>, strip-end=<chars>
// (characters removed from the value's ends). Tags compare without letter case. At least one record
// boundary (record-start or record-end) is required.
//
// A bad line raises TaggedConfigError, whose message names the line number and the fault.
#pragma once

#include <cstdint>
#include <filesystem>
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
enum class TagLineForm { kDash, kSpace };
enum class ContinuationRule { kIndent, kUntagged, kNone };

// A field number for `TagMapping::field` that means the record ID.
inline constexpr int kRecordIdTarget = 0;
inline constexpr int kTaggedFieldCount = 45;

struct TagMapping {
    std::string tag; // upper case
    int field = 0;   // 1-45, or kRecordIdTarget
    bool once = false;
    bool date = false;
    bool doi = false;
    bool initials = false;
    bool subfields = false;
    std::string subfieldCodes; // empty: every subfield
    std::string prefix;
    bool hasJoin = false;
    std::string join;
    std::string unless; // upper case; empty: none
    std::vector<int16_t> types;
    std::string stripStart;
    std::string stripEnd;
};

struct TypeMapping {
    std::string value; // as written; compared without letter case
    int16_t workform = 0;
};

struct TaggedConfig {
    std::string name;
    TaggedCharset charset = TaggedCharset::kUtf8;
    TagLineForm tagLine = TagLineForm::kDash;
    ContinuationRule continuation = ContinuationRule::kIndent;
    std::string recordStartTag; // upper case; empty: none
    bool endAtBlankLine = false;
    std::string recordEndTag; // upper case; empty: none
    bool trim = true;
    std::string typeTag; // upper case; empty: every record takes the default type
    std::vector<TypeMapping> types;
    int16_t defaultType = 0;
    std::string authorJoin = "\r";
    std::string keywordJoin = "\r";
    std::string otherJoin = "\r";
    std::vector<TagMapping> mappings; // in file order

    // The separator between repeated values of `field`.
    const std::string& JoinFor(int field) const;
    // The workform of a type value (the default when no mapping matches).
    bool FindType(std::string_view value, int16_t& workform) const;
};

// Reads a configuration from its text; throws TaggedConfigError on the first bad line.
TaggedConfig ParseTaggedConfig(std::string_view text);
// Reads the file; throws TaggedConfigError (line 0 when the file cannot be read).
TaggedConfig LoadTaggedConfig(const std::filesystem::path& path);

// Upper-cases ASCII letters (tags compare this way).
std::string UpperTag(std::string_view tag);

} // namespace qx
