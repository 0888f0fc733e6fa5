// The delimited import: reads a delimited text file (delimited_format.h) into a database.
// The workforms its definition lines announce that the program does not know are created
// first (a name is known in either of its forms, "Book Chapter" or "Book, Chapter", letter case
// aside, so the program's own export makes none; the report names those made); then each
// record line becomes a new record, stored through the RecordImporter (journal-title move,
// duplicate rule under "Discard Duplicates", length limits, save).
//
// - Workform column: empty or absent gives the workform of new records; otherwise one
//   leading "@" is dropped, and the text is a letter A-T or a workform name in either form
//   (letter case ignored). A letter U-Z is mapped once per
//   import through the Choose Workform hook (Cancel ends the import); anything else stops
//   with IDS_IMPORT_INVALID_WORKFORM.
// - Record ID column: empty keeps the database's next record ID; otherwise its leading
//   decimal number (after blanks and a sign) must lie in 1..2^31-1, else
//   IDS_IMPORT_INVALID_RECORD_ID.
// - Field columns fill the fields the workform uses in field-number order (all 45 with that
//   option); when their number differs from the columns and the workform is a built-in one
//   (id 0-25), its built-in column list is used instead; when the list is then one longer
//   and the workform uses field 38, field 38 gets no column. A non-empty column beyond the
//   list stops with IDS_IMPORT_CANNOT_PROCESS. A column longer than 32,000 characters keeps its
//   first 32,000.
// - Text is read in the character set the caller gives, else as text_file_charsets.h
//   recognises it (a byte-order mark, UTF-8, else the 8-bit set of the lines that are not),
//   and converted to the stored code pages; the report names the set and says when it was a
//   guess. A file in UTF-16 or a double-byte set is read whole before its columns are cut.
//
// A stop message (IDS_IMPORT_BAD_WORKFORM_DEFINITION to IDS_IMPORT_INVALID_WORKFORM) is shown and
// ends the import; records saved until then stay. In every case the database is committed,
// kHintRecordsChanged sent, and when records were imported the marked set becomes exactly those
// records.
//
// Record lines are read and made ready on the worker threads a batch ahead of the one stored, and
// stored in file order on the calling thread, which alone asks the hooks: a line whose workform
// letter is still to be asked is read once every line before it is stored. A stop met ahead is
// shown only once the lines before it are stored. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "database/fields/workform_definition.h"
#include "exchange/delimited/delimited_format.h"
#include "exchange/import/import_report.h"

namespace qx {

class DBDocument;
class RecordImporter;

struct DelimitedImportHooks {
    // The Choose Workform dialog for a letter U-Z: the workform's id, none for Cancel. Not
    // set: Cancel.
    std::function<std::optional<int16_t>(char letter)> chooseWorkform;
    // Creates and publishes a workform; false after the failure was reported. Not set:
    // CreateWorkformFile.
    std::function<bool(const std::string& name, const WorkformLabels& labels)> createWorkform;
};

// A new workform file, named after the workform (FileKindFolders::MakeUniqueFileName, ".QWF")
// in the workform folder, with the fields whose label is not "---"; saving adds it to the
// program's workform list. False after a message.
bool CreateWorkformFile(const std::string& name, const WorkformLabels& labels);

struct DelimitedImportResult {
    ImportReport counts;
    bool ranToEnd = false; // neither stopped by a message, an error nor the user
};

// Imports the file's bytes into the importer's document, under a progress window (Stop ends
// the import after the current record). Messages as above; no closing count message.
// `charset` names the file's character set; empty: recognised.
DelimitedImportResult ImportDelimitedRecords(RecordImporter& importer, std::string_view bytes,
                                             const DelimitedFormat& format,
                                             const DelimitedImportHooks& hooks,
                                             std::string_view charset = {});

// DBDocument::ImportDelimitedFile: reads the file at `path` and imports it into `document`,
// then reports the counts (IDS_IMPORT_SUCCEEDED, naming `shownSource` and the document's title, or
// IDS_IMPORT_FOUND_NOTHING). A file that cannot be read is reported.
DelimitedImportResult ImportDelimitedFile(DBDocument& document, const std::filesystem::path& path,
                                          const DelimitedFormat& format,
                                          const DelimitedImportHooks& hooks,
                                          const std::filesystem::path& shownSource,
                                          std::string_view charset = {});

} // namespace qx
