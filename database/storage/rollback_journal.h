// RollbackJournal: the bytes of a database's files as they stood at the last checkpoint (the
// end of the last completed flush), kept in a side file so that a process killed in the
// middle of writing leaves files that can be put back exactly as they were. Pages are
// written in place and the header last, so without it a kill between two flushes (a page
// evicted from the cache) or during one leaves trees that point into pages of a later state.
//
// File "<data file>-journal", little-endian:
//   header: u32 kJournalMagic, u32 version 1, u64 length of file 0, u64 length of file 1
//           (kNoFile when it did not exist), u32 checksum of the 24 bytes before it;
//   entries: u32 kEntryMagic, u32 file index, u64 offset, u32 length n, u32 checksum of the
//            bytes, then the n bytes the file held there at the checkpoint.
// A torn last entry is ignored: its bytes were not yet overwritten when the process died.
// Any other damage (a bad header on a journal that holds entries, an entry failing its checks
// before the last, a data file shorter than the checkpoint) leaves every file as it stands and
// the journal in place, with a copy aside: applying part of it, or deleting it, would lose
// the only record of what the interrupted flush overwrote.
// File 0 is the data file, file 1 the key file. The data and key file formats are unchanged.
//
// Writes: BeforeWrite saves what a write is about to overwrite (once per place between two
// checkpoints) and syncs the journal before the write goes ahead. Checkpoint syncs the files
// and deletes the journal. RollBack, at the next open, writes the saved bytes back, cuts the
// files to their checkpoint lengths and deletes the journal. Failures of the journal itself
// raise CFileException naming it (the write it guards does not happen). Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <utility>

namespace qx {

class CFile;

// What RollBack found beside a database.
struct RollbackOutcome {
    enum Kind {
        none,    // no journal, or one torn before anything was overwritten (removed)
        applied, // the files are back at their checkpoint; the journal is removed
        damaged, // the journal cannot be applied in full; nothing was touched, it stays
    };
    enum Damage {
        noDamage,
        badHeader,     // the header fails its checks though entries follow it
        badEntry,      // entry number `entry` (from 1) fails its checks and is not the last
        dataFileShort, // the data file is shorter than it was at the checkpoint
    };
    Kind kind = none;
    Damage damage = noDamage;
    uint32_t entry = 0;
    std::filesystem::path copy; // damaged: the copy of the journal set aside (empty if none)
};

class RollbackJournal {
public:
    static constexpr uint32_t kJournalMagic = 0x524A5851; // "QXJR"
    static constexpr uint32_t kEntryMagic = 0x52544E45;   // "ENTR"
    static constexpr uint64_t kNoFile = ~uint64_t{0};

    RollbackJournal() = default;
    ~RollbackJournal();
    RollbackJournal(const RollbackJournal&) = delete;
    RollbackJournal& operator=(const RollbackJournal&) = delete;

    // The journal of the data file at dataPath; the key file is keyPath. A running journal's
    // file is renamed to the new data file's journal name.
    void SetPaths(const std::filesystem::path& dataPath, const std::filesystem::path& keyPath);
    const std::filesystem::path& GetPath() const { return m_path; }
    static std::filesystem::path PathFor(const std::filesystem::path& dataPath);

    // Writes the header (the files' lengths now) unless the journal is started already.
    void Start();
    bool IsStarted() const { return m_fd >= 0; }
    // Saves the bytes at [offset, offset + count) of file `index` (0 data, 1 key) that the
    // checkpoint held, unless saved already, and syncs the journal when it saved any; `file` is
    // open on that file.
    void BeforeWrite(unsigned index, CFile& file, uint64_t offset, uint32_t count);
    // The same without the sync, for a batch of writes that Sync then covers at once.
    void Save(unsigned index, CFile& file, uint64_t offset, uint32_t count);
    void Sync();
    // Syncs both files (by path) and deletes the journal; nothing when it is not started.
    void Checkpoint();
    // Closes the journal and leaves it on disk (the database was aborted: the next writable
    // open puts the checkpoint back).
    void Leave();

    // When a journal stands beside the data file and checks out in full: restores the files it
    // describes (and the previous key file from its ".old" when a key-file rebuild was under
    // way) and deletes the journal (applied). A journal torn before its header was complete is
    // deleted (none). A damaged one (see above) is copied to DamagedCopyPath and left in place,
    // the files untouched (damaged). A stray ".old" without a journal is deleted. Nothing is
    // touched while another process holds the data file (its lock), nor when the data file is
    // missing (none). Raises CFileException when the files cannot be written.
    static RollbackOutcome RollBack(const std::filesystem::path& dataPath,
                                    const std::filesystem::path& keyPath);
    // True when a journal stands beside the data file and no other process holds the data
    // file: a reader would see the interrupted flush's state.
    static bool IsPending(const std::filesystem::path& dataPath);
    // Where the first copy of a damaged journal goes ("<journal>.damaged", then
    // "<journal>.damaged2" ... when that name is taken).
    static std::filesystem::path DamagedCopyPath(const std::filesystem::path& dataPath);

private:
    // RollBack with the data file open (dataFd) and locked.
    static RollbackOutcome RollBackLocked(int dataFd, const std::filesystem::path& dataPath,
                                          const std::filesystem::path& keyPath);

    std::filesystem::path m_path, m_dataPath, m_keyPath;
    int m_fd = -1;
    uint64_t m_lengths[2] = {0, 0};
    std::set<std::pair<unsigned, uint64_t>> m_saved; // (file, offset) saved since the checkpoint
    bool m_unsynced = false;
};

} // namespace qx
