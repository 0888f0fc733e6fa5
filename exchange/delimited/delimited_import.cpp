#include "exchange/delimited/delimited_import.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "database/db_database.h"
#include "database/db_document.h"
#include "database/fields/workform_doc.h"
#include "database/fields/workform_list.h"
#include "database/record.h"
#include "database/record_set.h"
#include "exchange/delimited/built_in_import_fields.h"
#include "exchange/delimited/delimited_reader.h"
#include "exchange/import/application_services.h"
#include "exchange/import/build_ahead.h"
#include "exchange/import/record_importer.h"
#include "exchange/tagged/tagged_config.h"
#include "exchange/tagged/tagged_values.h"
#include "foundation/file_kind_folders.h"
#include "foundation/messages/error_reports.h"
#include "foundation/messages/messages.h"
#include "foundation/tasks/progress.h"
#include "foundation/text/text_edge.h"
#include "foundation/text/text_file_charsets.h"
#include "foundation/text/text_spans.h"
#include "platform/docview/doc_host.h"
#include "platform/exceptions.h"
#include "platform/file_bytes.h"
#include "platform/prompt.h"
#include "resources/strings_delimited.h"
#include "resources/strings_import.h"

namespace qx {

namespace {

constexpr int kField38 = 38;

[[noreturn]] void Stop(unsigned messageId, int column = 0, std::string detail = {})
{
    throw DelimitedImportStop{messageId, column, std::move(detail)};
}

std::string Quoted(std::string_view text)
{
    return "\"" + ValidUtf8(text) + "\"";
}

// The workform a name in a delimited file stands for: the workform of that name, else of its
// other form ("Book Chapter" and "Book, Chapter" name one workform), letter case aside; the
// "<Default>" definition when there is none.
const WorkformDefinition& FindWrittenWorkform(const WorkformListBase& workforms,
                                              std::string_view name)
{
    const WorkformDefinition* found = workforms.FindByName(name);
    if (found->GetId() != kDefaultWorkformId)
        return *found;
    for (const auto& [plain, comma] : kCommaWorkformNames) {
        if (EqualNoCase(name, plain))
            return *workforms.FindByName(comma);
        if (EqualNoCase(name, comma))
            return *workforms.FindByName(plain);
    }
    return *found;
}

// The record ID of a column: its leading number, which must lie in 1..2^31-1.
int32_t ParseRecordId(std::string_view text, int column)
{
    const auto invalid = [&] {
        Stop(IDS_IMPORT_INVALID_RECORD_ID, column,
             Quoted(text) + " where a record ID is expected: a number from 1 to 2147483647, or "
                            "nothing");
    };
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data() + i, text.data() + text.size(), value);
    if (error != std::errc() || negative || value <= 0)
        invalid();
    return value;
}

// Progress positions are 32-bit: large files count in larger steps.
class ByteProgress {
public:
    explicit ByteProgress(std::size_t size)
    {
        while ((size >> m_shift) > 0x7FFFFFFF)
            ++m_shift;
        m_reporter = MakeProgress(0, static_cast<int32_t>(size >> m_shift), IDS_IMPORTING_RECORDS);
    }
    bool Update(std::size_t position)
    {
        return m_reporter->UpdateProgress(static_cast<int32_t>(position >> m_shift));
    }

private:
    unsigned m_shift = 0;
    std::unique_ptr<ProgressReporter> m_reporter;
};

// Record lines read and built ahead of the one stored, and lines a piece of the build job takes:
// enough that the workers stay busy while a batch is stored.
constexpr std::size_t kBuildAhead = 1024;
constexpr std::size_t kBuildPiece = 64;

// Reading ahead met a workform letter the user is to be asked about: that line is read again
// once every line before it is stored.
struct AskLater {};

// One record line read ahead, then (once its piece ran) what it stores.
struct AheadLine {
    std::size_t start = 0; // where the line began, for a stop's message
    std::size_t end = 0;   // the reading position after it
    // None: only empty lines were left.
    std::optional<DelimitedRecordLine> columns;
    int16_t workform = 0;
    // A stop or error met at this line: the import ends here, after the lines before it.
    std::exception_ptr failure;
    std::optional<int32_t> recordId;
    std::vector<std::pair<int, CStyledString>> values;
    std::vector<int> cuts;
    int replaced = 0;
    int approximated = 0;
    std::shared_ptr<PreparedRecord> prepared;
};

// Lines read ahead: their columns, then (once built) what they store.
struct Batch {
    std::vector<AheadLine> lines;
    std::size_t size() const { return lines.size(); }
};

void FillRecord(const AheadLine& line, DBRecord& record)
{
    record.SetWorkform(line.workform);
    if (line.recordId)
        record.SetRecordIdNumber(*line.recordId);
    for (const auto& [n, text] : line.values)
        record.SetField(n, text);
}

// The record lines are read and built on the worker threads a batch ahead of the one stored
// (BuildAhead), and stored here in file order; a stop met ahead ends the import once the lines
// before it are stored.
class DelimitedImporter {
public:
    DelimitedImporter(RecordImporter& importer, std::string_view bytes,
                      const DelimitedFormat& format, const DelimitedImportHooks& hooks,
                      std::string_view charset)
        : m_importer(importer), m_workforms(importer.GetServices().GetWorkforms()),
          m_format(format), m_hooks(hooks),
          m_ahead(
              kBuildPiece, [this](Batch& batch, bool onCaller) { ReadLines(batch, onCaller); },
              [this](Batch& batch, std::size_t, std::size_t begin, std::size_t end) {
                  for (std::size_t i = begin; i < end; ++i)
                      Build(batch.lines[i]);
              },
              [this] { return !m_readEnded && !m_askFirst; })
    {
        // The caller's set reads the file, unless it has a byte-order mark.
        const std::string chosen = KnownCharsetName(charset);
        if (!chosen.empty() && ByteOrderMarkLength(bytes) == 0)
            m_charset = CharsetUse{chosen, CharsetBasis::kChosen, 0, 0};
        else
            m_charset = RecogniseTextFileCharset(bytes);
        const bool utf16 = m_charset.set == "UTF-16LE" || m_charset.set == "UTF-16BE";
        const bool utf8 = m_charset.set == kUtf8CharsetName &&
                          m_charset.basis != CharsetBasis::kRecognised &&
                          m_charset.basis != CharsetBasis::kChosen;
        if (!utf8 && !utf16)
            m_decoder.emplace(m_charset.set, m_charset.basis != CharsetBasis::kChosen);
        // Columns are cut at bytes: text whose characters may hold a separator's byte is read
        // whole first.
        if (utf16 || (m_decoder && m_decoder->IsDoubleByte())) {
            CharsetUse whole = m_charset;
            m_decoded = DecodeTextFile(bytes, whole);
            bytes = m_decoded;
            m_decoder.reset();
        }
        const std::size_t start =
            bytes.starts_with(kUtf8ByteOrderMark) ? kUtf8ByteOrderMark.size() : 0;
        m_bytes = bytes;
        m_reader.emplace(bytes, format, start);
    }

    const CharsetUse& GetCharsetUse() const { return m_charset; }

    // The whole import, up to a stop; counts what was stored.
    void Run(DelimitedImportResult& result)
    {
        ByteProgress progress(m_bytes.size());
        try {
            while (auto definition = m_reader->ReadWorkformDefinition())
                CreateWorkform(*definition, result.counts);
        } catch (...) {
            m_stopStart = m_reader->GetRecordStart();
            throw;
        }
        m_newRecordWorkform = FindNewRecordWorkform(m_workforms).GetId();
        m_prepare = m_importer.MakePreparer();
        struct StopOnExit {
            BuildAhead<Batch>& ahead;
            ~StopOnExit() { ahead.Stop(); }
        } stopOnExit{m_ahead};
        while (m_ahead.Next()) {
            const AheadLine& line = m_ahead.Ready().lines[m_ahead.Take()];
            Store(line, result);
            if (!progress.Update(line.end))
                return;
        }
        result.ranToEnd = true;
    }

    const RecordSet& GetImported() const { return m_imported; }

    // The stop's message: the table's text, then where in the file and what was expected.
    std::string StopText(const DelimitedImportStop& stop) const
    {
        std::string text = StringTableToUtf8(LoadResourceString(stop.messageId));
        if (stop.detail.empty())
            return text;
        const std::size_t start = std::min(m_stopStart, m_bytes.size());
        std::size_t line = 1;
        for (std::size_t i = 0; i < start; ++i)
            if (m_bytes[i] == '\n' ||
                (m_bytes[i] == '\r' && (i + 1 >= start || m_bytes[i + 1] != '\n')))
                ++line;
        text += "\n\nLine " + std::to_string(line);
        if (stop.column > 0)
            text += ", column " + std::to_string(stop.column);
        text += ": " + stop.detail + ".";
        if (stop.messageId != IDS_IMPORT_BAD_WORKFORM_DEFINITION && stop.messageId != 0)
            text += "\n\nA delimited file is read in the layout of this program's delimited "
                    "export: " +
                    Layout() + ". A header row of column names is not part of it.";
        return text;
    }

private:
    std::string Layout() const
    {
        std::string layout;
        if (m_format.workformIndicators)
            layout += "a workform column, ";
        if (m_format.recordIds)
            layout += "a record ID column, ";
        layout += m_format.all45Fields ? "then 45 field columns"
                                       : "then a column for each field the workform uses";
        return layout;
    }

    // A name's or label's bytes as Windows-1252, the set those are kept in.
    std::string Stored(std::string_view bytes) const
    {
        return Utf8ToStored(m_decoder ? m_decoder->Decode(bytes) : std::string(bytes));
    }

    // The column's text; longer than a field holds, it is cut and `cut` set. Characters no code
    // page holds are counted in `replaced`, or in `approximated` when stored as their nearest
    // letters.
    CStyledString FieldText(std::string_view bytes, bool& cut, int& replaced,
                            int& approximated) const
    {
        CStyledString text =
            m_decoder ? ImportedText(m_decoder->Decode(bytes), TaggedCharset::kUtf8, &replaced,
                                     &approximated)
                      : ImportedText(bytes, TaggedCharset::kUtf8, &replaced, &approximated);
        cut = text.GetLength() > static_cast<int>(kMaxFieldLength);
        if (cut)
            text = text.Left(static_cast<int>(kMaxFieldLength));
        return text;
    }

    // A definition naming a workform the program has, in either form of its name, is that
    // workform; any other becomes a new one, which the report names.
    void CreateWorkform(const DelimitedWorkformLine& definition, ImportReport& report)
    {
        std::string written = Stored(definition.name);
        if (written.size() >= kWorkformNameSize)
            written.resize(kWorkformNameSize - 1);
        if (FindWrittenWorkform(m_workforms, written).GetId() != kDefaultWorkformId ||
            written == kDefaultWorkformName)
            return;
        std::string name(ReadWorkformName(written));
        WorkformLabels labels;
        for (std::size_t n = 0; n < labels.size(); ++n)
            labels[n] = Stored(definition.labels[n]);
        const bool created = m_hooks.createWorkform ? m_hooks.createWorkform(name, labels)
                                                    : CreateWorkformFile(name, labels);
        if (!created)
            Stop(0);
        report.workformsMade.push_back(StoredToUtf8(name));
    }

    // The workform of a workform column; none for the workform of new records.
    std::optional<int16_t> ResolveWorkform(std::optional<std::string_view> column)
    {
        if (!column || column->empty())
            return std::nullopt;
        std::string_view text = *column;
        if (text.starts_with('@'))
            text.remove_prefix(1);
        const std::string name = Stored(text);
        const int16_t id = m_workforms.IsWorkformLetter(name)
                               ? m_workforms.GetIdByNameOrLetter(name)
                               : FindWrittenWorkform(m_workforms, name).GetId();
        // "<Default>" is what the export writes for a workform the program does not know.
        if (id != kDefaultWorkformId || name == kDefaultWorkformName)
            return id;
        const char letter =
            name.size() == 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])))
                             : 0;
        if (letter < 'U' || letter > 'Z')
            Stop(IDS_IMPORT_INVALID_WORKFORM, 1,
                 Quoted(*column) + " where the workform column is expected: a workform's name or "
                                   "a letter from A to Z");
        std::optional<int16_t>& mapped = m_letters[static_cast<std::size_t>(letter - 'U')];
        if (!mapped) {
            if (!m_mayAsk)
                throw AskLater{};
            mapped = m_hooks.chooseWorkform ? m_hooks.chooseWorkform(letter) : std::nullopt;
            if (!mapped)
                Stop(0);
        }
        return mapped;
    }

    LineWorkform QueryWorkform(std::optional<std::string_view> column)
    {
        m_lineWorkform = ResolveWorkform(column);
        const WorkformDefinition& definition = Definition(LineWorkformId());
        LineWorkform answer;
        answer.fieldCount = 0;
        for (int n = 1; n <= kWorkformFieldCount; ++n)
            answer.fieldCount += definition.IsFieldUsed(n) ? 1 : 0;
        answer.usesField38 = definition.IsFieldUsed(kField38);
        answer.name = StoredToUtf8(definition.GetName());
        return answer;
    }

    // The workform id of the line being read: its column's, else that of new records.
    int16_t LineWorkformId() const { return m_lineWorkform->value_or(m_newRecordWorkform); }
    const WorkformDefinition& Definition(int16_t workform) const
    {
        return *m_workforms.FindById(workform);
    }

    // The field each column of a record of the workform fills.
    std::vector<int> ColumnFields(int16_t workform, std::size_t columns) const
    {
        const WorkformDefinition& definition = Definition(workform);
        std::vector<int> fields;
        for (int n = 1; n <= kWorkformFieldCount; ++n)
            if (m_format.all45Fields || definition.IsFieldUsed(n))
                fields.push_back(n);
        if (fields.size() != columns) {
            const auto builtIn = BuiltInImportFields(workform);
            if (!builtIn.empty())
                fields.assign(builtIn.begin(), builtIn.end());
        }
        if (fields.size() == columns + 1 && definition.IsFieldUsed(kField38))
            std::erase(fields, kField38);
        return fields;
    }

    // Reads up to kBuildAhead lines into the batch. Only the first line read with `mayAsk` may
    // ask the user for a workform; a later one that would ends the batch before it.
    void ReadLines(Batch& batch, bool mayAsk)
    {
        batch.lines.clear();
        if (mayAsk)
            m_askFirst = false;
        while (batch.lines.size() < kBuildAhead && !m_readEnded && !m_askFirst) {
            if (m_reader->AtEnd()) {
                m_readEnded = true;
                break;
            }
            m_mayAsk = mayAsk && batch.lines.empty();
            AheadLine& line = batch.lines.emplace_back();
            try {
                m_lineWorkform.reset();
                line.columns = m_reader->ReadRecord([this](std::optional<std::string_view> column) {
                    return QueryWorkform(column);
                });
                if (line.columns && !m_lineWorkform)
                    QueryWorkform(line.columns->workform);
                if (line.columns)
                    line.workform = LineWorkformId();
            } catch (const AskLater&) {
                batch.lines.pop_back();
                const std::size_t start = m_reader->GetRecordStart();
                m_reader.emplace(m_bytes, m_format, start);
                m_askFirst = true;
                break;
            } catch (...) {
                line.failure = std::current_exception();
                m_readEnded = true;
            }
            line.start = m_reader->GetRecordStart();
            line.end = m_reader->GetPosition();
        }
    }

    // What the line stores: its record ID, values and cuts, and the record made ready. A stop or
    // error becomes the line's failure.
    void Build(AheadLine& line) const
    {
        if (line.failure || !line.columns)
            return;
        const DelimitedRecordLine& columns = *line.columns;
        try {
            const int leading = (columns.workform ? 1 : 0) + (columns.recordId ? 1 : 0);
            if (columns.recordId && !columns.recordId->empty())
                line.recordId = ParseRecordId(*columns.recordId, leading);
            const std::vector<int> fields = ColumnFields(line.workform, columns.fields.size());
            for (std::size_t i = 0; i < columns.fields.size(); ++i) {
                if (columns.fields[i].empty())
                    continue;
                if (i >= fields.size())
                    Stop(IDS_IMPORT_CANNOT_PROCESS, leading + static_cast<int>(i) + 1,
                         "a field column beyond the " + std::to_string(fields.size()) +
                             " that the workform " +
                             Quoted(StoredToUtf8(Definition(line.workform).GetName())) + " has");
                bool cut = false;
                int here = 0;
                int nearest = 0;
                line.values.emplace_back(fields[i],
                                         FieldText(columns.fields[i], cut, here, nearest));
                if (cut)
                    line.cuts.push_back(fields[i]);
                line.replaced += here;
                line.approximated += nearest;
            }
        } catch (...) {
            line.failure = std::current_exception();
            return;
        }
        if (!m_prepare)
            return;
        try {
            line.prepared = m_prepare([&](DBRecord& record) { FillRecord(line, record); });
        } catch (...) {
            // Storing makes the record again and meets the failure in its turn.
            line.prepared.reset();
        }
    }

    void Store(const AheadLine& line, DelimitedImportResult& result)
    {
        m_stopStart = line.start;
        if (line.failure)
            std::rethrow_exception(line.failure);
        if (!line.columns)
            return;
        ++m_recordIndex;
        const RecordImporter::Result stored = m_importer.Add(
            [&](DBRecord& record) { FillRecord(line, record); }, line.prepared.get());
        switch (stored.outcome) {
        case RecordImporter::Outcome::Saved:
            m_imported.Add(stored.recordNumber);
            ++result.counts.imported;
            for (const int n : line.cuts)
                result.counts.AddCut(m_recordIndex,
                                     StoredToUtf8(Definition(line.workform).GetFieldLabel(n)));
            result.counts.AddReplaced(m_recordIndex, line.replaced);
            result.counts.AddApproximated(m_recordIndex, line.approximated);
            break;
        case RecordImporter::Outcome::Discarded:
            ++result.counts.discarded;
            break;
        case RecordImporter::Outcome::Failed:
            Stop(0); // the record has shown its error
        }
    }

    RecordImporter& m_importer;
    const WorkformList& m_workforms;
    const DelimitedFormat& m_format;
    const DelimitedImportHooks& m_hooks;
    std::string_view m_bytes;
    CharsetUse m_charset;
    // Reads the columns of a file in a single-byte set; none: the file is UTF-8 (or was made so).
    std::optional<TextLineDecoder> m_decoder;
    std::string m_decoded; // the file as UTF-8, when it had to be read whole first
    int16_t m_newRecordWorkform = 0;
    // Readies each record for the importer on the worker that built it; null: nothing to do.
    RecordImporter::Preparer m_prepare;
    // The user's workforms for the letters U to Z; set only on this thread while no job runs.
    std::array<std::optional<int16_t>, 6> m_letters;
    int32_t m_recordIndex = 0;   // of the record lines stored
    std::size_t m_stopStart = 0; // where the line that stopped the import began
    RecordSet m_imported;
    // The reading state (m_reader, m_lineWorkform, m_mayAsk, m_readEnded, m_askFirst) belongs to
    // the job of m_ahead while it is pending.
    std::optional<DelimitedReader> m_reader;
    // The current line's workform, once asked: none for the workform of new records.
    std::optional<std::optional<int16_t>> m_lineWorkform;
    bool m_mayAsk = false;    // the line being read may ask the user for its workform
    bool m_readEnded = false; // at the end of the file, or at a line that stops the import
    bool m_askFirst = false;  // the next line asks the user: read once the lines before are stored
    // Last: destroyed (waiting for its pieces) before what they use.
    BuildAhead<Batch> m_ahead;
};

} // namespace

bool CreateWorkformFile(const std::string& name, const WorkformLabels& labels)
{
    const std::filesystem::path path =
        GetFileKindFolders(FileKind::Workform).MakeUniqueFileName(name, ".QWF");
    if (path.empty()) {
        MessageBoxById(IDS_IMPORT_CANNOT_PROCESS, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    CWorkformDoc doc;
    doc.m_bAutoDelete = false;
    bool saved = doc.OnNewDocument();
    if (saved) {
        doc.SetTitleString(name);
        doc.m_fieldSet.Clear();
        for (int n = 1; n <= kWorkformFieldCount; ++n) {
            const std::string& label = labels[static_cast<std::size_t>(n - 1)];
            doc.m_labels[static_cast<std::size_t>(n - 1)] = label;
            if (label != kUnusedFieldLabel)
                doc.m_fieldSet.Set(n);
        }
        saved = doc.OnSaveDocument(path);
    }
    doc.OnCloseDocument();
    return saved;
}

DelimitedImportResult ImportDelimitedRecords(RecordImporter& importer, std::string_view bytes,
                                             const DelimitedFormat& format,
                                             const DelimitedImportHooks& hooks,
                                             std::string_view charset)
{
    DelimitedImportResult result;
    importer.SetOptions(true, false);
    DelimitedImporter run(importer, bytes, format, hooks, charset);
    result.counts.charset = run.GetCharsetUse();
    try {
        run.Run(result);
    } catch (const DelimitedImportStop& stop) {
        if (stop.messageId)
            DoMessageBox(run.StopText(stop), MB_OK | MB_ICONEXCLAMATION, stop.messageId);
    } catch (const std::exception& e) {
        ReportException(e);
    }
    DBDocument& document = *importer.GetDocument();
    if (result.counts.imported > 0)
        document.GetDatabase().ReplaceMarks(run.GetImported());
    try {
        importer.Finish();
    } catch (const std::exception& e) {
        ReportException(e);
        result.ranToEnd = false;
    }
    return result;
}

DelimitedImportResult ImportDelimitedFile(DBDocument& document, const std::filesystem::path& path,
                                          const DelimitedFormat& format,
                                          const DelimitedImportHooks& hooks,
                                          const std::filesystem::path& shownSource,
                                          std::string_view charset)
{
    FileBytes bytes;
    if (!bytes.Read(path)) {
        CFileException e(CFileException::fileNotFound, 0, path);
        ReportFileException(shownSource, &e, false, framework_msg::kFailedToOpenDoc);
        return {};
    }
    DefaultApplicationServices services;
    RecordImporter importer(services);
    importer.Attach(&document);
    const DelimitedImportResult result =
        ImportDelimitedRecords(importer, bytes.View(), format, hooks, charset);
    const std::string database = document.GetPathName().empty()
                                     ? document.GetTitle()
                                     : FileNameToUtf8(GetFileTitle(document.GetPathName()));
    ReportImportCounts(shownSource, database, result.counts, result.ranToEnd);
    return result;
}

} // namespace qx
