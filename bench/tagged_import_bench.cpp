// Tagged-file import into a new database: N generated references (default 100,000; the first
// argument changes it) are written as a MEDLINE file and as a RIS file (UTF-8), and each file
// is imported with its shipped format into a new database through the transfer engine, as the
// Import File window drives it (timed, the database closed at the end). The reading alone
// (records built, nothing stored) is timed too, to show where the time goes. Target: under
// 10 s a file. Prints seconds and records per second.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "bench/refgen/reference_generator.h"
#include "database/db_document.h"
#include "exchange/tagged/imported_record.h"
#include "exchange/tagged/tagged_reader.h"
#include "exchange/tagged/tagged_transfer_engine.h"
#include "foundation/doc_view_host.h"
#include "foundation/text/text_edge.h"
#include "platform/docview/frame.h"
#include "platform/prompt.h"

namespace {

using namespace qx;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Processor time of the whole process (worker threads included), beside the wall time: the
// machine may be shared.
double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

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
    while (start < text.size()) {
        std::size_t end = std::min(text.size(), start + 74);
        if (end < text.size()) {
            const std::size_t blank = text.rfind(' ', end);
            if (blank != std::string::npos && blank > start)
                end = blank;
        }
        out << (first ? "" : "      ") << text.substr(start, end - start) << '\n';
        start = end + (end < text.size() && text[end] == ' ' ? 1 : 0);
        first = false;
    }
    if (text.empty())
        out << '\n';
}

void WriteMedline(const fs::path& path, const std::vector<bench::GeneratedReference>& refs)
{
    std::ofstream out(path, std::ios::binary);
    for (const auto& ref : refs) {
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
        for (const auto& author : ref.authors)
            out << "FAU - " << U(author) << "\nAU  - " << U(author.substr(0, author.find(',')))
                << " X\n";
        out << "LA  - eng\nPT  - Journal Article\n";
        out << "TA  - " << U(ref.container) << "\nJT  - " << U(ref.container) << '\n';
        for (const auto& keyword : ref.keywords)
            out << "MH  - " << U(keyword) << '\n';
        if (!ref.doi.empty())
            out << "AID - " << ref.doi << " [doi]\n";
        out << '\n';
    }
}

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
        out << "PY  - " << ref.year << "///\n";
        if (!ref.volume.empty())
            out << "VL  - " << ref.volume << '\n';
        if (!ref.issue.empty())
            out << "IS  - " << ref.issue << '\n';
        const std::size_t dash = ref.pages.find('-');
        if (!ref.pages.empty())
            out << "SP  - " << ref.pages.substr(0, dash) << '\n';
        if (dash != std::string::npos)
            out << "EP  - " << ref.pages.substr(dash + 1) << '\n';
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

double ReadOnly(const fs::path& file, const fs::path& configPath, size_t& records)
{
    const auto start = Clock::now();
    const TaggedConfig config = LoadTaggedConfig(configPath);
    TaggedRecordReader reader(config);
    std::ifstream in(file, std::ios::binary);
    std::string line;
    records = 0;
    auto take = [&] {
        const ImportedRecord record = BuildImportedRecord(config, reader.TakeRecord());
        records += record.IsEmpty() ? 0 : 1;
    };
    while (std::getline(in, line))
        if (reader.AddLine(line))
            take();
    if (reader.Finish())
        take();
    return Seconds(start);
}

bool Import(const fs::path& file, const fs::path& configPath, const fs::path& database,
            double& seconds, double& cpuSeconds, int32_t& imported)
{
    const auto start = Clock::now();
    const double cpuStart = CpuSeconds();
    TaggedTransferEngine engine;
    bool ok = engine.Initialize() && engine.SetImportFile(file) &&
              engine.SetImportFormat(configPath) && engine.SetTargetDatabase(database) &&
              engine.BeginImport();
    while (ok && engine.ProcessFile()) {
    }
    engine.EndImport();
    imported = engine.GetImportedCount();
    ok = ok && !engine.HasFailed();
    if (!ok)
        std::fprintf(stderr, "%s\n", engine.GetLastError().c_str());
    engine.Initialize(); // lets the database go: it closes
    seconds = Seconds(start);
    cpuSeconds = CpuSeconds() - cpuStart;
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    const size_t n = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
    const fs::path folder =
        fs::temp_directory_path() / ("qx-tagged-bench-" + std::to_string(getpid()));
    fs::create_directories(folder);
    setenv("QUILLEX_CONFIG_DIR", folder.c_str(), 1);
    StandardDocViewHost host;
    SetDocViewHost(&host);
    HeadlessFrameFactory frames;
    SetFrameFactory(&frames);
    ScriptedPrompt prompt;

    const fs::path configs = fs::path(QX_SHIPPED_CONFIG_DIR);
    bench::ReferenceGenerator generator(20240611);
    const std::vector<bench::GeneratedReference> refs = generator.Generate(n);
    const fs::path medline = folder / "medline.txt";
    const fs::path ris = folder / "ris.txt";
    WriteMedline(medline, refs);
    WriteRis(ris, refs);

    bool ok = true;
    std::printf("%zu records\n", n);
    for (const auto& [name, file, config] : {std::tuple{"MEDLINE", medline, configs / "Pubmed.cfg"},
                                             std::tuple{"RIS", ris, configs / "RIS.cfg"}}) {
        size_t read = 0;
        const double readSeconds = ReadOnly(file, config, read);
        double seconds = 0;
        double cpuSeconds = 0;
        int32_t imported = 0;
        const fs::path database = folder / (std::string(name) + ".qdt");
        ok = Import(file, config, database, seconds, cpuSeconds, imported) && ok;
        std::printf("%-8s file %6.1f MB  read only %6.2f s (%8.0f records/s)  import %6.2f s "
                    "(%8.0f records/s, %d imported, %.2f s processor)  target under 10 s\n",
                    name, fs::file_size(file) / 1e6, readSeconds, read / readSeconds, seconds,
                    imported / seconds, imported, cpuSeconds);
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    SetFrameFactory(nullptr);
    SetDocViewHost(nullptr);
    return ok ? 0 : 1;
}
