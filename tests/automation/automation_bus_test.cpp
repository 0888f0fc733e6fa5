// The automation objects over a real session bus (the test runs under dbus-run-session): the
// server on this thread's main loop, each client on a thread of its own, as another process
// would call it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <gio/gio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <optional>
#include <thread>

#include "app/automation/automation_bus_names.h"
#include "app/automation/automation_client.h"
#include "app/automation/automation_server.h"
#include "app/automation/workform_server.h"
#include "database/db_database.h"
#include "database/db_open_command.h"
#include "database/fields/workform_list.h"
#include "database/record.h"
#include "exchange/import/application_services.h"
#include "foundation/doc_view_host.h"
#include "foundation/transfer/object_variant.h"
#include "platform/docview/frame.h"
#include "platform/file.h"
#include "platform/prompt.h"
#include "tests/automation/server_fixture.h"

namespace qx {
namespace {

using namespace automation;
using namespace std::chrono_literals;

// Builds the byte image that a client passes to AddRecord: a record of workform 0 with the given
// id text and with the title in field 4.
std::vector<uint8_t> RecordBytes(const std::string& id, const std::string& title)
{
    DBRecord record;
    record.SetWorkform(0);
    record.SetRecordIdText(id);
    record.SetField(4, CStyledString(title));
    return ObjectToVariant(record).bytes;
}

// The server is started in the constructor, on the thread that also runs the test body. Its calls
// are answered while that thread iterates the default main context, so a test body must not make a
// blocking client call itself; it hands the calls to Client, which does both sides.
struct BusTest : test::AutomationServerFixture {
    BusTest() { started = StartServer(); }
    // Runs `work` on a client thread while this thread serves the calls.
    template <typename F> auto Client(F work)
    {
        // The async policy forces a real thread. A deferred task would run inside get() on this
        // thread, and wait_for would report it as deferred, not ready, so the loop below would not
        // end.
        auto done = std::async(std::launch::async, work);
        // The iteration does not block. When it finds nothing to dispatch it returns FALSE and the
        // loop sleeps 200 microseconds, so the end of the client thread is noticed even if no
        // further bus message arrives.
        while (done.wait_for(0s) != std::future_status::ready)
            if (!g_main_context_iteration(nullptr, FALSE))
                std::this_thread::sleep_for(200us);
        // Besides the result, get() rethrows an exception that escaped from `work`, so a call
        // error the client did not catch fails the test on this thread.
        return done.get();
    }
    // Serves until the condition holds (or a generous deadline passes).
    template <typename F> bool ServeUntil(F condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!condition() && std::chrono::steady_clock::now() < deadline)
            if (!g_main_context_iteration(nullptr, FALSE))
                std::this_thread::sleep_for(200us);
        // The condition is asked once more after the loop, so one that came true during the last
        // round still counts although the deadline has passed.
        return condition();
    }
    // Counts the records through an open of its own, not through the server. The open denies other
    // writers, so the tests call it after the client that had the database open has released it or
    // disconnected.
    int32_t RecordsIn(const std::filesystem::path& file)
    {
        DBDatabase db;
        db.SetPath(file);
        CFileException error;
        EXPECT_TRUE(OpenDatabase(db, CFile::modeRead | CFile::shareDenyWrite, &error))
            << error.GetErrorMessage();
        const int32_t count = db.GetAllRecords().Count();
        db.Close();
        return count;
    }

    bool started = false;
};

TEST_F(BusTest, AClientImportsRecordsIntoANewDatabase)
{
    const auto file = dir.File("new.qdt");
    const auto answers = Client([&] {
        AutomationClient client;
        const std::string app = client.Create(kApplicationProgId);
        const std::string import = client.GetImportInterface(app, file.string());
        // EXPECT is used on the client thread because the fatal ASSERT form returns without a
        // value, which does not compile in a lambda that returns one.
        EXPECT_FALSE(import.empty());
        EXPECT_TRUE(client.BeginImport(import, false, true));
        std::vector<int32_t> numbers;
        for (int i = 1; i <= 50; ++i) {
            const auto [saved, number] =
                client.AddRecord(import, RecordBytes("", "Title " + std::to_string(i)));
            EXPECT_TRUE(saved);
            numbers.push_back(number);
        }
        client.EndImport(import);
        client.Release(import, kImportInterface);
        client.Release(app, kApplicationInterface);
        return numbers;
    });
    // The size shows that the client went through all 50 rounds; whether the records reached the
    // disk is checked by RecordsIn below.
    EXPECT_EQ(answers.size(), 50u);
    EXPECT_EQ(server.GetObjectCount(), 0u);
    // The released interface closed the database it had opened.
    EXPECT_EQ(RecordsIn(file), 50);
}

TEST_F(BusTest, ErrorsCarryTheirNameAndMessage)
{
    struct Outcome {
        std::string name, message;
    };
    const auto outcomes = Client([&] {
        AutomationClient client;
        std::vector<Outcome> seen;
        // A call that returns normally is noted as "answered" instead of being left out. The list
        // thus has one entry per attempt, in call order, and the indexes used in the checks stay
        // aligned with the attempts.
        const auto attempt = [&](const std::function<void()>& call) {
            try {
                call();
                seen.push_back({"answered", ""});
            } catch (const AutomationCallError& e) {
                seen.push_back({e.GetName(), e.what()});
            }
        };
        attempt([&] { client.Create("Quillex5.NoSuchThing"); });
        const std::string app = client.Create(kApplicationProgId);
        // Inside this lambda `server` is the string that names the client's workform object, and
        // it hides the fixture's server of the same name.
        const std::string server = client.GetWorkformServer(app);
        attempt([&] { client.GetNthWorkformID(server, -1); });
        attempt([&] { client.GetWorkformFieldName(server, 0, 46); });
        const std::string import = client.GetImportInterface(app, dir.File("e.qdt").string());
        auto truncated = RecordBytes("1", "T");
        // The import interface is valid and just the record image is cut to 10 bytes, so the
        // failure must come from decoding it. That is why this outcome is expected as
        // kFailedError, while a position of -1 gives kInvalidArgsError.
        truncated.resize(10);
        attempt([&] { client.AddRecord(import, truncated); });
        // Just the workform object is given up here. The application and import objects must stay
        // alive, because the remaining attempts still use them.
        client.Release(server, kWorkformServerInterface);
        attempt([&] { client.GetWorkformCount(server); });
        attempt([&] { client.GetImportInterface(app, "/no/such/folder/refs.qdt"); });
        // Another client can neither use nor release this one's objects.
        AutomationClient other;
        attempt([&] { other.BeginImport(import, false, false); });
        attempt([&] { other.Release(import, kImportInterface); });
        return seen;
    });
    // Fatal on a wrong count, since the checks below index the vector up to 7.
    ASSERT_EQ(outcomes.size(), 8u);
    EXPECT_EQ(outcomes[0].name, kInvalidArgsError);
    EXPECT_EQ(outcomes[0].message, "There is no automation object Quillex5.NoSuchThing.");
    EXPECT_EQ(outcomes[1].name, kInvalidArgsError);
    EXPECT_EQ(outcomes[1].message, "There is no workform at position -1.");
    EXPECT_EQ(outcomes[2].name, kInvalidArgsError);
    EXPECT_EQ(outcomes[3].name, kFailedError);
    EXPECT_FALSE(outcomes[3].message.empty());
    // A released object is gone from the bus (GDBus answers for the empty path).
    EXPECT_EQ(outcomes[4].name, "org.freedesktop.DBus.Error.UnknownMethod");
    // The reason the program would have shown comes back in the error; no box was shown.
    EXPECT_EQ(outcomes[5].name, kFailedError);
    EXPECT_NE(outcomes[5].message.find("The file cannot be found"), std::string::npos)
        << outcomes[5].message;
    EXPECT_TRUE(prompt.Shown().empty());
    EXPECT_EQ(outcomes[6].name, kAccessDeniedError);
    EXPECT_EQ(outcomes[7].name, kAccessDeniedError);
}

TEST_F(BusTest, AClientThatLeavesWithoutReleaseFreesItsObjects)
{
    const auto file = dir.File("held.qdt");
    // The client leaves with three objects still held: the application, the workform server and
    // the import interface. Disconnect takes the place of Release, so the server has to learn from
    // the lost connection that their owner is gone.
    Client([&] {
        AutomationClient client;
        const std::string app = client.Create(kApplicationProgId);
        client.GetWorkformServer(app);
        const std::string import = client.GetImportInterface(app, file.string());
        client.AddRecord(import, RecordBytes("", "Kept"));
        client.Disconnect();
    });
    // Client may return before the server's main loop has dispatched the news of the departure, so
    // the count is waited for rather than read once.
    EXPECT_TRUE(ServeUntil([&] { return server.GetObjectCount() == 0; }));
    // Its database was closed with the interface: another open sees the record.
    EXPECT_EQ(RecordsIn(file), 1);
}

// The bytes of every file in the folder.
std::map<std::string, std::vector<uint8_t>> FolderBytes(const std::filesystem::path& folder)
{
    // Keyed by file name, so comparing two of these maps reveals a file that was added, removed or
    // renamed as well as one whose bytes changed.
    std::map<std::string, std::vector<uint8_t>> bytes;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        bytes[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in),
                                                   std::istreambuf_iterator<char>()};
    }
    return bytes;
}

// Three starting states are each tried through both calls that may create a database, the import
// interface and SetTargetDatabase, which makes six runs. Each run compares the whole folder before
// and after the refused call.
TEST_F(BusTest, CallsThatMayCreateADatabaseNeverChangeAFileThatIsThere)
{
    // A database of three records, then the files each case starts from.
    const auto whole = dir.File("whole.qdt");
    Client([&] {
        AutomationClient client;
        const std::string app = client.Create(kApplicationProgId);
        const std::string import = client.GetImportInterface(app, whole.string());
        for (int i = 1; i <= 3; ++i)
            client.AddRecord(import, RecordBytes("", "Title " + std::to_string(i)));
        client.EndImport(import);
        client.Release(import, kImportInterface);
        client.Release(app, kApplicationInterface);
    });
    // Fatal, because the keyless case copies this file; with a broken source that case could be
    // refused for another reason than the absent key file.
    ASSERT_EQ(RecordsIn(whole), 3);
    struct Case {
        const char* name;
        const char* database;
        const char* reason; // part of the error's message
    };
    const Case cases[] = {
        {"a text file named as the database", "notes.txt", "not in a format"},
        {"a database without its key file", "keyless.qdt", "is missing"},
        {"a key file of no database", "stray.qdt", "cannot be found"},
    };
    // Lays out the files of all three cases at once. The copy leaves the .qdx behind, which makes
    // keyless.qdt a database without its key file; stray.qdx gets no .qdt, so the path asked for
    // in that case does not exist and a call that simply created it would disturb the key file.
    const auto setUp = [&](const test::TempDir& folder) {
        std::ofstream(folder.File("notes.txt")) << "Reading list: Smith 1999, Brown 2001\n";
        std::filesystem::copy_file(whole, folder.File("keyless.qdt"));
        std::ofstream(folder.File("stray.qdx")) << "a key file that is nobody's";
    };
    for (const Case& c : cases) {
        for (const bool transfer : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (transfer ? ", SetTargetDatabase" : ", import"));
            // A new folder for each run, so nothing that one run leaves behind can influence the
            // next.
            test::TempDir folder;
            setUp(folder);
            const auto before = FolderBytes(folder.Path());
            const auto path = folder.File(c.database).string();
            // The caught error travels back as the thread's result. An empty optional means the
            // call was accepted, which the fatal check below turns into a failure before the error
            // is dereferenced.
            const auto error = Client([&]() -> std::optional<AutomationCallError> {
                AutomationClient client;
                try {
                    if (transfer) {
                        const std::string object = client.Create(kTransferTaggedFileProgId);
                        client.CallTransfer(object, "Initialize");
                        client.CallTransfer(object, "SetTargetDatabase", path);
                    } else {
                        client.GetImportInterface(client.Create(kApplicationProgId), path);
                    }
                } catch (const AutomationCallError& e) {
                    return e;
                }
                return std::nullopt;
            });
            ASSERT_TRUE(error);
            EXPECT_EQ(error->GetName(), kFailedError);
            EXPECT_NE(std::string(error->what()).find(c.reason), std::string::npos)
                << error->what();
            // The whole folder is compared, not just the named file, so a key file or a new
            // database made beside it fails the run too.
            EXPECT_EQ(FolderBytes(folder.Path()), before);
            EXPECT_TRUE(prompt.Shown().empty());
        }
    }
}

// Every call that takes a path looks at it before it opens anything: a pipe (whose open would
// wait for a writer and stall every window and call), a folder, a device, a relative path (it
// would be taken from the program's working folder, not the client's) and a missing file are
// each refused at once, with the reason and the path in the error.
TEST_F(BusTest, EveryPathArgumentIsAFileOrRefusedAtOnceWithItsReason)
{
    // The pipe carries the .qdt ending of a database, so its name gives nothing away and the file
    // type itself has to be looked at.
    const auto fifo = dir.File("pipe.qdt");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Bad {
        const char* what;
        std::string path;
        const char* reason;
        const char* error;
    };
    // The relative path is the one case expected as an invalid argument, since its text alone
    // shows what is wrong; the others depend on what the disk holds. The missing file lies in a
    // folder that does not exist either, because a missing file in an existing folder is
    // acceptable to a call that may create a database.
    const Bad bads[] = {
        {"pipe", fifo.string(), "is a pipe", kFailedError},
        {"folder", dir.Path().string(), "is a folder", kFailedError},
        {"device", "/dev/null", "is a device", kFailedError},
        {"relative path", "data/refs.qdt", "is not a full path", kInvalidArgsError},
        {"missing file", dir.File("gone/refs.qdt").string(), "cannot be found", kFailedError},
    };
    using Call = std::function<void(AutomationClient&, const std::string& path)>;
    // Makes a Call for one path-taking method of the transfer object. The returned lambda keeps
    // the bare pointer to the method name, which is fine for string literals as they live as long
    // as the program.
    const auto transfer = [](const char* method) -> Call {
        return [method](AutomationClient& client, const std::string& path) {
            const std::string object = client.Create(kTransferTaggedFileProgId);
            client.CallTransfer(object, "Initialize");
            client.CallTransfer(object, method, path);
        };
    };
    // Six calls against the five bad paths give 30 cases. A new automation call that takes a path
    // belongs in this table, and its place here also runs it against the text file further down.
    const std::pair<const char*, Call> calls[] = {
        {"GetImportInterface",
         [](AutomationClient& client, const std::string& path) {
             client.GetImportInterface(client.Create(kApplicationProgId), path);
         }},
        {"FindMatchingRecords",
         [](AutomationClient& client, const std::string& path) {
             client.FindMatchingRecords(client.Create(kMatchCitationProgId), "{Smith, 1999}", path);
         }},
        {"GetDefaultLayouts",
         [](AutomationClient& client, const std::string& path) {
             client.GetDefaultLayouts(client.Create(kGenerateBibliographyProgId), path);
         }},
        {"SetTargetDatabase", transfer("SetTargetDatabase")},
        {"SetImportFormat", transfer("SetImportFormat")},
        {"SetImportFile", transfer("SetImportFile")},
    };
    // Should an open of the pipe wait, a writer ends the wait after a while and the case fails.
    constexpr auto kAtOnce = 3s;
    // Shared with the unblocker thread, hence atomic: the test thread renews caseStart for each
    // case, and setting `finished` ends the thread's loop.
    std::atomic<std::chrono::steady_clock::time_point> caseStart{std::chrono::steady_clock::now()};
    std::atomic<bool> finished{false};
    // Wakes every 50 ms and does nothing until the current case has lasted 3 seconds, so a case
    // that is refused promptly is not touched by it.
    std::thread unblocker([&] {
        while (!finished) {
            std::this_thread::sleep_for(50ms);
            if (std::chrono::steady_clock::now() - caseStart.load() < kAtOnce)
                continue;
            // Opening the write end releases a reader that is stuck in open(). With O_NONBLOCK
            // this open fails at once when nobody is reading, rather than blocking this thread as
            // well, so a negative descriptor is an ordinary result here.
            const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    });
    for (const auto& [method, call] : calls) {
        for (const Bad& bad : bads) {
            SCOPED_TRACE(std::string(method) + ", " + bad.what);
            const auto start = std::chrono::steady_clock::now();
            // The watchdog and the time check below use the same instant. A case that had to be
            // freed by the watchdog has therefore lasted at least kAtOnce and fails EXPECT_LT,
            // even if the call then returns the expected error.
            caseStart = start;
            const auto error = Client([&]() -> std::optional<AutomationCallError> {
                AutomationClient client;
                try {
                    call(client, bad.path);
                } catch (const AutomationCallError& e) {
                    return e;
                }
                return std::nullopt;
            });
            EXPECT_LT(std::chrono::steady_clock::now() - start, kAtOnce);
            ASSERT_TRUE(error);
            EXPECT_EQ(error->GetName(), bad.error);
            const std::string message = error->what();
            EXPECT_NE(message.find(bad.reason), std::string::npos) << message;
            // The path must come back exactly as the client passed it, the relative one included.
            EXPECT_NE(message.find(bad.path), std::string::npos) << message;
        }
    }
    // A regular file of another kind is opened and refused by what it holds, still naming it.
    const auto notes = dir.File("notes.txt");
    // The temporary stream is destroyed at the end of the statement, so the text is flushed and
    // the file closed before the first call opens it.
    std::ofstream(notes) << "Reading list: Smith 1999\n";
    for (const auto& [method, call] : calls) {
        // Converted to std::string because == on two character pointers would compare addresses,
        // not text.
        if (std::string(method) == "SetImportFile")
            continue; // any text file is a file to import
        SCOPED_TRACE(std::string(method) + ", a text file");
        const auto error = Client([&]() -> std::optional<AutomationCallError> {
            AutomationClient client;
            try {
                call(client, notes.string());
            } catch (const AutomationCallError& e) {
                return e;
            }
            return std::nullopt;
        });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->GetName(), kFailedError);
        // Just the stem is searched for, so the message may give the file with or without its
        // folder and ending.
        EXPECT_NE(std::string(error->what()).find("notes"), std::string::npos) << error->what();
    }
    // Removed so that the count at the end has to find the pipe alone.
    std::filesystem::remove(notes);
    // Must be set before join(), which would otherwise wait forever. The thread sees it after its
    // current sleep, so the join takes about 50 ms at most.
    finished = true;
    unblocker.join();
    EXPECT_TRUE(prompt.Shown().empty());
    // A database or key file created by one of the refused calls would raise this count above 1.
    const auto entries = std::distance(std::filesystem::directory_iterator(dir.Path()),
                                       std::filesystem::directory_iterator());
    EXPECT_EQ(entries, 1) << "nothing made beside the pipe";
}

TEST_F(BusTest, TheWorkformServerAnswersTheProgramsWorkforms)
{
    // Called directly, without the bus, to supply the count and the bytes that the client's
    // answers are compared with.
    IWorkformServerDispatch local(services);
    const auto images = Client([&] {
        AutomationClient client;
        const std::string server = client.GetWorkformServer(client.Create(kApplicationProgId));
        std::vector<std::vector<uint8_t>> seen;
        const int16_t count = client.GetWorkformCount(server);
        for (int16_t n = 0; n < count; ++n) {
            // Positions and ids are separate numberings. The position is turned into an id first,
            // and the title found by that id must equal the title found by the position.
            EXPECT_EQ(client.GetWorkformTitle(server, client.GetNthWorkformID(server, n)),
                      client.GetNthWorkformTitle(server, n));
            seen.push_back(client.GetNthWorkform(server, n));
        }
        // The id -1 does not count as an existing workform, yet the title, field and image calls
        // answer it with the default one. This differs from the position -1, which
        // GetNthWorkformID refuses with an error.
        EXPECT_FALSE(client.WorkformExists(server, -1));
        EXPECT_EQ(client.GetWorkformTitle(server, -1), "<Default>");
        EXPECT_EQ(client.GetWorkformFieldName(server, -1, 4), "Title, Analytic");
        EXPECT_TRUE(client.FieldInWorkform(server, -1, 45));
        seen.push_back(client.GetDefaultWorkform(server));
        seen.push_back(client.GetWorkform(server, -1));
        return seen;
    });
    // The two extra images are the default workform and the one asked for by id -1, appended in
    // that order. With 30 workforms there would be 32 images, and the last checks would compare
    // those at indexes 30 and 31.
    ASSERT_EQ(images.size(), static_cast<size_t>(local.GetWorkformCount()) + 2);
    EXPECT_EQ(images.back(), local.GetDefaultWorkform().bytes);
    EXPECT_EQ(images[images.size() - 2], images.back());
}

TEST_F(BusTest, ASecondServerCannotTakeTheName)
{
    AutomationServer second(services);
    std::string error;
    // The fixture's server already owns the name, so the second one has to report failure with a
    // reason instead of waiting in line for it.
    EXPECT_FALSE(second.Start(nullptr, &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(BusTest, TransferTaggedFileRunsATaggedImportAndReportsFailures)
{
    const auto database = dir.File("tagged.qdt");
    const auto format = dir.File("simple.cfg");
    const auto file = dir.File("records.txt");
    std::ofstream(format) << "tag-line dash\nrecord-end blank\nmap TI 4\nmap AU 1\n";
    // The format sends TI to field 4 and AU to field 1 and ends a record at a blank line. This
    // text therefore holds three records: First with its author, Second, and Third, which is
    // closed by the end of the file rather than by a blank line.
    std::ofstream(file) << "TI  - First\nAU  - Smith, J.\n\nTI  - Second\n\nTI  - Third\n";
    struct Answers {
        // The two flags start at the opposite of what is expected, so an answer that was not
        // filled in fails its check instead of passing by default.
        bool beforeInitialize = true;
        bool steps = false;
        int32_t max = 0, value = 0;
        std::string badFormat;
    };
    const Answers answers = Client([&] {
        Answers a;
        AutomationClient client;
        const std::string transfer = client.Create(kTransferTaggedFileProgId);
        // Without Initialize there is no engine: false, not a crash.
        a.beforeInitialize = client.CallTransfer(transfer, "ProcessFile");
        // The chain stops at the first step that answers false, so `steps` is true just when all
        // five calls succeeded in this order.
        a.steps = client.CallTransfer(transfer, "Initialize") &&
                  client.CallTransfer(transfer, "SetImportFile", file.string()) &&
                  client.CallTransfer(transfer, "SetImportFormat", format.string()) &&
                  client.CallTransfer(transfer, "SetTargetDatabase", database.string()) &&
                  client.CallTransfer(transfer, "BeginImport");
        // The client drives the import: ProcessFile is repeated for as long as it answers true,
        // and the first false ends the loop.
        while (client.CallTransfer(transfer, "ProcessFile")) {
        }
        // Read before EndTransfer, while the transfer still exists. The flag selects the maximum
        // when true and the current value when false; the two must be equal once the whole file
        // has been processed.
        a.max = client.GetTransferProgress(transfer, true);
        a.value = client.GetTransferProgress(transfer, false);
        client.EndTransfer(transfer);
        // A bad format is an error carrying the engine's sentence, not a silent false.
        client.CallTransfer(transfer, "Initialize");
        // Replaces the format with a line that is no known directive. Its text also acts as a
        // marker: the checks below look for the line number in the message and for the absence of
        // the word itself.
        std::ofstream(format, std::ios::trunc) << "secret: do not echo\n";
        try {
            client.CallTransfer(transfer, "SetImportFormat", format.string());
        } catch (const AutomationCallError& e) {
            // Name and message are joined into one string. If the call does not throw, the string
            // stays empty and the starts_with check fails.
            a.badFormat = e.GetName() + ": " + e.what();
        }
        client.Release(transfer, kTransferTaggedFileInterface);
        return a;
    });
    EXPECT_FALSE(answers.beforeInitialize);
    EXPECT_TRUE(answers.steps);
    EXPECT_GT(answers.max, 0);
    EXPECT_EQ(answers.value, answers.max);
    EXPECT_TRUE(answers.badFormat.starts_with(std::string(kFailedError) + ": "))
        << answers.badFormat;
    EXPECT_NE(answers.badFormat.find("line 1"), std::string::npos) << answers.badFormat;
    // A client may name any file this user can read: what it holds is never told back.
    EXPECT_EQ(answers.badFormat.find("secret"), std::string::npos) << answers.badFormat;
    EXPECT_EQ(server.GetObjectCount(), 0u);
    // The second Initialize was not followed by a target database, so the three records all come
    // from the first run.
    EXPECT_EQ(RecordsIn(database), 3);
}

} // namespace
} // namespace qx
