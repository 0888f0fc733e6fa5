// A manuscript formatted end to end through the word-processor link, as the command-line
// client does it: N typed citations (default 2,000; first argument) of records in a database of
// M generated references (default 100,000; second argument), matched one by one over the
// session bus, formatted with the shipped APA 7 style (author-date) and the Vancouver style
// (numbered), the reference list written and read back. The server runs its own main loop on a
// thread of this process with the database open; the time runs from the first lookup to the
// finished document. Target: under 2 s for 2,000 citations. Run it on a bus of its own:
//   dbus-run-session -- build/bench/manuscript_bench [N] [M]

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/automation/automation_client.h"
#include "app/automation/automation_server.h"
#include "app/automation/manuscript.h"
#include "bench/bench_fixture.h"
#include "bench/refgen/reference_generator.h"
#include "bench/server_thread.h"
#include "database/database_opener.h"
#include "database/db_database.h"
#include "database/db_document.h"
#include "database/record.h"
#include "exchange/import/application_services.h"
#include "foundation/text/text_edge.h"

namespace {

using namespace qx;
using bench::Clock;
using bench::Seconds;
namespace fs = std::filesystem;

std::string LastName(const std::string& author)
{
    return author.substr(0, author.find(','));
}

// The database of generated references, record IDs "1" to "M"; answers the manuscript text.
std::string MakeData(const fs::path& database, size_t records, size_t citations)
{
    DBDatabase db;
    db.SetPath(database);
    CFileException error;
    if (!db.OpenFile(CFile::modeCreate | CFile::modeReadWrite, &error)) {
        std::fprintf(stderr, "%s\n", error.GetErrorMessage().c_str());
        std::exit(1);
    }
    bench::ReferenceGenerator generator(20260315, 0.0);
    std::vector<std::string> cites;
    const size_t every = records / citations > 0 ? records / citations : 1;
    for (const auto& ref : generator.Generate(records)) {
        DBRecord record;
        record.m_bAutoDelete = false;
        record.SetWorkform(static_cast<int16_t>(ref.type));
        record.SetRecordIdText(std::to_string(ref.id));
        record.SetField(1, CStyledString(bench::Join(ref.authors, "\r\n")));
        record.SetField(4, CStyledString(ref.title));
        record.SetField(10, CStyledString(ref.container));
        record.SetField(20, CStyledString(ref.year));
        record.SetField(45, CStyledString(bench::Join(ref.keywords, "\r\n")));
        db.AddRecord(record, db.NextFreeRecordNumber());
        if (static_cast<size_t>(ref.id) % every == 0 && cites.size() < citations)
            cites.push_back(StoredToUtf8(
                (ref.authors.empty() ? std::string() : LastName(ref.authors[0]) + ", ") + ref.year +
                " #" + std::to_string(ref.id)));
    }
    db.Close();
    // Citations of one to three records in a sentence each, some cited twice.
    std::string text = "A generated manuscript\n\n";
    for (size_t i = 0; i < cites.size();) {
        const size_t group = 1 + i % 3;
        text += "Sentence " + std::to_string(i) + " cites {";
        for (size_t k = 0; k < group && i < cites.size(); ++k, ++i)
            text += (k ? "; " : "") + cites[i % 7 == 3 && i > 10 ? i - 10 : i];
        text += "}.\n";
    }
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        std::fprintf(stderr, "run under dbus-run-session\n");
        return 2;
    }
    const size_t citations = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 2000;
    const size_t records = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 100000;
    const bench::HeadlessProgram program("manuscript");
    const fs::path database = program.Folder() / "refs.qdt";
    const auto made = Clock::now();
    const std::string manuscript = MakeData(database, records, citations);
    std::printf("database of %zu records made in %.1f s\n", records, Seconds(made));

    const bench::ServerThread serverThread([&database](const auto& run) {
        // Open for the whole run, as a database the user has open in a window.
        DocumentRef open(OpenDatabaseDocument(database, 0));
        DefaultApplicationServices services;
        AutomationServer server(services);
        std::string error;
        const bool started = open && server.Start(nullptr, &error);
        if (!started)
            std::fprintf(stderr, "%s\n", error.c_str());
        run(started);
    });
    if (!serverThread.Started())
        return 1;

    int status = 0;
    for (const char* style : {"APA-7", "Vancouver"}) {
        try {
            AutomationClient client;
            const auto start = Clock::now();
            const ManuscriptResult result = FormatManuscript(
                client, manuscript, std::string(QX_SHIPPED_STYLES_DIR) + "/" + style + ".qos",
                database.string());
            const double seconds = Seconds(start);
            std::printf("%s: %zu citations formatted, %zu left as typed, %zu bytes, in %.2f s "
                        "(target 2 s for 2,000)\n",
                        style, result.formatted, result.problems.size(), result.document.size(),
                        seconds);
            if (!result.problems.empty()) {
                std::printf("  first left as typed: %s\n", result.problems[0].c_str());
                status = 1;
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            status = 1;
        }
    }
    return status;
}
