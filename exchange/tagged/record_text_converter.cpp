/*
 * Turns each block of record text into records: the reader splits the block, the builder shapes
 * each record by the configuration, and the sink stores it. Open binds the sink only once the
 * configuration has loaded, so after a failed Open, Start refuses too. Start sets the flag that
 * AddRecords and End test.
 */
#include "exchange/tagged/record_text_converter.h"

#include "exchange/tagged/imported_record.h"
#include "exchange/tagged/tagged_reader.h"
#include "foundation/text/text_edge.h"

namespace qx {

RecordTextConverter::~RecordTextConverter()
{
    End();
}

bool RecordTextConverter::Fail(std::string message)
{
    m_lastError = std::move(message);
    return false;
}

bool RecordTextConverter::Open(TaggedImportSink& sink, const std::filesystem::path& configPath,
                               std::string title)
{
    // Runs first because finishing the previous import still needs its sink and title.
    End();
    m_sink = nullptr;
    m_config.reset();
    m_title = std::move(title);
    m_imported = 0;
    m_lastError.clear();
    try {
        m_config = LoadTaggedConfig(configPath);
    } catch (const TaggedConfigError& e) {
        return Fail("The import format \"" + FileNameToUtf8(configPath) +
                    "\" cannot be used: " + ValidUtf8(e.what()) + ".");
    }
    m_sink = &sink;
    return true;
}

bool RecordTextConverter::Start()
{
    if (!m_sink)
        return Fail("The record converter was not opened.");
    if (!m_sink->SetOptions(false, false))
        return Fail("\"" + m_title + "\" cannot take records.");
    m_started = true;
    return true;
}

bool RecordTextConverter::AddRecords(std::string_view text)
{
    if (!m_started)
        return Fail("The record converter was not started.");
    TaggedRecordReader reader(*m_config);
    return reader.ReadText(text, [this](TaggedRecordText recordText) {
        const ImportedRecord record = BuildImportedRecord(*m_config, recordText);
        // A record with neither field text nor an ID is passed over, and reading goes on.
        if (record.IsEmpty() && record.recordId.empty())
            return true;
        int32_t number = -1;
        if (!m_sink->AddRecord(record, number))
            return Fail("A record could not be saved in \"" + m_title + "\".");
        // Counts only records the sink gave a number of 0 or more.
        if (number >= 0)
            ++m_imported;
        return true;
    });
}

void RecordTextConverter::End()
{
    if (!m_started)
        return;
    m_started = false;
    // An earlier error is kept in preference to this one.
    if (m_sink && !m_sink->Finish() && m_lastError.empty())
        m_lastError = "The records could not be written to \"" + m_title + "\".";
}

} // namespace qx
