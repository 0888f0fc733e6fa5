// TaggedImportSink: what the tagged-file transfer engine and the record text converter need of
// the import sink that stores their records. The document sink stores through the program's
// RecordImporter, with its options, duplicate rule, marking and length limits.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

namespace qx {

class DBDocument;
struct ImportedRecord;

class TaggedImportSink {
public:
    virtual ~TaggedImportSink() = default;
    // Attaches the database of the path (created when missing; a database open read-only is
    // refused); false after a reported failure.
    virtual bool OpenDatabase(const std::filesystem::path& path) = 0;
    // Discarding needs the user's "Discard Duplicates" setting too; marking empties the
    // marked set first. False when no database is attached.
    virtual bool SetOptions(bool discardDuplicates, bool markImported) = 0;
    // Stores the record as a new one. True when it was saved (`recordNumber` its number) or
    // discarded as a duplicate (`recordNumber` -1); false when no database is attached or
    // saving failed (the record reported its own error).
    virtual bool AddRecord(const ImportedRecord& record, int32_t& recordNumber) = 0;
    // What readies a built record for AddRecord on the thread that built it, from the database
    // as it is now (after SetOptions); null when nothing is to be done ahead.
    virtual std::function<void(ImportedRecord&)> MakePreparer() { return {}; }
    // Writes the database header and tells the views the records changed; false without a
    // database or when the write failed (reported).
    virtual bool Finish() = 0;
};

// A sink over database documents opened by path, or over `document` when given.
std::unique_ptr<TaggedImportSink> MakeDocumentImportSink(DBDocument* document = nullptr);

} // namespace qx
