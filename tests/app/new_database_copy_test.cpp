// Every command that writes a new database file under a name the user chose: a full disk at
// any write or a power cut at any change leaves under that name either nothing (a database
// that stood there, unchanged) or the whole copy.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <random>

#include "app/internet_search/inet_search_doc.h"
#include "database/db_file_set.h"
#include "database/document_records.h"
#include "database/record.h"
#include "exchange/convert/earlier_database_conversion.h"
#include "foundation/transfer/object_variant.h"
#include "platform/docview/doc_host.h"
#include "tests/database/db_document_fixture.h"
#include "tests/exchange/earlier_database_bytes.h"
#include "tests/support/full_disk.h"
#include "tests/support/power_loss_disk.h"

namespace qx {
namespace {

namespace fs = std::filesystem;
using Images = std::map<int32_t, VariantBlob>;

// Answers the Save As dialog with `answer`.
struct SaveAsHost : test::CountingHost {
    bool PromptFileName(fs::path& name, unsigned, bool, CDocTemplate*) override
    {
        name = answer;
        return true;
    }
    fs::path answer;
};

struct ConversionSteps : EarlierConversionSteps {
    std::optional<fs::path> ChooseTarget(const fs::path&, const std::string&) override
    {
        return target;
    }
    bool ChooseWorkformRemap(WorkformRemapMap&) override { return true; }
    bool ShowDocument(DBDocument&) override { return false; } // closed once released
    fs::path target;
};

struct Command {
    const char* name;
    bool mayReplace; // a database standing under the name is replaced, not added to
    std::function<void(const fs::path& target)> run;
};

// The source database "refs.qdt" (every record marked), an earlier block database beside it,
// and search results; the copies go to the folder "out".
struct NewDatabaseCopyTest : test::DocumentFixture {
    NewDatabaseCopyTest()
    {
        SetDocViewHost(&saveHost);
        for (int i = 0; i < kRecords; ++i) {
            const int32_t number = AddRecord(db(), std::to_string(i + 1),
                                             "Title " + std::string(80 + i * 7 % 200, 'x'));
            db().MarkRecord(number);
        }
        db().FlushHeader();
        doc->OnCloseDocument();
        doc.reset();

        test::Format20File old;
        for (int i = 1; i <= kRecords; ++i)
            old.Add(test::Format20File::Stream(
                1, static_cast<uint32_t>(i),
                test::TaggedFields({{4, "Old " + std::string(100 + i * 11 % 300, 'o')}})));
        test::WriteBytes(earlier, old.bytes);
        test::WriteBytes(dir.File("OLD.QMT"), test::SettingsFile().bytes);

        results = std::make_unique<CInetSearchDoc>("PubMed Search");
        results->m_bAutoDelete = false;
        EXPECT_TRUE(results->OpenTemporaryDatabase());
        for (int i = 1; i <= kRecords; ++i)
            AddRecord(results->GetDatabase(), std::to_string(i), "Retrieved " + std::to_string(i));
        results->GetDatabase().FlushHeader();
        SearchDialogsSlot().Install({[] { return IDNO; },
                                     [this](fs::path& target) {
                                         target = saveHost.answer;
                                         return true;
                                     }});
        fs::create_directories(out);
    }
    ~NewDatabaseCopyTest() override
    {
        SearchDialogsSlot().Install({[] { return IDNO; }, [](fs::path&) { return false; }});
        results->OnCloseDocument();
        SetDocViewHost(&host);
    }

    // The source as the user has it open: read and written in a window of its own.
    std::unique_ptr<DBDocument> OpenSource()
    {
        auto source = std::make_unique<DBDocument>();
        source->m_bAutoDelete = false;
        EXPECT_TRUE(source->OpenFile(path, 0));
        source->SetPathName(path, false);
        return source;
    }
    std::vector<Command> Commands()
    {
        return {
            {"Convert an earlier database", true,
             [this](const fs::path& target) {
                 conversion.target = target;
                 prompt.Answer({IDYES});
                 ConvertEarlierDatabase(earlier, conversion);
             }},
            {"Save As", true,
             [this](const fs::path& target) {
                 const auto source = OpenSource();
                 source->DoSave(target);
                 source->OnCloseDocument();
             }},
            {"Save (search results)", true,
             [this](const fs::path& target) {
                 saveHost.answer = target;
                 results->DoSave({});
             }},
            {"Copy Marked Records", false,
             [this](const fs::path& target) {
                 const auto source = OpenSource();
                 source->Records().CopyMarkedRecordsTo(target);
                 source->OnCloseDocument();
             }},
            {"Save Results (search results)", false,
             [this](const fs::path& target) {
                 saveHost.answer = target;
                 results->SaveResultsAs();
             }},
        };
    }
    // Runs the command, taking the failures it may end with as its caller would.
    static void Run(const Command& command, const fs::path& target)
    {
        try {
            command.run(target);
        } catch (const std::exception&) {
        }
    }

    // The records of the database at `at`, opened as the program opens it (a journal left
    // by a cut rolled back), with no question or message; none when it does not open.
    Images ImagesOf(const fs::path& at)
    {
        ScriptedPrompt quiet;
        const size_t rebuilds = rebuilder.keyFileCaptions.size();
        Images images;
        try {
            DBDatabase database;
            database.SetPath(at);
            CFileException error;
            if (!OpenDatabase(database, test::kWriteFlags, &error))
                return images;
            images = test::RecordImages(database);
            database.Close();
        } catch (const std::exception&) {
            images.clear();
        }
        EXPECT_TRUE(quiet.Shown().empty()) << at;
        EXPECT_EQ(rebuilder.keyFileCaptions.size(), rebuilds) << "a damaged key file at " << at;
        return images;
    }
    void RemoveDatabase(const fs::path& at)
    {
        const DBFileSet files = DBFileSet::New(at);
        for (const fs::path& file : {files.data, files.key, files.journal})
            fs::remove(file);
    }
    // A write of the copy while it is made: in the chosen folder, to a file other than those of
    // the chosen name (a command that wrote there straight would count none; the reopening of
    // a copy that took the name writes there too).
    bool OfTheCopy(const fs::path& file) const
    {
        return file.parent_path().lexically_normal() == out.lexically_normal() &&
               file.filename().string().rfind(target.stem().string() + ".", 0) != 0;
    }

    static constexpr int kRecords = 60;
    fs::path earlier = dir.File("OLD.DAT");
    fs::path out = dir.File("out");
    fs::path target = dir.File("out/Chosen.qdt");
    SaveAsHost saveHost;
    ConversionSteps conversion;
    std::unique_ptr<CInetSearchDoc> results;
    test::ScriptedProgressFactory progress;
};

// The disk fills at a write of the copy: nothing stands under the chosen name, or the
// database that stood there stands unchanged.
TEST_F(NewDatabaseCopyTest, AFullDiskLeavesNothingUnderTheChosenName)
{
    for (const Command& command : Commands()) {
        SCOPED_TRACE(command.name);
        RemoveDatabase(target);
        long writes = 0;
        {
            test::FullDisk counting(-1, [this](const fs::path& f) { return OfTheCopy(f); });
            Run(command, target);
            writes = counting.Writes();
        }
        ASSERT_TRUE(fs::exists(target));
        const size_t records = ImagesOf(target).size();
        EXPECT_GE(records, static_cast<size_t>(kRecords));
        ASSERT_GE(writes, 4);
        const fs::path key = DBFileSet::New(target).key;
        const auto before = test::ReadBytes(target), beforeKey = test::ReadBytes(key);
        for (const bool replacing : {true, false}) {
            if (replacing && !command.mayReplace)
                continue;
            if (!replacing)
                RemoveDatabase(target);
            for (const long room : {0L, 1L, writes / 3, writes * 2 / 3, writes - 1}) {
                SCOPED_TRACE((replacing ? "replacing, room " : "room ") + std::to_string(room));
                {
                    test::FullDisk full(room, [this](const fs::path& f) { return OfTheCopy(f); });
                    Run(command, target);
                }
                if (replacing) {
                    EXPECT_EQ(test::ReadBytes(target), before);
                    EXPECT_EQ(test::ReadBytes(key), beforeKey);
                } else {
                    EXPECT_FALSE(fs::exists(target));
                    EXPECT_FALSE(fs::exists(key));
                }
                // What the failed copy wrote went with it.
                EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()),
                          replacing ? 2 : 0);
            }
        }
    }
}

// The power goes at a change drawn over a whole copy, the disk of the chosen folder kept as
// the loss may leave it: the chosen name holds nothing or the whole copy.
TEST_F(NewDatabaseCopyTest, APowerCutLeavesNothingOrTheWholeCopy)
{
    std::mt19937 random(5);
    for (const Command& command : Commands()) {
        SCOPED_TRACE(command.name);
        RemoveDatabase(target);
        uint64_t changes = 0;
        {
            test::PowerLossDisk counter(0, 1, out);
            Run(command, target);
            changes = counter.Changes();
        }
        const Images whole = ImagesOf(target);
        ASSERT_GE(whole.size(), static_cast<size_t>(kRecords));
        ASSERT_GE(changes, 4u);
        int wholeCopies = 0;
        for (int round = 0; round < 12; ++round) {
            RemoveDatabase(target);
            // Every fourth round loses the power just after the command ended.
            const uint64_t cut = round % 4 == 3 ? changes + 1 : 1 + random() % changes;
            SCOPED_TRACE("cut at change " + std::to_string(cut) + " of " + std::to_string(changes));
            {
                test::PowerLossDisk disk(cut, random(), out);
                try {
                    Run(command, target);
                } catch (const test::PowerCut&) {
                }
                disk.Materialize();
            }
            if (fs::exists(target)) {
                ++wholeCopies;
                EXPECT_EQ(ImagesOf(target), whole);
            } else {
                EXPECT_FALSE(fs::exists(DBFileSet::New(target).key));
            }
        }
        EXPECT_GT(wholeCopies, 0);
    }
}

} // namespace
} // namespace qx
