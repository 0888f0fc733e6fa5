// Records added over the session bus, one AddRecord call each, as an automation client adds
// them (AutomationClient::AddRecords: up to 64 calls on their way at once). The server runs its own
// main loop on a thread of this process; the client calls it through the bus daemon as another
// program would. N generated references (default 20,000; the first argument changes it) go into a
// new database; the time runs from the first call to the end of EndImport. Target: 5,000 records
// per second or more. Run it on a bus of its own:
//   dbus-run-session -- build/bench/automation_bench [N]

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/automation/automation_bus_names.h"
#include "app/automation/automation_client.h"
#include "app/automation/automation_server.h"
#include "bench/bench_fixture.h"
#include "bench/refgen/reference_generator.h"
#include "bench/server_thread.h"
#include "database/record.h"
#include "exchange/import/application_services.h"
#include "exchange/import/import_interface.h"
#include "foundation/transfer/object_variant.h"

namespace {

using namespace qx;
using bench::Clock;
using bench::Seconds;
namespace fs = std::filesystem;

std::vector<uint8_t> Image(const bench::GeneratedReference& ref)
{
    DBRecord record;
    record.m_bAutoDelete = false;
    record.SetWorkform(static_cast<int16_t>(ref.type));
    record.SetRecordIdText("");
    record.SetField(1, CStyledString(bench::Join(ref.authors, "\r\n")));
    record.SetField(4, CStyledString(ref.title));
    record.SetField(10, CStyledString(ref.container));
    record.SetField(20, CStyledString(ref.year));
    record.SetField(25, CStyledString(ref.abstract));
    record.SetField(45, CStyledString(bench::Join(ref.keywords, "\r\n")));
    return ObjectToVariant(record).bytes;
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        std::fprintf(stderr, "run under dbus-run-session\n");
        return 2;
    }
    const size_t n = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 20000;
    const bench::HeadlessProgram program("automation");
    const fs::path& folder = program.Folder();

    std::vector<std::vector<uint8_t>> images;
    bench::ReferenceGenerator generator(20260101, 0.0);
    for (const auto& ref : generator.Generate(n))
        images.push_back(Image(ref));

    // The same records through the import interface in this process: the part of the time
    // that is the database's own.
    double directSeconds = 0;
    {
        DefaultApplicationServices services;
        ImportInterface direct(services);
        direct.AttachDocument(services.OpenDatabase(folder / "direct.qdt"));
        direct.BeginImport(false, false);
        const auto start = Clock::now();
        for (const auto& image : images) {
            int32_t number = -1;
            direct.AddRecord({kVariantByteArray, image}, number);
        }
        direct.EndImport();
        directSeconds = Seconds(start);
        direct.AttachDocument(nullptr);
    }

    const bench::ServerThread serverThread([](const auto& run) {
        DefaultApplicationServices services;
        AutomationServer server(services);
        std::string error;
        const bool started = server.Start(nullptr, &error);
        if (!started)
            std::fprintf(stderr, "%s\n", error.c_str());
        run(started);
    });
    if (!serverThread.Started())
        return 1;

    double seconds = 0;
    long saved = 0;
    try {
        AutomationClient client;
        const std::string app = client.Create(automation::kApplicationProgId);
        const std::string import = client.GetImportInterface(app, (folder / "bus.qdt").string());
        client.BeginImport(import, false, false);
        const auto start = Clock::now();
        for (const auto& [ok, number] : client.AddRecords(import, images))
            saved += ok && number >= 0 ? 1 : 0;
        client.EndImport(import);
        seconds = Seconds(start);
        client.Release(import, automation::kImportInterface);
        client.Release(app, automation::kApplicationInterface);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }

    std::printf("in this process: %zu records in %.2f s, %.0f records/s\n", n, directSeconds,
                directSeconds > 0 ? static_cast<double>(n) / directSeconds : 0.0);
    std::printf("%ld of %zu records added over the bus in %.2f s: %.0f records/s (target 5,000)\n",
                saved, n, seconds, seconds > 0 ? static_cast<double>(saved) / seconds : 0.0);
    return saved == static_cast<long>(n) ? 0 : 1;
}
