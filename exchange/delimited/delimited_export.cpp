/*
 * Writes records as lines of delimited UTF-8 text. ExportMarkedRecords opens the file and writes
 * the byte order mark, then the writer puts out the optional workform definitions and one line per
 * processed record. DelimitedExportLine chooses the columns, and AppendColumn separates and
 * encloses them with text that ColumnText has adapted to the format. Write errors are held in
 * m_writeFailed, which lets the caller tell a failed write from a run that ended early.
 * ExportWarningText describes the same replacements and must change together with ColumnText.
 */
#include "exchange/delimited/delimited_export.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <vector>

#include "database/db_document.h"
#include "database/fields/workform_list.h"
#include "database/record.h"
#include "database/record_set.h"
#include "foundation/messages/error_reports.h"
#include "foundation/messages/messages.h"
#include "foundation/text/stored_text.h"
#include "foundation/text/text_edge.h"
#include "platform/docview/doc_host.h"
#include "platform/exceptions.h"
#include "resources/strings_delimited.h"

namespace qx {

namespace {

constexpr std::string_view kCrLf = "\r\n";

bool IsLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

// A format character (a Windows-1252 byte) as it stands in the UTF-8 file.
std::string FormatCharacter(char c)
{
    // A zero character means "none" and gives an empty string. ColumnText compares it with whole
    // characters, which are never empty, so an unset separator matches nothing.
    return c ? StringTableToUtf8(std::string_view(&c, 1)) : std::string();
}

// The length of the UTF-8 character that starts at `lead`.
std::size_t CharacterLength(unsigned char lead)
{
    // Bytes below 0xC0 count as one character, including a continuation byte without its lead, so
    // the caller's loop moves on for any input.
    return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// The text of one column (UTF-8), made safe for the format (see the header). Characters are
// compared whole, so a separator beyond ASCII never matches part of another character.
std::string ColumnText(std::string_view text, const DelimitedFormat& format)
{
    const std::string delimiter = FormatCharacter(format.delimiter);
    const std::string field = FormatCharacter(format.fieldSeparator);
    const std::string record = FormatCharacter(format.recordSeparator);
    const std::string replacement = FormatCharacter(format.replacement);
    std::vector<std::string_view> characters;
    for (std::size_t i = 0; i < text.size();) {
        // The minimum keeps a cut-off sequence at the end within the text: a lead byte 0xE2 with
        // one byte after it gives a length of 2, not 3.
        const std::size_t length =
            std::min(CharacterLength(static_cast<unsigned char>(text[i])), text.size() - i);
        characters.push_back(text.substr(i, length));
        i += length;
    }
    std::string out;
    out.reserve(text.size());
    // Inside delimiters only the delimiter itself is changed; separators and line breaks stay in
    // the text.
    if (format.delimitFields && format.delimiter) {
        for (std::size_t i = 0; i < characters.size(); ++i) {
            if (characters[i] != delimiter) {
                out += characters[i];
            } else if (format.replacement) {
                out += replacement;
            } else {
                // Without a replacement, a delimiter is blanked only where a separator follows, as
                // the pair would look like the end of the column. With quotes and commas, `a",b`
                // becomes `a ,b`, while `a "b" c` stays as it is.
                const bool beforeSeparator =
                    i + 1 < characters.size() &&
                    (characters[i + 1] == field || characters[i + 1] == record);
                out += beforeSeparator ? std::string_view(" ") : characters[i];
            }
        }
        return out;
    }
    const auto breaksLine = [&](std::string_view c) {
        return c == field || c == record || c == "\r" || c == "\n";
    };
    // A replacement that is itself a separator or line break would bring back what is being
    // removed, so a space is used instead.
    const std::string usable =
        format.replacement && !breaksLine(replacement) ? replacement : std::string(" ");
    for (const std::string_view c : characters)
        out += breaksLine(c) ? std::string_view(usable) : c;
    return out;
}

void AppendColumn(std::string& line, bool first, std::string_view text,
                  const DelimitedFormat& format)
{
    // The separator goes before each column but the first, so a line does not end in a field
    // separator. An empty text still gets its separator, which keeps later columns in place.
    if (!first)
        line += FormatCharacter(format.fieldSeparator);
    const bool enclose = format.delimitFields && format.delimiter;
    if (enclose)
        line += FormatCharacter(format.delimiter);
    line += ColumnText(text, format);
    if (enclose)
        line += FormatCharacter(format.delimiter);
}

// `text` is a plain Windows-1252 text (names and labels).
void AppendQuoted(std::string& line, std::string_view text)
{
    line += '"';
    // A double quote becomes an apostrophe, so the only double quotes in the result are the
    // enclosing ones. Testing single bytes is enough, because the bytes of a longer UTF-8
    // character are all 0x80 or above.
    for (char c : StringTableToUtf8(text))
        line += c == '"' ? '\'' : c;
    line += '"';
}

} // namespace

std::string WorkformDefinitionLine(const WorkformDefinitionBase& definition)
{
    std::string line(kWorkformDefinitionTag);
    AppendQuoted(line, definition.GetName());
    // Every field number gets a label, used or not, so the position in the line gives the field
    // number. Commas and quotes are fixed here and do not follow the chosen format.
    for (int n = 1; n <= kWorkformFieldCount; ++n) {
        line += ',';
        AppendQuoted(line, definition.GetFieldLabel(n));
    }
    line += kCrLf;
    return line;
}

std::string WorkformCode(int16_t id, const WorkformListBase& workforms)
{
    // Ids 0 to 19 become the letters A to T: 0 gives "A" and 19 gives "T". Other ids are written
    // by name.
    if (id >= 0 && id < 20)
        return std::string(1, static_cast<char>('A' + id));
    return std::string(WrittenWorkformName(workforms.GetName(id)));
}

std::string DelimitedExportLine(const DBRecord& record, const WorkformListBase& workforms,
                                const DelimitedFormat& format,
                                const DelimitedExportOptions& options)
{
    std::string line;
    bool first = true;
    if (format.workformIndicators) {
        AppendColumn(line, first, StringTableToUtf8(WorkformCode(record.GetWorkform(), workforms)),
                     format);
        first = false;
    }
    if (format.recordIds) {
        AppendColumn(line, first, StringTableToUtf8(record.GetRecordIdText()), format);
        first = false;
    }
    const WorkformDefinition* definition = workforms.FindById(record.GetWorkform());
    for (int n = 1; n <= kWorkformFieldCount; ++n) {
        // With all fields wanted, the workform is not consulted, and the columns are the same for
        // every record.
        if (!format.all45Fields && !definition->IsFieldUsed(n))
            continue;
        // A field that is not selected keeps its column and is written empty, so the selection
        // does not shift the other columns.
        const bool written = !options.selectedFieldsOnly || options.fields.Contains(n);
        AppendColumn(line, first, written ? StyledToUtf8(record.GetField(n)) : std::string(),
                     format);
        first = false;
    }
    // A carriage return is written as CR LF; any other separator is written alone, with no line
    // break added.
    if (format.recordSeparator == kCarriageReturn)
        line += kCrLf;
    else
        line += FormatCharacter(format.recordSeparator);
    return line;
}

std::string ExportWarningText(const DelimitedFormat& format)
{
    std::string text = LoadMessageText(IDS_EXPORT_REMOVES_STYLES);
    // Repeats the choice made in ColumnText: with delimiters, a second paragraph appears only when
    // no replacement is set; without them, it names the character that takes the place of
    // separators.
    if (format.delimitFields && format.delimiter) {
        if (!format.replacement)
            text += "\n\n" + LoadMessageText(IDS_EXPORT_REPLACES_DELIMITERS);
    } else {
        const bool usable = format.replacement && format.replacement != format.fieldSeparator &&
                            format.replacement != format.recordSeparator &&
                            !IsLineBreak(format.replacement);
        const std::string by = usable ? "\"" + std::string(1, format.replacement) + "\""
                                      : LoadMessageText(IDS_A_SPACE);
        text += "\n\n" + LoadMessageText(IDS_EXPORT_REPLACES_SEPARATORS, {TextArg(by)});
    }
    return text;
}

DelimitedExportWriter::DelimitedExportWriter(DocumentSession* session, const RecordSet* records,
                                             std::ostream& out, const WorkformListBase& workforms)
    : RecordBatchOperation(session, records), m_out(out), m_workforms(workforms)
{
}

void DelimitedExportWriter::SetFormat(const DelimitedFormat& format,
                                      const DelimitedExportOptions& options)
{
    m_format = format;
    m_options = options;
}

bool DelimitedExportWriter::Run(bool progress, unsigned captionId)
{
    if (m_options.exportWorkformDefinitions)
        for (int i = 0; i < m_workforms.GetCount(); ++i)
            m_out << WorkformDefinitionLine(*m_workforms.GetAt(i));
    // Tested before the batch starts, so a failure in the definitions ends the run before any
    // record is processed.
    if (!m_out) {
        m_writeFailed = true;
        return false;
    }
    const bool complete = RecordBatchOperation::Run(progress, captionId);
    // Flushing pushes out buffered text, so an error that was still pending shows in the test
    // below.
    m_out.flush();
    if (!m_out)
        m_writeFailed = true;
    return complete && !m_writeFailed;
}

bool DelimitedExportWriter::ProcessRecord(DBRecord& record)
{
    m_out << DelimitedExportLine(record, m_workforms, m_format, m_options);
    if (!m_out)
        m_writeFailed = true;
    // Once set, the flag is not cleared here, so every later call also answers false.
    return !m_writeFailed;
}

bool ExportMarkedRecords(DBDocument& document, const std::filesystem::path& path,
                         const DelimitedFormat& format, const DelimitedExportOptions& options,
                         const WorkformListBase& workforms)
{
    // Binary mode keeps the CR LF pairs as written. An existing file is emptied as soon as it is
    // opened, before any record is read.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        // Saved at once, because later library calls may overwrite errno.
        const int error = errno;
        CFileException e(error == ENOENT   ? CFileException::badPath
                         : error == EACCES ? CFileException::accessDenied
                                           : CFileException::genericException,
                         error, path);
        ReportFileException(path, &e, true, framework_msg::kFailedToSaveDoc);
        return false;
    }
    // The byte order mark tells spreadsheets and the delimited import that the file is UTF-8.
    out << kUtf8ByteOrderMark;
    DelimitedExportWriter writer(&document, &document.GetMarkedRecords(), out, workforms);
    writer.SetFormat(format, options);
    const bool complete = writer.Run(true);
    // Closing writes the last buffered bytes and can itself fail, so the stream is tested after
    // it.
    out.close();
    if (writer.WriteFailed() || !out) {
        CFileException e(CFileException::hardIO, 0, path);
        ReportFileException(path, &e, true, framework_msg::kFailedToSaveDoc);
        return false;
    }
    // A run that ended early without a write error answers false with no message from here, and
    // the file keeps the lines already written.
    return complete;
}

} // namespace qx
