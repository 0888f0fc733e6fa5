// Opens arbitrary bytes as the data file of a database (beside a sound key file), answering
// every prompt with Cancel, then reads its records and groups, changes a few and closes it.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "database/db_database.h"
#include "database/db_open_command.h"
#include "platform/prompt.h"

namespace {

using namespace qx;

class CancelEverything : public PromptService {
public:
    int Show(const std::string&, unsigned, unsigned) override { return IDCANCEL; }
};

// The process id in the name keeps fuzzers running side by side off each other's files.
std::string TempBase()
{
    return (std::filesystem::temp_directory_path() /
            ("qx_fuzz_database_" + std::to_string(getpid())))
        .string();
}

// The key file of a new, empty database.
const std::vector<char>& SoundKeyFile()
{
    // Built once, on the first call, by creating an empty database and reading its key file back.
    // The caller has to set the prompt service first, since creating the database may ask
    // something. If no key file appears, the bytes stay empty.
    static const std::vector<char> bytes = [] {
        const std::string base = TempBase() + "_key";
        {
            // The inner block destroys the database before its key file is read and removed.
            DBDatabase db;
            db.SetPath(base + ".qdt");
            CFileException error;
            if (OpenDatabase(db, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive,
                             &error))
                db.Close();
        }
        std::ifstream in(base + ".qdx", std::ios::binary);
        std::vector<char> key{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::remove((base + ".qdt").c_str());
        std::remove((base + ".qdx").c_str());
        return key;
    }();
    return bytes;
}

// Reads first, then changes, so the reading sees the input as it was given. Exceptions are left to
// the caller, which aborts the database.
void Exercise(DBDatabase& db)
{
    DBRecord record;
    int read = 0;
    // Starting from -1 asks for the first member, and a negative number ends the list. The bound
    // of 200 keeps a huge record set from stalling a run.
    for (int32_t n = db.GetAllRecords().NextMember(-1); n >= 0 && read < 200;
         n = db.GetAllRecords().NextMember(n), ++read)
        db.ReadRecord(record, n);
    std::vector<std::string> names;
    db.GetGroupNames(names, 50);
    db.GroupExists("Reading");
    db.NextRecordId();
    if (RecordSet* group = db.CreateGroup("Fuzzed")) {
        group->Add(3);
        db.SaveGroup(*group);
        db.RenameGroup(*group, "Another");
    }
    DBRecord added;
    added.SetRecordIdText("77");
    added.SetField(4, CStyledString("Title"));
    // The same number serves to add and then delete, so the new record goes through its whole
    // life.
    const int32_t number = db.NextFreeRecordNumber();
    db.AddRecord(added, number);
    db.UpdateRecord(added);
    db.DeleteRecord(number);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CancelEverything prompts;
    SetPromptService(&prompts);
    const std::vector<char>& key = SoundKeyFile();
    const std::string base = TempBase();
    {
        // Both streams must be closed, and so flushed, before OpenDatabase reads the files; the
        // block ends their lifetime. The key file is written again each run because Exercise may
        // have changed it.
        std::ofstream out(base + ".qdt", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        std::ofstream(base + ".qdx", std::ios::binary)
            .write(key.data(), static_cast<std::streamsize>(key.size()));
    }
    try {
        DBDatabase db;
        db.SetPath(base + ".qdt");
        CFileException error;
        // Abort needs the database alive, so this try sits inside its scope. The outer one takes
        // what is thrown outside it, including by Abort.
        try {
            if (OpenDatabase(db, CFile::modeReadWrite | CFile::shareExclusive, &error)) {
                Exercise(db);
                db.Close();
            }
        } catch (const CException&) {
            db.Abort();
        }
    } catch (const CException&) {
    }
    SetPromptService(nullptr);
    std::remove((base + ".qdt").c_str());
    std::remove((base + ".qdx").c_str());
    return 0;
}
