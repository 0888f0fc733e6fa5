// Benchmark helper: a new database file filled with generated references, every index kept,
// the way a user's database grows one added record at a time.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/refgen/reference_generator.h"
#include "database/db_database.h"

namespace qx::bench {

inline void FillRecord(DBRecord& record, const GeneratedReference& ref)
{
    record.SetRecordIdText(std::to_string(ref.id * 10));
    record.SetWorkform(static_cast<int16_t>(ref.type));
    record.SetField(1, CStyledString(Join(ref.authors, "\r\n")));
    record.SetField(4, CStyledString(ref.title));
    record.SetField(10, CStyledString(ref.container));
    record.SetField(20, CStyledString(ref.year));
    record.SetField(25, CStyledString(ref.abstract));
    record.SetField(45, CStyledString(Join(ref.keywords, "\r\n")));
}

// Creates the database at `path` with one record per reference, filled by `fill`, and closes
// it; false (after a line on stderr) when it cannot be created.
inline bool BuildGeneratedDatabase(const std::filesystem::path& path,
                                   const std::vector<GeneratedReference>& refs,
                                   void (*fill)(DBRecord&, const GeneratedReference&) = FillRecord)
{
    DBDatabase db;
    db.SetPath(path);
    CFileException error;
    if (!db.OpenFile(CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &error)) {
        std::fprintf(stderr, "cannot create %s\n", path.c_str());
        return false;
    }
    for (const auto& ref : refs) {
        DBRecord fresh;
        fill(fresh, ref);
        db.AddRecord(fresh, db.NextFreeRecordNumber());
    }
    db.Close();
    return true;
}

} // namespace qx::bench
