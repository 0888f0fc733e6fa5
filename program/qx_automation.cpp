// qx-automation: a command-line client of the running program's automation objects on the
// session bus, for users' scripts and for the tests. It calls every method and prints what
// the byte images hold. Texts are UTF-8. Exit status: 0 done, 1 a call failed (the error's
// name and message on standard error), 2 wrong usage or an unreadable file.
//
//   qx-automation workforms                 every workform: position, id, title, used fields
//   qx-automation workform ID               one workform by id, through every by-id method
//   qx-automation import DATABASE [--discard] [--mark] [FILE]
//                                           records from FILE (standard input without one):
//                                           "ID text", "WF id" and "n text" (field n, 1-45)
//                                           lines, a blank line after each record
//   qx-automation generate DATABASE COUNT   adds COUNT made-up records, one call each
//   qx-automation hold DATABASE             makes objects and leaves without releasing them
//   qx-automation manuscript INPUT OUTPUT STYLE [DATABASE]
//                                           formats the citations typed in braces in a text
//                                           or RTF manuscript with the output style, adds the
//                                           reference list, and lists the citations left as
//                                           typed (DATABASE: only that one is searched)
//   qx-automation transfer FILE FORMAT DATABASE
//                                           imports a tagged file (MEDLINE, RIS, ...) with the
//                                           format's configuration file (a path, a format's
//                                           name such as RIS, or "auto" to recognise it from
//                                           the file), through the program's TransferTaggedFile
//                                           object, and prints the import's report; exit status
//                                           1 when no record was imported
//   qx-automation decode-record FILE        prints a record image saved in a file; also
//                 decode-workform FILE, decode-styled FILE
//   qx-automation script [FILE]             runs the lines of FILE (standard input without
//                                           one) on one bus connection: the commands above and
//                                           the object calls of automation_script.h; stops at
//                                           the first line that fails
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/automation/automation_bus_names.h"
#include "app/automation/automation_client.h"
#include "app/automation/automation_script.h"
#include "app/automation/manuscript.h"
#include "app/program_services.h"
#include "database/fields/workform_definition.h"
#include "database/record.h"
#include "foundation/styled_string.h"
#include "foundation/text/stored_text.h"
#include "foundation/text/text_edge.h"
#include "foundation/transfer/object_variant.h"
#include "platform/exceptions.h"

namespace {

using namespace qx;
using namespace qx::automation;

constexpr const char* kUsage =
    "usage: qx-automation workforms\n"
    "       qx-automation workform ID\n"
    "       qx-automation import DATABASE [--discard] [--mark] [FILE]\n"
    "       qx-automation generate DATABASE COUNT\n"
    "       qx-automation hold DATABASE\n"
    "       qx-automation manuscript INPUT OUTPUT STYLE [DATABASE]\n"
    "       qx-automation transfer FILE FORMAT DATABASE\n"
    "       qx-automation decode-record|decode-workform|decode-styled FILE\n"
    "       qx-automation script [FILE]\n"
    "script lines: the commands above, and\n"
    "       NAME = create PROGID\n"
    "       [NAME =] call OBJECT METHOD [ARG...] [> FILE]\n"
    "       release OBJECT\n";

struct UsageError {};

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw UsageError{};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int16_t ShortArg(const std::string& text)
{
    try {
        const int value = std::stoi(text);
        if (value >= -32768 && value <= 32767)
            return static_cast<int16_t>(value);
    } catch (const std::exception&) {
    }
    throw UsageError{};
}

long CountArg(const std::string& text)
{
    try {
        const long value = std::stol(text);
        if (value >= 0)
            return value;
    } catch (const std::exception&) {
    }
    throw UsageError{};
}

std::string Utf8(const std::string& stored)
{
    return StoredToUtf8(stored);
}

// The program runs in a folder of its own: paths go to it whole.
std::string BusPath(const std::string& path)
{
    return FileNameToUtf8(std::filesystem::absolute(path));
}

void PrintWorkformImage(const std::vector<uint8_t>& bytes)
{
    WorkformDefinition definition;
    VariantToObject({kVariantByteArray, bytes}, definition);
    std::printf("image: id %d, \"%s\"\n", definition.GetId(), Utf8(definition.GetName()).c_str());
    for (int n = 1; n <= kWorkformFieldCount; ++n)
        if (definition.IsFieldUsed(n))
            std::printf("  %02d %s\n", n, Utf8(definition.GetFieldLabel(n)).c_str());
}

void PrintRecordImage(const std::vector<uint8_t>& bytes)
{
    DBRecord record;
    record.m_bAutoDelete = false;
    VariantToObject({kVariantByteArray, bytes}, record);
    std::printf("record ID \"%s\" (%d), workform %d\n", Utf8(record.GetRecordIdText()).c_str(),
                record.GetRecordIdNumber(), record.GetWorkform());
    for (int n = 1; n <= kRecordFieldCount; ++n)
        if (!record.GetField(n).IsEmpty())
            std::printf("  %02d %s\n", n, StyledToUtf8(record.GetField(n)).c_str());
}

void PrintStyledImage(const std::vector<uint8_t>& bytes)
{
    CStyledString string;
    VariantToStyledString({kVariantByteArray, bytes}, string);
    std::printf("\"%s\", %d format runs\n", StyledToUtf8(string).c_str(),
                string.GetRuns().GetSize());
}

int ListWorkforms(AutomationClient& client)
{
    const std::string app = client.Create(kApplicationProgId);
    const std::string server = client.GetWorkformServer(app);
    const int16_t count = client.GetWorkformCount(server);
    std::printf("%d workforms\n", count);
    for (int16_t n = 0; n < count; ++n) {
        std::printf("%d: id %d \"%s\"\n", n, client.GetNthWorkformID(server, n),
                    client.GetNthWorkformTitle(server, n).c_str());
        for (int16_t field = 1; field <= kWorkformFieldCount; ++field) {
            const std::string label = client.GetNthWorkformFieldName(server, n, field);
            if (label != kUnusedFieldLabel)
                std::printf("  %02d %s\n", field, label.c_str());
        }
        PrintWorkformImage(client.GetNthWorkform(server, n));
    }
    std::printf("default ");
    PrintWorkformImage(client.GetDefaultWorkform(server));
    client.Release(server, kWorkformServerInterface);
    client.Release(app, kApplicationInterface);
    return 0;
}

int ShowWorkform(AutomationClient& client, int16_t id)
{
    const std::string app = client.Create(kApplicationProgId);
    const std::string server = client.GetWorkformServer(app);
    std::printf("id %d: %s, \"%s\"\n", id,
                client.WorkformExists(server, id) ? "exists" : "no such workform (default)",
                client.GetWorkformTitle(server, id).c_str());
    for (int16_t field = 1; field <= kWorkformFieldCount; ++field)
        if (client.FieldInWorkform(server, id, field))
            std::printf("  %02d %s\n", field,
                        client.GetWorkformFieldName(server, id, field).c_str());
    PrintWorkformImage(client.GetWorkform(server, id));
    client.Release(server, kWorkformServerInterface);
    client.Release(app, kApplicationInterface);
    return 0;
}

// Reads the next record of the text; false at the end. Characters no code page holds are
// stored as "?" and counted in `replaced`.
bool ReadRecord(std::istream& in, DBRecord& record, int& replaced)
{
    bool any = false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty()) {
            if (any)
                return true;
            continue;
        }
        any = true;
        const auto space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        if (key == "ID")
            record.SetRecordIdText(Utf8ToStored(value));
        else if (key == "WF")
            record.SetWorkform(ShortArg(value));
        else {
            const int16_t n = ShortArg(key);
            if (n < 1 || n > kRecordFieldCount)
                throw UsageError{};
            int here = 0;
            record.SetField(n, Utf8ToStyled(value, &here));
            replaced += here;
        }
    }
    return any;
}

struct Counts {
    long imported = 0, discarded = 0, failed = 0;
};

// One call per record; up to 64 on their way at once.
Counts AddAll(AutomationClient& client, const std::string& import,
              const std::vector<std::vector<uint8_t>>& images)
{
    Counts counts;
    for (const auto& [saved, number] : client.AddRecords(import, images)) {
        if (!saved)
            ++counts.failed;
        else if (number < 0)
            ++counts.discarded;
        else
            ++counts.imported;
    }
    return counts;
}

int Import(AutomationClient& client, const std::vector<std::string>& args, bool stdinFree)
{
    bool discard = false, mark = false;
    std::string file;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--discard")
            discard = true;
        else if (args[i] == "--mark")
            mark = true;
        else if (file.empty())
            file = args[i];
        else
            throw UsageError{};
    }
    if (file.empty() && !stdinFree)
        throw UsageError{};
    std::ifstream opened;
    if (!file.empty()) {
        opened.open(file, std::ios::binary);
        if (!opened)
            throw UsageError{};
    }
    std::istream& in = file.empty() ? std::cin : opened;

    const std::string app = client.Create(kApplicationProgId);
    const std::string import = client.GetImportInterface(app, BusPath(args[0]));
    if (import.empty()) {
        std::fprintf(stderr, "%s could not be opened\n", args[0].c_str());
        return 1;
    }
    client.BeginImport(import, discard, mark);
    std::vector<std::vector<uint8_t>> images;
    int replaced = 0;
    while (true) {
        DBRecord record;
        record.m_bAutoDelete = false;
        record.SetWorkform(0);
        record.SetRecordIdNumber(0);
        record.SetRecordIdText("");
        if (!ReadRecord(in, record, replaced))
            break;
        images.push_back(ObjectToVariant(record).bytes);
    }
    const Counts counts = AddAll(client, import, images);
    client.EndImport(import);
    client.Release(import, kImportInterface);
    client.Release(app, kApplicationInterface);
    std::printf("imported %ld, discarded %ld, failed %ld\n", counts.imported, counts.discarded,
                counts.failed);
    if (replaced > 0)
        std::printf("%s (stored as \"?\")\n", UnstorableCharactersMessage(replaced).c_str());
    return counts.failed ? 1 : 0;
}

int Generate(AutomationClient& client, const std::string& database, long count)
{
    const std::string app = client.Create(kApplicationProgId);
    const std::string import = client.GetImportInterface(app, BusPath(database));
    if (import.empty())
        return 1;
    client.BeginImport(import, false, false);
    std::vector<std::vector<uint8_t>> images;
    for (long i = 1; i <= count; ++i) {
        DBRecord record;
        record.m_bAutoDelete = false;
        record.SetWorkform(0);
        record.SetRecordIdText("");
        record.SetField(1, CStyledString("Author " + std::to_string(i % 97) + ", A."));
        record.SetField(4, CStyledString("Generated record " + std::to_string(i)));
        record.SetField(20, CStyledString(std::to_string(1950 + i % 70)));
        images.push_back(ObjectToVariant(record).bytes);
    }
    const auto start = std::chrono::steady_clock::now();
    const Counts counts = AddAll(client, import, images);
    client.EndImport(import);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    client.Release(import, kImportInterface);
    client.Release(app, kApplicationInterface);
    std::printf("imported %ld, discarded %ld, failed %ld in %.3f s (%.0f records/s)\n",
                counts.imported, counts.discarded, counts.failed, seconds,
                seconds > 0 ? static_cast<double>(counts.imported) / seconds : 0.0);
    return counts.failed ? 1 : 0;
}

// A style the program may find by name in its styles folder is sent as typed.
std::string StylePath(const std::string& style)
{
    std::error_code error;
    return std::filesystem::exists(style, error) ? BusPath(style) : style;
}

int Manuscript(AutomationClient& client, const std::vector<std::string>& args)
{
    const std::vector<uint8_t> input = ReadFile(args[0]);
    const ManuscriptResult result =
        FormatManuscript(client, std::string(input.begin(), input.end()), StylePath(args[2]),
                         args.size() > 3 ? BusPath(args[3]) : std::string());
    std::ofstream out(args[1], std::ios::binary | std::ios::trunc);
    out << result.document;
    out.close();
    if (!out)
        throw UsageError{};
    for (const std::string& problem : result.problems)
        std::printf("%s\n", problem.c_str());
    std::printf("formatted %zu citations, %zu left as typed\n", result.formatted,
                result.problems.size());
    return 0;
}

// A format that is no file is sent as typed: the program looks it up by name among its
// configurations, or recognises the file's format for "auto".
std::string FormatArgument(const std::string& format)
{
    std::error_code error;
    return std::filesystem::exists(format, error) ? BusPath(format) : format;
}

// Drives the engine as the Import File window does; a failing step raises the program's
// sentence. Progress goes to standard error, a line per tenth of the file; the report to
// standard output. Exit status 1 when nothing was imported.
int Transfer(AutomationClient& client, const std::vector<std::string>& args)
{
    const std::string transfer = client.Create(kTransferTaggedFileProgId);
    const bool ready = client.CallTransfer(transfer, "Initialize") &&
                       client.CallTransfer(transfer, "SetImportFile", BusPath(args[0])) &&
                       client.CallTransfer(transfer, "SetImportFormat", FormatArgument(args[1])) &&
                       client.CallTransfer(transfer, "SetTargetDatabase", BusPath(args[2])) &&
                       client.CallTransfer(transfer, "BeginImport");
    if (!ready) {
        std::fprintf(stderr, "the transfer could not begin\n");
        client.Release(transfer, kTransferTaggedFileInterface);
        return 1;
    }
    const int32_t max = client.GetTransferProgress(transfer, true);
    int shownTenth = 0;
    while (client.CallTransfer(transfer, "ProcessFile")) {
        const int32_t value = client.GetTransferProgress(transfer, false);
        const int tenth = max > 0 ? static_cast<int>(int64_t{value} * 10 / max) : 0;
        if (tenth > shownTenth && tenth < 10) {
            shownTenth = tenth;
            std::fprintf(stderr, "%d%%\n", tenth * 10);
        }
    }
    client.EndTransfer(transfer);
    const AutomationClient::TransferReport report = client.GetTransferReport(transfer);
    client.Release(transfer, kTransferTaggedFileInterface);
    std::printf("%s into %s\n%s", args[0].c_str(), args[2].c_str(), report.text.c_str());
    if (report.imported == 0) {
        std::fprintf(stderr, "no record was imported\n");
        return 1;
    }
    return 0;
}

// A command that needs no program.
bool RunOffline(const std::string& command, const std::vector<std::string>& rest, int& status)
{
    if (rest.size() != 1)
        return false;
    if (command == "decode-record")
        PrintRecordImage(ReadFile(rest[0]));
    else if (command == "decode-workform")
        PrintWorkformImage(ReadFile(rest[0]));
    else if (command == "decode-styled")
        PrintStyledImage(ReadFile(rest[0]));
    else
        return false;
    status = 0;
    return true;
}

// `stdinFree`: standard input is not the script, an import may read its records there.
int RunCommand(AutomationClient& client, const std::vector<std::string>& args,
               bool stdinFree = true)
{
    if (args.empty())
        throw UsageError{};
    const std::string& command = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    int status = 0;
    if (RunOffline(command, rest, status))
        return status;
    if (command == "workforms" && rest.empty())
        return ListWorkforms(client);
    if (command == "workform" && rest.size() == 1)
        return ShowWorkform(client, ShortArg(rest[0]));
    if (command == "import" && !rest.empty())
        return Import(client, rest, stdinFree);
    if (command == "generate" && rest.size() == 2)
        return Generate(client, rest[0], CountArg(rest[1]));
    if (command == "manuscript" && (rest.size() == 3 || rest.size() == 4))
        return Manuscript(client, rest);
    if (command == "transfer" && rest.size() == 3)
        return Transfer(client, rest);
    if (command == "hold" && rest.size() == 1) {
        const std::string app = client.Create(kApplicationProgId);
        client.GetWorkformServer(app);
        const std::string import = client.GetImportInterface(app, BusPath(rest[0]));
        std::printf("%s\n", import.c_str());
        return 0; // the process ends without Release: the program frees the objects
    }
    throw UsageError{};
}

// The lines of a script on one connection; the first line that fails ends it.
int RunScript(AutomationClient& client, std::istream& in)
{
    AutomationScript script(client, std::cout);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        try {
            const std::vector<std::string> words = ScriptWords(line);
            // Each line's answer is out before the next line is read: a script may wait for it.
            if (words.empty() || script.Run(words)) {
                std::fflush(stdout);
                continue;
            }
            if (words[0] == "script")
                throw UsageError{};
            const int status = RunCommand(client, words, &in != &std::cin);
            std::fflush(stdout);
            if (status != 0) {
                std::fprintf(stderr, "line %d: %s failed\n", number, words[0].c_str());
                return status;
            }
        } catch (const UsageError&) {
            std::fprintf(stderr, "line %d: not a command of a script\n", number);
            return 2;
        } catch (const ScriptError& e) {
            std::fprintf(stderr, "line %d: %s\n", number, e.what());
            return 2;
        } catch (const AutomationCallError& e) {
            std::fprintf(stderr, "line %d: %s: %s\n", number, e.GetName().c_str(), e.what());
            return 1;
        }
    }
    return 0;
}

int Run(const std::vector<std::string>& args)
{
    if (args.empty())
        throw UsageError{};
    int status = 0;
    if (RunOffline(args[0], std::vector<std::string>(args.begin() + 1, args.end()), status))
        return status;
    if (args[0] == "script" && args.size() <= 2) {
        std::ifstream file;
        if (args.size() == 2) {
            file.open(args[1]);
            if (!file)
                throw UsageError{};
        }
        AutomationClient client;
        return RunScript(client, args.size() == 2 ? static_cast<std::istream&>(file) : std::cin);
    }
    AutomationClient client;
    return RunCommand(client, args);
}

} // namespace

int main(int argc, char** argv)
{
    qx::InstallHeadlessServices();
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError&) {
        std::fputs(kUsage, stderr);
        return 2;
    } catch (const AutomationCallError& e) {
        std::fprintf(stderr, "%s: %s\n", e.GetName().c_str(), e.what());
        return 1;
    } catch (const CException& e) {
        std::fprintf(stderr, "%s\n", e.GetErrorMessage().c_str());
        return 1;
    }
}
