// Every path that stores records tells the user that the database has reached its format's
// end, naming the file, when the key file is brought near a small fake limit; none shows the
// generic write error, and every record stored before is kept.
#include <gtest/gtest.h>

#include <functional>

#include "database/global_edit/global_edit_commands.h"
#include "database/global_edit/global_edit_operations.h"
#include "database/storage/file_capacity.h"
#include "exchange/import/record_importer.h"
#include "exchange/tagged/import_record_sink.h"
#include "exchange/tagged/imported_record.h"
#include "resources/strings_database_document.h"
#include "resources/strings_global_edit.h"
#include "tests/database/db_database_test_access.h"
#include "tests/exchange/import_test_support.h"

namespace qx {
namespace {

// The records are added while there is still room, and their IDs run from "1" to "6".
constexpr int kStored = 6;

// A document with a few stored records and a key file that has too little room left for another
// change.
struct CapacityMessageTest : test::ImportFixture {
    CapacityMessageTest()
    {
        stored = AddRecords(kStored);
        // Room for less than two changes once the pages are written back: the next change is
        // refused before it starts.
        DBDatabaseTestAccess::SetCapacityMargins(db(), {uint64_t{1} << 20, uint64_t{64} << 10});
        KeyFile& keys = DBDatabaseTestAccess::KeyFileOf(db());
        // Cached pages may still need slots when they are written back, so the limit allows one
        // slot for each beyond the present end. Only 100 KiB (100 << 10 = 102400 bytes) is left
        // after that, far below the 1 MiB margin set above.
        keys.SetSizeLimit(keys.SlotsEnd() + keys.CachedPageCount() * kCompressedSlotSize +
                          (uint64_t{100} << 10));
    }
    // A new record of the document, filled and saved as the record window saves it.
    bool SaveNew(int32_t number = kNewRecordNumber)
    {
        DBRecord record(doc.get());
        if (!record.InitNewRecord())
            return false;
        record.SetRecordIdText("new");
        record.SetField(4, CStyledString("A new title"));
        // Without a number the record takes the way of an ordinary new record; with one it is
        // saved under the number the caller chose, as a rebuild does to keep the numbers.
        return number == kNewRecordNumber ? record.SaveRecord(number, 0)
                                          : record.SaveAsNewRecord(number);
    }

    // Record numbers in the order of adding, so stored[i] has the ID i + 1.
    std::vector<int32_t> stored;
};

TEST_F(CapacityMessageTest, EveryPathShowsTheCapacityMessageAndKeepsTheRecords)
{
    // Each path makes one attempt and checks its own refusal; the messages and the state of the
    // database are checked in the loop, alike for all.
    struct Path {
        const char* name;
        std::function<void(CapacityMessageTest&)> run;
    };
    const Path paths[] = {
        {"save of a new record", [](CapacityMessageTest& t) { EXPECT_FALSE(t.SaveNew()); }},
        {"save of a changed record",
         [](CapacityMessageTest& t) {
             DBRecord* record = t.doc->OpenRecord(t.stored[1], false);
             ASSERT_NE(record, nullptr);
             record->SetField(4, CStyledString("Changed"));
             EXPECT_FALSE(record->SaveRecord(record->GetRecordNumber(), 0));
             // The refused change is given up and the record closed, so the next path does not
             // meet an open, modified record.
             record->SetModifiedFlag(false);
             record->OnCloseDocument();
         }},
        {"rebuild's record copy",
         [](CapacityMessageTest& t) { EXPECT_FALSE(t.SaveNew(t.db().NextFreeRecordNumber())); }},
        {"import",
         [](CapacityMessageTest& t) {
             RecordImporter importer(t.services);
             importer.Attach(t.doc.get());
             const auto result = importer.Add(
                 [](DBRecord& record) { record.SetField(4, CStyledString("Imported")); });
             EXPECT_EQ(result.outcome, RecordImporter::Outcome::Failed);
         }},
        {"tagged transfer",
         [](CapacityMessageTest& t) {
             const auto sink = MakeDocumentImportSink(t.doc.get());
             ImportedRecord imported;
             imported.recordId = "tagged";
             imported.fields[3] = CStyledString("Transferred");
             int32_t number = 0;
             EXPECT_FALSE(sink->AddRecord(imported, number));
         }},
        {"paste",
         [](CapacityMessageTest& t) {
             RecordSet receiving;
             RecordSet copied;
             copied.Add(t.stored[0]);
             EXPECT_FALSE(
                 t.doc->Records().CopyRecordsFrom(t.path, copied, receiving, IDS_COPYING_MARKED));
             // The set of received records must not name one whose copy was refused.
             EXPECT_EQ(receiving.Count(), 0);
         }},
        {"global edit",
         [](CapacityMessageTest& t) {
             GlobalEditSettings settings;
             settings.fields.Set(4);
             settings.text = "Edited";
             settings.mode = GlobalEditMode::replaceField;
             // All stored records are in the pass, and none may count as changed when the write is
             // refused.
             const RecordSet all(t.db().GetAllRecords());
             GlobalEditOperation pass(t.doc.get(), &all, settings, TheWorkformList());
             EXPECT_FALSE(pass.Run(true, IDS_SCANNING_DATABASE));
             EXPECT_EQ(pass.GetChangedCount(), 0);
         }},
    };
    // The paths run in turn on one database, so each refusal has to leave it usable and unchanged
    // for the next.
    for (const Path& path : paths) {
        SCOPED_TRACE(path.name);
        // Otherwise a message left by the path before could pass for this one's.
        prompt.Clear();
        path.run(*this);
        const std::vector<std::string> shown = ShownTexts();
        ASSERT_FALSE(shown.empty());
        // One and the same text must hold both the capacity wording and "refs.qdx", the key file
        // whose size was limited; other messages may be shown beside it.
        bool named = false;
        for (const std::string& text : shown) {
            EXPECT_EQ(text.find("An error occurred while writing"), std::string::npos) << text;
            named = named || (text.find("largest size its format allows") != std::string::npos &&
                              text.find("refs.qdx") != std::string::npos);
        }
        EXPECT_TRUE(named) << ::testing::PrintToString(shown);
        // Refusing a change for lack of room is not a failed write. No failure may stay recorded
        // in the database.
        EXPECT_EQ(DBDatabaseTestAccess::WriteFailure(db()), nullptr);
        EXPECT_EQ(RecordCount(), kStored);
        // A full database still shows its own records.
        for (int i = 0; i < kStored; ++i)
            EXPECT_EQ(Stored(stored[i])->GetRecordIdText(), std::to_string(i + 1));
    }
}

} // namespace
} // namespace qx
