#include "exchange/delimited/delimited_export.h"

#include <cerrno>
#include <fstream>

#include "database/db_document.h"
#include "database/fields/workform_list.h"
#include "database/record.h"
#include "database/record_set.h"
#include "foundation/messages/error_reports.h"
#include "foundation/messages/messages.h"
#include "platform/docview/doc_host.h"
#include "platform/exceptions.h"

namespace qx {

namespace {

constexpr std::string_view kCrLf = "\r\n";

bool IsLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

// The text of one column, made safe for the format (see the header).
std::string ColumnText(std::string_view text, const DelimitedFormat& format)
{
    std::string out(text);
    if (format.delimitFields && format.delimiter) {
        const char d = format.delimiter;
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (out[i] != d)
                continue;
            if (format.replacement) {
                out[i] = format.replacement;
            } else if (i + 1 < out.size() && (out[i + 1] == format.fieldSeparator ||
                                              out[i + 1] == format.recordSeparator)) {
                out[i] = ' ';
            }
        }
        return out;
    }
    const auto breaksLine = [&](char c) {
        return c == format.fieldSeparator || c == format.recordSeparator || IsLineBreak(c);
    };
    const char replacement =
        format.replacement && !breaksLine(format.replacement) ? format.replacement : ' ';
    for (char& c : out)
        if (breaksLine(c))
            c = replacement;
    return out;
}

void AppendColumn(std::string& line, bool first, std::string_view text,
                  const DelimitedFormat& format)
{
    if (!first)
        line += format.fieldSeparator;
    const bool enclose = format.delimitFields && format.delimiter;
    if (enclose)
        line += format.delimiter;
    line += ColumnText(text, format);
    if (enclose)
        line += format.delimiter;
}

void AppendQuoted(std::string& line, std::string_view text)
{
    line += '"';
    for (char c : text)
        line += c == '"' ? '\'' : c;
    line += '"';
}

} // namespace

std::string WorkformDefinitionLine(const WorkformDefinitionBase& definition)
{
    std::string line(kWorkformDefinitionTag);
    AppendQuoted(line, definition.GetName());
    for (int n = 1; n <= kWorkformFieldCount; ++n) {
        line += ',';
        AppendQuoted(line, definition.GetFieldLabel(n));
    }
    line += kCrLf;
    return line;
}

std::string WorkformCode(int16_t id, const WorkformListBase& workforms)
{
    if (id >= 0 && id < 20)
        return std::string(1, static_cast<char>('A' + id));
    return std::string(WrittenWorkformName(workforms.GetName(id)));
}

std::string DelimitedRecordLine(const DBRecord& record, const WorkformListBase& workforms,
                                const DelimitedFormat& format,
                                const DelimitedExportOptions& options)
{
    std::string line;
    bool first = true;
    if (format.workformIndicators) {
        AppendColumn(line, first, WorkformCode(record.GetWorkform(), workforms), format);
        first = false;
    }
    if (format.recordIds) {
        AppendColumn(line, first, record.GetRecordIdText(), format);
        first = false;
    }
    const WorkformDefinition* definition = workforms.FindById(record.GetWorkform());
    for (int n = 1; n <= kWorkformFieldCount; ++n) {
        if (!format.all45Fields && !definition->IsFieldUsed(n))
            continue;
        const bool written = !options.selectedFieldsOnly || options.fields.Contains(n);
        AppendColumn(line, first, written ? std::string_view(record.GetField(n).GetText()) : "",
                     format);
        first = false;
    }
    if (format.recordSeparator == kCarriageReturn)
        line += kCrLf;
    else
        line += format.recordSeparator;
    return line;
}

std::string ExportWarningText(const DelimitedFormat& format)
{
    std::string text = LoadMessageText(IDS_EXPORT_REMOVES_STYLES);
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

DelimitedExportWriter::DelimitedExportWriter(DBDocument* document, const RecordSet* records,
                                             std::ostream& out, const WorkformListBase& workforms)
    : RecordBatchOperation(document, records), m_out(out), m_workforms(workforms)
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
    if (!m_out) {
        m_writeFailed = true;
        return false;
    }
    const bool complete = RecordBatchOperation::Run(progress, captionId);
    m_out.flush();
    if (!m_out)
        m_writeFailed = true;
    return complete && !m_writeFailed;
}

bool DelimitedExportWriter::ProcessRecord(DBRecord& record)
{
    m_out << DelimitedRecordLine(record, m_workforms, m_format, m_options);
    if (!m_out)
        m_writeFailed = true;
    return !m_writeFailed;
}

bool ExportMarkedRecords(DBDocument& document, const std::filesystem::path& path,
                         const DelimitedFormat& format, const DelimitedExportOptions& options,
                         const WorkformListBase& workforms)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        const int error = errno;
        CFileException e(error == ENOENT   ? CFileException::badPath
                         : error == EACCES ? CFileException::accessDenied
                                           : CFileException::genericException,
                         error, path);
        ReportFileException(path, &e, true, framework_msg::kFailedToSaveDoc);
        return false;
    }
    DelimitedExportWriter writer(&document, &document.GetDatabase().GetMarkedRecords(), out,
                                 workforms);
    writer.SetFormat(format, options);
    const bool complete = writer.Run(true);
    out.close();
    if (writer.WriteFailed() || !out) {
        CFileException e(CFileException::hardIO, 0, path);
        ReportFileException(path, &e, true, framework_msg::kFailedToSaveDoc);
        return false;
    }
    return complete;
}

} // namespace qx
