// RecordTextConverter: turns blocks of record text received by the remote searches (one
// MEDLINE record per block from PubMed, MARC line records from the catalogue search) into
// records of the receiving document, through its import sink, by a tagged-file configuration.
//
// Order of calls: Open, Start, AddRecords per block, End. Open may be called again for the
// next search: it ends the previous one and starts afresh. End may be called more than once.
// A record never spans two blocks: the end of a block ends its last record. Failures answer
// false and leave GetLastError non-empty.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "exchange/tagged/import_record_sink.h"
#include "exchange/tagged/tagged_config.h"

namespace qx {

class RecordTextConverter {
public:
    RecordTextConverter() = default;
    ~RecordTextConverter();
    RecordTextConverter(const RecordTextConverter&) = delete;
    RecordTextConverter& operator=(const RecordTextConverter&) = delete;

    // Binds to `sink` (bound to the receiving document; it must outlive the use) and reads
    // the configuration. `title` names the receiving document in messages.
    bool Open(TaggedImportSink& sink, const std::filesystem::path& configPath, std::string title);
    // Begins storing: nothing discarded, nothing marked.
    bool Start();
    // Stores every record of the block before it returns.
    bool AddRecords(std::string_view text);
    // Finishes the import (the sink writes and tells the views); a second call does nothing.
    void End();

    int32_t GetImportedCount() const { return m_imported; }
    const std::string& GetLastError() const { return m_lastError; }

private:
    bool Fail(std::string message);

    TaggedImportSink* m_sink = nullptr;
    std::optional<TaggedConfig> m_config;
    std::string m_title;
    bool m_started = false;
    int32_t m_imported = 0;
    std::string m_lastError;
};

} // namespace qx
