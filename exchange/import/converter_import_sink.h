// ConverterImportSink: the sink through which a converter library (converter_library.h in
// app/) stores the records of a foreign database. The library calls, in this order:
// OpenDatabase once, SetOptions once, AddRecord per record, Finish once. The virtual
// operations below are the contract with such libraries: their order must not change.
//
// A converter library is outside code: a call before a database is attached answers 0, and
// every error is reported here and answered as 0, never thrown into the library.
#pragma once

#include <cstdint>
#include <filesystem>

#include "exchange/import/record_importer.h"

namespace qx {

class CStyledString;

// One record as a converter library hands it over.
class ConverterRecord {
public:
    virtual int16_t GetWorkformId() const = 0;
    virtual int32_t GetRecordIdNumber() const = 0;
    // The record ID text; empty (never null) when the record has none.
    virtual const char* GetRecordIdText() const = 0;
    // Field n, 1 to 45.
    virtual const CStyledString& GetField(int n) const = 0;

protected:
    ~ConverterRecord() = default;
};

class ConverterImportSink {
public:
    explicit ConverterImportSink(ApplicationServices& services);
    virtual ~ConverterImportSink();

    // Attaches the database document of the path (created when missing; one open read-only is
    // refused) in place of the one attached before: 1, or 0 (reported) when none results.
    virtual int OpenDatabase(const char* path);
    // Discard and mark flags (non-zero: asked). 1; 0 without a database.
    virtual int SetOptions(int discardDuplicates, int markImported);
    // Stores the record: 1 when saved or discarded as a duplicate (*recordNumber is then the
    // new record's number, -1 for a discarded duplicate), 0 when refused or not saved, or
    // without a database. `recordNumber` may be null.
    virtual int AddRecord(const ConverterRecord& record, int32_t* recordNumber);
    // Commits the database and tells its views: 1; 0 when the commit failed (reported) or
    // without a database.
    virtual int Finish();

    // The sink's document (null before OpenDatabase), for the code that opened the library.
    DBDocument* GetDocument() const { return m_importer.GetDocument(); }

private:
    RecordImporter m_importer;
};

} // namespace qx
