// Reads arbitrary bytes as a small database's journal, as the reader, Rebuild Database's copy of
// the checkpoint and the rollback do: nothing may crash, every entry the reader keeps lies inside
// the journal (and, when it finds no damage, inside the checkpoint), the files never grow, and a
// rollback that applies leaves the data file the copy made of it.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "database/storage/journal_format.h"
#include "database/storage/journal_reader.h"
#include "database/storage/journal_rollback.h"
#include "fuzz/fuzz_file.h"
#include "platform/exceptions.h"

namespace {

std::vector<char> Contents(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace qx;
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qx_fuzz_journal_" + std::to_string(getpid()));
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path dataPath = folder / "db.qdt", keyPath = folder / "db.qdx",
                                copyPath = folder / "copy.qdt";
    const std::vector<uint8_t> dataBytes(3072, 0x11), keyBytes(2304, 0x22);

    const JournalImage image =
        ParseJournal(std::vector<uint8_t>(data, data + size), dataBytes.size(), keyBytes.size());
    for (const JournalImage::Entry& entry : image.entries) {
        if (entry.index > 1 || entry.at + entry.count > image.bytes.size())
            __builtin_trap();
        const uint64_t length = image.lengths[entry.index];
        if (image.damage == JournalDamage::noDamage &&
            (length == kJournalNoFile || entry.offset + entry.count > length))
            __builtin_trap();
    }

    fuzz::WriteFuzzFile(dataPath, dataBytes.data(), dataBytes.size());
    fuzz::WriteFuzzFile(keyPath, keyBytes.data(), keyBytes.size());
    fuzz::WriteFuzzFile(JournalPathFor(dataPath), data, size);
    std::filesystem::remove(copyPath, ec);
    bool copied = false;
    try {
        copied = CopyCheckpointDataFile(dataPath, keyPath, copyPath);
    } catch (const CException&) {
    }
    RollbackOutcome outcome;
    try {
        outcome = RollBackJournal(dataPath, keyPath);
    } catch (const CException&) {
    }
    if (std::filesystem::file_size(dataPath, ec) > dataBytes.size() ||
        (std::filesystem::exists(keyPath, ec) &&
         std::filesystem::file_size(keyPath, ec) > keyBytes.size()))
        __builtin_trap();
    if (outcome.kind == RollbackOutcome::applied &&
        (!copied || Contents(copyPath) != Contents(dataPath)))
        __builtin_trap();
    std::filesystem::remove_all(folder, ec);
    return 0;
}
