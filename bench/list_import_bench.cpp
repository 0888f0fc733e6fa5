// Journal lists: importing a 50,000-line journal list text file into a new list file (the
// import as the Import Text File command runs it, without translation), and looking up 50,000
// titles written as a style would meet them (other case, a leading article). Target for the
// import: a few seconds at most.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "bench/refgen/reference_words.h"
#include "database/lists/list_file.h"
#include "database/lists/list_text.h"
#include "platform/exceptions.h"

namespace {

using namespace qx;
namespace fs = std::filesystem;

constexpr int kLines = 50000;

fs::path Folder()
{
    static const fs::path folder = [] {
        fs::path dir = fs::temp_directory_path() / ("qx_list_bench_" + std::to_string(getpid()));
        fs::create_directories(dir);
        return dir;
    }();
    return folder;
}

// Line n: a journal of the generator's list with a series number, unique per line.
std::string Title(int n)
{
    const auto journals = bench::words::Journals();
    return std::string(journals[static_cast<size_t>(n) % journals.size()]) + " Series " +
           std::to_string(n);
}

fs::path TextFile()
{
    static const fs::path path = [] {
        fs::path file = Folder() / "journals.txt";
        std::ofstream out(file, std::ios::binary);
        for (int n = 0; n < kLines; ++n)
            out << Title(n) << "\tAbbr " << n << "\tnote " << n % 97 << "\r\n";
        return file;
    }();
    return path;
}

void NewList(ListFile& file, const fs::path& path)
{
    file.SetPath(path);
    file.Create();
    CFileException error;
    if (!file.OpenFile(CFile::modeReadWrite | CFile::shareExclusive, &error))
        throw error;
}

void ImportJournalList(benchmark::State& state)
{
    const fs::path text = TextFile();
    for (auto _ : state) {
        ListFile file(kJournalListFileKind);
        NewList(file, Folder() / "import.qjl");
        const auto result = ImportListText(file, text, ParseJournalImportLine, false, nullptr);
        const uint32_t stored = file.EntryCount();
        file.Close();
        if (stored != kLines || result.lines != kLines)
            state.SkipWithError("not every line was imported");
    }
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(kLines) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(ImportJournalList)->Unit(benchmark::kMillisecond)->Iterations(3);

void LookUpJournalTitles(benchmark::State& state)
{
    ListFile file(kJournalListFileKind);
    NewList(file, Folder() / "lookup.qjl");
    ImportListText(file, TextFile(), ParseJournalImportLine, false, nullptr);
    for (auto _ : state) {
        int found = 0;
        for (int n = 0; n < kLines; ++n) {
            std::string title = "The " + Title(n * 7 % kLines);
            for (char& c : title)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            CStyledString out;
            file.LookupListEntry(title, out);
            found += out.GetText().starts_with("Abbr ");
        }
        if (found != kLines)
            state.SkipWithError("a title was not found");
    }
    file.Close();
}
BENCHMARK(LookUpJournalTitles)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::error_code ignored;
    fs::remove_all(Folder(), ignored);
    return 0;
}
