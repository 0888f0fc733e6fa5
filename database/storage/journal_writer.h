// JournalWriter: the running rollback journal of a database open for writing. Before a page
// of the data or key file is overwritten, the bytes it held at the last checkpoint (the end of
// the last completed flush) go to the journal ("<data file>-journal", journal_format.h), so that
// a process killed in the middle of writing leaves files that can be put back exactly as they
// were (RollBackJournal, journal_rollback.h). Pages are written in place and the header last, so
// without it a kill between two flushes (a page evicted from the cache) or during one leaves
// trees that point into pages of a later state.
//
// The journal is written under a temporary name and appears under its own only once its header
// is on disk, so a journal that stands there always has a whole header. Each sync writes the
// entries, syncs them, then records the new committed length and syncs again, before any write
// it guards goes ahead: entries past the committed length guard nothing. Checkpoint syncs the
// files and deletes the journal. Failures of the journal itself raise CFileException naming it
// (the write it guards does not happen). Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <unordered_set>
#include <vector>

namespace qx {

class CFile;

class JournalWriter {
public:
    JournalWriter() = default;
    // Leave.
    ~JournalWriter();
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    // The journal of the data file at dataPath; the key file is keyPath. A running journal's
    // file is renamed to the new data file's journal name.
    void SetPaths(const std::filesystem::path& dataPath, const std::filesystem::path& keyPath);
    const std::filesystem::path& GetPath() const { return m_path; }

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

private:
    // Opens the journal under its temporary name and writes a header (not yet synced).
    void Begin();
    // Puts a begun journal in place: committed length, sync, rename, sync of the folder.
    void Publish();
    // Appends the entries Save keeps waiting to the journal (no sync).
    void WritePending();
    void DropPending();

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
