// Power-loss tests of a database, in-process: a writer opens a database that holds a few
// committed records and adds more, flushing every few (some rounds rebuild the key file
// first), on a PowerLossDisk (tests/support/power_loss_disk.h) that cuts the power at a
// chosen change. The disk is then left as the power loss could leave it, and the database is
// opened read-only, then as the program would (every question answered yes), and checked
// (database_check.h).
//
// Sound outcomes per cut: the database opens to the last committed state (perhaps after its
// journal's rollback or a key-file rebuild), or refuses with the damage message and keeps its
// journal; read-only, it shows the last committed state or refuses while a journal waits.
// Anything else (a committed record missing or changed, an index out of step, a damage
// message without the journal kept, an exception) is a fault. Header-only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "database/db_open_command.h"
#include "database/storage/journal_format.h"
#include "database/storage/journal_rollback.h"
#include "tests/database/database_check.h"
#include "tests/support/power_loss_disk.h"

namespace qx::test {

struct PowerLossCounts {
    int cuts = 0;
    int filesLosingUnsyncedChanges = 0;
    int openedCommitted = 0; // read-write: the last committed state
    int afterRollback = 0;   // of which the journal put the last completed flush back
    int afterKeyFileRebuild = 0;
    int refusedJournalKept = 0; // the damage message, the journal kept for Rebuild
    int readOnlyOpened = 0;
    int readOnlyRefusedPending = 0;
    int readOnlyAsked = 0;
    // Faults.
    int damageWithoutJournal = 0;
    int opensMissingRecords = 0;
    int opensIndexOutOfStep = 0;
    int readOnlyWrong = 0;
    long recordsChecked = 0, recordsMissing = 0, recordsChanged = 0;

    bool Sound() const
    {
        return damageWithoutJournal == 0 && opensMissingRecords == 0 && opensIndexOutOfStep == 0 &&
               readOnlyWrong == 0;
    }
    std::string Text() const
    {
        char text[700];
        std::snprintf(
            text, sizeof text,
            "power cuts %d (files losing unsynced changes %d): opened to the last committed "
            "state %d (after the journal's rollback %d, after a key-file rebuild %d), refused "
            "with the damage message and the journal kept %d; faults: damage without the "
            "journal %d, opened with committed records missing or changed %d (records checked "
            "%ld, missing %ld, changed %ld), indexes out of step %d; read-only: opened %d, "
            "refused while a journal waited %d, asked %d, wrong state %d",
            cuts, filesLosingUnsyncedChanges, openedCommitted, afterRollback, afterKeyFileRebuild,
            refusedJournalKept, damageWithoutJournal, opensMissingRecords, recordsChecked,
            recordsMissing, recordsChanged, opensIndexOutOfStep, readOnlyOpened,
            readOnlyRefusedPending, readOnlyAsked, readOnlyWrong);
        return text;
    }
};

class PowerLossHarness {
public:
    // folder: an empty folder of its own. recordsPerRound: what a writer adds at most;
    // flushEvery: records per flush; rebuildPercent: the share of writers that first rebuild
    // the key file.
    PowerLossHarness(std::filesystem::path folder, uint32_t seed, int recordsPerRound = 12,
                     int flushEvery = 3, int rebuildPercent = 20)
        : m_path(folder / "cut.qdt"), m_folder(std::move(folder)), m_random(seed),
          m_records(recordsPerRound), m_flushEvery(flushEvery), m_rebuildPercent(rebuildPercent)
    {
    }

    // One round: a new database with a few committed records, a writer cut at a change drawn
    // from all the changes an uncut writer makes, then the checks.
    void CutOnce(PowerLossCounts& counts)
    {
        Clear();
        const uint32_t base = m_random() % 6;
        MakeBase(base);
        const bool rebuild = static_cast<int>(m_random() % 100) < m_rebuildPercent;
        const uint32_t diskSeed = m_random();
        if (m_changes == 0) {
            // The first round learns how many changes a whole writer makes.
            PowerLossDisk counter(0, diskSeed);
            uint32_t ignored = base;
            RunWriter(counter, rebuild, ignored);
            m_changes = counter.Changes() + 1;
            Clear();
            MakeBase(base);
        }
        uint32_t durable = base;
        {
            PowerLossDisk disk(1 + m_random() % m_changes, diskSeed);
            try {
                RunWriter(disk, rebuild, durable);
            } catch (const PowerCut&) {
            }
            counts.filesLosingUnsyncedChanges += disk.Materialize();
        }
        ++counts.cuts;
        Check(counts, durable);
    }

private:
    void Clear()
    {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder, ignored))
            std::filesystem::remove(entry.path(), ignored);
    }

    void MakeBase(uint32_t records)
    {
        AgreeingPrompt prompt;
        DBDatabase db;
        db.SetPath(m_path);
        CFileException error;
        if (!OpenDatabase(db, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive,
                          &error))
            return;
        for (uint32_t n = 0; n < records; ++n)
            AddCrashRecord(db);
        db.Close();
    }

    // Adds records until the power goes; durable follows every completed flush.
    void RunWriter(PowerLossDisk& disk, bool rebuild, uint32_t& durable)
    {
        AgreeingPrompt prompt;
        DBDatabase db;
        db.SetPath(m_path);
        CFileException error;
        if (!OpenDatabase(db, CFile::modeReadWrite | CFile::shareExclusive, &error))
            return;
        if (rebuild)
            db.RebuildKeyFile(IDS_REBUILDING_KEY_FILE);
        for (int added = 0; added < m_records && !disk.Cut(); ++added) {
            AddCrashRecord(db);
            if ((added + 1) % m_flushEvery == 0) {
                db.FlushHeader();
                if (!disk.Cut())
                    durable = static_cast<uint32_t>(db.GetAllRecords().FirstNonMember());
            }
        }
        db.Close();
        if (!disk.Cut())
            durable = static_cast<uint32_t>(db.GetAllRecords().FirstNonMember());
    }

    void Check(PowerLossCounts& counts, uint32_t durable)
    {
        const bool pending = IsJournalPending(m_path);
        {
            AgreeingPrompt prompt(false);
            DBDatabase db;
            db.SetPath(m_path);
            CFileException error;
            try {
                if (OpenDatabase(db, CFile::modeRead | CFile::shareDenyWrite, &error)) {
                    const DatabaseCheck check = CheckDatabase(db, durable);
                    db.Close();
                    ++(check.missing || check.changed || check.unindexed || pending
                           ? counts.readOnlyWrong
                           : counts.readOnlyOpened);
                } else {
                    ++counts.readOnlyWrong;
                }
            } catch (const std::exception&) {
                if (pending &&
                    prompt.messageIds == std::vector<unsigned>{IDS_JOURNAL_PENDING_READ_ONLY})
                    ++counts.readOnlyRefusedPending;
                else if (RefusedKeyFileReadOnly(prompt.messageIds))
                    ++counts.readOnlyAsked;
                else
                    ++counts.readOnlyWrong;
            }
        }
        AgreeingPrompt prompt;
        DBDatabase db;
        db.SetPath(m_path);
        CFileException error;
        bool opened = false;
        try {
            opened = OpenDatabase(db, CFile::modeReadWrite | CFile::shareExclusive, &error);
        } catch (const std::exception&) {
        }
        if (!opened) {
            const bool kept = std::filesystem::exists(JournalPathFor(m_path));
            ++(kept && prompt.messageIds == std::vector<unsigned>{IDS_DATABASE_DAMAGED}
                   ? counts.refusedJournalKept
                   : counts.damageWithoutJournal);
            return;
        }
        const DatabaseCheck check = CheckDatabase(db, durable);
        db.Close();
        counts.recordsChecked += check.checked;
        counts.recordsMissing += check.missing;
        counts.recordsChanged += check.changed;
        if (check.missing || check.changed)
            ++counts.opensMissingRecords;
        if (check.unindexed)
            ++counts.opensIndexOutOfStep;
        if (!check.missing && !check.changed && !check.unindexed) {
            ++counts.openedCommitted;
            counts.afterRollback += pending;
            counts.afterKeyFileRebuild += prompt.shown > 0;
        }
        if (!check.firstProblem.empty() && m_firstProblem.empty())
            m_firstProblem = check.firstProblem;
    }

public:
    const std::string& FirstProblem() const { return m_firstProblem; }

private:
    std::filesystem::path m_path, m_folder;
    std::mt19937 m_random;
    int m_records, m_flushEvery, m_rebuildPercent;
    uint64_t m_changes = 0;
    std::string m_firstProblem;
};

} // namespace qx::test
