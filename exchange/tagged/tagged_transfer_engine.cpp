#include "exchange/tagged/tagged_transfer_engine.h"

#include <limits>
#include <system_error>

#include "exchange/tagged/imported_record.h"
#include "foundation/text/text_edge.h"

namespace qx {

namespace {

constexpr uint64_t kProgressLimit = std::numeric_limits<int32_t>::max();

std::string Quoted(const std::filesystem::path& path)
{
    return "\"" + FileNameToUtf8(path) + "\"";
}

} // namespace

TaggedTransferEngine::TaggedTransferEngine(SinkMaker makeSink, int recordsPerCall)
    : m_makeSink(std::move(makeSink)), m_recordsPerCall(recordsPerCall > 0 ? recordsPerCall : 1)
{
    if (!m_makeSink)
        m_makeSink = [] { return MakeDocumentImportSink(); };
}

TaggedTransferEngine::~TaggedTransferEngine()
{
    EndImport();
}

bool TaggedTransferEngine::Fail(std::string message)
{
    m_lastError = std::move(message);
    return false;
}

bool TaggedTransferEngine::Initialize()
{
    EndImport();
    m_sink.reset();
    m_config.reset();
    m_configPath.clear();
    m_filePath.clear();
    m_reader.reset();
    m_file = std::ifstream();
    m_fileSize = m_consumed = 0;
    m_begun = m_atEnd = false;
    m_imported = m_discarded = m_recordIndex = 0;
    m_lastError.clear();
    return true;
}

bool TaggedTransferEngine::SetTargetDatabase(const std::filesystem::path& path)
{
    if (m_begun)
        return Fail("The target database cannot change during an import.");
    std::unique_ptr<TaggedImportSink> sink = m_makeSink();
    // The document reports why it could not be opened; the error names the step for callers.
    if (!sink || !sink->OpenDatabase(path))
        return Fail("The database " + Quoted(path) + " cannot be opened for the import.");
    m_sink = std::move(sink);
    return true;
}

bool TaggedTransferEngine::SetImportFormat(const std::filesystem::path& path)
{
    if (m_begun)
        return Fail("The import format cannot change during an import.");
    try {
        m_config = LoadTaggedConfig(path);
    } catch (const TaggedConfigError& e) {
        m_config.reset();
        return Fail("The import format " + Quoted(path) +
                    " cannot be used: " + ValidUtf8(e.what()) + ".");
    }
    m_configPath = path;
    return true;
}

bool TaggedTransferEngine::SetImportFile(const std::filesystem::path& path)
{
    if (m_begun)
        return Fail("The import file cannot change during an import.");
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error) || !std::ifstream(path, std::ios::binary))
        return Fail("The file " + Quoted(path) + " cannot be read.");
    m_filePath = path;
    return true;
}

bool TaggedTransferEngine::BeginImport()
{
    if (m_begun)
        return Fail("The import has begun already.");
    if (m_filePath.empty())
        return Fail("No file to import was given.");
    if (!m_config)
        return Fail("No import format was given.");
    if (!m_sink)
        return Fail("No target database was given.");
    m_file.open(m_filePath, std::ios::binary);
    std::error_code error;
    m_fileSize = std::filesystem::file_size(m_filePath, error);
    if (!m_file || error)
        return Fail("The file " + Quoted(m_filePath) + " cannot be read.");
    if (!m_sink->SetOptions(true, true))
        return Fail("The target database cannot take records.");
    m_reader = std::make_unique<TaggedRecordReader>(*m_config);
    m_consumed = 0;
    m_atEnd = false;
    m_begun = true;
    return true;
}

bool TaggedTransferEngine::StoreRecord(const TaggedRecordText& text)
{
    ++m_recordIndex;
    const ImportedRecord record = BuildImportedRecord(*m_config, text);
    // A record with none of the configured tags holds nothing worth a database record.
    if (record.IsEmpty() && record.recordId.empty())
        return true;
    int32_t number = -1;
    if (!m_sink->AddRecord(record, number))
        return Fail("The import stopped at record " + std::to_string(m_recordIndex) + " of " +
                    Quoted(m_filePath) + ": it could not be saved.");
    if (number < 0)
        ++m_discarded;
    else
        ++m_imported;
    return true;
}

bool TaggedTransferEngine::ProcessFile()
{
    if (!m_begun || m_atEnd || HasFailed())
        return false;
    int stored = 0;
    while (stored < m_recordsPerCall) {
        if (!std::getline(m_file, m_line)) {
            if (m_file.bad())
                return Fail("The file " + Quoted(m_filePath) + " could not be read to its end.");
            m_atEnd = true;
            m_consumed = m_fileSize;
            if (m_reader->Finish() && !StoreRecord(m_reader->TakeRecord()))
                return false;
            return false;
        }
        std::string_view line = m_line;
        if (m_consumed == 0 && line.starts_with("\xEF\xBB\xBF"))
            line.remove_prefix(3);
        m_consumed = std::min<uint64_t>(m_consumed + m_line.size() + 1, m_fileSize);
        if (m_reader->AddLine(line)) {
            if (!StoreRecord(m_reader->TakeRecord()))
                return false;
            ++stored;
        }
    }
    return true;
}

void TaggedTransferEngine::EndImport()
{
    if (!m_begun)
        return;
    m_begun = false;
    m_file.close();
    m_reader.reset();
    if (m_sink && !m_sink->Finish() && m_lastError.empty())
        m_lastError = "The imported records could not be written to the database.";
}

int32_t TaggedTransferEngine::GetProgressMax() const
{
    return static_cast<int32_t>(std::min(m_fileSize, kProgressLimit));
}

int32_t TaggedTransferEngine::GetProgressValue() const
{
    if (m_fileSize <= kProgressLimit)
        return static_cast<int32_t>(m_consumed);
    return static_cast<int32_t>(static_cast<double>(m_consumed) / m_fileSize * kProgressLimit);
}

} // namespace qx
