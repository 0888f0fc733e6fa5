// Opens damaged databases in the real program, one at a time, and checks that it stays alive
// and says the database is damaged: zeroed, cut and flipped pages of the data file and of the
// key file, a damaged journal, and the two databases collected from earlier reports. The
// message box is read through the accessibility bus, so the test runs on a session bus of its
// own (dbus-run-session) with an X display.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "database/db_database.h"
#include "database/db_open_command.h"
#include "database/record.h"
#include "database/storage/journal_format.h"
#include "foundation/messages/messages.h"
#include "platform/prompt.h"
#include "tests/database/db_database_test_access.h"
#include "tests/support/accessibility_tree.h"
#include "tests/support/program_environment.h"

namespace qx {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

constexpr unsigned kCreate = CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive;
constexpr uint64_t kHeaderArea = 1024, kDataPage = 2048, kKeySlot = 1280;

Bytes Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Every page (slot) after the header area, changed by `change`.
void EachPage(const fs::path& path, uint64_t size, const std::function<void(uint8_t*)>& change)
{
    Bytes bytes = Read(path);
    for (uint64_t at = kHeaderArea; at + size <= bytes.size(); at += size)
        change(bytes.data() + at);
    Write(path, bytes);
}

void Cut(const fs::path& path)
{
    fs::resize_file(path, kHeaderArea + (fs::file_size(path) - kHeaderArea) / 2 + 100);
}

// A database of `count` records with authors and titles that fill several pages of both files.
fs::path MakeDatabase(const fs::path& folder, int count, bool interruptedFlush = false)
{
    const fs::path path = folder / "refs.qdt";
    ScriptedPrompt prompt;
    DBDatabase db;
    db.SetPath(path);
    CFileException error;
    EXPECT_TRUE(OpenDatabase(db, kCreate, &error));
    const auto add = [&](int i) {
        DBRecord record;
        record.SetRecordIdText(std::to_string(10 + i));
        record.SetField(1, CStyledString("Author" + std::to_string(i % 37) + ", A."));
        record.SetField(4, CStyledString("Title of work " + std::to_string(i) + " on " +
                                         std::string(40 + i % 60, 'a' + i % 26)));
        record.SetField(12, CStyledString(std::to_string(1950 + i % 70)));
        db.AddRecord(record, db.NextFreeRecordNumber());
    };
    for (int i = 0; i < count; ++i)
        add(i);
    db.FlushHeader();
    if (!interruptedFlush) {
        db.Close();
        return path;
    }
    // The process dies in the middle of a flush: its journal stays.
    for (int i = count; i < count + 60; ++i)
        add(i);
    DBDatabaseTestAccess::KeyFileOf(db).FlushHeader();
    DBDatabaseTestAccess::DataFile(db).FlushHeader();
    db.Abort();
    return path;
}

fs::path Reproducer(const fs::path& folder, const std::string& name)
{
    const std::string command = "tar -xJf '" +
                                (test::DataDir() / "damaged" / (name + ".tar.xz")).string() +
                                "' -C '" + folder.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return folder / name / "refs.qdt";
}

struct DamageCase {
    const char* what;
    std::function<fs::path(const fs::path& folder)> make;
};

const DamageCase kCases[] = {
    {"reported: a zeroed data page",
     [](const fs::path& f) { return Reproducer(f, "zeroed-data-page"); }},
    {"reported: a cut journal",
     [](const fs::path& f) { return Reproducer(f, "journal-truncated"); }},
    {"zeroed data pages",
     [](const fs::path& f) {
         const fs::path db = MakeDatabase(f, 400);
         EachPage(db, kDataPage, [](uint8_t* page) { std::fill(page, page + kDataPage, 0); });
         return db;
     }},
    {"flipped data pages",
     [](const fs::path& f) {
         const fs::path db = MakeDatabase(f, 400);
         EachPage(db, kDataPage, [](uint8_t* page) { page[0] ^= 0x5A, page[7] ^= 0xFF; });
         return db;
     }},
    {"cut data file",
     [](const fs::path& f) {
         const fs::path db = MakeDatabase(f, 400);
         Cut(db);
         return db;
     }},
    {"zeroed key file slots",
     [](const fs::path& f) {
         const fs::path db = MakeDatabase(f, 400);
         EachPage(fs::path(db).replace_extension(".qdx"), kKeySlot,
                  [](uint8_t* slot) { std::fill(slot, slot + kKeySlot, 0); });
         return db;
     }},
    {"flipped key file slots",
     [](const fs::path& f) {
         const fs::path db = MakeDatabase(f, 400);
         EachPage(fs::path(db).replace_extension(".qdx"), kKeySlot,
                  [](uint8_t* slot) { slot[0] ^= 0x5A, slot[40] ^= 0xFF; });
         return db;
     }},
    {"cut key file",
     [](const fs::path& f) {
         const fs::path db = MakeDatabase(f, 400);
         Cut(fs::path(db).replace_extension(".qdx"));
         return db;
     }},
    {"flipped journal",
     [](const fs::path& f) {
         const fs::path db = MakeDatabase(f, 200, true);
         const fs::path journal = JournalPathFor(db);
         Bytes bytes = Read(journal);
         bytes.at(bytes.size() / 2) ^= 0x40;
         Write(journal, bytes);
         return db;
     }},
    {"cut journal",
     [](const fs::path& f) {
         const fs::path db = MakeDatabase(f, 200, true);
         const fs::path journal = JournalPathFor(db);
         fs::resize_file(journal, fs::file_size(journal) * 2 / 3);
         return db;
     }},
};

// A box that says the database is damaged (IDS_DATABASE_DAMAGED, also the end of the journal's
// IDS_JOURNAL_DAMAGED), or the key file question that offers to rebuild it (IDS_KEY_FILE_DAMAGED).
bool SaysDamaged(const test::AccessibilityTree::Box& box)
{
    const std::string damaged = LoadResourceString(4100);
    const std::string keyFile = LoadResourceString(4197);
    const std::string keyStart = keyFile.substr(0, keyFile.find("%1"));
    for (const std::string& text : box.texts)
        if (text.find(damaged) != std::string::npos || text.rfind(keyStart, 0) == 0)
            return true;
    return false;
}

class DamagedDatabase : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedDatabase, TheProgramSaysSoAndGoesOn)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "no X display: run the UI tests under xvfb-run";
    XSetErrorHandler(test::IgnoreXErrors);
    test::AccessibilityTree tree;
    ASSERT_TRUE(tree.IsConnected()) << "no accessibility bus: run under dbus-run-session";

    test::ProgramEnvironment env;
    const fs::path db = GetParam().make(env.files.Path());
    const pid_t pid = test::StartProgram(QX_PROGRAM_PATH, {db.string()});
    ASSERT_GT(pid, 0);
    test::StartedProgram program(pid);
    const auto alive = [&] { return program.Alive(); };

    // Up to a minute for the message; every box on the way is answered with its last button
    // (OK, or Cancel for a question).
    bool shown = false;
    for (int i = 0; i < 600 && alive() && !shown; ++i) {
        for (auto& box : tree.Dialogs()) {
            shown = shown || SaysDamaged(box);
            if (!box.buttons.empty())
                tree.Press(box.buttons.back().second);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(shown) << GetParam().what << ": no damage message";
    // Still there a while later, answering any further box.
    for (int i = 0; i < 30 && alive(); ++i) {
        for (auto& box : tree.Dialogs())
            if (!box.buttons.empty())
                tree.Press(box.buttons.back().second);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(alive()) << GetParam().what << ": the program ended with " << *program.exitCode;

    const std::optional<Window> frame = test::WaitForWindow(display, "Quillex 5", pid);
    if (frame)
        test::SendDeleteWindow(display, *frame);
    for (int i = 0; i < 600 && alive(); ++i) {
        for (auto& box : tree.Dialogs())
            if (!box.buttons.empty())
                tree.Press(box.buttons.back().second);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!program.exitCode)
        test::Kill(pid);
    XCloseDisplay(display);
    EXPECT_EQ(program.exitCode, std::optional<int>(0)) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedDatabase, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DamageCase>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

} // namespace
} // namespace qx
