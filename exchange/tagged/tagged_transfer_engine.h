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
// The file is read whatever its line ends and character set (tagged_text_source.h): in the set
// the caller gives, else the one the format's charset line names (other than UTF-8), else the
// one the file shows; a byte-order mark wins over both. The report says which set was used and
// whether it was a guess.
// The import format is a configuration file's path, a configuration's name in the
// configuration folders, or "auto": the format the file's first lines show, chosen at
// BeginImport (tagged_format_recognition.h).
//
// Records go through a TaggedImportSink (DocumentImportSink unless the maker given says
// otherwise) with duplicates discarded when the user's "Discard Duplicates" setting allows and
// the imported records marked. GetReport tells what happened to every record read: imported,
// discarded, or skipped and why, and which values were cut. Progress counts bytes of the file
// up to the last record stored.
//
// Records are built from their text on the worker threads (BuildAhead), a batch ahead of the
// one being stored, so that storing on the calling thread never waits for building; a Stop
// drops the records built but not yet stored.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exchange/import/build_ahead.h"
#include "exchange/import/import_report.h"
#include "exchange/tagged/import_record_sink.h"
#include "exchange/tagged/imported_record.h"
#include "exchange/tagged/tagged_config.h"
#include "exchange/tagged/tagged_reader.h"
#include "exchange/tagged/tagged_text_source.h"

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
    // Reads the configuration (a path, a name without a folder, or "auto"); a bad line fails with
    // its line number in the error (and what the line holds, unless the engine was told not to
    // quote the file).
    bool SetImportFormat(const std::filesystem::path& format);
    // For callers that may name files they cannot read themselves (another program over the
    // bus): a bad format's error then names its line without quoting what the file holds.
    void SetQuoteFormatText(bool on) { m_quoteFormatText = on; }
    // The character set of the file: a name of text_file_charsets.h, or empty or "auto" to
    // recognise it; false for a name that is none.
    bool SetCharset(std::string_view set);
    // The file must exist and be readable; it is opened by BeginImport.
    bool SetImportFile(const std::filesystem::path& path);
    bool BeginImport();
    // Stores up to the per-call number of records. True: call again.
    bool ProcessFile();
    void EndImport();

    int32_t GetProgressMax() const;
    int32_t GetProgressValue() const;
    int32_t GetImportedCount() const { return m_report.imported; }
    int32_t GetDiscardedCount() const { return m_report.discarded; }
    const ImportReport& GetReport() const { return m_report; }
    // The configuration in use (the recognised one after BeginImport with "auto").
    const std::filesystem::path& GetFormatPath() const { return m_configPath; }
    bool HasFailed() const { return !m_lastError.empty(); }
    // Empty while nothing failed; a sentence for the user otherwise.
    const std::string& GetLastError() const { return m_lastError; }

private:
    bool Fail(std::string message);
    bool LoadFormat(const std::filesystem::path& path);
    bool RecogniseFormat();
    // Records read ahead: their texts, then (once built) the records.
    struct Batch {
        std::vector<TaggedRecordText> texts;
        std::vector<ImportedRecord> records;
        std::vector<uint64_t> consumed; // the file's bytes read when each record was complete
        std::size_t size() const { return texts.size(); }
    };
    // Reads up to kBuildAhead records' texts into the batch.
    void ReadTexts(Batch& batch);
    void BuildRecords(Batch& batch, std::size_t piece, std::size_t begin, std::size_t end);
    bool StoreRecord(const ImportedRecord& record);
    // Copies the reader's count of tag lines outside any record, and how the source read the
    // file, into the report; only while no job of m_ahead is pending.
    void NoteSkippedTagLines();

    SinkMaker m_makeSink;
    int m_recordsPerCall;
    std::unique_ptr<TaggedImportSink> m_sink;
    std::optional<TaggedConfig> m_config;
    std::optional<TaggedConfig> m_readConfig; // m_config as the file in hand is read
    bool m_recognise = false;
    std::filesystem::path m_configPath;
    std::filesystem::path m_filePath;
    std::string m_charset; // empty: recognised
    std::unique_ptr<ImportTextSource> m_source;
    std::unique_ptr<TaggedRecordReader> m_reader;
    // One a piece of the build job: a builder keeps state between the records it builds.
    std::vector<std::unique_ptr<ImportedRecordBuilder>> m_builders;
    // Readies each built record for the sink on the worker that built it; null: nothing to do.
    std::function<void(ImportedRecord&)> m_prepare;
    // The reading state (m_reader, m_source's position, m_line, m_sourceEnded, m_readFailed)
    // belongs to the job of m_ahead while it is pending.
    bool m_sourceEnded = false;
    bool m_readFailed = false;
    uint64_t m_storedConsumed = 0;
    bool m_begun = false;
    bool m_atEnd = false;
    int32_t m_recordIndex = 0;
    ImportReport m_report;
    std::string m_line;
    std::string m_lastError;
    bool m_quoteFormatText = true;
    // Last: destroyed (waiting for its pieces) before what they use.
    BuildAhead<Batch> m_ahead;
};

} // namespace qx
