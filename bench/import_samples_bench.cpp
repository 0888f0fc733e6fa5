// Import fidelity over a folder of real exports from other tools: each file is imported through
// the tagged transfer engine with the format recognised from the file (as "qx-automation
// transfer FILE auto DATABASE" does) into a new database, and its records are compared with the
// folder's expected.jsonl (one JSON object a record: "file", "index" and the values a careful
// reader finds: title, authors, year, journal, volume, issue, pages, doi, keywords). The
// records a file holds come from its expected lines, else from the "records" column of the
// folder's README.md table (files without expected values count records only).
//
//   import_samples_bench FOLDER [-v|-r]
//
// Prints per format the records expected, found and imported, and the fields right of those
// compared; -v lists every wrong field and every file's import report, -r also every record
// stored (its workform and fields). Figures, not a test:
// the folder is outside the project.

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_fixture.h"
#include "database/db_document.h"
#include "database/record.h"
#include "database/record_set.h"
#include "exchange/tagged/tagged_config.h"
#include "exchange/tagged/tagged_format_recognition.h"
#include "exchange/tagged/tagged_transfer_engine.h"
#include "foundation/file_kind_folders.h"
#include "foundation/settings_table.h"
#include "foundation/text/stored_text.h"

namespace {

using namespace qx;
namespace fs = std::filesystem;

// A JSON value as expected.jsonl holds them: strings, numbers (kept as text) and arrays of
// strings.
struct JsonValue {
    // For a string or a number this holds the value and `list` stays empty; for an array it is the
    // other way round.
    std::string text;
    std::vector<std::string> list;
    // Set as soon as an opening bracket is read, so an empty array is still a list and not an
    // empty text. WantShown chooses its form by it.
    bool isList = false;
};
using JsonObject = std::map<std::string, JsonValue>;

// A small recursive reader over one line. `m_at` only moves forward, and Take steps past a
// character only when it matches, so the caller can try one form after another at the same place.
// The text is held as a view: the line passed in must outlive the reader.
class JsonLine {
public:
    explicit JsonLine(std::string_view text) : m_text(text) {}

    // Gives nothing when the line breaks the expected form, which includes nested objects and the
    // words true, false and null. A key that occurs twice keeps its later value. A comma before
    // the closing brace fails too, because another key must follow it.
    std::optional<JsonObject> Object()
    {
        JsonObject object;
        if (!Take('{'))
            return std::nullopt;
        if (Take('}'))
            return object;
        do {
            std::string key;
            if (!String(key) || !Take(':'))
                return std::nullopt;
            JsonValue value;
            if (Take('[')) {
                value.isList = true;
                // Tested before the loop because the loop needs at least one item; without it "[]"
                // would be refused.
                if (!Take(']')) {
                    do {
                        std::string item;
                        if (!String(item))
                            return std::nullopt;
                        value.list.push_back(std::move(item));
                    } while (Take(','));
                    if (!Take(']'))
                        return std::nullopt;
                }
            } else if (!String(value.text) && !Number(value.text)) {
                return std::nullopt;
            }
            object[key] = std::move(value);
        } while (Take(','));
        return Take('}') ? std::optional(object) : std::nullopt;
    }

private:
    void Blanks()
    {
        while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
    }
    bool Take(char c)
    {
        Blanks();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    // Takes digits and minus signs only, and fails when there are none. A fraction such as 1.5 is
    // read as "1"; the point that is left then matches neither a comma nor a brace, so Object
    // refuses the whole line.
    bool Number(std::string& out)
    {
        Blanks();
        const std::size_t start = m_at;
        while (m_at < m_text.size() &&
               (std::isdigit(static_cast<unsigned char>(m_text[m_at])) || m_text[m_at] == '-'))
            ++m_at;
        out.assign(m_text.substr(start, m_at - start));
        return m_at > start;
    }
    static void AppendUtf8(std::string& out, uint32_t c)
    {
        out += UnicodeToUtf8(std::u32string(1, static_cast<char32_t>(c)));
    }
    // Reads up to four hex digits, fewer at the end of the text: "00e9" gives 14 * 16 + 9 = 233. A
    // character that is no hex digit is consumed and counts as 0.
    uint32_t Hex4()
    {
        uint32_t value = 0;
        for (int i = 0; i < 4 && m_at < m_text.size(); ++i, ++m_at) {
            const char c = m_text[m_at];
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : 0;
            value = value * 16 + static_cast<uint32_t>(digit);
        }
        return value;
    }
    // When there is no opening quote `out` is left untouched, which lets Object try Number next.
    // Text that ends before the closing quote makes the last Take fail.
    bool String(std::string& out)
    {
        if (!Take('"'))
            return false;
        while (m_at < m_text.size() && m_text[m_at] != '"') {
            const char c = m_text[m_at++];
            if (c != '\\') {
                out += c;
                continue;
            }
            const char e = m_at < m_text.size() ? m_text[m_at++] : 0;
            switch (e) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'u': {
                uint32_t c1 = Hex4();
                // JSON writes a character above U+FFFF as two escapes, a surrogate pair, which
                // have to be joined before they are turned into UTF-8. D83D and DE00 give 0x10000
                // + (0x3D << 10) + 0x200 = 0x1F600.
                if (c1 >= 0xD800 && c1 < 0xDC00 && m_text.substr(m_at, 2) == "\\u") {
                    m_at += 2;
                    c1 = 0x10000 + ((c1 - 0xD800) << 10) + (Hex4() - 0xDC00);
                }
                AppendUtf8(out, c1);
                break;
            }
            default:
                // Covers the escaped quote, backslash and slash, which stand for themselves.
                out += e;
            }
        }
        return Take('"');
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

// What the comparison makes of a text: runs of white space as one blank, trimmed, NFC.
std::string Collapse(std::string_view text)
{
    // A blank is only remembered here and written when the next visible character comes, so white
    // space at the start and the end is never written: "  a \t b " becomes "a b". Going byte by
    // byte is sound for UTF-8, since these four values do not occur inside a longer sequence. NFC
    // comes last, so an accented letter compares equal whether it was stored composed or as letter
    // and mark.
    std::string out;
    bool blank = false;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        out += c;
    }
    return NormalizeNfc(out);
}

// The form for comparisons that ignore case: collapsed first, then folded one code point at a
// time. This simple folding never changes the length, so "ß" and "ss" stay different.
std::string Folded(std::string_view text)
{
    std::u32string u = Utf8ToUnicode(Collapse(text));
    for (char32_t& c : u)
        c = static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
    return UnicodeToUtf8(u);
}

// Splits a stored field at its carriage returns. Blank parts are dropped, so a separator at the
// end does not change the count that Right compares. The parts keep their inner white space; the
// key functions collapse it later.
std::vector<std::string> Paragraphs(const std::string& text)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, '\r'))
        if (!Collapse(part).empty())
            parts.push_back(part);
    return parts;
}

// Given names as the comparison reads them: "J. A.", "J A" and "JA" alike.
std::string GivenKey(std::string_view given)
{
    std::string text;
    for (const char c : given)
        text += c == '.' ? ' ' : c;
    std::stringstream in(text);
    std::string key;
    bool initials = false;
    for (std::string word; in >> word;) {
        // A word of one to three ASCII capitals counts as initials.
        const bool initial = word.size() <= 3 && std::all_of(word.begin(), word.end(), [](char c) {
                                 return c >= 'A' && c <= 'Z';
                             });
        // Two neighbouring words of initials are joined without a blank, any others with one. "J.
        // A." is split into J and A and gives "ja", as "JA" does; "John R. R." gives "john rr".
        if (!key.empty() && !(initial && initials))
            key += ' ';
        key += word;
        initials = initial;
    }
    return Folded(key);
}

// A name as the comparison reads it; a name without a comma as its words in any order.
std::string NameKey(std::string_view name)
{
    // Only the first comma separates the surname from the given names: "Smith, J. A." becomes
    // "smith, ja".
    const std::size_t comma = name.find(',');
    if (comma != std::string_view::npos)
        return Folded(name.substr(0, comma)) + ", " + GivenKey(name.substr(comma + 1));
    std::string text;
    for (const char c : name)
        text += c == '.' ? ' ' : c;
    std::vector<std::string> words;
    std::stringstream in(Folded(text));
    for (std::string word; in >> word;)
        words.push_back(word);
    // Sorting makes the order of the words irrelevant: "World Health Organization" becomes
    // "~health organization world ". The leading "~" marks a key built this way.
    std::sort(words.begin(), words.end());
    std::string key = "~";
    for (const auto& word : words)
        key += word + " ";
    return key;
}

// Turning commas into blanks sends each name down the sorted branch of NameKey, so "Smith, John"
// and "John Smith" both give "~john smith ". Initials are not joined on that branch: "JA" and "J.
// A." differ here, though they agree in GivenKey.
std::string NameKeyAnyOrder(std::string_view name)
{
    std::string text(name);
    std::replace(text.begin(), text.end(), ',', ' ');
    return NameKey(text);
}

// Drops one leading asterisk, the mark MEDLINE puts on a major topic, so "*Humans" and "humans"
// are the same keyword. Folded trims again, which removes a blank left behind the asterisk.
std::string KeywordKey(std::string_view keyword)
{
    std::string text = Collapse(keyword);
    if (text.starts_with('*'))
        text.erase(0, 1);
    return Folded(text);
}

// One record read back from the database. Slot 0 belongs to no field and has to stay empty: First
// returns it when none of its candidates holds text.
struct Stored {
    int16_t workform = 0;
    std::array<std::string, 46> fields; // UTF-8, 1-45
    const std::string& operator[](int n) const { return fields[static_cast<std::size_t>(n)]; }
    // The order of the candidates is their priority. The result refers into this record and is
    // valid only as long as the record is.
    const std::string& First(std::initializer_list<int> candidates) const
    {
        for (const int n : candidates)
            if (!fields[static_cast<std::size_t>(n)].empty())
                return fields[static_cast<std::size_t>(n)];
        return fields[0];
    }
};

// Whether the stored record holds the expected value of `key`.
bool Right(const std::string& key, const JsonValue& want, const Stored& got)
{
    // Case counts for a title but not for a journal, which is compared folded below. Fields 4, 9
    // and 10 are tried in turn and the first that is not empty decides, even if a later one would
    // match.
    if (key == "title")
        return Collapse(got.First({4, 9, 10})) == Collapse(want.text);
    if (key == "authors") {
        const std::vector<std::string> names = Paragraphs(got.First({1, 7, 16}));
        if (names.size() != want.list.size())
            return false;
        // Names are compared place by place, so their order matters. Either key is enough: NameKey
        // accepts "Smith, JA" for "Smith, J. A.", and NameKeyAnyOrder accepts "John Smith" for
        // "Smith, John".
        for (std::size_t i = 0; i < names.size(); ++i)
            if (NameKey(names[i]) != NameKey(want.list[i]) &&
                NameKeyAnyOrder(names[i]) != NameKeyAnyOrder(want.list[i]))
                return false;
        return true;
    }
    if (key == "year") {
        const std::string& date = got[20];
        // The first four digits in a row decide, whatever follows them: "12/2003" is tried at 0, 1
        // and 2 and matches at 3 with "2003". The bound is written as `i + 4 <= size` because
        // `size - 4` would wrap around for a date shorter than four characters.
        for (std::size_t i = 0; i + 4 <= date.size(); ++i)
            if (std::all_of(date.begin() + static_cast<std::ptrdiff_t>(i),
                            date.begin() + static_cast<std::ptrdiff_t>(i + 4),
                            [](char c) { return c >= '0' && c <= '9'; }))
                return date.substr(i, 4) == want.text;
        return false;
    }
    if (key == "journal")
        return Folded(got[10]) == Folded(want.text);
    // Field 23 is the last resort for the volume and also for the issue, so a record with text
    // only there is measured by the same value for both.
    if (key == "volume")
        return Collapse(got.First({22, 33, 23})) == Collapse(want.text);
    if (key == "issue")
        return Collapse(got.First({24, 23})) == Collapse(want.text);
    if (key == "pages") {
        // Only blanks are evened out, so "12 - 19" equals "12-19". A different dash or a shortened
        // last page still counts as wrong.
        std::string pages = got.First({25, 26});
        std::erase(pages, ' ');
        std::string wanted = want.text;
        std::erase(wanted, ' ');
        return pages == wanted;
    }
    if (key == "doi") {
        // One matching paragraph among several is enough. The stored text must be the full
        // resolver link, not the bare DOI; case is ignored, as DOIs do not distinguish it.
        for (const std::string& url : Paragraphs(got[38]))
            if (Folded(url) == Folded("https://doi.org/" + want.text))
                return true;
        return false;
    }
    if (key == "keywords") {
        // Repeats are removed from the expected list only, by key and with the order kept.
        // "*Humans", "Humans", "Asthma" becomes humans, asthma, and the stored keywords must give
        // exactly these two in this order; a repeat among the stored ones makes the field wrong.
        std::vector<std::string> wanted;
        for (const std::string& keyword : want.list) {
            const std::string k = KeywordKey(keyword);
            if (!k.empty() && std::find(wanted.begin(), wanted.end(), k) == wanted.end())
                wanted.push_back(k);
        }
        std::vector<std::string> have;
        for (const std::string& keyword : Paragraphs(got[45]))
            have.push_back(KeywordKey(keyword));
        return have == wanted;
    }
    return true; // not compared
}

// The stored value as a message shows it. `at` throws for a key that is not in the table; main
// comes here only with a key that Right has refused, and each of those has an entry. A new rule in
// Right therefore needs its entry here, with the candidates in the same order, so that the message
// shows the value that was compared.
std::string Shown(const std::string& key, const Stored& got)
{
    static const std::map<std::string, std::vector<int>> kFields = {
        {"title", {4, 9, 10}},    {"authors", {1, 7, 16}}, {"year", {20}},      {"journal", {10}},
        {"volume", {22, 33, 23}}, {"issue", {24, 23}},     {"pages", {25, 26}}, {"doi", {38}},
        {"keywords", {45}}};
    std::string text;
    for (const int n : kFields.at(key))
        if (!got[n].empty()) {
            text = got[n];
            break;
        }
    // A carriage return printed as it is would send a terminal back to the start of the line and
    // overwrite the message.
    std::replace(text.begin(), text.end(), '\r', '|');
    return text.size() > 160 ? text.substr(0, 160) + "..." : text;
}

// Lists are joined with "|" like the paragraphs in Shown, so the two halves of a message can be
// compared by eye.
std::string WantShown(const JsonValue& want)
{
    if (!want.isList)
        return want.text;
    std::string text;
    for (const auto& item : want.list)
        text += (text.empty() ? "" : "|") + item;
    return text.size() > 160 ? text.substr(0, 160) + "..." : text;
}

// The format a sample's name says it is in.
std::string FormatOfName(const std::string& name)
{
    // The result only groups the figures; the import recognises the format from the file itself.
    // No prefix is the start of another, so the order of the table does not matter.
    static const std::pair<const char*, const char*> kPrefixes[] = {
        {"medline_", "MEDLINE"},    {"ris_", "RIS"},    {"synthetic_", "RIS"},
        {"wos_", "Web of Science"}, {"marc_", "MARC"},  {"csv_", "CSV"},
        {"endnote_", "EndNote"},    {"enw_", "EndNote"}};
    for (const auto& [prefix, format] : kPrefixes)
        if (name.starts_with(prefix))
            return format;
    return "other";
}

// The "records" column of the README table: "| file | format | source | licence | records |".
std::map<std::string, int> ReadmeCounts(const fs::path& readme)
{
    std::map<std::string, int> counts;
    std::ifstream in(readme);
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("| "))
            continue;
        std::vector<std::string> cells;
        // Cutting off the first bar makes the file name cell 0 and the record count cell 4: "|
        // a.ris | RIS | x | y | 12 |" gives a.ris, RIS, x, y, 12.
        std::stringstream row(line.substr(1));
        for (std::string cell; std::getline(row, cell, '|');)
            cells.push_back(Collapse(cell));
        // Skips the heading and other rows without a number in the last column, on which stoi
        // would throw.
        if (cells.size() > 4 && !cells[4].empty() &&
            std::isdigit(static_cast<unsigned char>(cells[4][0])))
            counts[cells[0]] = std::stoi(cells[4]);
    }
    return counts;
}

// The totals of one format. `found` counts the records the engine read and `imported` those it
// reports as imported, while `compared` and `right` count single fields.
struct Tally {
    int files = 0;
    int expected = 0;
    int found = 0;
    int imported = 0;
    int compared = 0;
    int right = 0;
    std::map<std::string, std::pair<int, int>> byKey; // right, compared
};

// Imports the file into a new database; the records stored, in record order, and the
// engine's report. False when the import failed (its error in `error`).
bool ImportSample(const fs::path& file, const fs::path& database, ImportReport& report,
                  std::string& format, std::vector<Stored>& records, std::string& error)
{
    {
        // The engine lives in a block of its own, so it has let go of the database before the
        // document below opens it.
        TaggedTransferEngine engine;
        bool ok = engine.Initialize() && engine.SetImportFile(file) &&
                  engine.SetImportFormat(std::string(kRecogniseFormatName)) &&
                  engine.SetTargetDatabase(database) && engine.BeginImport();
        // The work is done in the condition: each call handles a part of the file until one
        // returns false. A failed setup step leaves `ok` false and the loop does not start.
        while (ok && engine.ProcessFile()) {
        }
        engine.EndImport();
        // Report and format are taken before the failure test, so the caller can print them for a
        // failed import too.
        report = engine.GetReport();
        try {
            format = engine.GetFormatPath().empty() ? std::string()
                                                    : LoadTaggedConfig(engine.GetFormatPath()).name;
        } catch (const std::exception&) {
            // When the configuration cannot be loaded, its file name still tells which format was
            // recognised.
            format = engine.GetFormatPath().filename().string();
        }
        if (!ok || engine.HasFailed()) {
            // Copied out before Initialize is called again on the engine.
            error = engine.GetLastError();
            engine.Initialize();
            return false;
        }
        engine.Initialize(); // lets the database go: it closes
    }
    DBDocument doc;
    if (!bench::OpenBenchDocument(doc, database))
        return false;
    const RecordSet& all = doc.GetAllRecords();
    // The walk starts from -1 and ends at a negative number. main relies on the order of this list
    // when it matches records by position.
    for (int32_t n = all.NextMember(-1); n >= 0; n = all.NextMember(n)) {
        DBRecord record;
        doc.ReadRecord(record, n);
        Stored stored;
        stored.workform = record.GetWorkform();
        for (int f = 1; f <= 45; ++f)
            stored.fields[static_cast<std::size_t>(f)] = StyledToUtf8(record.GetField(f));
        records.push_back(std::move(stored));
    }
    doc.OnCloseDocument();
    return true;
}

} // namespace

// Returns 2 without a folder and otherwise 0 after the table, however many fields are wrong.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: import_samples_bench FOLDER [-v]\n");
        return 2;
    }
    const fs::path folder = argv[1];
    // -r switches on the -v output as well.
    const bool listRecords = argc > 2 && std::string(argv[2]) == "-r";
    const bool verbose = listRecords || (argc > 2 && std::string(argv[2]) == "-v");
    const bench::HeadlessProgram program("import-samples");
    // With duplicates discarded, a sample that repeats a record would store fewer than its
    // expected lines count.
    settings::DiscardDuplicates.Set(0);
    // The folders already registered are cleared first, so the formats come from the shipped
    // folder and the figures do not depend on the machine's own set.
    GetFileKindFolders(FileKind::Config).ClearFolders();
    GetFileKindFolders(FileKind::Config).AddFolder(QX_SHIPPED_CONFIG_DIR);

    std::map<std::string, std::vector<JsonObject>> expected;
    {
        std::ifstream in(folder / "expected.jsonl");
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            if (Collapse(line).empty())
                continue;
            std::optional<JsonObject> object = JsonLine(line).Object();
            // A line that cannot be read is reported and left out; it then does not count among
            // its file's expected records either.
            if (!object || !object->count("file")) {
                std::fprintf(stderr, "expected.jsonl line %d is not read\n", number);
                continue;
            }
            // The key is looked up before the object is emptied: std::move is only a cast, and the
            // move itself happens inside push_back.
            expected[(*object)["file"].text].push_back(std::move(*object));
        }
    }
    const std::map<std::string, int> readme = ReadmeCounts(folder / "README.md");

    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().filename() != "README.md" &&
            entry.path().filename() != "expected.jsonl")
            files.push_back(entry.path());
    // A directory is listed in no defined order; sorting keeps the output and the database numbers
    // the same from run to run.
    std::sort(files.begin(), files.end());

    std::map<std::string, Tally> tallies;
    int number = 0;
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        const std::string kind = FormatOfName(name);
        // The reference stays valid while later files add formats, since a std::map does not move
        // its elements.
        Tally& tally = tallies[kind];
        ++tally.files;
        const auto want = expected.find(name);
        const int records = want != expected.end() ? static_cast<int>(want->second.size())
                            : readme.count(name)   ? readme.at(name)
                                                   : 0;
        tally.expected += records;

        ImportReport report;
        std::string format;
        std::string error;
        std::vector<Stored> stored;
        const fs::path database = program.Folder() / ("sample" + std::to_string(++number) + ".qdt");
        const bool ok = ImportSample(file, database, report, format, stored, error);
        // A negative count is taken as 0, so it cannot lower the format's total.
        const int found = std::max(report.read, 0);
        tally.found += found;
        tally.imported += report.imported;
        std::printf("%-38s %-15s %-15s expected %3d found %3d imported %3d%s%s\n", name.c_str(),
                    kind.c_str(), format.empty() ? "(none)" : format.c_str(), records, found,
                    report.imported, ok ? "" : "  FAILED: ", ok ? "" : error.c_str());
        if (verbose)
            std::printf("%s", ImportReportText(report).c_str());
        for (std::size_t i = 0; listRecords && i < stored.size(); ++i) {
            std::printf("  [%zu] workform %d\n", i + 1, stored[i].workform);
            for (int f = 1; f <= 45; ++f)
                if (!stored[i][f].empty()) {
                    std::string text = stored[i][f];
                    std::replace(text.begin(), text.end(), '\r', '|');
                    std::printf("    %2d %s\n", f, text.c_str());
                }
        }
        if (!ok || want == expected.end())
            continue;

        // Read records, in file order, are stored or skipped: line each expected record up
        // with the record stored for it.
        std::vector<int32_t> skipped;
        for (const ImportReport::Skip& skip : report.skipped)
            skipped.insert(skipped.end(), skip.records.begin(), skip.records.end());
        // `next` is the next stored record not yet matched. With three records read and number 2
        // skipped, index 0 gets stored[0], index 1 gets none and index 2 gets stored[1]. This
        // works only if the expected lines of a file stand in file order and leave no record out.
        std::size_t next = 0;
        for (const JsonObject& record : want->second) {
            // Indexes count from 0 and the skipped record numbers from 1, hence the + 1 below. at
            // and stoi throw when "index" is absent or not a number.
            const int index = std::stoi(record.at("index").text);
            const bool wasSkipped =
                std::find(skipped.begin(), skipped.end(), index + 1) != skipped.end();
            const Stored* got = nullptr;
            // A record that was skipped or never read leaves `got` null, and `next` stays where it
            // is for the following one.
            if (!wasSkipped && index < found && next < stored.size())
                got = &stored[next++];
            for (const auto& [key, value] : record) {
                // The first two only identify the record, and "type" is kept out of the figures.
                if (key == "file" || key == "index" || key == "type")
                    continue;
                ++tally.compared;
                ++tally.byKey[key].second;
                // Without a stored record each field counts as compared but not right, so lost
                // records lower the percentage.
                const bool right = got && Right(key, value, *got);
                if (right) {
                    ++tally.right;
                    ++tally.byKey[key].first;
                } else if (verbose) {
                    std::printf("  record %d %s: \"%s\", not \"%s\"\n", index, key.c_str(),
                                got ? Shown(key, *got).c_str() : "(no record)",
                                WantShown(value).c_str());
                }
            }
        }
    }

    std::printf("\n%-15s %5s %8s %6s %8s %14s\n", "format", "files", "expected", "found",
                "imported", "fields right");
    for (const auto& [kind, tally] : tallies) {
        std::printf("%-15s %5d %8d %6d %8d", kind.c_str(), tally.files, tally.expected, tally.found,
                    tally.imported);
        // Guards the division for formats without expected values. `byKey` is empty for those as
        // well, so the opening bracket here and the closing one below appear together or not at
        // all.
        if (tally.compared)
            std::printf(" %5d / %5d = %5.1f%%  (", tally.right, tally.compared,
                        100.0 * tally.right / tally.compared);
        for (const auto& [key, counts] : tally.byKey)
            std::printf("%s %d/%d ", key.c_str(), counts.first, counts.second);
        std::printf("%s\n", tally.compared ? ")" : "");
    }
    return 0;
}
