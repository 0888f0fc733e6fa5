// The rollback of a database's journal (journal_format.h) at its next open: the data and key
// files put back as they stood at the last checkpoint, when a process died while writing
// them. A journal that cannot be applied in full is refused (journal_reader.h says when): every
// file is left as it stands and the journal in place, with one copy aside, since applying part
// of it, or deleting it, would lose the only record of what the interrupted flush overwrote.
// File 0 is the data file, file 1 the key file. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>

#include "database/storage/journal_reader.h"

namespace qx {

// What RollBackJournal found beside a database.
struct RollbackOutcome {
    enum Kind {
        none,    // no journal, or one torn before anything was overwritten (removed)
        applied, // the files are back at their checkpoint; the journal is removed
        damaged, // the journal cannot be applied in full; nothing was touched, it stays
    };
    Kind kind = none;
    JournalDamage damage = JournalDamage::noDamage;
    uint32_t entry = 0;         // badEntry: the entry's number (from 1)
    std::filesystem::path copy; // damaged: the copy of the journal set aside (empty if none)
};

// When a journal stands beside the data file and checks out in full: restores the files it
// describes (and the previous key file from its ".old" when a key-file rebuild was under way)
// and deletes the journal (applied). A journal torn before its header was complete is deleted
// (none). A damaged one is copied beside it ("<journal>.damaged", then "<journal>.damaged2" ...
// when that name is taken) and left in place, the files untouched (damaged). A stray ".old"
// without a journal is deleted. Nothing is touched while another process holds the data file
// (its lock), nor when the data file is missing (none). Raises CFileException when the files
// cannot be written.
RollbackOutcome RollBackJournal(const std::filesystem::path& dataPath,
                                const std::filesystem::path& keyPath);
// True when a journal stands beside the data file and no other process holds the data file: a
// reader would see the interrupted flush's state.
bool IsJournalPending(const std::filesystem::path& dataPath);
// Writes, as a new file at copyPath (created exclusively), the data file as it stood at the
// checkpoint of the journal beside it (the key file is at keyPath): its bytes up to the
// checkpoint length with every data-file entry put back, as far as a damaged journal can be
// read. The data file and the journal are left as they are. False (nothing made) when no journal
// stands beside it or its header cannot be read. CFileException when a file cannot be read or
// written.
bool CopyCheckpointDataFile(const std::filesystem::path& dataPath,
                            const std::filesystem::path& keyPath,
                            const std::filesystem::path& copyPath);

} // namespace qx
