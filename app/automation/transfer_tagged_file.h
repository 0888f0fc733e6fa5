// TransferTaggedFileProxy: the automation object "Quillex5.TransferTaggedFile", through which
// another program runs a tagged-file import in this one. Each method forwards to the tagged
// transfer engine (tagged_transfer_engine.h), made by Initialize, in the order the Import File
// window uses: Initialize, the three Set methods, BeginImport, ProcessFile until false,
// EndImport. Before a successful Initialize there is no engine: the methods answer false or
// 0 and EndImport does nothing. GetReport (beyond the engine's nine methods) tells the client
// what the import did. The engine goes with the object. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "exchange/import/import_report.h"

namespace qx {

class TaggedTransferEngine;

class TransferTaggedFileProxy {
public:
    TransferTaggedFileProxy();
    ~TransferTaggedFileProxy();
    TransferTaggedFileProxy(const TransferTaggedFileProxy&) = delete;
    TransferTaggedFileProxy& operator=(const TransferTaggedFileProxy&) = delete;

    bool Initialize();
    bool SetTargetDatabase(const std::filesystem::path& path);
    bool SetImportFormat(const std::filesystem::path& path);
    bool SetImportFile(const std::filesystem::path& path);
    bool BeginImport();
    // True: call again; false at the end of the file or on a failure (GetLastError).
    bool ProcessFile();
    void EndImport();
    int32_t GetProgressMax() const;
    int32_t GetProgressValue() const;
    // The engine's sentence for the last failure; empty when none (or no engine).
    std::string GetLastError() const;
    // What the import did so far (an empty report without an engine).
    ImportReport GetReport() const;

private:
    std::unique_ptr<TaggedTransferEngine> m_engine;
};

} // namespace qx
