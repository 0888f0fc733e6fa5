// DelimitedReader: reads the lines of a delimited text file (delimited_format.h) from its
// bytes: workform definition lines first, then records. It only splits the text; what a
// record means (its workform, record ID and fields) is the import's (delimited_import.h).
//
// Rules beyond the format's own:
// - A record ends at the record separator; when that is CR, a following LF is skipped, and
//   a lone LF outside a delimited column ends a record too (files written on this system).
// - Empty lines are skipped in both modes.
// - The end of the file ends the last record, under the same rules as a record separator;
//   a record that those rules refuse there, or a delimited column still open, stops with
//   IDS_IMPORT_FILE_ENDED.
// - Unquoted, a record may lack up to 6 field columns, delimited exactly 1, when its
//   workform uses field 38 and not all 45 fields are read.
//
// A line that breaks the format stops the reading with a DelimitedImportStop naming the
// message (IDS_IMPORT_BAD_WORKFORM_DEFINITION, IDS_IMPORT_FILE_ENDED, IDS_IMPORT_TOO_MANY_FIELDS,
// IDS_IMPORT_TOO_FEW_FIELDS), the column and what was wrong; the caller's callbacks may throw their
// own stops. GetRecordStart tells where the line read last began.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/delimited/delimited_format.h"

namespace qx {

// Ends an import: the message to show (0: none, the user cancelled or was told already), the
// column at fault (1-based; 0 the line as a whole) and what was found or expected there.
struct DelimitedImportStop {
    unsigned messageId = 0;
    int column = 0;
    std::string detail;
};

struct DelimitedWorkformLine {
    std::string_view name;
    std::vector<std::string_view> labels; // fields 1-45
};

struct DelimitedRecordLine {
    std::optional<std::string_view> workform; // the workform column, when the format has one
    std::optional<std::string_view> recordId; // the record ID column, likewise
    std::vector<std::string_view> fields;
};

// What the reader needs to know of a record's workform, asked once per record before its
// first field column (or at its end when it has none), with its workform column.
struct LineWorkform {
    int fieldCount = kFieldColumnLimit; // the field columns a record of it holds
    bool usesField38 = false;
    std::string name; // for messages (UTF-8)
    static constexpr int kFieldColumnLimit = 45;
};
using LineWorkformQuery = std::function<LineWorkform(std::optional<std::string_view> column)>;

class DelimitedReader {
public:
    // `bytes` must outlive the reader; reading starts at `start`.
    DelimitedReader(std::string_view bytes, const DelimitedFormat& format, std::size_t start = 0);

    std::size_t GetPosition() const { return m_pos; }
    // Where the last workform definition or record read began.
    std::size_t GetRecordStart() const { return m_recordStart; }
    bool AtEnd() const { return m_pos >= m_bytes.size(); }

    // The definition line at the position, and the position after it; none (position kept)
    // when the line does not start with "<Workform Definition>", or is one without labels at
    // the end of the file.
    std::optional<DelimitedWorkformLine> ReadWorkformDefinition();
    // The next record; none when only empty lines were left.
    std::optional<DelimitedRecordLine> ReadRecord(const LineWorkformQuery& workformOf);

private:
    bool EndsLine(std::size_t i) const;
    // Past the separator at `i` and an LF that follows a CR separator.
    std::size_t SkipSeparator(std::size_t i) const;
    std::optional<DelimitedRecordLine> ReadUnquoted(const LineWorkformQuery& workformOf);
    std::optional<DelimitedRecordLine> ReadQuoted(const LineWorkformQuery& workformOf);

    std::string_view m_bytes;
    DelimitedFormat m_format;
    std::size_t m_pos;
    std::size_t m_recordStart = 0;
};

} // namespace qx
