// The style editor's previews: a sample record, built in code with a text in every one of its
// 45 fields, formatted by an output style as one bibliography entry or as in-text citations,
// through the same formatters as real output. Nothing is cached: every call builds anew.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "database/record.h"
#include "foundation/styled_string.h"
#include "styles/templates/template_codes.h"

namespace qx {

class COutputStyleDoc;
class StyledOutputSink;

// A new sample record of the reference type: every field one plain text, no record ID.
std::unique_ptr<DBRecord> BuildSampleRecord(ReferenceType type);

// A record source without a database: whatever record is asked for, it reads a sample record
// of its reference type. The citation formatters take it as the database of their entries.
class SampleRecordDocument : public DBRecordStore {
public:
    explicit SampleRecordDocument(ReferenceType type) : m_type(type) {}

    std::string GetDocumentTitle() const override { return {}; }
    std::filesystem::path GetDataFilePath() const override { return {}; }
    bool ContainsRecord(int32_t) const override { return true; }
    void ReadRecord(DBRecord& record, int32_t number) override;
    void AddRecord(DBRecord&, int32_t) override {}
    void UpdateRecord(DBRecord&) override {}
    int32_t NextFreeRecordNumber() override { return 0; }
    std::string NextRecordId() override { return {}; }
    void IncrementRecordId(std::string&) override {}
    bool HasDuplicate(DBRecord&) override { return false; }
    void MarkRecord(int32_t) override {}
    void NoteNewRecord(int32_t) override {}
    std::vector<DBRecord*> GetOpenRecords() override { return {}; }
    uint64_t GetFreeDiskSpace() override { return 0; }
    void FlushHeader() override {}
    void BroadcastUpdate(uint32_t) override {}

private:
    ReferenceType m_type;
};

// Formats the sample record of `type` as one bibliography entry into `sink`: the style's
// reference list settings without their title, every optional field (record ID, notes,
// abstract, call number, keywords, reprint status) shown, no journal list.
void ShowBibliographyPreview(COutputStyleDoc& style, ReferenceType type, StyledOutputSink& sink);
// The same entry as a styled string (paragraph ends as 0x0D).
CStyledString BibliographyPreviewText(COutputStyleDoc& style, ReferenceType type);

// The in-text preview of `type`: for a numbered style one citation of the numbers n, n+2, n+3
// and n+4 (n the first reference number); otherwise a first citation of the sample record,
// followed by a paragraph end and its subsequent citation when that reads differently.
CStyledString InTextPreviewText(COutputStyleDoc& style, ReferenceType type);

} // namespace qx
