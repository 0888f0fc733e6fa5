/*
 * Turns a style source into settings of an OutputStyle, one line at a time. Run cuts the text into
 * lines and passes headers to Section and key = value lines to Setting, which picks a reader by
 * the kind of the open section. Style, reference list and in-text settings go straight into the
 * style. Citation and entry settings collect in a working format that Flush stores when the next
 * header or the end of the source arrives. A when section depends on this order, because it loads
 * the entry format that an earlier section stored. Template values pass through
 * StoredTemplateFromSource, which builds the styled runs and field tokens.
 */
#include "styles/style_source.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <vector>

#include "foundation/styled_string.h"
#include "foundation/text/text_edge.h"
#include "styles/output_style.h"
#include "styles/templates/template_token_table.h"

namespace qx {

namespace {

// A carriage return is dropped at the back only. Run cuts lines at the newline alone, so this is
// what lets sources with CRLF line ends read like those with LF. Quotes stop the trimming, which
// keeps the spaces inside a quoted value.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

std::string Unquoted(std::string_view value)
{
    // The size test keeps a lone quote character from counting as both the opening and the closing
    // one. One pair is removed and nothing inside is unescaped; text quoted on one side only stays
    // as it is.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

// One "name=value" option list.
using Options = std::vector<std::pair<std::string, std::string>>;

// Reads the options and raises errors with the line number.
class SourceReader {
public:
    explicit SourceReader(OutputStyle& style) : m_style(style) {}

    void Run(std::string_view source);

private:
    // The noreturn mark lets functions with a result, such as Choice, end on this call without a
    // return statement.
    [[noreturn]] void Fail(const std::string& message) const
    {
        throw StyleSourceError("line " + std::to_string(m_line) + ": " + message);
    }
    // No range is checked here, so callers that need one, such as Section and Conditions, test the
    // result themselves. A minus sign is accepted, but a plus sign or a leading space is not.
    int Number(std::string_view text) const
    {
        int value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // Comparing end with the end of the text refuses trailing characters, since from_chars
        // alone would read 12pt as 12. Empty text and numbers too large for int come back as
        // errors.
        if (error != std::errc() || end != text.data() + text.size())
            Fail("not a number: " + std::string(text));
        return value;
    }
    // The result is the position of the name in the list, and many callers store it unchanged as
    // the setting's code. The order of a list is therefore part of its meaning: with single, 1.5,
    // double, the text double gives 2, and a name inserted in front would shift it to 3. The match
    // is exact, letter case included.
    int Choice(std::string_view text, std::initializer_list<std::string_view> names) const
    {
        int i = 0;
        for (std::string_view name : names) {
            if (name == text)
                return i;
            ++i;
        }
        Fail("unknown choice: " + std::string(text));
    }
    // Setting values and option names still carry their quotes when they arrive here, so the
    // quotes come off before the conversion. Quoted option values have already lost theirs in
    // ParseOptions.
    CStyledString Text(std::string_view value) const
    {
        return CStyledString(Utf8ToStored(Unquoted(value)));
    }
    Options ParseOptions(std::string_view text) const;

    void Section(std::string_view header);
    void Conditions(std::string_view text);
    void Setting(std::string_view key, std::string_view value);
    void ReferenceList(std::string_view key, std::string_view value);
    void InText(std::string_view key, std::string_view value);
    template <class Formats>
    void FieldFormats(Formats& formats, std::string_view key, std::string_view value);
    template <class Sheet> void AuthorOptions(Sheet& sheet, const Options& options);
    void DateOptions(DateFormatPage& page, const Options& options);
    void Flush();

    OutputStyle& m_style;
    // Run raises this before it handles a line, so the first line is 1.
    int m_line = 0;
    enum class Kind {
        kNone,
        kStyle,
        kReferenceList,
        kInText,
        kCitation,
        kEntry
    } m_kind = Kind::kNone;
    // The workform ids of the open entry section. Flush stores the working format once for each of
    // them.
    std::vector<ReferenceType> m_types;
    // Filled only while a when section is open; Flush and Section take a non-empty list as the
    // sign of an alternate.
    std::vector<FieldCondition> m_conditions; // of a "when" section
    // Lets a when section check that its ids share one format. Plain entry sections write to it
    // and when sections only read it.
    std::map<ReferenceType, int> m_sectionOf; // the entry section that defined a type
    int m_sections = 0;
    // This and m_citation are the working formats that FieldFormats fills. Section resets them at
    // a header, and their settings reach the style only through Flush.
    BibliographyEntryFormat m_entry;
    CitationFormat m_citation;
};

Options SourceReader::ParseOptions(std::string_view text) const
{
    Options options;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ')
            ++i;
        if (i >= text.size())
            break;
        // The name runs to the next equals sign, quotes and inner spaces included. "United
        // States"=U.S. thus gives a name that still has its quotes, and a name cannot contain an
        // equals sign itself.
        const size_t equals = text.find('=', i);
        if (equals == std::string_view::npos)
            Fail("option without a value: " + std::string(text.substr(i)));
        std::string name(text.substr(i, equals - i));
        i = equals + 1;
        std::string value;
        // A quoted value ends at the next quote, with no escape for a quote inside. For sep=", "
        // last=" & " the result is sep with a comma and a space, then last with an ampersand
        // between two spaces.
        if (i < text.size() && text[i] == '"') {
            const size_t close = text.find('"', i + 1);
            if (close == std::string_view::npos)
                Fail("unclosed quote");
            value = std::string(text.substr(i + 1, close - i - 1));
            i = close + 1;
        } else {
            // When no space follows, find returns npos and min turns it into the end of the text.
            // A value may be empty: in a= b=c the first option gets empty text and the second gets
            // c.
            const size_t space = std::min(text.find(' ', i), text.size());
            value = std::string(text.substr(i, space - i));
            i = space;
        }
        // Order and repeated names are kept because replace makes a separate replacement of each
        // pair. For options that set a single value, the later of two equal names wins.
        options.emplace_back(std::move(name), std::move(value));
    }
    return options;
}

void SourceReader::Run(std::string_view source)
{
    size_t start = 0;
    // The test includes start equal to the size, so a source that ends in a newline yields one
    // more empty line, which is skipped. On the last line end is the size, start becomes size + 1
    // and the loop stops.
    while (start <= source.size()) {
        const size_t end = std::min(source.find('\n', start), source.size());
        ++m_line;
        const std::string_view line = Trim(source.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            if (line.back() != ']')
                Fail("a section header ends with ]");
            // The line starts with [ and ends with ], so it has at least two characters and the
            // subtraction cannot wrap around.
            Section(line.substr(1, line.size() - 2));
            continue;
        }
        // Only the first equals sign divides the line. In replace.2 = Director=dir. the key is
        // replace.2 and the value is Director=dir. with its own equals sign left for ParseOptions.
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            Fail("expected key = value");
        Setting(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)));
    }
    // No header follows the last section, so without this call a closing citation or entry section
    // would not reach the style.
    Flush();
}

// Relies on m_kind, m_types and m_conditions still describing the section that is ending. It does
// nothing before the first header or after a section whose settings went directly into the style.
void SourceReader::Flush()
{
    if (m_kind == Kind::kEntry && !m_conditions.empty()) {
        // The alternate is added to each type's stored format instead of taking its place, hence
        // the load, push and store. Pushing at the back keeps alternates in source order, which
        // matters because the first fitting one is used.
        for (ReferenceType type : m_types) {
            BibliographyEntryFormat main;
            m_style.LoadEntryFormat(type, main);
            main.alternates.push_back({m_conditions, m_entry});
            m_style.StoreEntryFormat(type, main);
        }
    } else if (m_kind == Kind::kEntry) {
        for (ReferenceType type : m_types)
            m_style.StoreEntryFormat(type, m_entry);
    } else if (m_kind == Kind::kCitation) {
        m_style.StoreFirstCitationFormat(kDefaultReferenceType, m_citation);
    }
}

void SourceReader::Section(std::string_view header)
{
    // Must come before the clearing below, since it still needs the ended section's ids and
    // conditions. It also has to precede the load of a when section, whose entry section may be
    // the one that ends here.
    Flush();
    m_types.clear();
    m_conditions.clear();
    if (header == "style") {
        m_kind = Kind::kStyle;
    } else if (header == "reference list") {
        m_kind = Kind::kReferenceList;
    } else if (header == "in-text") {
        m_kind = Kind::kInText;
    } else if (header == "citation") {
        m_kind = Kind::kCitation;
        m_citation = CitationFormat();
    } else if (header.substr(0, 6) == "entry ") {
        m_kind = Kind::kEntry;
        m_entry = BibliographyEntryFormat();
        // For the header "entry 1 2 when 20 empty" this is "1 2 when 20 empty". Conditions then
        // receives "20 empty", and ids shrinks to "1 2" for the loop below.
        std::string_view ids = header.substr(6);
        const size_t when = ids.find(" when ");
        if (when != std::string_view::npos) {
            Conditions(ids.substr(when + 6));
            ids = ids.substr(0, when);
        }
        while (!(ids = Trim(ids)).empty()) {
            const std::string_view id = ids.substr(0, ids.find(' '));
            ids.remove_prefix(id.size());
            // The default type is also the highest id allowed, so its number and the word default
            // select the same entry.
            const int type = id == "default" ? kDefaultReferenceType : Number(id);
            if (type < 0 || type > kDefaultReferenceType)
                Fail("no workform id: " + std::string(id));
            m_types.push_back(static_cast<ReferenceType>(type));
        }
        if (m_types.empty())
            Fail("an entry section names its workform ids");
        // Conditions fails if it finds none, so an empty list here means a plain entry section.
        if (m_conditions.empty()) {
            ++m_sections;
            for (ReferenceType type : m_types)
                m_sectionOf[type] = m_sections;
        } else {
            // An alternate starts as the format it stands in for, and says what differs.
            const auto section = m_sectionOf.find(m_types.front());
            // One format, loaded from the first id, serves all the ids, so they must come from the
            // same plain section. After [entry 1 2] and [entry 3], a when section for 2 alone
            // passes and one for 2 3 fails. If the first id has no section, the first pass fails
            // on that before section is dereferenced.
            for (ReferenceType type : m_types) {
                const auto other = m_sectionOf.find(type);
                if (other == m_sectionOf.end() || other->second != section->second)
                    Fail("a when section follows one entry section of all its workform ids");
            }
            m_style.LoadEntryFormat(m_types.front(), m_entry);
            // The loaded format can already hold alternates from earlier when sections. Left in
            // place, they would be nested inside the new alternate when Flush pushes it.
            m_entry.alternates.clear();
        }
    } else {
        Fail("unknown section: " + std::string(header));
    }
}

void SourceReader::Conditions(std::string_view text)
{
    // Each pass takes the text up to the next " and ". "4 empty and 20 filled" gives field 4 with
    // test 0, then field 20 with test 1. A trailing "and" loses its last space to Trim, stays
    // attached to the test before it and is refused by Choice.
    while (!(text = Trim(text)).empty()) {
        const size_t next = text.find(" and ");
        std::string_view one = Trim(text.substr(0, next));
        text = next == std::string_view::npos ? std::string_view() : text.substr(next + 5);
        const size_t space = one.find(' ');
        if (space == std::string_view::npos)
            Fail("a condition is a field and a test: " + std::string(one));
        FieldCondition condition;
        condition.field = Number(one.substr(0, space));
        if (condition.field < kFirstTemplateField || condition.field > kLastTemplateField)
            Fail("no field: " + std::string(one.substr(0, space)));
        condition.test = Choice(Trim(one.substr(space + 1)), {"empty", "filled", "address"});
        m_conditions.push_back(condition);
    }
    if (m_conditions.empty())
        Fail("when names a condition");
}

void SourceReader::Setting(std::string_view key, std::string_view value)
{
    // Citation and entry keys share FieldFormats and differ only in the working format passed to
    // it. Fail throws, so the kNone case cannot run on into the next one.
    switch (m_kind) {
    case Kind::kNone:
        Fail("a setting before the first section");
    case Kind::kStyle:
        if (key == "include-bibliography")
            m_style.includeBibliography = Number(value);
        else if (key == "journal-list")
            m_style.journalListPath = Unquoted(value);
        else
            Fail("unknown key: " + std::string(key));
        return;
    case Kind::kReferenceList:
        ReferenceList(key, value);
        return;
    case Kind::kInText:
        InText(key, value);
        return;
    case Kind::kCitation:
        FieldFormats(m_citation, key, value);
        return;
    case Kind::kEntry:
        FieldFormats(m_entry, key, value);
        return;
    }
}

void SourceReader::ReferenceList(std::string_view key, std::string_view value)
{
    ReferenceListSettings& list = m_style.referenceListSettings;
    if (key == "title") {
        list.title = Text(value);
    } else if (key == "title-style") {
        // Restyles the title text as it stands now, so title has to come before title-style; a
        // later title line replaces the styled text with a new one. The new string is built apart
        // because its characters are read from the title it replaces.
        const int choice = Choice(value, {"plain", "bold", "italic"});
        const uint16_t bits = choice == 1 ? FormatRun::kBold : choice == 2 ? FormatRun::kItalic : 0;
        CStyledString styled;
        const std::string& text = list.title.GetText();
        styled.AppendRun(text.data(), static_cast<int>(text.size()),
                         FormatRun(bits, 0, "", static_cast<int>(text.size())));
        list.title = styled;
    } else if (key == "order") {
        // Entry i is the code for name i in the list below, so the two must grow and be reordered
        // together.
        static constexpr int kCodes[] = {0, 1, 2, 3, 4, 5, 6, 7};
        list.order =
            kCodes[Choice(value, {"record-number", "author-title-date", "author-date-title",
                                  "author-title-title-date", "title-date", "date-author-title",
                                  "call-number", "custom"})];
    } else if (key == "ascending") {
        list.ascending = Number(value);
    } else if (key == "numbered") {
        list.numbered = Number(value);
    } else if (key == "first-number") {
        list.firstNumber = Number(value);
    } else if (key == "prefix") {
        list.numberPrefix = Text(value);
    } else if (key == "suffix") {
        list.numberSuffix = Text(value);
    } else if (key == "alignment") {
        list.alignment = Choice(value, {"left", "right", "none"});
    } else if (key == "first-line") {
        list.firstLineIndent = Number(value);
    } else if (key == "hanging") {
        list.hangingIndent = Number(value);
    } else if (key == "line-spacing") {
        list.lineSpacing = Choice(value, {"single", "1.5", "double"});
    } else if (key == "space-after") {
        list.spaceAfter = Choice(value, {"none", "single", "1.5", "double", "page"});
    } else {
        Fail("unknown key: " + std::string(key));
    }
}

void SourceReader::InText(std::string_view key, std::string_view value)
{
    InTextCitationSettings& inText = m_style.inTextSettings;
    if (key == "left")
        inText.leftDelimiter = Text(value);
    else if (key == "right")
        inText.rightDelimiter = Text(value);
    else if (key == "separator")
        inText.citationSeparator = Text(value);
    else if (key == "range-separator")
        inText.rangeSeparator = Text(value);
    else if (key == "ranges")
        inText.useNumberRanges = Number(value);
    else if (key == "order")
        inText.citationOrder = Choice(value, {"document", "author-date", "date-up", "date-down"});
    else
        Fail("unknown key: " + std::string(key));
}

// The field after "name." in a key, or 0 for the plain name.
std::optional<int> KeyField(std::string_view key, std::string_view plural, std::string_view single)
{
    // Callers read 0 as all formats of the kind. With the names authors and author, author.7 gives
    // 7, while authors.7, a bare author and author.x give no value, and the caller goes on to its
    // next key test.
    if (key == plural)
        return 0;
    if (key.substr(0, single.size()) == single && key.size() > single.size() &&
        key[single.size()] == '.') {
        int field = 0;
        const std::string_view digits = key.substr(single.size() + 1);
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), field);
        if (error == std::errc() && end == digits.data() + digits.size())
            return field;
    }
    return std::nullopt;
}

template <class Formats>
void SourceReader::FieldFormats(Formats& formats, std::string_view key, std::string_view value)
{
    // Handled before ParseOptions because a template is not an option list: a value such as "{A}.
    // {T}" has no equals sign and would be refused there.
    if (key == "template") {
        formats.templateText = StoredTemplateFromSource(Utf8ToStored(Unquoted(value)));
        return;
    }
    const Options options = ParseOptions(value);
    if (const auto field = KeyField(key, "authors", "author")) {
        // The plural key changes the named options in each author format and leaves the rest
        // alone. Settings apply in source order, so authors has to precede author.7 where the
        // latter is to differ.
        if (*field == 0) {
            for (auto& sheet : formats.authors)
                AuthorOptions(sheet, options);
        } else if (*field == 1 || *field == 7 || *field == 16 || *field == 30) {
            AuthorOptions(formats.AuthorFormat(*field), options);
        } else {
            Fail("no author field: " + std::string(key));
        }
        return;
    }
    if (const auto field = KeyField(key, "dates", "date")) {
        if (*field == 0) {
            for (auto& page : formats.dates)
                DateOptions(page, options);
        } else if (*field == 12 || *field == 20 || *field == 21) {
            DateOptions(formats.DateFormat(*field), options);
        } else {
            Fail("no date field: " + std::string(key));
        }
        return;
    }
    // The loop returns or fails on its first pass, so the Fail after it is reached only with an
    // empty list.
    const auto titleCase = [&](const Options& list) {
        for (const auto& [name, text] : list) {
            if (name != "case")
                Fail("unknown option: " + name);
            return Choice(text, {"unchanged", "upper", "lower", "headline", "sentence"});
        }
        Fail("a title format names its case");
    };
    if (const auto field = KeyField(key, "titles", "title")) {
        const int titleCaseValue = titleCase(options);
        if (*field == 0) {
            for (auto& page : formats.titles)
                page.titleCase = titleCaseValue;
        } else if (*field == 4 || *field == 9 || *field == 11 || *field == 32) {
            formats.TitleFormat(*field).titleCase = titleCaseValue;
        } else {
            Fail("no title field: " + std::string(key));
        }
        return;
    }
    if (key == "journal") {
        formats.journal.titleCase = titleCase(options);
        return;
    }
    if (key == "pages" || key == "volumes") {
        // Both keys share the loop below. The two range lists agree in their first five names, so
        // codes 0 to 4 mean the same for both, and count, code 5, is offered to volumes only.
        // Setting article-before also raises the flag that goes with its text.
        const bool volumes = key == "volumes";
        PageNumberFormatPage& pages = volumes ? formats.volumes : formats.pageNumbers;
        for (const auto& [name, text] : options) {
            if (name == "range" && volumes)
                pages.rangeFormat =
                    Choice(text, {"full", "abbreviated", "chicago", "mla", "start", "count"});
            else if (name == "range")
                pages.rangeFormat =
                    Choice(text, {"full", "abbreviated", "chicago", "mla", "start"});
            else if (name == "before")
                pages.singlePreceding = Text(text);
            else if (name == "after")
                pages.singleFollowing = Text(text);
            else if (name == "range-before")
                pages.rangePreceding = Text(text);
            else if (name == "range-after")
                pages.rangeFollowing = Text(text);
            else if (name == "article-before" && !volumes)
                pages.articleNumberOwnText = 1, pages.articleNumberPreceding = Text(text);
            else if (name == "dash")
                pages.rangeDash = Text(text);
            else
                Fail("unknown option: " + name);
        }
        return;
    }
    if (key == "doi") {
        for (const auto& [name, text] : options) {
            if (name != "before")
                Fail("unknown option: " + name);
            formats.doiPreceding = Text(text);
        }
        return;
    }
    if (key == "publisher") {
        for (const auto& [name, text] : options) {
            if (name != "same-as-author")
                Fail("unknown option: " + name);
            formats.omitPublisherSameAsAuthor = Choice(text, {"print", "omit"});
        }
        return;
    }
    // There is no form for all fields at once, so the plural is given as an empty string.
    // replace.2 is accepted, while replace.7 is refused because 7 is in the list below.
    if (const auto field = KeyField(key, "", "replace")) {
        // Fields with elements of their own print by their own rules.
        static constexpr int kOwnRules[] = {1, 4, 7, 9, 10, 11, 12, 16, 20, 21, 25, 30, 32, 38, 45};
        if (*field < kFirstTemplateField || *field > kLastTemplateField ||
            std::find(std::begin(kOwnRules), std::end(kOwnRules), *field) != std::end(kOwnRules))
            Fail("no plain field: " + std::string(key));
        for (const auto& [name, text] : options) {
            // The option name is the text to find, not a keyword, so unknown names cannot occur
            // here.
            TextReplacement replacement;
            replacement.field = *field;
            replacement.text = Text(name);
            replacement.replacement = Text(text);
            if (replacement.text.IsEmpty())
                Fail("nothing to replace");
            // Replacements add up instead of overwriting: a second replace line for the same
            // field, or one in a when section, extends the list the format already has.
            formats.replacements.push_back(std::move(replacement));
        }
        return;
    }
    if (key == "keywords") {
        for (const auto& [name, text] : options) {
            if (name != "sep")
                Fail("unknown option: " + name);
            formats.keywords.separator = Text(text);
        }
        return;
    }
    Fail("unknown key: " + std::string(key));
}

// Serves the author sheets of both entries and citations. Only the options named in the list
// change, so a sheet copied for a when section keeps its other values. etal-from sets the
// threshold and also turns abbreviation on, which etal-first and etal do not do by themselves.
template <class Sheet> void SourceReader::AuthorOptions(Sheet& sheet, const Options& options)
{
    // The first name and the others use the same lists, so a word has the same code in order and
    // others-order, and likewise for initials and upper.
    const std::initializer_list<std::string_view> kOrders = {"given-first", "last-comma-given",
                                                             "last-given", "last"};
    const std::initializer_list<std::string_view> kInitials = {"none",   "middle", "spaced",
                                                               "dotted", "blank",  "bare"};
    const std::initializer_list<std::string_view> kUpper = {"none", "last", "whole"};
    auto& list = sheet.authorList;
    for (const auto& [name, text] : options) {
        if (name == "order")
            sheet.names.firstNameOrder = Choice(text, kOrders);
        else if (name == "others-order")
            sheet.names.otherNameOrder = Choice(text, kOrders);
        else if (name == "initials")
            sheet.names.firstInitials = Choice(text, kInitials);
        else if (name == "others-initials")
            sheet.names.otherInitials = Choice(text, kInitials);
        else if (name == "upper")
            sheet.names.firstUpperCase = Choice(text, kUpper);
        else if (name == "others-upper")
            sheet.names.otherUpperCase = Choice(text, kUpper);
        else if (name == "two")
            sheet.separators.twoAuthorSeparator = Text(text);
        else if (name == "sep")
            sheet.separators.separator = Text(text);
        else if (name == "last")
            sheet.separators.lastSeparator = Text(text);
        else if (name == "etal-from")
            list.abbreviation.threshold = Number(text), list.abbreviation.abbreviate = 1;
        else if (name == "etal-first")
            list.abbreviation.listFirstCount = Number(text);
        else if (name == "etal")
            list.abbreviation.text = Text(text);
        else if (name == "etal-last")
            list.abbreviation.lastNameAfterText = Number(text);
        else if (name == "empty")
            list.emptyAuthor.mode = Choice(text, {"nothing", "title", "text"});
        else if (name == "empty-text")
            list.emptyAuthor.text = Text(text);
        else if (name == "before")
            sheet.text.singlePreceding = Text(text);
        else if (name == "after")
            sheet.text.singleFollowing = Text(text);
        else if (name == "before-many")
            sheet.text.multiplePreceding = Text(text);
        else if (name == "after-many")
            sheet.text.multipleFollowing = Text(text);
        else if (name == "repeat" || name == "repeat-text") {
            // Decided at compile time for each sheet type. The members are named only in the
            // branch taken, so a list type without repeatedAuthorMode still compiles and reports
            // the option as an error.
            if constexpr (requires { list.repeatedAuthorMode; }) {
                if (name == "repeat")
                    list.repeatedAuthorMode = Choice(text, {"print", "replace", "suppress"});
                else
                    list.repeatedAuthorText = Text(text);
            } else {
                Fail("in-text citations never repeat authors");
            }
        } else
            Fail("unknown option: " + name);
    }
}

void SourceReader::DateOptions(DateFormatPage& page, const Options& options)
{
    const std::initializer_list<std::string_view> kParts = {"month", "day", "year"};
    for (const auto& [name, text] : options) {
        if (name == "parts" || name == "later") {
            // Choice gives 0 to 2 for a part, so 3 marks a position left empty. "month day year"
            // gives 0, 1, 2 and "year" alone gives 2, 3, 3. The same parsing fills the later
            // fields when the option is later.
            int components[3] = {3, 3, 3};
            std::string_view rest = text;
            for (int& component : components) {
                while (!rest.empty() && rest.front() == ' ')
                    rest.remove_prefix(1);
                if (rest.empty())
                    break;
                const std::string_view part = rest.substr(0, rest.find(' '));
                rest.remove_prefix(part.size());
                component = Choice(part, kParts);
            }
            (name == "parts" ? page.firstComponent : page.laterFirstComponent) = components[0];
            (name == "parts" ? page.secondComponent : page.laterSecondComponent) = components[1];
            (name == "parts" ? page.thirdComponent : page.laterThirdComponent) = components[2];
        } else if (name == "later-sep1") {
            page.laterFirstSeparator = Text(text);
        } else if (name == "later-sep2") {
            page.laterSecondSeparator = Text(text);
        } else if (name == "later-month") {
            page.laterMonthFormat = Choice(text, {"full", "abbr", "three", "numeric", "roman"});
        } else if (name == "sep1") {
            page.firstSeparator = Text(text);
        } else if (name == "sep2") {
            page.secondSeparator = Text(text);
        } else if (name == "month") {
            // three-dotted is the three format plus periods, so it sets two fields and cannot be a
            // plain choice. The 2 equals the position of three in the list below and must follow
            // it if that list changes.
            if (text == "three-dotted") {
                page.monthFormat = 2; // three letters
                page.monthPeriods = 1;
            } else {
                page.monthFormat = Choice(text, {"full", "abbr", "three", "numeric", "roman"});
            }
        } else if (name == "day") {
            page.dayFormat = Choice(text, {"numeric", "roman"});
        } else if (name == "year") {
            page.yearFormat = Choice(text, {"four", "two", "roman"});
        } else if (name == "zeros") {
            page.pad = Number(text);
        } else if (name == "enable") {
            page.enable = Number(text);
        } else if (name == "none") {
            page.noDateText = Text(text);
        } else if (name == "only-undated") {
            page.onlyWithoutPublicationDate = Number(text);
        } else if (name == "in-press") {
            page.inPressText = Text(text);
        } else if (name == "sep13") {
            page.missingMiddleSeparator = Text(text);
        } else if (name == "later-sep13") {
            page.laterMissingMiddleSeparator = Text(text);
        } else if (name == "range") {
            page.shortRanges = Choice(text, {"full", "short"});
        } else if (name == "dash") {
            page.rangeDash = Text(text);
        } else {
            Fail("unknown option: " + name);
        }
    }
}

} // namespace

CStyledString StoredTemplateFromSource(std::string_view markup)
{
    CStyledString stored;
    bool italic = false;
    // Adds the text as one run in the current italic state, with its length in bytes. Skipping
    // empty text avoids runs of length zero, for instance between two adjacent asterisks or before
    // a leading one.
    const auto append = [&](const std::string& bytes) {
        if (bytes.empty())
            return;
        const int length = static_cast<int>(bytes.size());
        stored.AppendRun(bytes.data(), length,
                         FormatRun(italic ? FormatRun::kItalic : 0, 0, "", length));
    };
    std::string pending;
    for (size_t i = 0; i < markup.size(); ++i) {
        const char c = markup[i];
        // The backslash and the character after it are both copied, so the escape survives into
        // the stored template and an escaped asterisk or brace has no effect here. A backslash at
        // the very end is copied as an ordinary character.
        if (c == '\\' && i + 1 < markup.size()) {
            pending += markup.substr(i, 2);
            ++i;
        } else if (c == '*') {
            // The pending text must be added before the flip, as it belongs to the old state.
            // "{A}. *{T}*." becomes three runs: the author token with a period and space in plain,
            // the title token in italic and the last period in plain.
            append(pending);
            pending.clear();
            italic = !italic;
        } else if (c == '{') {
            // Starts at the brace, so the nearest closing one ends the token. Moving i to that
            // brace later on lets the loop's own step pass it.
            const size_t close = markup.find('}', i);
            if (close == std::string_view::npos)
                throw StyleSourceError("a field token without }");
            const std::string_view name = markup.substr(i + 1, close - i - 1);
            TemplateCode code;
            if (name == "A") {
                code = TemplateCode::Author;
            } else if (name == "T") {
                code = TemplateCode::Title;
            } else if (name == "D") {
                code = TemplateCode::Date;
            } else if (name == "AT") {
                code = TemplateCode::AuthorOrTitle;
            } else if (name == "N") {
                code = TemplateCode::CitationNumber;
            } else if (name == "I") {
                code = TemplateCode::RecordId;
            } else {
                int field = 0;
                const auto [end, error] =
                    std::from_chars(name.data(), name.data() + name.size(), field);
                // The digits must fill the whole token, so {12} is field 12, while {12a} and the
                // empty {} are refused.
                if (error != std::errc() || end != name.data() + name.size() ||
                    field < kFirstTemplateField || field > kLastTemplateField)
                    throw StyleSourceError("unknown field token {" + std::string(name) + "}");
                code = FieldTemplateCode(field);
            }
            pending += TemplateTokenTable::StoredToken(code);
            i = close;
        } else {
            pending += c;
        }
    }
    // Text after the last asterisk is still pending here; if italics were never turned off, it
    // becomes an italic run.
    append(pending);
    return stored;
}

// The style is changed while the source is read, so when an error is thrown it keeps the settings
// and sections stored up to then.
void ReadStyleSource(std::string_view source, OutputStyle& style)
{
    SourceReader(style).Run(source);
}

} // namespace qx
