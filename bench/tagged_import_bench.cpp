// Tagged-file import into a new database: N generated references (default 100,000; the first
// argument changes it) are written in each tagged format (MEDLINE, RIS, Web of Science,
// EndNote, MARC in its mnemonic form; UTF-8), and each file is imported with its shipped format
// into a new database through the transfer engine, as the Import File window drives it (timed,
// the database closed at the end). The reading alone (records built, nothing stored) is timed
// too, to show where the time goes. Target: under 6 s for MEDLINE and RIS, 10 s for the
// others. Prints seconds and records per second. With QX_BENCH_KEEP_INPUT=<folder> the
// MEDLINE and RIS files are copied there for the peer, a plain Python reader with SQLite
// inserts: python3 bench/peers/import_peer.py <folder>. A second argument (say "MEDLINE,RIS")
// imports only the formats it names; every file is still written.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "bench/bench_fixture.h"
#include "bench/refgen/reference_generator.h"
#include "database/db_document.h"
#include "exchange/tagged/imported_record.h"
#include "exchange/tagged/tagged_reader.h"
#include "exchange/tagged/tagged_text_source.h"
#include "exchange/tagged/tagged_transfer_engine.h"
#include "foundation/text/text_edge.h"

namespace {

using namespace qx;
using bench::Clock;
using bench::CpuSeconds;
using bench::Seconds;
namespace fs = std::filesystem;

// Used for text that may hold characters outside ASCII, such as names, titles and keywords. Years,
// volumes, pages, DOIs and URLs are written as they are.
std::string U(const std::string& stored)
{
    return StoredToUtf8(stored);
}

// Long values wrap as PubMed wraps them: lines of about 80 characters, indented by six blanks.
void WriteMedlineValue(std::ofstream& out, const char* tag, const std::string& value)
{
    out << tag;
    const std::string text = U(value);
    std::size_t start = 0;
    bool first = true;
    // Each pass writes one line and moves start forward. The 74 bytes of text and the six of tag
    // or indent make 80. The length is counted in UTF-8 bytes, not in characters.
    while (start < text.size()) {
        std::size_t end = std::min(text.size(), start + 74);
        if (end < text.size()) {
            // The search includes the position just past the window, so a word that ends exactly
            // at 74 bytes stays whole. With blanks at 70 and 74 in a text of 100 bytes, the first
            // line takes bytes 0 to 73 and the second starts at 75. A blank at or before start is
            // not used, because the line would be empty and the loop would not advance; the line
            // is then cut at 74 bytes.
            const std::size_t blank = text.rfind(' ', end);
            if (blank != std::string::npos && blank > start)
                end = blank;
        }
        out << (first ? "" : "      ") << text.substr(start, end - start) << '\n';
        // The blank at the break is dropped, since the line end and the indent take its place.
        start = end + (end < text.size() && text[end] == ' ' ? 1 : 0);
        first = false;
    }
    // An empty value never enters the loop, so the line holding the tag is ended here.
    if (text.empty())
        out << '\n';
}

// Optional fields are left out when empty, and a blank line ends each record. The file is opened
// in binary mode so that '\n' stays a single byte on every platform.
void WriteMedline(const fs::path& path, const std::vector<bench::GeneratedReference>& refs)
{
    std::ofstream out(path, std::ios::binary);
    for (const auto& ref : refs) {
        // The offset gives each record its own number of realistic length: id 7 becomes 30000007.
        out << "PMID- " << 30000000 + ref.id << "\nOWN - NLM\nSTAT- MEDLINE\n";
        if (!ref.volume.empty())
            out << "VI  - " << ref.volume << '\n';
        if (!ref.issue.empty())
            out << "IP  - " << ref.issue << '\n';
        out << "DP  - " << ref.year << (ref.month.empty() ? "" : " " + ref.month) << '\n';
        WriteMedlineValue(out, "TI  - ", ref.title);
        if (!ref.pages.empty())
            out << "PG  - " << ref.pages << '\n';
        if (!ref.doi.empty())
            out << "LID - " << ref.doi << " [doi]\n";
        if (!ref.abstract.empty())
            WriteMedlineValue(out, "AB  - ", ref.abstract);
        // Each author gives a full name and a short one: "Smith, John" is written as FAU "Smith,
        // John" and AU "Smith X". Without a comma, find returns npos and substr keeps the whole
        // name.
        for (const auto& author : ref.authors)
            out << "FAU - " << U(author) << "\nAU  - " << U(author.substr(0, author.find(',')))
                << " X\n";
        out << "LA  - eng\nPT  - Journal Article\n";
        // The same container name serves as both the abbreviated and the full journal title.
        out << "TA  - " << U(ref.container) << "\nJT  - " << U(ref.container) << '\n';
        for (const auto& keyword : ref.keywords)
            out << "MH  - " << U(keyword) << '\n';
        if (!ref.doi.empty())
            out << "AID - " << ref.doi << " [doi]\n";
        out << '\n';
    }
}

// Articles and any type without a case of its own become JOUR.
const char* RisType(bench::RefType type)
{
    switch (type) {
    case bench::RefType::Book:
        return "BOOK";
    case bench::RefType::Chapter:
        return "CHAP";
    case bench::RefType::Thesis:
        return "THES";
    case bench::RefType::Report:
        return "RPRT";
    case bench::RefType::Web:
        return "ELEC";
    default:
        return "JOUR";
    }
}

// Unlike the MEDLINE writer, this one puts each value on a single line, whatever its length. ER
// closes each record.
void WriteRis(const fs::path& path, const std::vector<bench::GeneratedReference>& refs)
{
    std::ofstream out(path, std::ios::binary);
    for (const auto& ref : refs) {
        out << "TY  - " << RisType(ref.type) << '\n';
        for (const auto& author : ref.authors)
            out << "AU  - " << U(author) << '\n';
        for (const auto& editor : ref.editors)
            out << "A2  - " << U(editor) << '\n';
        out << "TI  - " << U(ref.title) << "\nT2  - " << U(ref.container) << '\n';
        // The slashes delimit the empty month, day and other-information parts of a RIS date, so
        // 2004 is written as "2004///".
        out << "PY  - " << ref.year << "///\n";
        if (!ref.volume.empty())
            out << "VL  - " << ref.volume << '\n';
        if (!ref.issue.empty())
            out << "IS  - " << ref.issue << '\n';
        // A range is split at its first dash: "123-130" gives SP 123 and EP 130. A single page has
        // no dash, so substr with npos writes all of it as SP and no EP follows. Empty pages write
        // neither.
        const std::size_t dash = ref.pages.find('-');
        if (!ref.pages.empty())
            out << "SP  - " << ref.pages.substr(0, dash) << '\n';
        if (dash != std::string::npos)
            out << "EP  - " << ref.pages.substr(dash + 1) << '\n';
        // The place is written only along with a publisher.
        if (!ref.publisher.empty())
            out << "PB  - " << U(ref.publisher) << "\nCY  - " << U(ref.place) << '\n';
        if (!ref.abstract.empty())
            out << "AB  - " << U(ref.abstract) << '\n';
        for (const auto& keyword : ref.keywords)
            out << "KW  - " << U(keyword) << '\n';
        if (!ref.url.empty())
            out << "UR  - " << ref.url << '\n';
        if (!ref.doi.empty())
            out << "DO  - " << ref.doi << '\n';
        out << "ER  - \n\n";
    }
}

// Theses, reports and web pages have no case here and are written as articles.
const char* WosType(bench::RefType type)
{
    switch (type) {
    case bench::RefType::Book:
        return "Book";
    case bench::RefType::Chapter:
        return "Book Chapter";
    default:
        return "Article";
    }
}

// Authors and keywords one a line, long values over lines indented by three blanks.
void WriteWos(const fs::path& path, const std::vector<bench::GeneratedReference>& refs)
{
    std::ofstream out(path, std::ios::binary);
    // The two header lines appear once, ahead of the first record, and EF closes the file after
    // the last one; ER ends each record in between.
    out << "FN Clarivate Analytics Web of Science\nVR 1.0\n";
    // The first value carries the tag and each later one three blanks, the width of the tag with
    // its blank. An empty list writes nothing, so no bare tag is left behind.
    const auto list = [&](const char* tag, const std::vector<std::string>& values) {
        for (std::size_t i = 0; i < values.size(); ++i)
            out << (i ? "   " : tag) << U(values[i]) << '\n';
    };
    for (const auto& ref : refs) {
        // Only whole books get B. A chapter is written as J here, and its DT line is what tells it
        // from an article.
        out << "PT " << (ref.type == bench::RefType::Book ? "B" : "J") << '\n';
        list("AF ", ref.authors);
        out << "TI " << U(ref.title) << "\nSO " << U(ref.container) << "\nDT " << WosType(ref.type)
            << '\n';
        // All keywords share one DE line, separated by "; ", so keywords a and b give "DE a; b".
        if (!ref.keywords.empty()) {
            out << "DE ";
            for (std::size_t i = 0; i < ref.keywords.size(); ++i)
                out << (i ? "; " : "") << U(ref.keywords[i]);
            out << '\n';
        }
        if (!ref.abstract.empty())
            out << "AB " << U(ref.abstract) << '\n';
        out << "PY " << ref.year << '\n';
        if (!ref.month.empty())
            out << "PD " << ref.month << '\n';
        if (!ref.volume.empty())
            out << "VL " << ref.volume << '\n';
        if (!ref.issue.empty())
            out << "IS " << ref.issue << '\n';
        const std::size_t dash = ref.pages.find('-');
        if (!ref.pages.empty())
            out << "BP " << ref.pages.substr(0, dash) << '\n';
        if (dash != std::string::npos)
            out << "EP " << ref.pages.substr(dash + 1) << '\n';
        if (!ref.doi.empty())
            out << "DI " << ref.doi << '\n';
        // The offset gives a nine-digit number: id 7 becomes WOS:100000007.
        out << "UT WOS:" << 100000000 + ref.id << "\nER\n\n";
    }
    out << "EF\n";
}

const char* EndNoteType(bench::RefType type)
{
    switch (type) {
    case bench::RefType::Book:
        return "Book";
    case bench::RefType::Chapter:
        return "Book Section";
    case bench::RefType::Thesis:
        return "Thesis";
    case bench::RefType::Report:
        return "Report";
    case bench::RefType::Web:
        return "Web Page";
    default:
        return "Journal Article";
    }
}

// Each field is a percent sign and one character, and a blank line separates the records. The
// abstract goes on one line without wrapping.
void WriteEndNote(const fs::path& path, const std::vector<bench::GeneratedReference>& refs)
{
    std::ofstream out(path, std::ios::binary);
    for (const auto& ref : refs) {
        out << "%0 " << EndNoteType(ref.type) << '\n';
        for (const auto& author : ref.authors)
            out << "%A " << U(author) << '\n';
        for (const auto& editor : ref.editors)
            out << "%E " << U(editor) << '\n';
        out << "%T " << U(ref.title) << '\n';
        // Only articles name their container with %J; every other type, web pages and reports
        // included, uses %B.
        out << (ref.type == bench::RefType::Article ? "%J " : "%B ") << U(ref.container) << '\n';
        out << "%D " << ref.year << '\n';
        if (!ref.volume.empty())
            out << "%V " << ref.volume << '\n';
        if (!ref.issue.empty())
            out << "%N " << ref.issue << '\n';
        if (!ref.pages.empty())
            out << "%P " << ref.pages << '\n';
        if (!ref.publisher.empty())
            out << "%I " << U(ref.publisher) << "\n%C " << U(ref.place) << '\n';
        // The tag is written once and each keyword ends its own line, so the second and later
        // keywords stand on lines without a tag.
        if (!ref.keywords.empty()) {
            out << "%K ";
            for (const auto& keyword : ref.keywords)
                out << U(keyword) << '\n';
        }
        if (!ref.abstract.empty())
            out << "%X " << U(ref.abstract) << '\n';
        if (!ref.doi.empty())
            out << "%R " << ref.doi << '\n';
        if (!ref.url.empty())
            out << "%U " << ref.url << '\n';
        out << '\n';
    }
}

// The mnemonic form of MARC: a book or an article (component part) a record.
void WriteMarc(const fs::path& path, const std::vector<bench::GeneratedReference>& refs)
{
    std::ofstream out(path, std::ios::binary);
    for (const auto& ref : refs) {
        // Everything that is not a book takes the article form: "ab" in the leader, and a 773
        // field naming the container it appeared in.
        const bool book = ref.type == bench::RefType::Book;
        out << "=LDR  00900c" << (book ? "am" : "ab") << " a2200277 a 4500\n";
        out << "=001  " << ref.id << '\n';
        // The first author goes into field 100 and the others into 700. The doubled backslash in
        // the source is one in the file, where the mnemonic form uses it for a blank indicator:
        // "=100  1\$aSmith, John,".
        for (std::size_t i = 0; i < ref.authors.size(); ++i)
            out << (i ? "=700  1\\$a" : "=100  1\\$a") << U(ref.authors[i]) << ",\n";
        out << "=245  10$a" << U(ref.title) << " /\n";
        // Place, publisher and year share this field, and the year is written nowhere else in the
        // record.
        if (!ref.publisher.empty())
            out << "=260  \\\\$a" << U(ref.place) << " :$b" << U(ref.publisher) << ",$c" << ref.year
                << ".\n";
        if (!book)
            out << "=773  0\\$t" << U(ref.container) << "$g" << ref.volume << '\n';
        if (!ref.abstract.empty())
            out << "=520  \\\\$a" << U(ref.abstract) << '\n';
        for (const auto& keyword : ref.keywords)
            out << "=650  \\0$a" << U(keyword) << ".\n";
        if (!ref.url.empty())
            out << "=856  40$u" << ref.url << '\n';
        out << '\n';
    }
}

// Times the reading path without a database: lines go from the source to the reader, and each
// finished record through the builder, after which it is dropped. Loading the format and opening
// the file are part of the time. The count comes back in records.
double ReadOnly(const fs::path& file, const fs::path& configPath, size_t& records)
{
    const auto start = Clock::now();
    const TaggedConfig config = LoadTaggedConfig(configPath);
    TaggedRecordReader reader(config);
    ImportedRecordBuilder builder(config);
    ImportTextSource source;
    std::string error;
    if (!source.Open(file, error))
        std::fprintf(stderr, "%s\n", error.c_str());
    std::string line;
    records = 0;
    // Every record the reader hands over is built, but only those that are not empty are counted.
    auto take = [&] {
        const ImportedRecord record = builder.Build(reader.TakeRecord());
        records += record.IsEmpty() ? 0 : 1;
    };
    // A true result from AddLine means that a record is complete, so it is taken before the next
    // line goes in.
    while (source.NextLine(line))
        if (reader.AddLine(line))
            take();
    // The last record has no later line to complete it, so Finish is asked once the source runs
    // out.
    if (reader.Finish())
        take();
    return Seconds(start);
}

// Runs one whole import through the engine and reports its times and count through the reference
// parameters, which are set on failure too. The result is false if a set-up step or the import
// itself failed.
bool Import(const fs::path& file, const fs::path& configPath, const fs::path& database,
            double& seconds, double& cpuSeconds, double& mainSeconds, int32_t& imported)
{
    const auto start = Clock::now();
    const double cpuStart = CpuSeconds();
    const double mainStart = bench::ThreadCpuSeconds();
    TaggedTransferEngine engine;
    // The chain stops at the first step that fails, so the import begins only once file, format
    // and target database have all been accepted.
    bool ok = engine.Initialize() && engine.SetImportFile(file) &&
              engine.SetImportFormat(configPath) && engine.SetTargetDatabase(database) &&
              engine.BeginImport();
    // Each call does one share of the work and returns false when nothing is left, so the body
    // stays empty. After a failed set-up the loop does not run at all.
    while (ok && engine.ProcessFile()) {
    }
    engine.EndImport();
    // The count, the failure state and the error text are all read before the engine is
    // initialized again below.
    imported = engine.GetImportedCount();
    ok = ok && !engine.HasFailed();
    if (!ok)
        std::fprintf(stderr, "%s\n", engine.GetLastError().c_str());
    engine.Initialize(); // lets the database go: it closes
    // The clocks are read only after the database has been let go, so closing it is part of each
    // figure. Processor time for the whole process and for this thread are kept apart, which shows
    // how much work ran on other threads.
    seconds = Seconds(start);
    cpuSeconds = CpuSeconds() - cpuStart;
    mainSeconds = bench::ThreadCpuSeconds() - mainStart;
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    const size_t n = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
    // Commas on both sides make the search match whole names only: "MEDLINE,RIS" becomes
    // ",MEDLINE,RIS,", which contains ",RIS,". Case counts, and a blank after a comma would keep
    // the name from matching.
    const std::string only = argc > 2 ? "," + std::string(argv[2]) + "," : std::string();
    const bench::HeadlessProgram program("tagged");
    const fs::path& folder = program.Folder();

    const fs::path configs = fs::path(QX_SHIPPED_CONFIG_DIR);
    bench::ReferenceGenerator generator(20240611);
    // All writers work from this one list, so the formats are compared on the same references. The
    // fixed seed repeats them from run to run.
    const std::vector<bench::GeneratedReference> refs = generator.Generate(n);
    const fs::path medline = folder / "medline.nbib";
    const fs::path ris = folder / "ris.ris";
    const fs::path wos = folder / "wos.ciw";
    const fs::path endnote = folder / "endnote.enw";
    const fs::path marc = folder / "marc.mrk";
    WriteMedline(medline, refs);
    WriteRis(ris, refs);
    WriteWos(wos, refs);
    WriteEndNote(endnote, refs);
    WriteMarc(marc, refs);
    // An unset or empty variable copies nothing. Overwriting lets a second run reuse the same
    // folder, where copy_file would otherwise throw on the existing file.
    if (const char* keep = std::getenv("QX_BENCH_KEEP_INPUT"); keep && *keep) {
        fs::create_directories(keep);
        for (const fs::path& file : {medline, ris})
            fs::copy_file(file, fs::path(keep) / file.filename(),
                          fs::copy_options::overwrite_existing);
    }

    bool ok = true;
    std::printf("%zu records\n", n);
    // Each entry holds the name matched against the second argument, the input file, its format
    // and the target in seconds. The target is only printed; a slow import does not change the
    // exit code.
    for (const auto& [name, file, config, target] :
         {std::tuple{"MEDLINE", medline, configs / "Pubmed.cfg", 6},
          std::tuple{"RIS", ris, configs / "RIS.cfg", 6},
          std::tuple{"WoS", wos, configs / "WebOfScience.cfg", 10},
          std::tuple{"EndNote", endnote, configs / "EndNote.cfg", 10},
          std::tuple{"MARC", marc, configs / "MARC-mrk.cfg", 10}}) {
        if (!only.empty() && only.find("," + std::string(name) + ",") == std::string::npos)
            continue;
        size_t read = 0;
        const double readSeconds = ReadOnly(file, config, read);
        double seconds = 0;
        double cpuSeconds = 0;
        double mainSeconds = 0;
        int32_t imported = 0;
        // Each format has a database file of its own, such as MEDLINE.qdt, so no import adds to
        // the records of another.
        const fs::path database = folder / (std::string(name) + ".qdt");
        // Import stands to the left of && so that it still runs after an earlier format has
        // failed; one failure is enough to make the exit code 1.
        ok = Import(file, config, database, seconds, cpuSeconds, mainSeconds, imported) && ok;
        // Sizes are in millions of bytes. The two rates have their own counts: records read that
        // were not empty, and records the engine imported. For example, 100,000 imported in 5 s
        // prints 20000 records/s.
        std::printf(
            "%-8s file %6.1f MB  read only %6.2f s (%8.0f records/s)  import %6.2f s "
            "(%8.0f records/s, %d imported, %.2f s processor, %.2f s main thread)  target under "
            "%d s\n",
            name, fs::file_size(file) / 1e6, readSeconds, read / readSeconds, seconds,
            imported / seconds, imported, cpuSeconds, mainSeconds, target);
    }
    return ok ? 0 : 1;
}
