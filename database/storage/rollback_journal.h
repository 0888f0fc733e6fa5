// RollbackJournal: the bytes of a database's files as they stood at the last checkpoint (the
// end of the last completed flush), kept in a side file so that a process killed in the
// middle of writing leaves files that can be put back exactly as they were. Pages are
// written in place and the header last, so without it a kill between two flushes (a page
// evicted from the cache) or during one leaves trees that point into pages of a later state.
//
// File "<data file>-journal", little-endian:
//   header: u32 kJournalMagic, u32 version 2, u64 length of file 0, u64 length of file 1
//           (kNoFile when it did not exist), u32 checksum of the 24 bytes before it; then
//           u64 committed length (the journal's length at its last completed sync, header
//           included), u32 checksum of the 36 bytes before it;
//   entries: u32 kEntryMagic, u32 file index, u64 offset, u32 length n, u32 checksum of the
//            bytes, then the n bytes the file held there at the checkpoint.
// The journal is written under a temporary name and appears under its own only once its
// header is on disk, so a journal that stands there always has a whole header. Each sync
// writes the entries, syncs them, then records the new committed length and syncs again,
// before any write it guards goes ahead. So entries past the committed length guard nothing
// (a kill while they were written: ignored), and a journal shorter than its committed length
// was cut after the fact: refused, as is any other damage (a bad header, an entry before the
// committed length failing its checks, a data or key file shorter than the checkpoint). A
// refusal leaves every file as it stands and the journal in place, with one copy aside:
// applying part of it, or deleting it, would lose the only record of what the interrupted
// flush overwrote. Version 1 journals (28-byte header, no committed length) are still read:
// zeros after their last entry are a torn end, but one that stops inside an entry may have
// been cut and is refused. File 0 is the data file, file 1 the key file. The data and key file
// formats are unchanged.
//
// Writes: BeforeWrite saves what a write is about to overwrite (once per place between two
// checkpoints) and syncs the journal before the write goes ahead. Checkpoint syncs the files
// and deletes the journal. RollBack, at the next open, writes the saved bytes back, cuts the
// files to their checkpoint lengths and deletes the journal. Failures of the journal itself
// raise CFileException naming it (the write it guards does not happen). Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <unordered_set>
#include <utility>
#include <vector>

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
        badHeader,     // the header is cut short or fails its checks
        badEntry,      // entry number `entry` (from 1) fails its checks and guards a write
        dataFileShort, // the data file is shorter than it was at the checkpoint
        journalShort,  // the journal is shorter than its last completed sync: it was cut
        keyFileShort,  // the key file is shorter than it was at the checkpoint
    };
    Kind kind = none;
    Damage damage = noDamage;
    uint32_t entry = 0;
    std::filesystem::path copy; // damaged: the copy of the journal set aside (empty if none)
};

// A journal read apart from the files it restores: what RollBack would apply. Rebuild
// Database reads a damaged database's data file through it.
struct JournalImage {
    struct Entry {
        unsigned index; // 0 data file, 1 key file
        uint64_t offset;
        size_t at; // where its bytes start in `bytes` below
        uint32_t count;
    };
    std::vector<uint8_t> bytes;
    uint64_t lengths[2] = {0, 0}; // the files' lengths at the checkpoint (kNoFile: none)
    std::vector<Entry> entries;   // every entry that guards a write, in file order
    RollbackOutcome::Damage damage = RollbackOutcome::noDamage;
    uint32_t badEntry = 0; // badEntry: its number (from 1)
    // A header torn before anything was overwritten (version 1 only): nothing to apply.
    bool empty = false;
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

    // Writes the header (the files' lengths now) unless the journal is started already, and
    // puts the journal in place at once (a key-file rebuild relies on it before it writes).
    void Start();
    bool IsStarted() const { return m_fd >= 0; }
    // Saves the bytes at [offset, offset + count) of file `index` (0 data, 1 key) that the
    // checkpoint held, unless saved already, and syncs the journal when it saved any; `file` is
    // open on that file.
    void BeforeWrite(unsigned index, CFile& file, uint64_t offset, uint32_t count);
    // The same without the sync, for a batch of writes that Sync then covers at once. The entry
    // may wait in memory until Sync (or until PendingEntryLimit bytes wait), so that a batch
    // goes out in one write: nothing it guards may be written before Sync.
    void Save(unsigned index, CFile& file, uint64_t offset, uint32_t count);
    // Entries Save keeps in memory before it writes them out unsynced (1 MB; 0: each at once).
    void SetPendingEntryLimit(size_t bytes) { m_pendingLimit = bytes; }
    void Sync();
    // Syncs both files (by path) and deletes the journal; nothing when it is not started.
    void Checkpoint();
    // Closes the journal and leaves it on disk (the database was aborted: the next writable
    // open puts the checkpoint back). One that guarded no write yet is removed.
    void Leave();

    // When a journal stands beside the data file and checks out in full: restores the files it
    // describes (and the previous key file from its ".old" when a key-file rebuild was under
    // way) and deletes the journal (applied). A journal torn before its header was complete is
    // deleted (none). A damaged one (see above) is copied beside it ("<journal>.damaged", then
    // "<journal>.damaged2" ... when that name is taken) and left in place,
    // the files untouched (damaged). A stray ".old" without a journal is deleted. Nothing is
    // touched while another process holds the data file (its lock), nor when the data file is
    // missing (none). Raises CFileException when the files cannot be written.
    static RollbackOutcome RollBack(const std::filesystem::path& dataPath,
                                    const std::filesystem::path& keyPath);
    // True when a journal stands beside the data file and no other process holds the data
    // file: a reader would see the interrupted flush's state.
    static bool IsPending(const std::filesystem::path& dataPath);
    // Reads and checks the journal's bytes against the files' present lengths (kNoFile for a
    // file that is missing): the entries to apply, or the damage found.
    static JournalImage Parse(std::vector<uint8_t> bytes, uint64_t dataLength, uint64_t keyLength);
    // Writes, as a new file at copyPath (created exclusively), the data file as it stood at the
    // checkpoint of the journal beside it (the key file is at keyPath): its bytes up to the
    // checkpoint length with every data-file entry put back, as far as a damaged journal can be
    // read. The data file and the journal are left as they are. False (nothing made) when no
    // journal stands beside it or its header cannot be read. CFileException when a file cannot be
    // read or written.
    static bool CopyCheckpointDataFile(const std::filesystem::path& dataPath,
                                       const std::filesystem::path& keyPath,
                                       const std::filesystem::path& copyPath);
    // The journal beside the data file, read whole; empty when there is none.
    static std::vector<uint8_t> ReadJournal(const std::filesystem::path& dataPath);

private:
    // Opens the journal under its temporary name and writes a header (not yet synced).
    void Begin();
    // Puts a begun journal in place: committed length, sync, rename, sync of the folder.
    void Publish();
    // Appends the entries Save keeps waiting to the journal (no sync).
    void WritePending();
    void DropPending();
    // A copy of a damaged journal's bytes aside (an equal copy made before is reused); its
    // path, empty when none could be made.
    static std::filesystem::path KeepDamagedCopy(const std::filesystem::path& dataPath,
                                                 const std::vector<uint8_t>& bytes);
    // RollBack with the data file open (dataFd) and locked.
    static RollbackOutcome RollBackLocked(int dataFd, const std::filesystem::path& dataPath,
                                          const std::filesystem::path& keyPath);

    std::filesystem::path m_path, m_dataPath, m_keyPath;
    int m_fd = -1;
    bool m_published = false; // the journal stands under its own name
    uint64_t m_end = 0;       // the journal's length
    uint64_t m_lengths[2] = {0, 0};
    // The places saved since the checkpoint (SavedPlace): one look-up for each page written,
    // hundreds of thousands in a large pass, so hashed rather than kept in order.
    std::unordered_set<uint64_t> m_saved;
    // Entries saved but not yet written to the journal, and their places.
    size_t m_pendingLimit = size_t{1} << 20;
    std::vector<uint8_t> m_pending;
    std::vector<uint64_t> m_pendingPlaces;
    std::vector<size_t> m_pendingEntries; // where each pending entry starts in m_pending
    bool m_unsynced = false;
};

} // namespace qx
