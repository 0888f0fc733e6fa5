// Test helpers for the import sinks: application services over one fixture document, and
// DBRecord archive images as a client sends them.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "database/db_document.h"
#include "database/fields/workform_list.h"
#include "database/record.h"
#include "exchange/import/application_services.h"
#include "foundation/transfer/object_variant.h"
#include "platform/docview/view.h"
#include "tests/database/db_document_fixture.h"

namespace qx::test {

// Answers the fixture's document for every path and records the paths asked for.
struct FakeServices : ApplicationServices {
    DBDocument* OpenDatabase(const std::filesystem::path& path) override
    {
        opened.push_back(path);
        return doc;
    }
    bool DiscardDuplicatesAllowed() override { return discardAllowed; }
    const WorkformList& GetWorkforms() override { return workforms; }

    DBDocument* doc = nullptr;
    bool discardAllowed = false;
    WorkformList workforms{7};
    std::vector<std::filesystem::path> opened;
};

struct HintView : CView {
    void OnUpdate(CView*, uint32_t hint, CObject*) override { hints.push_back(hint); }
    std::vector<uint32_t> hints;
};

// A document on a new database, its services and a view that records hints.
struct ImportFixture : DocumentFixture {
    ImportFixture()
    {
        services.doc = doc.get();
        doc->AddView(&view);
    }
    ~ImportFixture() override
    {
        if (doc)
            doc->RemoveView(&view);
    }
    int32_t RecordCount() { return db().GetAllRecords().Count(); }
    std::unique_ptr<DBRecord> Stored(int32_t number)
    {
        auto record = std::make_unique<DBRecord>();
        db().ReadRecord(*record, number);
        return record;
    }
    // Every record of the database, in record-number order.
    std::vector<std::unique_ptr<DBRecord>> StoredRecords()
    {
        std::vector<std::unique_ptr<DBRecord>> records;
        const RecordSet& all = db().GetAllRecords();
        for (int32_t n = all.NextMember(-1); n >= 0; n = all.NextMember(n))
            records.push_back(Stored(n));
        return records;
    }

    FakeServices services;
    HintView view;
};

// The archive image of a free record with the ID text, workform 0 and the given fields.
inline VariantBlob RecordImage(const std::string& id,
                               const std::vector<std::pair<int, std::string>>& fields)
{
    DBRecord record;
    record.SetWorkform(0);
    record.SetRecordIdText(id);
    for (const auto& [n, text] : fields)
        record.SetField(n, CStyledString(text));
    return ObjectToVariant(record);
}

} // namespace qx::test
