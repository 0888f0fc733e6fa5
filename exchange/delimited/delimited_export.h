// The delimited export: the lines of the format (delimited_format.h) for workforms and
// records, the DelimitedExportWriter pass over a record set, and ExportMarkedRecords, the
// core of "Export Marked Records..." once its dialogs are answered.
//
// Text goes out in UTF-8 (the file starts with a byte order mark): each field read in the
// code pages of its runs, names, labels and record IDs as Windows-1252; styles are not
// written. So that every file the export writes reads back as it was written:
// - unquoted (no delimiting), the field separator, the record separator, CR and LF inside a
//   field text, workform code or record ID become the replacement character (a space when
//   none is set, or when the replacement is itself one of those characters);
// - delimited, the delimiter inside any column becomes the replacement character (one pass);
//   with none set, a delimiter followed by a separator (which would end the column early)
//   becomes a space;
// - a double quote in a workform name or label is written as a single quote.
#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

#include "database/record_batch_operation.h"
#include "exchange/delimited/delimited_format.h"
#include "resources/command_ids.h"
#include "resources/strings_delimited.h"

namespace qx {

class DBDocument;
class DBRecord;
class WorkformDefinitionBase;
class WorkformListBase;

// "<Workform Definition>" and the name and 45 labels in double quotes, then CR LF.
std::string WorkformDefinitionLine(const WorkformDefinitionBase& definition);
// The workform column of a record of workform `id`: "A" + id below 20, else the written name.
std::string WorkformCode(int16_t id, const WorkformListBase& workforms);
// The whole line of a record, its record separator included.
std::string DelimitedExportLine(const DBRecord& record, const WorkformListBase& workforms,
                                const DelimitedFormat& format,
                                const DelimitedExportOptions& options);
// The warning shown before an export in this format: IDS_EXPORT_REMOVES_STYLES, and what the export
// replaces.
std::string ExportWarningText(const DelimitedFormat& format);

// Writes the records of a set, one line each in ascending record number, after the workform
// definition lines when the options ask for them. Records are opened as the user's edits see
// them (RecordBatchOperation). A failed write stops the pass; the database is not written.
class DelimitedExportWriter : public RecordBatchOperation {
public:
    // `out` and `workforms` must outlive the writer.
    DelimitedExportWriter(DocumentSession* session, const RecordSet* records, std::ostream& out,
                          const WorkformListBase& workforms);
    void SetFormat(const DelimitedFormat& format, const DelimitedExportOptions& options);
    // The definition lines, then the pass (progress caption IDS_EXPORTING_MARKED_RECORDS when
    // shown). False when it was stopped, a record failed, or writing failed (WriteFailed).
    bool Run(bool progress, unsigned captionId = IDS_EXPORTING_MARKED_RECORDS) override;
    bool ProcessRecord(DBRecord& record) override;
    // Exporting changes nothing in the database: nothing to commit.
    void Commit() override {}
    bool WriteFailed() const { return m_writeFailed; }

private:
    std::ostream& m_out;
    const WorkformListBase& m_workforms;
    DelimitedFormat m_format;
    DelimitedExportOptions m_options;
    bool m_writeFailed = false;
};

// Writes the marked records of the document to a new file at `path` (an existing file is
// replaced) under a progress window. Errors are reported (the file's own message); answers
// true when every record was written and Stop was not pressed.
bool ExportMarkedRecords(DBDocument& document, const std::filesystem::path& path,
                         const DelimitedFormat& format, const DelimitedExportOptions& options,
                         const WorkformListBase& workforms);

} // namespace qx
