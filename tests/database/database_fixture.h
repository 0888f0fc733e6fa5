// Test helpers for DBDatabase: a scratch folder and settings store, a scripted prompt, a
// rebuilder that records what it was asked, and short ways to create and open databases.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "database/db_database.h"
#include "database/db_open_command.h"
#include "database/record.h"
#include "foundation/transfer/object_variant.h"
#include "platform/prompt.h"
#include "tests/database/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace qx::test {

// Records the passes asked for; key files are rebuilt with the default (RecreateKeyFile, a
// KeyFileRebuild).
class RecordingRebuilder : public DatabaseRebuilder {
public:
    RecordingRebuilder() : m_previous(SetDatabaseRebuilder(this)) {}
    ~RecordingRebuilder() override { SetDatabaseRebuilder(m_previous); }
    void RebuildDatabase(const std::filesystem::path& path, unsigned captionId,
                         bool conversion) override
    {
        conversions.push_back({path, captionId, conversion});
    }
    void RebuildKeyFile(DBDatabase& database, unsigned captionId) override
    {
        keyFileCaptions.push_back(captionId);
        database.RecreateKeyFile(captionId);
    }
    struct Conversion {
        std::filesystem::path path;
        unsigned captionId;
        bool conversion;
    };
    std::vector<Conversion> conversions;
    std::vector<unsigned> keyFileCaptions;

private:
    DatabaseRebuilder* m_previous;
};

constexpr unsigned kCreateFlags = CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive;
constexpr unsigned kWriteFlags = CFile::modeReadWrite | CFile::shareExclusive;
constexpr unsigned kReadFlags = CFile::modeRead | CFile::shareDenyWrite;

// The archive image of every record of an open database, by number.
inline std::map<int32_t, VariantBlob> RecordImages(DBDatabase& database)
{
    std::map<int32_t, VariantBlob> images;
    const RecordSet& all = database.GetAllRecords();
    for (int32_t n = all.NextMember(-1); n >= 0; n = all.NextMember(n)) {
        DBRecord record;
        database.ReadRecord(record, n);
        images[n] = ObjectToVariant(record);
    }
    return images;
}

struct DatabaseFixture : ::testing::Test {
    DatabaseFixture() : m_previousClock(SetRecordClock([] { return 0x5F000000u; })) {}
    ~DatabaseFixture() override { SetRecordClock(m_previousClock); }

    void Open(DBDatabase& db, unsigned flags, const std::filesystem::path& at = {})
    {
        db.SetPath(at.empty() ? path : at);
        CFileException error;
        ASSERT_TRUE(OpenDatabase(db, flags, &error)) << error.GetErrorMessage();
    }
    // Adds a record with the ID under the next free number; answers the number.
    int32_t AddRecord(DBDatabase& db, const std::string& id, const std::string& title = "A title")
    {
        DBRecord record;
        record.SetRecordIdText(id);
        record.SetField(4, CStyledString(title));
        const int32_t number = db.NextFreeRecordNumber();
        db.AddRecord(record, number);
        return number;
    }
    std::string ReadId(DBDatabase& db, int32_t number)
    {
        DBRecord record;
        db.ReadRecord(record, number);
        return record.GetRecordIdText();
    }
    std::filesystem::path KeyPath() const
    {
        auto key = path;
        return key.replace_extension(".qdx");
    }

    ScopedConfigDir config;
    TempDir dir;
    std::filesystem::path path = dir.File("refs.qdt");
    ScriptedPrompt prompt;
    RecordingRebuilder rebuilder;

private:
    RecordClock m_previousClock;
};

} // namespace qx::test
