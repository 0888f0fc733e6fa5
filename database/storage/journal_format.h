// The rollback journal's file, "<data file>-journal": the bytes a database's data and key files
// held at the last checkpoint, written by JournalWriter (journal_writer.h) and read back by
// ParseJournal (journal_reader.h). Little-endian; every length and offset in bytes.
//
// Header (version 2; version 1 wrote only the first 28 bytes and has no committed length):
// | at | field              | holds                                                             |
// |----|--------------------|-------------------------------------------------------------------|
// |  0 | u32 magic          | kJournalMagic ("QXJR")                                            |
// |  4 | u32 version        | kJournalVersion                                                   |
// |  8 | u64 data length    | the data file's (file 0) length at the checkpoint; kJournalNoFile |
// |    |                    | when it did not exist                                             |
// | 16 | u64 key length     | the key file's (file 1), alike                                    |
// | 24 | u32 checksum       | JournalChecksum of bytes 0-23                                     |
// | 28 | u64 committed      | the journal's length at its last completed sync, header included  |
// | 36 | u32 checksum       | JournalChecksum of bytes 0-35                                     |
//
// Entries, from the end of the header, one after another:
// | at | field              | holds                                                             |
// |----|--------------------|-------------------------------------------------------------------|
// |  0 | u32 magic          | kJournalEntryMagic ("ENTR")                                       |
// |  4 | u32 file           | 0 the data file, 1 the key file                                   |
// |  8 | u64 offset         | where the bytes stood in that file                                |
// | 16 | u32 length n       | never past the file's checkpoint length                           |
// | 20 | u32 checksum       | JournalChecksum of the n bytes                                    |
// | 24 | n bytes            | what the file held there at the checkpoint                        |
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "database/storage/page_ref.h" // LoadU32, StoreU32

namespace qx {

inline constexpr uint32_t kJournalMagic = 0x524A5851;      // "QXJR"
inline constexpr uint32_t kJournalEntryMagic = 0x52544E45; // "ENTR"
inline constexpr uint32_t kJournalVersion = 2;
// A file's length when the file did not exist at the checkpoint.
inline constexpr uint64_t kJournalNoFile = ~uint64_t{0};

inline constexpr size_t kJournalHeaderV1Size = 28;
inline constexpr size_t kJournalHeaderSize = 40;
inline constexpr size_t kJournalVersionAt = 4;
inline constexpr size_t kJournalDataLengthAt = 8;
inline constexpr size_t kJournalKeyLengthAt = 16;
inline constexpr size_t kJournalLengthsChecksumAt = 24;
inline constexpr size_t kJournalCommittedAt = 28;
inline constexpr size_t kJournalCommittedChecksumAt = 36;

inline constexpr size_t kJournalEntryHeaderSize = 24;
inline constexpr size_t kJournalEntryFileAt = 4;
inline constexpr size_t kJournalEntryOffsetAt = 8;
inline constexpr size_t kJournalEntryLengthAt = 16;
inline constexpr size_t kJournalEntryChecksumAt = 20;

static_assert(kJournalLengthsChecksumAt + 4 == kJournalHeaderV1Size);
static_assert(kJournalHeaderV1Size == kJournalCommittedAt);
static_assert(kJournalCommittedChecksumAt + 4 == kJournalHeaderSize);
static_assert(kJournalEntryChecksumAt + 4 == kJournalEntryHeaderSize);

inline constexpr uint32_t kJournalChecksumStart = 0x9E3779B9;
inline constexpr uint32_t kJournalChecksumFactor = 16777619u;

inline uint32_t JournalChecksum(const uint8_t* bytes, size_t count)
{
    uint32_t sum = kJournalChecksumStart;
    for (size_t i = 0; i < count; ++i)
        sum = (sum ^ bytes[i]) * kJournalChecksumFactor;
    return sum;
}

inline void StoreU64(uint8_t* p, uint64_t v)
{
    StoreU32(p, static_cast<uint32_t>(v));
    StoreU32(p + 4, static_cast<uint32_t>(v >> 32));
}

inline uint64_t LoadU64(const uint8_t* p)
{
    return LoadU32(p) | uint64_t{LoadU32(p + 4)} << 32;
}

// The journal of the data file at `dataPath`.
inline std::filesystem::path JournalPathFor(const std::filesystem::path& dataPath)
{
    std::filesystem::path path = dataPath;
    path += "-journal";
    return path;
}

// The name a journal is written under until its header is on disk.
inline std::filesystem::path JournalTemporaryPathFor(const std::filesystem::path& journal)
{
    std::filesystem::path path = journal;
    path += ".new";
    return path;
}

} // namespace qx
