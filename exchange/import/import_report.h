// What a file import did, and the closing message that tells the user: IDS_IMPORT_SUCCEEDED with
// the counts when records were imported or duplicates discarded, else IDS_IMPORT_FOUND_NOTHING when
// the import ran to its end; either followed by the rest of the report (the character set, unless
// the file was plain UTF-8; records read, skipped and why, characters that could not be stored or
// were stored as their nearest letters, values cut, record by record the values that could not be
// placed and why, repeated keywords, tag lines outside any record, workforms made) where there is
// anything to say. A character set that was guessed is said to be one, never reported as a clean
// read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "foundation/text/text_file_charsets.h"

namespace qx {

struct ImportReport {
    // A reason records were skipped, with how many and the first of them (1-based, in the file).
    struct Skip {
        std::string reason; // "it holds no field of the format"
        int32_t count = 0;
        std::vector<int32_t> records;
    };
    // A field whose value was longer than a field holds.
    struct Cut {
        int32_t record = 0;
        std::string field; // its label
    };
    // A value of a record that could not be placed where its format puts it.
    struct Unplaced {
        int32_t record = 0;
        std::string what; // "SP", "line 12"
        std::string why;  // "no field in the workform, kept in Notes"
    };
    static constexpr std::size_t kRecordsNamed = 5;
    static constexpr int32_t kRecordsListed = 20;

    std::optional<CharsetUse> charset; // how the file's text was read, when the import says
    int32_t read = -1; // records found in the file; -1 when the import does not count them
    int32_t imported = 0;
    int32_t discarded = 0; // duplicates
    std::vector<Skip> skipped;
    // Characters no code page holds, stored as "?" (stored_text.h), the records that held
    // them and the first kRecordsNamed of those.
    int64_t charactersReplaced = 0;
    int32_t replacedRecords = 0;
    std::vector<int32_t> replacedIn;
    // Characters no code page holds stored as the nearest letter one does ("ŭ" as "u"), likewise.
    int64_t charactersApproximated = 0;
    int32_t approximatedRecords = 0;
    std::vector<int32_t> approximatedIn;
    int32_t cutCount = 0;
    std::vector<Cut> cuts; // the first kRecordsNamed
    int32_t unplacedCount = 0;
    int32_t unplacedRecords = 0;
    std::vector<Unplaced> unplaced; // those of the first kRecordsListed records
    int32_t repeatedKeywords = 0;   // keywords of a record repeated (letter case aside)
    int32_t repeatedRecords = 0;
    std::vector<int32_t> repeatedIn;         // the first kRecordsNamed
    int32_t outsideLines = 0;                // tag lines that belonged to no record
    std::vector<int32_t> outsideLineNumbers; // the first few
    std::vector<std::string> workformsMade;  // for layouts the program did not have (UTF-8)

    void AddSkipped(const std::string& reason, int32_t record);
    void AddCut(int32_t record, const std::string& field);
    // Counts `count` characters of the record replaced (nothing for 0).
    void AddReplaced(int32_t record, int64_t count);
    // Counts `count` characters of the record stored as their nearest letters (nothing for 0).
    void AddApproximated(int32_t record, int64_t count);
    // Records come in file order.
    void AddUnplaced(int32_t record, const std::string& what, const std::string& why);
    void AddRepeatedKeywords(int32_t record, int32_t count);
    int32_t SkippedCount() const;
};

// The lines of the report beyond the imported and discarded counts, each ending in "\n"; empty
// when there is nothing more to say.
std::string ImportReportDetails(const ImportReport& report);
// The whole report as lines for a console: the character set, read, imported, discarded, then
// the details.
std::string ImportReportText(const ImportReport& report);

// `source` is the file the user opened (its name is shown without its folder); `database`
// the name the message gives the database (UTF-8). After a failure (`ranToEnd` false)
// IDS_IMPORT_FOUND_NOTHING is not shown.
void ReportImportCounts(const std::filesystem::path& source, const std::string& database,
                        const ImportReport& report, bool ranToEnd);

} // namespace qx
