/*
 * Runs one import as a set of states around a read-ahead pipeline. BeginImport settles the
 * character set, opens the source and makes the builders; ProcessFile takes built records from
 * m_ahead one at a time and stores them; EndImport stops the pipeline and then finishes the sink.
 * ReadTexts and BuildRecords are callbacks of m_ahead, so the source, the reader and the batches
 * belong to its jobs while one is pending, whereas the report and its counters change on the
 * calling thread. An error set by Fail stays until Initialize clears it, and ProcessFile does
 * nothing while one stands.
 */
#include "exchange/tagged/tagged_transfer_engine.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <system_error>

#include "database/fields/workform_list.h"
#include "exchange/tagged/tagged_format_recognition.h"
#include "foundation/text/text_edge.h"

namespace qx {

namespace {

// Progress is handed out as int32_t, so a larger file is scaled down to this limit.
constexpr uint64_t kProgressLimit = std::numeric_limits<int32_t>::max();
// What recognising a format reads of the file.
constexpr std::size_t kRecognitionBytes = 64 * 1024;
// Records read and built ahead of the one stored, and records a piece of the build job takes:
// enough that the workers stay busy while a batch is stored.
constexpr std::size_t kBuildAhead = 1024;
// kBuildAhead must stay a multiple of this: BeginImport makes kBuildAhead / kBuildPiece builders,
// and with a batch of 1000 that division gives 15 although 16 pieces would need one.
constexpr std::size_t kBuildPiece = 64;

std::string Quoted(const std::filesystem::path& path)
{
    return "\"" + FileNameToUtf8(path) + "\"";
}

std::string FieldLabel(int16_t workform, int field)
{
    return StoredToUtf8(TheWorkformList().GetFieldLabel(workform, field));
}

// Why a value is not where its map puts it, and where it went, for the report.
std::string WhyUnplaced(const UnplacedValue& value, int16_t workform)
{
    std::string why;
    switch (value.fault) {
    case PlacementFault::kNoField:
        why = "no field in the workform";
        break;
    case PlacementFault::kNotRead:
        why = "not in the form the format reads";
        break;
    case PlacementFault::kUnstorable:
        why = "mostly characters no code page holds";
        break;
    case PlacementFault::kBrokenLine:
        why = "breaks the tag layout";
        break;
    case PlacementFault::kNotMapped:
        why = "a tag the format does not read";
        break;
    }
    // keptIn is a field number; 0 means that no field took the value.
    return why +
           (value.keptIn ? ", kept in " + FieldLabel(workform, value.keptIn) : ", not stored");
}

} // namespace

// A recordsPerCall of 0 or less becomes 1: with an empty loop ProcessFile would answer true for
// ever and store nothing. The callbacks hold `this`, so the engine has to stay where it was made.
TaggedTransferEngine::TaggedTransferEngine(SinkMaker makeSink, int recordsPerCall)
    : m_makeSink(std::move(makeSink)), m_recordsPerCall(recordsPerCall > 0 ? recordsPerCall : 1),
      m_ahead(
          kBuildPiece, [this](Batch& batch, bool) { ReadTexts(batch); },
          [this](Batch& batch, std::size_t piece, std::size_t begin, std::size_t end) {
              BuildRecords(batch, piece, begin, end);
          },
          [this] { return !m_sourceEnded; })
{
    if (!m_makeSink)
        m_makeSink = [] { return MakeDocumentImportSink(); };
}

TaggedTransferEngine::~TaggedTransferEngine()
{
    // An engine dropped in mid-import still stops its workers and finishes the sink. An error from
    // that can no longer be read, so callers who want it call EndImport themselves.
    EndImport();
}

bool TaggedTransferEngine::Fail(std::string message)
{
    m_lastError = std::move(message);
    return false;
}

bool TaggedTransferEngine::Initialize()
{
    // Comes first: it stops the job that uses the reader, builders and source freed below, and
    // what it writes to the report and the error is cleared afterwards.
    EndImport();
    m_sink.reset();
    m_config.reset();
    m_recognise = false;
    m_configPath.clear();
    m_filePath.clear();
    m_reader.reset();
    m_builders.clear();
    m_source.reset();
    m_begun = m_atEnd = false;
    m_recordIndex = 0;
    m_charset.clear();
    m_report = ImportReport();
    m_report.read = 0;
    m_lastError.clear();
    return true;
}

bool TaggedTransferEngine::SetTargetDatabase(const std::filesystem::path& path)
{
    if (m_begun)
        return Fail("The target database cannot change during an import.");
    // The new sink replaces the earlier one only once its database is open, so a failed call
    // leaves the earlier target in place.
    std::unique_ptr<TaggedImportSink> sink = m_makeSink();
    // The document reports why it could not be opened; the error names the step for callers.
    if (!sink || !sink->OpenDatabase(path))
        return Fail("The database " + Quoted(path) + " cannot be opened for the import.");
    m_sink = std::move(sink);
    return true;
}

bool TaggedTransferEngine::LoadFormat(const std::filesystem::path& path)
{
    try {
        m_config = LoadTaggedConfig(path);
    } catch (const TaggedConfigError& e) {
        m_config.reset();
        const std::string why =
            m_quoteFormatText || e.GetLine() == 0
                ? ValidUtf8(e.what())
                : "line " + std::to_string(e.GetLine()) + " is not a line of an import format";
        return Fail("The import format " + Quoted(path) + " cannot be used: " + why + ".");
    }
    m_configPath = path;
    return true;
}

bool TaggedTransferEngine::SetImportFormat(const std::filesystem::path& format)
{
    if (m_begun)
        return Fail("The import format cannot change during an import.");
    m_config.reset();
    m_configPath.clear();
    m_recognise = false;
    const std::string text = FileNameToUtf8(format);
    // Recognition is only noted here and runs in BeginImport, because the file to look at may not
    // have been named yet.
    if (text.empty() || UpperTag(text) == UpperTag(kRecogniseFormatName)) {
        m_recognise = true;
        return true;
    }
    // A bare name is looked for among the configuration files, never in the working folder.
    if (!format.has_parent_path()) {
        const std::vector<std::filesystem::path> files = TaggedConfigurationFiles();
        const std::filesystem::path found = FindTaggedConfiguration(text, files);
        if (found.empty())
            return Fail("There is no import format named " + Quoted(format) +
                        ". The formats are: " + RecognisableFormatNames(files) + ".");
        return LoadFormat(found);
    }
    return LoadFormat(format);
}

bool TaggedTransferEngine::SetCharset(std::string_view set)
{
    if (m_begun)
        return Fail("The character set cannot change during an import.");
    if (set.empty() || UpperTag(set) == UpperTag(kRecogniseFormatName)) {
        m_charset.clear();
        return true;
    }
    // UTF-16 is refused as a choice: the source knows such a file by its byte-order mark, and a
    // set given here is for reading lines already split.
    const std::string known = KnownCharsetName(set);
    if (known.empty() || known == "UTF-16LE" || known == "UTF-16BE")
        return Fail("There is no character set named \"" + ValidUtf8(set) + "\".");
    m_charset = known;
    return true;
}

bool TaggedTransferEngine::SetImportFile(const std::filesystem::path& path)
{
    if (m_begun)
        return Fail("The import file cannot change during an import.");
    std::error_code error;
    // The stream is opened just to test that the file can be read, and closes again at once. With
    // the error_code overload a missing path answers false instead of throwing.
    if (!std::filesystem::is_regular_file(path, error) || !std::ifstream(path, std::ios::binary))
        return Fail("The file " + Quoted(path) + " cannot be read.");
    m_filePath = path;
    return true;
}

bool TaggedTransferEngine::RecogniseFormat()
{
    std::ifstream in(m_filePath, std::ios::binary);
    // A file shorter than the buffer puts the stream in its fail state, but gcount still tells how
    // much arrived. Without the resize the text would end in zero bytes.
    std::string head(kRecognitionBytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    const std::vector<std::filesystem::path> files = TaggedConfigurationFiles();
    const std::filesystem::path found = RecogniseTaggedFormat(DecodeImportText(head), files);
    if (found.empty())
        return Fail("The format of " + Quoted(m_filePath) + " is none that can be recognised (" +
                    RecognisableFormatNames(files) + "). Choose its format.");
    return LoadFormat(found);
}

bool TaggedTransferEngine::BeginImport()
{
    if (m_begun)
        return Fail("The import has begun already.");
    if (m_filePath.empty())
        return Fail("No file to import was given.");
    if (!m_sink)
        return Fail("No target database was given.");
    if (m_recognise && !m_config && !RecogniseFormat())
        return false;
    if (!m_config)
        return Fail("No import format was given.");
    m_source = std::make_unique<ImportTextSource>();
    // The caller's set, else the format's when it names one, else the set the file shows.
    if (!m_charset.empty())
        m_source->SetCharset(m_charset, CharsetBasis::kChosen);
    else if (m_config->charset == TaggedCharset::kWindows1252)
        m_source->SetCharset("windows-1252", CharsetBasis::kFormat);
    std::string error;
    if (!m_source->Open(m_filePath, error))
        return Fail(std::move(error));
    if (!m_sink->SetOptions(true, true))
        return Fail("The target database cannot take records.");
    // The reader and the builders are made from a copy, so that m_config keeps the character set
    // its format names.
    m_readConfig = m_config;
    // The source hands out UTF-8 lines.
    m_readConfig->charset = TaggedCharset::kUtf8;
    m_reader = std::make_unique<TaggedRecordReader>(*m_readConfig);
    m_prepare = m_sink->MakePreparer();
    m_builders.clear();
    // 1024 / 64 makes 16 builders, one for each piece of a full batch. BuildRecords picks its
    // builder by piece number, so no two pieces of a batch share a builder's state.
    for (std::size_t p = 0; p < kBuildAhead / kBuildPiece; ++p)
        m_builders.push_back(std::make_unique<ImportedRecordBuilder>(*m_readConfig));
    // Comes before the flags are reset, because m_sourceEnded and m_readFailed belong to a job
    // while it is pending.
    m_ahead.Stop();
    m_sourceEnded = m_readFailed = false;
    m_storedConsumed = 0;
    m_atEnd = false;
    // Set only after every step has succeeded: after a failure above, the setters still accept
    // changes and EndImport has nothing to do.
    m_begun = true;
    return true;
}

// Feeds lines to the reader until AddLine says that a record is complete, then takes its text.
// `texts` and `consumed` grow in step, so entry i of both belongs to the same record.
void TaggedTransferEngine::ReadTexts(Batch& batch)
{
    batch.texts.clear();
    batch.consumed.clear();
    const auto take = [&] {
        batch.texts.push_back(m_reader->TakeRecord());
        // Noted at once, because the source moves on with the next line while progress needs the
        // position at which this record was complete.
        batch.consumed.push_back(m_source->GetConsumed());
    };
    // A file of 1030 records gives a batch of 1024 and then one of 6. A batch can also come out
    // empty, when the file ends without another record.
    while (batch.texts.size() < kBuildAhead && !m_sourceEnded) {
        if (!m_source->NextLine(m_line)) {
            m_sourceEnded = true;
            // A file that could not be read to its end keeps its last, partial record out.
            m_readFailed = m_source->Failed();
            if (!m_readFailed && m_reader->Finish())
                take();
        } else if (m_reader->AddLine(m_line)) {
            take();
        }
    }
    // The records of the batch stored before are replaced when built, by the workers.
    batch.records.resize(batch.texts.size());
}

// Builds the records from `begin` up to but not including `end`; in a full batch piece 2 covers
// 128 to 191. Pieces write to different elements of a vector that ReadTexts has already sized, so
// they need no lock as long as nothing here resizes it.
void TaggedTransferEngine::BuildRecords(Batch& batch, std::size_t piece, std::size_t begin,
                                        std::size_t end)
{
    // Each piece builds its own range with its own builder; the texts stay unchanged.
    ImportedRecordBuilder& builder = *m_builders[piece];
    for (std::size_t i = begin; i < end; ++i) {
        batch.records[i] = builder.Build(batch.texts[i]);
        // Several workers may call this at the same time on different records, so a sink's
        // preparer must not change shared state unguarded.
        if (m_prepare)
            m_prepare(batch.records[i]);
    }
}

// A record ends as skipped, discarded or imported, and the first two are no failure. Only a save
// that fails answers false; that record is counted as read but has no outcome.
bool TaggedTransferEngine::StoreRecord(const ImportedRecord& record)
{
    // Counted before anything else, so record numbers in the report start at 1 and include the
    // skipped records.
    ++m_recordIndex;
    ++m_report.read;
    // A record with none of the configured tags (a RIS record of its type alone) holds nothing
    // worth a database record; the report says so.
    if (record.IsEmpty() && record.recordId.empty()) {
        m_report.AddSkipped("holding no field that the format reads", m_recordIndex);
        return true;
    }
    // Noted before the save, so cut fields are also reported for a record that the sink then
    // discards.
    for (const int field : record.cutFields)
        m_report.AddCut(m_recordIndex, FieldLabel(record.workform, field));
    // Starts negative: a sink that succeeds but leaves it alone has discarded the record, so a
    // sink must set 0 or more for one it stored.
    int32_t number = -1;
    if (!m_sink->AddRecord(record, number))
        return Fail("The import stopped at record " + std::to_string(m_recordIndex) + " of " +
                    Quoted(m_filePath) + ": it could not be saved.");
    if (number < 0) {
        ++m_report.discarded;
    } else {
        ++m_report.imported;
        m_report.AddReplaced(m_recordIndex, record.replacedCharacters);
        m_report.AddApproximated(m_recordIndex, record.approximatedCharacters);
        for (const UnplacedValue& value : record.unplaced)
            m_report.AddUnplaced(m_recordIndex, ValidUtf8(value.what),
                                 WhyUnplaced(value, record.workform));
        m_report.AddRepeatedKeywords(m_recordIndex, record.repeatedKeywords);
    }
    return true;
}

void TaggedTransferEngine::NoteSkippedTagLines()
{
    if (m_source)
        m_report.charset = m_source->GetCharsetUse();
    // EndImport frees the reader but not the source, hence the separate tests; without a reader
    // the figures noted earlier stay.
    if (!m_reader)
        return;
    const SkippedTagLines& skipped = m_reader->GetSkippedTagLines();
    m_report.outsideLines = skipped.count;
    m_report.outsideLineNumbers = skipped.lines;
}

// With 50 records a call, a file of 120 takes three calls: two store 50 and answer true, the third
// stores 20 and answers false. A file of exactly 100 also needs a third call, which stores
// nothing.
bool TaggedTransferEngine::ProcessFile()
{
    if (!m_begun || m_atEnd || HasFailed())
        return false;
    for (int stored = 0; stored < m_recordsPerCall; ++stored) {
        if (!m_ahead.Next()) {
            // Next has nothing more to give, so no job is pending and the reader may be looked at
            // from this thread. A read error is reported only now, after the complete records read
            // before it have been stored.
            NoteSkippedTagLines();
            if (m_readFailed)
                return Fail("The file " + Quoted(m_filePath) + " could not be read to its end.");
            m_atEnd = true;
            return false;
        }
        const Batch& ready = m_ahead.Ready();
        const std::size_t i = m_ahead.Take();
        m_storedConsumed = ready.consumed[i];
        if (!StoreRecord(ready.records[i]))
            return false;
    }
    return true;
}

void TaggedTransferEngine::EndImport()
{
    if (!m_begun)
        return;
    m_begun = false;
    m_atEnd = true;
    // Must come before the reader is looked at and freed, since a pending job still uses it.
    m_ahead.Stop();
    m_prepare = nullptr;
    NoteSkippedTagLines();
    m_reader.reset();
    // The order of the tests matters: Finish has to run even when an error stands already, to keep
    // the records stored so far, and the earlier error is then the one kept.
    if (m_sink && !m_sink->Finish() && m_lastError.empty())
        m_lastError = "The imported records could not be written to the database.";
}

int32_t TaggedTransferEngine::GetProgressMax() const
{
    const uint64_t size = m_source ? m_source->GetSize() : 0;
    return static_cast<int32_t>(std::min(size, kProgressLimit));
}

int32_t TaggedTransferEngine::GetProgressValue() const
{
    if (!m_source)
        return 0;
    const uint64_t size = m_source->GetSize();
    // Once the import has ended, by a Stop too, the bar shows the whole size.
    const uint64_t consumed = m_atEnd ? size : m_storedConsumed;
    if (size <= kProgressLimit)
        return static_cast<int32_t>(consumed);
    // Scaled in floating point: with 2147483648 of 4294967296 bytes consumed, half the limit is
    // 1073741823.5, which is cut to 1073741823.
    return static_cast<int32_t>(static_cast<double>(consumed) / size * kProgressLimit);
}

} // namespace qx
