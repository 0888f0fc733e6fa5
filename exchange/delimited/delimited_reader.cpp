/*
 * Cuts delimited text into workform definition lines and records, moving one position forward past
 * each line it reads. ReadRecord picks the quoted or the unquoted scan; both hand the columns they
 * find to a RecordBuilder, which sorts them and judges whether the record may end there. How many
 * field columns to expect comes from the caller's query. The lines returned are views into the
 * caller's bytes and hold no text of their own. Definition lines have to be read first, because
 * ReadRecord does not look for their tag and would split one as a record.
 */
#include "exchange/delimited/delimited_reader.h"
#include "resources/strings_delimited.h"

namespace qx {

namespace {

constexpr int kUnquotedMissingColumns = 6;
constexpr int kQuotedMissingColumns = 1;

[[noreturn]] void Stop(unsigned messageId, int column, std::string detail)
{
    throw DelimitedImportStop{messageId, column, std::move(detail)};
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// Sorts the columns of one record into its workform, record ID and field columns, asking
// for the record's workform before the first field column.
class RecordBuilder {
public:
    RecordBuilder(const DelimitedFormat& format, const LineWorkformQuery& workformOf)
        : m_format(format), m_workformOf(workformOf)
    {
    }

    bool IsEmpty() const { return m_columns == 0; }

    void Add(std::string_view text)
    {
        // Number of columns before the first field: 0, 1 or 2. With both kinds present, column 0
        // is the workform and column 1 (leading - 1) the record ID; with record IDs alone, the ID
        // is column 0.
        const int leading = (m_format.workformIndicators ? 1 : 0) + (m_format.recordIds ? 1 : 0);
        if (m_format.workformIndicators && m_columns == 0) {
            m_line.workform = text;
        } else if (m_format.recordIds && m_columns == leading - 1) {
            m_line.recordId = text;
        } else {
            // The first field column triggers the workform query here, when the workform column
            // has already been stored.
            const int expected = Expected();
            const int stored = static_cast<int>(m_line.fields.size());
            // The second test keeps the 45 limit even if the query answers a larger count. The
            // column reported counts the leading ones too: with a workform column and 10 fields
            // expected, an eleventh field is column 12.
            if (stored >= expected || stored >= LineWorkform::kFieldColumnLimit)
                Stop(IDS_IMPORT_TOO_MANY_FIELDS, m_columns + 1,
                     "a field column beyond the " + std::to_string(expected) +
                         " that the workform " + Quoted(m_workform.name) + " has");
            m_line.fields.push_back(text);
        }
        ++m_columns;
    }

    // While no field column is stored, 45 columns are expected.
    bool HasFewerThanExpected() const
    {
        const int expected =
            m_workformAsked ? ExpectedOf(m_workform) : LineWorkform::kFieldColumnLimit;
        return static_cast<int>(m_line.fields.size()) < expected;
    }

    // Whether the record may end with the field columns it has: up to `missingAllowed` may
    // lack when its workform uses field 38; reading all 45 fields, any number may lack when
    // `shortWith45`.
    bool IsComplete(int missingAllowed, bool shortWith45)
    {
        // Asks for the workform now if the record had no field column. Add never stores more than
        // expected, so the difference is not negative.
        const int missing = Expected() - static_cast<int>(m_line.fields.size());
        if (missing == 0)
            return true;
        if (m_format.all45Fields)
            return shortWith45;
        // With 20 fields expected and field 38 in use, an allowance of 6 accepts 14 fields and
        // refuses 13; an allowance of 1 accepts 19.
        return missing > 0 && missing <= missingAllowed && m_workform.usesField38;
    }

    // What a record that ended too soon lacks, for its message.
    std::string Shortage()
    {
        const int expected = Expected();
        return std::to_string(m_line.fields.size()) + " of the " + std::to_string(expected) +
               " field columns that the workform " + Quoted(m_workform.name) + " has";
    }

    // Empties the builder's line, so this is the last call on a builder.
    DelimitedRecordLine Take() { return std::move(m_line); }

private:
    int ExpectedOf(const LineWorkform& workform) const
    {
        return m_format.all45Fields ? LineWorkform::kFieldColumnLimit : workform.fieldCount;
    }
    int Expected()
    {
        // The answer is kept, so the query runs once however many columns follow. It gets no value
        // when the format has no workform column.
        if (!m_workformAsked) {
            m_workform = m_workformOf(m_line.workform);
            m_workformAsked = true;
        }
        return ExpectedOf(m_workform);
    }

    const DelimitedFormat& m_format;
    const LineWorkformQuery& m_workformOf;
    DelimitedRecordLine m_line;
    // Columns of every kind, so it runs ahead of the stored fields by the leading columns.
    int m_columns = 0;
    // Not an optional: gcc 12 takes an optional's payload here for uninitialised.
    LineWorkform m_workform;
    bool m_workformAsked = false;
};

} // namespace

DelimitedReader::DelimitedReader(std::string_view bytes, const DelimitedFormat& format,
                                 std::size_t start)
    : m_bytes(bytes), m_format(format), m_pos(start)
{
}

bool DelimitedReader::EndsLine(std::size_t i) const
{
    const char c = m_bytes[i];
    return c == m_format.recordSeparator ||
           (m_format.recordSeparator == kCarriageReturn && c == '\n');
}

std::size_t DelimitedReader::SkipSeparator(std::size_t i) const
{
    // CR LF counts as one separator, but LF LF as two, so the line feed after a line feed is left
    // to be seen as an empty line.
    const bool lineFeed = m_bytes[i] == '\n';
    ++i;
    if (!lineFeed && i < m_bytes.size() && m_bytes[i] == '\n')
        ++i;
    return i;
}

std::optional<DelimitedWorkformLine> DelimitedReader::ReadWorkformDefinition()
{
    // At the end of the bytes the substr is empty and does not match; a position beyond the end
    // would make it throw std::out_of_range.
    if (m_bytes.substr(m_pos, kWorkformDefinitionTag.size()) != kWorkformDefinitionTag)
        return std::nullopt;
    m_recordStart = m_pos;
    const auto bad = [](std::size_t labels) {
        Stop(IDS_IMPORT_BAD_WORKFORM_DEFINITION, 0,
             "a workform definition holds the workform's name and 45 field labels, each in double "
             "quotes; this one has " +
                 std::to_string(labels) + " labels or an open quote");
    };
    DelimitedWorkformLine line;
    bool named = false;
    std::size_t i = m_pos + kWorkformDefinitionTag.size();
    while (i < m_bytes.size()) {
        const char c = m_bytes[i];
        if (c == '"') {
            // The search for the closing quote crosses line breaks, so a name or label may contain
            // them. Whatever stands between the quoted texts is passed over unchecked.
            const std::size_t close = m_bytes.find('"', i + 1);
            if (close == std::string_view::npos)
                bad(line.labels.size());
            const std::string_view text = m_bytes.substr(i + 1, close - i - 1);
            if (!named) {
                line.name = text;
                named = true;
            } else if (line.labels.size() == LineWorkform::kFieldColumnLimit) {
                // Reached at the 46th label, which is counted in the message though it is not
                // stored.
                bad(line.labels.size() + 1);
            } else {
                line.labels.push_back(text);
            }
            i = close + 1;
        } else if (c == '\r' || c == '\n') {
            // Either CR or LF ends a definition line, whatever record separator the format has.
            if (line.labels.size() != LineWorkform::kFieldColumnLimit)
                bad(line.labels.size());
            m_pos = SkipSeparator(i);
            return line;
        } else {
            ++i;
        }
    }
    // m_pos has not been changed yet, so the caller can read the same bytes again as a record.
    if (line.labels.empty())
        return std::nullopt;
    if (line.labels.size() != LineWorkform::kFieldColumnLimit)
        bad(line.labels.size());
    m_pos = i;
    return line;
}

std::optional<DelimitedRecordLine> DelimitedReader::ReadRecord(const LineWorkformQuery& workformOf)
{
    // A format that asks for delimited fields but has a zero delimiter is read unquoted.
    if (m_format.delimitFields && m_format.delimiter)
        return ReadQuoted(workformOf);
    return ReadUnquoted(workformOf);
}

std::optional<DelimitedRecordLine>
DelimitedReader::ReadUnquoted(const LineWorkformQuery& workformOf)
{
    const std::size_t end = m_bytes.size();
    // When one character separates both fields and records, an empty line is an empty column and
    // must not be skipped.
    if (m_format.fieldSeparator != m_format.recordSeparator)
        while (m_pos < end && EndsLine(m_pos))
            m_pos = SkipSeparator(m_pos);
    if (m_pos >= end)
        return std::nullopt;
    m_recordStart = m_pos;
    RecordBuilder record(m_format, workformOf);
    std::size_t columnStart = m_pos;
    for (std::size_t i = m_pos; i < end;) {
        const bool lineEnd = EndsLine(i);
        if (!lineEnd && m_bytes[i] != m_format.fieldSeparator) {
            ++i;
            continue;
        }
        record.Add(m_bytes.substr(columnStart, i - columnStart));
        // With a shared separator only the field count can tell where a record ends: if 10 fields
        // are expected, the first nine separators after fields go on and the tenth ends the
        // record. The column has to be added before this test, or the count would be one behind.
        const bool recordEnd = lineEnd && !(m_format.fieldSeparator == m_format.recordSeparator &&
                                            record.HasFewerThanExpected());
        i = SkipSeparator(i);
        columnStart = i;
        if (recordEnd) {
            // The position moves on before the check, so when the record is refused GetPosition is
            // already past it while GetRecordStart still gives its beginning.
            m_pos = i;
            if (!record.IsComplete(kUnquotedMissingColumns, true))
                Stop(IDS_IMPORT_TOO_FEW_FIELDS, 0, record.Shortage());
            return record.Take();
        }
    }
    // The last column has no separator after it; it is empty when the bytes end right after one.
    record.Add(m_bytes.substr(columnStart));
    m_pos = end;
    if (!record.IsComplete(kUnquotedMissingColumns, true))
        Stop(IDS_IMPORT_FILE_ENDED, 0, "the file ended after " + record.Shortage());
    return record.Take();
}

std::optional<DelimitedRecordLine> DelimitedReader::ReadQuoted(const LineWorkformQuery& workformOf)
{
    const std::size_t end = m_bytes.size();
    const char delimiter = m_format.delimiter;
    // A delimiter closes its column when a separator or the end of the file follows it.
    const auto closes = [&](std::size_t i) {
        // The end is tested first, which keeps i + 1 inside the bytes for the other two tests.
        return m_bytes[i] == delimiter &&
               (i + 1 == end || m_bytes[i + 1] == m_format.fieldSeparator || EndsLine(i + 1));
    };
    RecordBuilder record(m_format, workformOf);
    std::size_t i = m_pos;
    m_recordStart = m_pos;
    while (i < end) {
        if (m_bytes[i] == delimiter) {
            std::size_t close = i + 1;
            // A delimiter inside the text stays part of it unless a separator follows: in "say
            // "hi" now", the column closes at the last quote.
            while (close < end && !closes(close))
                ++close;
            if (close >= end)
                Stop(IDS_IMPORT_FILE_ENDED, 0,
                     "the file ended inside a column opened by " +
                         Quoted(std::string(1, delimiter)));
            record.Add(m_bytes.substr(i + 1, close - i - 1));
            i = close + 1;
        } else if (!EndsLine(i)) {
            // Field separators and any text outside delimiters are passed over, so only delimited
            // columns count. An empty field needs its pair of delimiters to be seen.
            ++i;
        } else if (record.IsEmpty()) {
            // No column has been found yet, so the line is dropped and the record starts after it.
            i = SkipSeparator(i);
            m_recordStart = i;
        } else if (m_format.fieldSeparator == m_format.recordSeparator &&
                   record.HasFewerThanExpected()) {
            // The shared separator stands between two fields here. If it is a CR, a following LF
            // comes through this same branch, since no column was added in between.
            ++i;
        } else {
            m_pos = SkipSeparator(i);
            if (!record.IsComplete(kQuotedMissingColumns, false))
                Stop(IDS_IMPORT_TOO_FEW_FIELDS, 0, record.Shortage());
            return record.Take();
        }
    }
    m_pos = end;
    // Nothing but empty lines or undelimited text was left, which is a normal end and not an
    // error.
    if (record.IsEmpty())
        return std::nullopt;
    if (!record.IsComplete(kQuotedMissingColumns, false))
        Stop(IDS_IMPORT_FILE_ENDED, 0, "the file ended after " + record.Shortage());
    return record.Take();
}

} // namespace qx
