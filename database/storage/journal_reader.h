// Reading a rollback journal (journal_format.h) apart from the files it restores: the entries
// a rollback would apply, or the damage that keeps it from applying any. The rollback
// (journal_rollback.h) reads through it, and so does Rebuild Database for a damaged database's
// data file.
//
// Entries past the committed length guard nothing (a kill while they were written: ignored),
// and a journal shorter than its committed length was cut after the fact: refused, as is any
// other damage (a bad header, an entry before the committed length failing its checks, a data
// or key file shorter than the checkpoint). Version 1 journals (28-byte header, no committed
// length) are still read: zeros after their last entry are a torn end, but one that stops
// inside an entry may have been cut and is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace qx {

enum class JournalDamage {
    noDamage,
    badHeader,     // the header is cut short or fails its checks
    badEntry,      // an entry fails its checks and guards a write
    dataFileShort, // the data file is shorter than it was at the checkpoint
    journalShort,  // the journal is shorter than its last completed sync: it was cut
    keyFileShort,  // the key file is shorter than it was at the checkpoint
};

// What a journal holds.
struct JournalImage {
    struct Entry {
        unsigned index; // 0 data file, 1 key file
        uint64_t offset;
        size_t at; // where its bytes start in `bytes` below
        uint32_t count;
    };
    std::vector<uint8_t> bytes;
    uint64_t lengths[2] = {0, 0}; // the files' lengths at the checkpoint (kJournalNoFile: none)
    std::vector<Entry> entries;   // every entry that guards a write, in file order
    JournalDamage damage = JournalDamage::noDamage;
    uint32_t badEntry = 0; // badEntry: its number (from 1)
    // A header torn before anything was overwritten (version 1 only): nothing to apply.
    bool empty = false;
};

// The journal beside the data file, read whole; empty when there is none.
std::vector<uint8_t> ReadJournal(const std::filesystem::path& dataPath);
// Reads and checks the journal's bytes against the files' present lengths (kJournalNoFile for a
// file that is missing): the entries to apply, or the damage found. The entries before the
// damage are kept for a reader of the checkpoint.
JournalImage ParseJournal(std::vector<uint8_t> bytes, uint64_t dataLength, uint64_t keyLength);

} // namespace qx
