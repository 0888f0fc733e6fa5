/*
 * Reads the line-based import configuration into a TaggedConfig and answers lookups on the result.
 * LoadTaggedConfig takes the file's bytes and passes them to ParseTaggedConfig, which cuts them
 * into lines; ParseLine splits a line into words, and the first word decides what the others set.
 * Single settings take the last line given, while maps, types and tag lists grow in file order. A
 * line that fails a check throws TaggedConfigError, so the caller gets no half-filled
 * configuration. Tags are stored in upper case and ReadsTag and IsIgnored compare exactly, so
 * callers pass them upper-cased.
 */
#include "exchange/tagged/tagged_config.h"

#include "database/global_edit/global_edit_rules.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace qx {

namespace {

// Long enough for any real format; keeps a hostile file from building huge tables.
constexpr std::size_t kMaxTagLength = 16;
constexpr std::size_t kMaxArgumentLength = 256;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Changes a to z only, whatever the locale, so the bytes of UTF-8 letters outside ASCII pass
// through untouched.
char FoldAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal is given no end for b and would otherwise
    // read past it.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return FoldAscii(x) == FoldAscii(y);
           });
}

// Splits one line and checks its words, throwing with the line's number on failure. It keeps a
// view of the line, so the configuration text must outlive it.
class LineParser {
public:
    LineParser(std::string_view line, int number) : m_line(line), m_number(number) {}

    // The line's words; quotes group, "#" outside quotes ends the line.
    std::vector<std::string> Words()
    {
        std::vector<std::string> words;
        std::size_t i = 0;
        while (i < m_line.size()) {
            while (i < m_line.size() && IsBlank(m_line[i]))
                ++i;
            // Tested only where a word would begin: in a#b the # stays part of the word, while
            // after a blank it starts a comment.
            if (i >= m_line.size() || m_line[i] == '#')
                break;
            std::string word;
            bool quoted = false;
            // Quotes may open in the middle of a word, which is how option values hold blanks:
            // prefix="see also" becomes the one word prefix=see also. A pair of quotes with
            // nothing between them gives an empty word, which still counts as a value.
            while (i < m_line.size() && (quoted || !IsBlank(m_line[i]))) {
                const char c = m_line[i++];
                if (c == '"') {
                    // Inside quotes a doubled quote stands for one quote character, so "a""b"
                    // gives a"b. Outside quotes the same two characters just open and close a
                    // group.
                    if (quoted && i < m_line.size() && m_line[i] == '"') {
                        word += '"';
                        ++i;
                    } else {
                        quoted = !quoted;
                    }
                } else {
                    word += c;
                }
            }
            if (quoted)
                Fail("a quote is not closed");
            // Measured after quotes are removed, and on the whole word, so an option's name and
            // equals sign count towards the limit.
            if (word.size() > kMaxArgumentLength)
                Fail("a value is longer than 256 characters");
            words.push_back(std::move(word));
        }
        return words;
    }

    [[noreturn]] void Fail(const std::string& message) const
    {
        throw TaggedConfigError(m_number, message);
    }

    // Checks a tag and returns it in upper case, the form in which tags are stored and compared.
    // The cast to unsigned char keeps bytes above 127 from being taken for control characters
    // where char is signed.
    std::string Tag(const std::string& word) const
    {
        if (word.empty() || word.size() > kMaxTagLength)
            Fail("a tag has 1 to 16 characters");
        for (const char c : word)
            if (IsBlank(c) || c == '-' || static_cast<unsigned char>(c) < 32)
                Fail("the tag \"" + word + "\" holds a blank, a dash or a control character");
        return UpperTag(word);
    }

    int Number(const std::string& word, int low, int high, const char* what) const
    {
        int value = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        // The whole word must be consumed, so "12a" is refused although from_chars reads 12 from
        // it. A number too large for int reports an error and is refused in the same way.
        if (error != std::errc() || end != word.data() + word.size() || value < low || value > high)
            Fail(std::string(what) + " must be a number from " + std::to_string(low) + " to " +
                 std::to_string(high) + ", not \"" + word + "\"");
        return value;
    }

    // Names the separators that are awkward to write in a line; other text is taken literally. The
    // three names are matched in lower case only, so CR means the letters CR.
    std::string Separator(const std::string& word) const
    {
        if (word == "cr")
            return "\r";
        if (word == "lf")
            return "\n";
        if (word == "space")
            return " ";
        if (word.empty())
            Fail("a separator is empty");
        return word;
    }

private:
    std::string_view m_line;
    int m_number;
};

// The count includes the keyword itself: a count of 2 means the keyword and one value, and the
// message says "takes 1 value".
void ExpectCount(const LineParser& parser, const std::vector<std::string>& words, std::size_t count)
{
    if (words.size() != count)
        parser.Fail("\"" + words[0] + "\" takes " + std::to_string(count - 1) + " value" +
                    (count == 2 ? "" : "s"));
}

// An empty item between commas is refused by Tag, so AU,,TI fails. A single trailing comma is
// accepted, because getline yields nothing after it.
std::vector<std::string> TagList(const LineParser& parser, const std::string& value)
{
    std::vector<std::string> tags;
    std::stringstream list(value);
    std::string tag;
    while (std::getline(list, tag, ','))
        tags.push_back(parser.Tag(tag));
    return tags;
}

int16_t Workform(const LineParser& parser, const std::string& word)
{
    // The upper bound is the largest int16_t, so the cast cannot change the number.
    return static_cast<int16_t>(parser.Number(word, 0, 32767, "a workform"));
}

CitationPart SourcePart(const LineParser& parser, const std::string& value)
{
    static const std::pair<const char*, CitationPart> kParts[] = {
        {"journal", CitationPart::kJournal},
        {"date", CitationPart::kDate},
        {"volume", CitationPart::kVolume},
        {"issue", CitationPart::kIssue},
        {"pages", CitationPart::kPages}};
    for (const auto& [word, part] : kParts)
        if (value == word)
            return part;
    // Fail does not return, so the function needs no value here.
    parser.Fail("source must be journal, date, volume, issue or pages");
}

// Applies one option word of a map line to the map. The word is split at its first equals sign, so
// a value may hold more of them: prefix=a=b gives the prefix a=b. A flag refuses a value, and
// options calling needValue refuse an empty one.
void ParseMapOption(const LineParser& parser, const std::string& option, TagMapping& map)
{
    const std::size_t equals = option.find('=');
    const std::string key = option.substr(0, equals);
    const bool hasValue = equals != std::string::npos;
    const std::string value = hasValue ? option.substr(equals + 1) : std::string();
    auto needValue = [&] {
        if (!hasValue || value.empty())
            parser.Fail("the option \"" + key + "\" needs a value (" + key + "=...)");
    };
    auto flag = [&](bool& target) {
        if (hasValue)
            parser.Fail("the option \"" + key + "\" takes no value");
        target = true;
    };
    if (key == "once") {
        flag(map.once);
    } else if (key == "last") {
        flag(map.last);
    } else if (key == "date") {
        flag(map.date);
    } else if (key == "doi") {
        flag(map.doi);
    } else if (key == "initials" || key == "name") {
        flag(map.name);
    } else if (key == "lines") {
        flag(map.lines);
    } else if (key == "title-case") {
        flag(map.titleCase);
    } else if (key == "ignore-others") {
        flag(map.ignoreOthers);
    } else if (key == "optional") {
        flag(map.optional);
    } else if (key == "doi-links") {
        flag(map.doiLinks);
    } else if (key == "fuller-name") {
        flag(map.fullerName);
    } else if (key == "cataloguing") {
        flag(map.cataloguing);
    } else if (key == "isbd") {
        flag(map.isbd);
    } else if (key == "roles") {
        flag(map.roles);
    } else if (key == "if-empty") {
        flag(map.ifEmpty);
    } else if (key == "otherwise") {
        flag(map.otherwise);
    } else if (key == "label") {
        needValue();
        std::stringstream list(value);
        // Labels are put in lower case here because the record builder holds the workform's labels
        // in lower case. Only A to Z change, and empty items are dropped.
        for (std::string label; std::getline(list, label, ',');) {
            for (char& c : label)
                c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            if (!label.empty())
                map.labels.push_back(label);
        }
    } else if (key == "note") {
        needValue();
        map.hasNote = true;
        map.note = value;
    } else if (key == "subfields") {
        // Does not call needValue: a bare "subfields" is accepted and leaves the list of codes
        // empty.
        map.subfields = true;
        map.subfieldCodes = value;
    } else if (key == "subfield-join") {
        needValue();
        map.subfieldJoin = value;
    } else if (key == "link") {
        needValue();
        map.links = TagList(parser, value);
    } else if (key == "split") {
        needValue();
        map.split = value;
    } else if (key == "source") {
        needValue();
        map.source = SourcePart(parser, value);
    } else if (key == "prefix") {
        needValue();
        map.prefix = value;
    } else if (key == "join") {
        needValue();
        // The flag tells a map with its own separator from one that uses the separator of its
        // field (JoinFor).
        map.hasJoin = true;
        map.join = parser.Separator(value);
    } else if (key == "part") {
        needValue();
        map.part = parser.Number(value, 0, 9, "a part");
    } else if (key == "unless") {
        needValue();
        map.unless = TagList(parser, value);
    } else if (key == "types") {
        needValue();
        std::stringstream list(value);
        std::string id;
        // Appends, so a second types option on the line adds to the first, as label does; link and
        // unless replace the earlier list instead.
        while (std::getline(list, id, ','))
            map.types.push_back(Workform(parser, id));
    } else if (key == "strip-start") {
        needValue();
        map.stripStart = value;
    } else if (key == "strip-end") {
        needValue();
        map.stripEnd = value;
    } else {
        parser.Fail("unknown option \"" + key + "\"");
    }
    // Checked after each option, so the conflict is found whichever of the two comes first.
    if (map.once && map.last)
        parser.Fail("once and last exclude each other");
}

// Gives the map's target fields in the order written. The order matters, since a value goes to the
// first field that the record's workform uses: with 10,12 field 12 is used only when the workform
// lacks 10. For by-label the list is empty, and ParseLine then insists on a label option.
std::vector<int> MapFields(const LineParser& parser, const std::string& word)
{
    if (word == "id")
        return {kRecordIdTarget};
    if (word == "by-label")
        return {};
    std::vector<int> fields;
    std::stringstream list(word);
    std::string field;
    while (std::getline(list, field, ','))
        fields.push_back(parser.Number(field, 1, 45, "a field"));
    // An empty word, written as two quotes, lands here; let through, its empty list would be
    // mistaken for by-label.
    if (fields.empty())
        parser.Fail("map takes a tag and a field (1-45 or id)");
    return fields;
}

TagLineForm LineForm(const LineParser& parser, const std::string& word)
{
    static const std::pair<const char*, TagLineForm> kForms[] = {
        {"dash", TagLineForm::kDash},       {"space", TagLineForm::kSpace},
        {"ris", TagLineForm::kRis},         {"medline", TagLineForm::kMedline},
        {"percent", TagLineForm::kPercent}, {"equals", TagLineForm::kEquals}};
    for (const auto& [name, form] : kForms)
        if (word == name)
            return form;
    parser.Fail("tag-line must be dash, ris, medline, space, percent or equals");
}

// Applies one line to the configuration. A blank or comment line has no words and changes nothing,
// but its number is still used up. Keywords are matched exactly, in lower case.
void ParseLine(std::string_view line, int number, TaggedConfig& config)
{
    LineParser parser(line, number);
    const std::vector<std::string> words = parser.Words();
    if (words.empty())
        return;
    const std::string& keyword = words[0];
    auto tagsAfterKeyword = [&] {
        if (words.size() < 2)
            parser.Fail("\"" + keyword + "\" takes at least one tag");
        std::vector<std::string> tags;
        for (std::size_t i = 1; i < words.size(); ++i)
            tags.push_back(parser.Tag(words[i]));
        return tags;
    };
    if (keyword == "name") {
        ExpectCount(parser, words, 2);
        config.name = words[1];
    } else if (keyword == "charset") {
        ExpectCount(parser, words, 2);
        if (EqualsNoCase(words[1], "utf-8"))
            config.charset = TaggedCharset::kUtf8;
        else if (EqualsNoCase(words[1], "windows-1252"))
            config.charset = TaggedCharset::kWindows1252;
        else
            parser.Fail("the character set must be utf-8 or windows-1252");
    } else if (keyword == "tag-line") {
        ExpectCount(parser, words, 2);
        config.tagLine = LineForm(parser, words[1]);
    } else if (keyword == "tag-width") {
        ExpectCount(parser, words, 2);
        config.tagWidth = static_cast<std::size_t>(parser.Number(words[1], 1, 16, "tag-width"));
    } else if (keyword == "continuation") {
        ExpectCount(parser, words, 2);
        if (words[1] == "indent")
            config.continuation = ContinuationRule::kIndent;
        else if (words[1] == "untagged")
            config.continuation = ContinuationRule::kUntagged;
        else if (words[1] == "none")
            config.continuation = ContinuationRule::kNone;
        else
            parser.Fail("continuation must be indent, untagged or none");
    } else if (keyword == "record-start") {
        if (words.size() == 3 && words[2] != "required" && words[2] != "repeated")
            parser.Fail("record-start takes a tag and, at most, \"required\" or \"repeated\"");
        // With three words the option was checked above; any other number must be exactly the
        // keyword and a tag.
        if (words.size() != 3)
            ExpectCount(parser, words, 2);
        config.recordStartTag = parser.Tag(words[1]);
        config.recordStartRequired = words.size() == 3 && words[2] == "required";
        config.recordStartRepeated = words.size() == 3 && words[2] == "repeated";
    } else if (keyword == "record-end") {
        ExpectCount(parser, words, 2);
        // "blank" sets a separate flag, so a configuration may hold both a blank-line end and an
        // end tag on two lines. Written in another case, the word is taken as a tag.
        if (words[1] == "blank")
            config.endAtBlankLine = true;
        else
            config.recordEndTag = parser.Tag(words[1]);
    } else if (keyword == "ignore") {
        // The returned list lives until the loop ends, so its strings can be moved out.
        for (std::string& tag : tagsAfterKeyword())
            config.ignoredTags.push_back(std::move(tag));
    } else if (keyword == "skip") {
        for (std::string& tag : tagsAfterKeyword())
            config.skippedTags.push_back(std::move(tag));
    } else if (keyword == "leader") {
        ExpectCount(parser, words, 2);
        config.leaderTag = parser.Tag(words[1]);
    } else if (keyword == "recognise") {
        for (std::string& tag : tagsAfterKeyword())
            config.recogniseTags.push_back(std::move(tag));
    } else if (keyword == "subfield-mark") {
        ExpectCount(parser, words, 2);
        if (words[1] != "after-blank" && words[1] != "anywhere")
            parser.Fail("subfield-mark must be after-blank or anywhere");
        config.subfieldsAnywhere = words[1] == "anywhere";
    } else if (keyword == "trim") {
        ExpectCount(parser, words, 2);
        if (words[1] != "on" && words[1] != "off")
            parser.Fail("trim must be on or off");
        config.trim = words[1] == "on";
    } else if (keyword == "type-tag") {
        // The two numbers come together or not at all; without them the defaults of TypeTag stand.
        if (words.size() != 2 && words.size() != 4)
            parser.Fail("type-tag takes a tag, and a first character and a count");
        TypeTag type{parser.Tag(words[1])};
        if (words.size() == 4) {
            type.at =
                static_cast<std::size_t>(parser.Number(words[2], 0, 255, "the first character"));
            type.count = static_cast<std::size_t>(parser.Number(words[3], 1, 255, "the count"));
        }
        config.typeTags.push_back(std::move(type));
    } else if (keyword == "type") {
        if (words.size() != 4)
            ExpectCount(parser, words, 3);
        TypeMapping type{words[1], Workform(parser, words[2]), {}, {}};
        if (words.size() == 4) {
            // if=PT=J,S
            const std::string& condition = words[3];
            // The search starts after "if=" so as to find the second equals sign. In if=PT=J,S it
            // is at 5: the tag is the 2 characters from 3, PT, and the values J and S are read
            // from 6. A condition with nothing after that sign is refused.
            const std::size_t equals = condition.find('=', 3);
            if (!condition.starts_with("if=") || equals == std::string::npos ||
                equals + 1 >= condition.size())
                parser.Fail("a type's condition is if=<tag>=<value>[,<value>...]");
            type.ifTag = parser.Tag(condition.substr(3, equals - 3));
            std::stringstream list(condition.substr(equals + 1));
            for (std::string value; std::getline(list, value, ',');)
                type.ifValues.push_back(value);
        }
        config.types.push_back(std::move(type));
    } else if (keyword == "type-when") {
        ExpectCount(parser, words, 3);
        config.typeWhen.push_back({parser.Tag(words[1]), Workform(parser, words[2])});
    } else if (keyword == "default-type") {
        ExpectCount(parser, words, 2);
        config.defaultType = Workform(parser, words[1]);
    } else if (keyword == "join") {
        ExpectCount(parser, words, 3);
        const std::string separator = parser.Separator(words[2]);
        if (words[1] == "authors")
            config.authorJoin = separator;
        else if (words[1] == "keywords")
            config.keywordJoin = separator;
        else if (words[1] == "other")
            config.otherJoin = separator;
        else
            parser.Fail("join applies to authors, keywords or other");
    } else if (keyword == "unplaced") {
        ExpectCount(parser, words, 2);
        // 0 means that no field takes unplaced values. The range starts at 1, so only the word
        // "none" can set it.
        config.unplacedField =
            words[1] == "none" ? 0 : parser.Number(words[1], 1, 45, "the unplaced field");
    } else if (keyword == "map") {
        if (words.size() < 3)
            parser.Fail("map takes a tag and a field (1-45 or id)");
        TagMapping map;
        map.tag = parser.Tag(words[1]);
        map.fields = MapFields(parser, words[2]);
        for (std::size_t i = 3; i < words.size(); ++i)
            ParseMapOption(parser, words[i], map);
        // These two checks concern several options together, so they wait until the whole line is
        // read; the options may then stand in any order.
        if (map.fields.empty() && map.labels.empty())
            parser.Fail("by-label needs the labels (label=...)");
        if (map.roles && !map.subfields)
            parser.Fail("roles reads MARC subfields (subfields=...)");
        config.mappings.push_back(std::move(map));
    } else {
        parser.Fail("unknown keyword \"" + keyword + "\"");
    }
}

} // namespace

// A line of 0 marks an error of the file as a whole, and the message then has no "line N: "
// prefix.
TaggedConfigError::TaggedConfigError(int line, const std::string& message)
    : std::runtime_error(line > 0 ? "line " + std::to_string(line) + ": " + message : message),
      m_line(line)
{
}

std::string UpperTag(std::string_view tag)
{
    std::string upper(tag);
    for (char& c : upper)
        c = FoldAscii(c);
    return upper;
}

// Gives the separator for a field's values when the map names none. The reference points into this
// configuration and is valid only as long as it is.
const std::string& TaggedConfig::JoinFor(int field) const
{
    if (IsAuthorField(field))
        return authorJoin;
    if (field == 45)
        return keywordJoin;
    return otherJoin;
}

// Finds the workform for a type value, letter case aside: first for the whole value, then for each
// part between semicolons, so "A; B" is tried as "A; B", "A" and "B". The first matching line
// wins, so a conditional type must stand before an unconditional one of the same value. Without
// `holds`, conditional types do not match. On false `workform` is unchanged.
bool TaggedConfig::FindType(
    std::string_view value, int16_t& workform,
    const std::function<bool(const std::string&, const std::vector<std::string>&)>& holds) const
{
    auto find = [&](std::string_view text) {
        for (const TypeMapping& type : types)
            if (EqualsNoCase(type.value, text) &&
                (type.ifTag.empty() || (holds && holds(type.ifTag, type.ifValues)))) {
                workform = type.workform;
                return true;
            }
        return false;
    };
    if (find(value))
        return true;
    if (value.find(';') == std::string_view::npos)
        return false;
    std::size_t start = 0;
    // The start may equal the size after a trailing semicolon; the part is then empty and skipped,
    // and the next step goes past the end and stops the loop.
    while (start <= value.size()) {
        std::size_t end = value.find(';', start);
        if (end == std::string_view::npos)
            end = value.size();
        std::string_view part = value.substr(start, end - start);
        while (!part.empty() && IsBlank(part.front()))
            part.remove_prefix(1);
        while (!part.empty() && IsBlank(part.back()))
            part.remove_suffix(1);
        if (!part.empty() && find(part))
            return true;
        start = end + 1;
    }
    return false;
}

bool TaggedConfig::IsIgnored(std::string_view tag) const
{
    return std::find(ignoredTags.begin(), ignoredTags.end(), tag) != ignoredTags.end();
}

// Tells whether the configuration deals with a tag as a record boundary, leader, ignored or
// skipped tag, map or type source. Being named only by recognise, in a type's condition or in a
// map option such as unless does not count.
bool TaggedConfig::ReadsTag(std::string_view tag) const
{
    const auto in = [&](const std::vector<std::string>& tags) {
        return std::find(tags.begin(), tags.end(), tag) != tags.end();
    };
    // A skipped tag ending in * covers every tag that starts with the text before it: 9* covers 9,
    // 90 and 999. A * anywhere else is an ordinary character.
    const auto skipped = std::any_of(skippedTags.begin(), skippedTags.end(), [&](const auto& skip) {
        return skip.ends_with('*')
                   ? tag.starts_with(std::string_view(skip).substr(0, skip.size() - 1))
                   : tag == skip;
    });
    return tag == recordStartTag || tag == recordEndTag || tag == leaderTag || in(ignoredTags) ||
           skipped ||
           std::any_of(mappings.begin(), mappings.end(),
                       [&](const TagMapping& map) { return map.tag == tag; }) ||
           std::any_of(typeTags.begin(), typeTags.end(),
                       [&](const TypeTag& type) { return type.tag == tag; }) ||
           std::any_of(typeWhen.begin(), typeWhen.end(),
                       [&](const TypeWhen& when) { return when.tag == tag; });
}

TaggedConfig ParseTaggedConfig(std::string_view text)
{
    TaggedConfig config;
    int number = 0;
    std::size_t start = 0;
    // A UTF-8 byte order mark would otherwise become part of the first word and make its keyword
    // unknown.
    if (text.starts_with("\xEF\xBB\xBF"))
        start = 3;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Only blanks and tabs separate words, so the carriage return of a Windows line ending
        // would stay in the last word.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        // Counting starts at 1, which leaves 0 for errors that belong to no line.
        ParseLine(line, ++number, config);
        start = end + 1;
    }
    // Waits for the last line because a boundary may be given anywhere in the text; one of the
    // three is enough.
    if (config.recordStartTag.empty() && config.recordEndTag.empty() && !config.endAtBlankLine)
        throw TaggedConfigError(0, "no record boundary: give record-start or record-end");
    return config;
}

TaggedConfig LoadTaggedConfig(const std::filesystem::path& path)
{
    // Binary mode delivers the bytes unchanged; ParseTaggedConfig deals with line endings itself.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw TaggedConfigError(0, "the configuration file cannot be read");
    // A configuration is a few kilobytes; refuse anything that is plainly not one.
    constexpr std::streamsize kMaxSize = 1 << 20;
    // One byte more than the limit tells a file of exactly 1,048,576 bytes, which is accepted,
    // from a longer one, which fills the extra byte and is refused below.
    std::string text(static_cast<std::size_t>(kMaxSize) + 1, '\0');
    in.read(text.data(), kMaxSize + 1);
    // A file shorter than the buffer sets the end and fail bits, which is the normal case here, so
    // only the bad bit counts as an error. gcount then gives the length really read.
    if (in.bad())
        throw TaggedConfigError(0, "the configuration file cannot be read");
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > static_cast<std::size_t>(kMaxSize))
        throw TaggedConfigError(0, "the configuration file is larger than 1 MB");
    return ParseTaggedConfig(text);
}

} // namespace qx
