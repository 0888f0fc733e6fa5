// Test helpers for delimited export and import: a database document with three workforms of
// its own (a built-in id, and ids of 20 and more), records added through the import path, and
// the export of the marked records into a string.
#pragma once

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "exchange/delimited/delimited_export.h"
#include "exchange/import/record_importer.h"
#include "tests/exchange/import_test_support.h"

namespace qx::test {

using FieldTexts = std::vector<std::pair<int, std::string>>;

struct DelimitedFixture : ImportFixture {
    DelimitedFixture()
    {
        importer.Attach(doc.get());
        AddWorkform("Book", 0, {{1, "Author"}, {2, "Year"}, {4, "Title"}});
        AddWorkform("Journal Article", 30,
                    {{1, "Author"}, {4, "Title"}, {10, "Journal"}, {38, "Notes"}});
        FieldTexts report;
        for (int n = 1; n <= 12; ++n)
            report.emplace_back(n, n == 3 ? "Size \"cm\"" : "Label " + std::to_string(n));
        AddWorkform("Report", 31, report);
    }

    void AddWorkform(const std::string& name, int16_t id, const FieldTexts& labels)
    {
        WorkformLabels all;
        FieldSet used;
        for (const auto& [n, label] : labels) {
            all[static_cast<std::size_t>(n - 1)] = label;
            used.Set(n);
        }
        services.workforms.Add(
            std::make_unique<WorkformDefinition>(name, id, used, all, name + ".qwf"));
    }

    // A new record, marked; answers its number.
    int32_t Add(int16_t workform, const std::string& id, const FieldTexts& fields)
    {
        const RecordImporter::Result result = importer.Add([&](DBRecord& record) {
            record.SetWorkform(workform);
            record.SetRecordIdText(id);
            for (const auto& [n, text] : fields)
                record.SetField(n, CStyledString(text));
        });
        EXPECT_EQ(result.outcome, RecordImporter::Outcome::Saved);
        db().MarkRecord(result.recordNumber);
        return result.recordNumber;
    }

    std::string Export(const DelimitedFormat& format, const DelimitedExportOptions& options = {})
    {
        std::ostringstream out;
        DelimitedExportWriter writer(doc.get(), &db().GetMarkedRecords(), out, services.workforms);
        writer.SetFormat(format, options);
        EXPECT_TRUE(writer.Run(false));
        return out.str();
    }

    RecordImporter importer{services};
};

} // namespace qx::test
