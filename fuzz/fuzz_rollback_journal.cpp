// Rolls a small database back with arbitrary bytes as its journal: nothing may crash, and the
// files never grow.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "database/storage/rollback_journal.h"
#include "fuzz/fuzz_file.h"
#include "platform/exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace qx;
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qx_fuzz_journal_" + std::to_string(getpid()));
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path dataPath = folder / "db.qdt", keyPath = folder / "db.qdx";
    const std::vector<uint8_t> dataBytes(3072, 0x11), keyBytes(2304, 0x22);
    fuzz::WriteFuzzFile(dataPath, dataBytes.data(), dataBytes.size());
    fuzz::WriteFuzzFile(keyPath, keyBytes.data(), keyBytes.size());
    fuzz::WriteFuzzFile(RollbackJournal::PathFor(dataPath), data, size);
    try {
        RollbackJournal::RollBack(dataPath, keyPath);
    } catch (const CException&) {
    }
    if (std::filesystem::file_size(dataPath, ec) > dataBytes.size() ||
        (std::filesystem::exists(keyPath, ec) &&
         std::filesystem::file_size(keyPath, ec) > keyBytes.size()))
        __builtin_trap();
    std::filesystem::remove_all(folder, ec);
    return 0;
}
