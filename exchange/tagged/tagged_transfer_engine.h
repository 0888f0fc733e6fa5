// TaggedTransferEngine: one tagged-file import, driven step by step so that a window can show
// progress and offer Stop between steps.
//
// Order of calls: Initialize; SetImportFile, SetImportFormat and SetTargetDatabase (any
// order); BeginImport; ProcessFile until it answers false; EndImport. Every call that fails
// answers false and leaves GetLastError non-empty; ProcessFile answers false both at the end
// of the file and on a failure, so callers tell the two apart by HasFailed. EndImport may be
// called at any time after BeginImport (Stop), more than once, and keeps every record stored
// so far.
//
// Records go through a TaggedImportSink (DocumentImportSink unless the maker given says
// otherwise) with duplicates discarded when the user's "Discard Duplicates" setting allows and
// the imported records marked. Progress counts bytes of the file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "exchange/tagged/import_record_sink.h"
#include "exchange/tagged/tagged_config.h"
#include "exchange/tagged/tagged_reader.h"

namespace qx {

class TaggedTransferEngine {
public:
    using SinkMaker = std::function<std::unique_ptr<TaggedImportSink>()>;
    static constexpr int kDefaultRecordsPerCall = 50;

    explicit TaggedTransferEngine(SinkMaker makeSink = {},
                                  int recordsPerCall = kDefaultRecordsPerCall);
    ~TaggedTransferEngine();
    TaggedTransferEngine(const TaggedTransferEngine&) = delete;
    TaggedTransferEngine& operator=(const TaggedTransferEngine&) = delete;

    // Forgets any earlier transfer (an open one is ended first): true.
    bool Initialize();
    // Opens the target database now (created when missing, refused when open read-only).
    bool SetTargetDatabase(const std::filesystem::path& path);
    // Reads the configuration; a bad line fails with its line number in the error.
    bool SetImportFormat(const std::filesystem::path& path);
    // The file must exist and be readable; it is opened by BeginImport.
    bool SetImportFile(const std::filesystem::path& path);
    bool BeginImport();
    // Stores up to the per-call number of records. True: call again.
    bool ProcessFile();
    void EndImport();

    int32_t GetProgressMax() const;
    int32_t GetProgressValue() const;
    int32_t GetImportedCount() const { return m_imported; }
    int32_t GetDiscardedCount() const { return m_discarded; }
    bool HasFailed() const { return !m_lastError.empty(); }
    // Empty while nothing failed; a sentence for the user otherwise.
    const std::string& GetLastError() const { return m_lastError; }

private:
    bool Fail(std::string message);
    bool StoreRecord(const TaggedRecordText& text);

    SinkMaker m_makeSink;
    int m_recordsPerCall;
    std::unique_ptr<TaggedImportSink> m_sink;
    std::optional<TaggedConfig> m_config;
    std::filesystem::path m_configPath;
    std::filesystem::path m_filePath;
    std::ifstream m_file;
    std::unique_ptr<TaggedRecordReader> m_reader;
    uint64_t m_fileSize = 0;
    uint64_t m_consumed = 0;
    bool m_begun = false;
    bool m_atEnd = false;
    int32_t m_imported = 0;
    int32_t m_discarded = 0;
    int32_t m_recordIndex = 0;
    std::string m_line;
    std::string m_lastError;
};

} // namespace qx
