// The values the word-processor link passes to its clients as archive images (byte-array
// variants, object_variant.h). All numbers little-endian; counts and texts in the archive's
// count and string forms (archive.h); styled texts in the styled-string form
// (styled_string_archive.h).
//
// | value                  | archive                                                        |
// |------------------------|----------------------------------------------------------------|
// | CitationReference      | i32 record number (-1 empty), text: the database file's path   |
// | MatchedRecord          | reference, styled record ID, author, title, date               |
// | MatchedRecordArray     | u16 flag (1: a database gave more than 500 hits), count, items |
// | CitationReferenceArray | count, items                                                   |
//
// Images from clients are outside input: the archive bounds every count and length by the
// bytes present, and a damaged image raises the archive's exception with nothing half-read
// kept by the caller.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/styled_string.h"
#include "platform/object.h"

namespace qx {

class CArchive;

class CitationReference : public CObject {
public:
    CitationReference() = default;
    CitationReference(int32_t record, std::string path)
        : recordNumber(record), databasePath(std::move(path))
    {
    }
    void Serialize(CArchive& ar) override;
    bool operator==(const CitationReference& other) const
    {
        return recordNumber == other.recordNumber && databasePath == other.databasePath;
    }

    int32_t recordNumber = -1;
    std::string databasePath; // the full path, as the file system spells it
};

class MatchedRecord : public CObject {
public:
    void Serialize(CArchive& ar) override;

    CitationReference reference;
    CStyledString recordId;
    CStyledString author; // the record's first non-empty author field
    CStyledString title;  // first non-empty title field
    CStyledString date;   // first non-empty date field
};

class MatchedRecordArray : public CObject {
public:
    void Serialize(CArchive& ar) override;

    uint16_t overLimit = 0;
    std::vector<MatchedRecord> records;
};

class CitationReferenceArray : public CObject {
public:
    void Serialize(CArchive& ar) override;

    std::vector<CitationReference> references;
};

} // namespace qx
