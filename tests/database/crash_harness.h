// Kill tests of a database: a child process adds records (flushing every few) and is killed
// with SIGKILL at a random moment; another child then opens the database read-only, then as
// the program would (every question answered yes), and checks the records and every index
// (database_check.h). The opening runs in a child so that a crash or a hang is seen and
// counted instead of taking the runner down.
//
// Outcomes per kill: the database opens cleanly (perhaps after its journal put the last
// completed flush back) or after a key-file rebuild; a damage message, a crash (signal) or a
// hang (no answer within the time limit) is a fault. For a database that opens, every record
// whose add and flush completed before the kill must be present, whole and indexed, read-only
// as well as read-write; a read-only open may instead refuse while a journal waits.
//
// Used by tests/database/crash_kill_test.cpp (a few dozen kills) and
// bench/crash_kill_bench.cpp (hundreds). Header-only, POSIX.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "database/db_database.h"
#include "database/db_open_command.h"
#include "database/storage/journal_format.h"
#include "database/storage/journal_rollback.h"
#include "tests/database/database_check.h"

namespace qx::test {

struct CrashCounts {
    int kills = 0;
    int openedClean = 0;
    int openedAfterRebuild = 0;
    int openedAfterRollback = 0; // the journal put the last completed flush back first
    int damageReported = 0;
    int crashed = 0;
    int hung = 0;
    int opensMissingRecords = 0; // opened, but a record flushed before the kill is gone or changed
    long recordsChecked = 0;
    long recordsMissing = 0;
    long recordsChanged = 0;
    int opensIndexOutOfStep = 0; // opened, but a flushed record is missing from an index or an
                                 // index breaks its rules
    int oldKeyFilesLeft = 0;     // a ".old" key file still beside a database that opened
    int killedInRebuild = 0;     // a ".old" key file stood beside the database before it opened
    // The writer's phase at the kill, by what it had told: opening (nothing flushed yet),
    // adding records (after a flush), inside a key-file rebuild (begun and not ended).
    int killedOpening = 0;
    int killedAdding = 0;
    int killedInRebuildPhase = 0;
    int readOnlyOpened = 0;
    int readOnlyRefusedPending = 0; // refused while a journal waited, asking for a writer
    int readOnlyAsked = 0;          // refused with the reason: a key file to rebuild first
    int readOnlyWrong = 0;          // opened read-only with a flushed record missing or out of step

    bool Sound() const
    {
        return crashed == 0 && hung == 0 && damageReported == 0 && opensMissingRecords == 0 &&
               opensIndexOutOfStep == 0 && oldKeyFilesLeft == 0 && readOnlyWrong == 0;
    }
    std::string Text() const
    {
        char text[800];
        std::snprintf(
            text, sizeof text,
            "kills %d (while opening %d, while adding %d, inside a key-file rebuild %d): "
            "opened clean %d (of which after the journal's rollback %d), opened after "
            "rebuild %d, damage reported %d, crashed %d, hung %d; opened with flushed records "
            "missing or changed %d (records checked %ld, missing %ld, changed %ld); opened with "
            "indexes out of step %d; killed inside a key-file rebuild %d, .old files left after "
            "opening %d; read-only: opened %d, refused while a journal waited %d, asked %d, "
            "showed a wrong state or damage %d",
            kills, killedOpening, killedAdding, killedInRebuildPhase, openedClean,
            openedAfterRollback, openedAfterRebuild, damageReported, crashed, hung,
            opensMissingRecords, recordsChecked, recordsMissing, recordsChanged,
            opensIndexOutOfStep, killedInRebuild, oldKeyFilesLeft, readOnlyOpened,
            readOnlyRefusedPending, readOnlyAsked, readOnlyWrong);
        return text;
    }
};

class CrashHarness {
public:
    // path: the data file (created by the first writer). flushEvery: records per flush.
    // rebuildPercent: the share of rounds whose writer first rebuilds the key file, and is
    // killed without waiting for its first flush, so that some kills fall inside the rebuild.
    CrashHarness(std::filesystem::path path, int flushEvery, uint32_t seed, int maxDelayMs = 40,
                 int rebuildPercent = 0, int openTimeoutMs = 30000)
        : m_path(std::move(path)), m_flushEvery(flushEvery), m_random(seed),
          m_maxDelayMs(maxDelayMs), m_rebuildPercent(rebuildPercent), m_openTimeoutMs(openTimeoutMs)
    {
    }

    // One round: a writer killed at a random moment, then the check.
    void KillOnce(CrashCounts& counts)
    {
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            return;
        const bool rebuild = std::filesystem::exists(m_path) &&
                             static_cast<int>(m_random() % 100) < m_rebuildPercent;
        const pid_t writer = fork();
        if (writer == 0) {
            close(pipeFds[0]);
            RunWriter(pipeFds[1], rebuild);
        }
        close(pipeFds[1]);
        Round round;
        uint32_t report = 0;
        int64_t delayUs = m_random() % (m_maxDelayMs * 1000 + 1);
        if (rebuild) {
            // Wait for the rebuild to begin, then kill within about as long as one lasts, so
            // that most kills of these rounds fall inside it (some just after, in its flush).
            ++m_rebuildRounds;
            while (ReadU32(pipeFds[0], report, 10000) && Take(report, round) &&
                   !round.rebuildStarted) {
            }
            delayUs = m_random() % (m_rebuildUs + m_rebuildUs / 5 + 1);
        } else if (ReadU32(pipeFds[0], report, 10000)) { // the first flush, or the writer's end
            Take(report, round);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);
        while (ReadU32(pipeFds[0], report, 0)) // reports written before the kill
            Take(report, round);
        close(pipeFds[0]);
        ++counts.kills;
        if (round.rebuildStarted && !round.rebuildEnded)
            ++counts.killedInRebuildPhase;
        else if (round.flushed)
            ++counts.killedAdding;
        else
            ++counts.killedOpening;
        Check(counts);
    }

    uint32_t Durable() const { return m_durable; }
    int RebuildRounds() const { return m_rebuildRounds; }

private:
    // What the writer of one round told before it was killed.
    struct Round {
        bool flushed = false;
        bool rebuildStarted = false;
        bool rebuildEnded = false;
        bool expectLength = false; // the next report is the rebuild's length
    };
    // The writer's reports: a count of records on disk after a flush, or one of these markers
    // (the rebuild's end followed by its length in microseconds).
    static constexpr uint32_t kRebuildStarted = 0xFFFFFFFF;
    static constexpr uint32_t kRebuildEnded = 0xFFFFFFFE;

    // Takes one report into the round; always true.
    bool Take(uint32_t report, Round& round)
    {
        if (round.expectLength) {
            m_rebuildUs = std::max<int64_t>(m_rebuildUs, report);
            round.expectLength = false;
        } else if (report == kRebuildStarted) {
            round.rebuildStarted = true;
        } else if (report == kRebuildEnded) {
            round.rebuildEnded = round.expectLength = true;
        } else {
            round.flushed = true;
            m_durable = std::max(m_durable, report);
        }
        return true;
    }

    enum Outcome : uint32_t { kClean, kRebuilt, kDamage };
    enum ReadOnlyOutcome : uint32_t {
        kReadOnlyOpened,
        kReadOnlyRefusedPending,
        kReadOnlyAsked,
        kReadOnlyWrong
    };
    struct Report {
        uint32_t outcome = kDamage;
        uint32_t rolledBack = 0;
        uint32_t oldLeft = 0;
        uint32_t oldBefore = 0;
        uint32_t checked = 0, missing = 0, changed = 0, unindexed = 0;
        uint32_t readOnly = kReadOnlyWrong;
    };

    // Child: opens (or creates) the database and adds records until it is killed; after each
    // flush writes the count of records now on disk (every number below it is stored).
    [[noreturn]] void RunWriter(int out, bool rebuild)
    {
        try {
            AgreeingPrompt prompt;
            DBDatabase db;
            db.SetPath(m_path);
            CFileException error;
            const bool exists = std::filesystem::exists(m_path);
            const unsigned flags = CFile::modeReadWrite | CFile::shareExclusive |
                                   (exists ? 0u : static_cast<unsigned>(CFile::modeCreate));
            if (!OpenDatabase(db, flags, &error))
                _exit(2);
            if (rebuild) {
                const auto start = std::chrono::steady_clock::now();
                Send(out, kRebuildStarted);
                db.RebuildKeyFile(IDS_REBUILDING_KEY_FILE);
                Send(out, kRebuildEnded);
                Send(out,
                     static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                               std::chrono::steady_clock::now() - start)
                                               .count()));
            }
            for (int added = 0;; ++added) {
                AddCrashRecord(db);
                if ((added + 1) % m_flushEvery == 0) {
                    db.FlushHeader();
                    Send(out, static_cast<uint32_t>(db.GetAllRecords().FirstNonMember()));
                }
            }
        } catch (...) {
            _exit(4);
        }
    }

    // Read-only first: it must show the last completed flush or refuse while a journal waits.
    uint32_t CheckReadOnly(uint32_t durable)
    {
        AgreeingPrompt prompt(false);
        DBDatabase db;
        db.SetPath(m_path);
        CFileException error;
        const bool pending = IsJournalPending(m_path);
        try {
            if (!OpenDatabase(db, CFile::modeRead | CFile::shareDenyWrite, &error))
                return kReadOnlyWrong;
        } catch (const std::exception&) {
            // Refused: right for a waiting journal; a question (a key file to rebuild) is left
            // to the writer's open.
            if (prompt.messageIds == std::vector<unsigned>{IDS_JOURNAL_PENDING_READ_ONLY})
                return pending ? kReadOnlyRefusedPending : kReadOnlyWrong;
            return RefusedKeyFileReadOnly(prompt.messageIds) ? kReadOnlyAsked : kReadOnlyWrong;
        }
        const DatabaseCheck check = CheckDatabase(db, durable);
        db.Close();
        return check.missing || check.changed || check.unindexed || pending ? kReadOnlyWrong
                                                                            : kReadOnlyOpened;
    }

    // Child: opens the database read-only, then as the program would, and checks the durable
    // records and the indexes.
    [[noreturn]] void RunChecker(int out, uint32_t durable)
    {
        Report report;
        try {
            report.readOnly = CheckReadOnly(durable);
            AgreeingPrompt prompt;
            DBDatabase db;
            db.SetPath(m_path);
            CFileException error;
            bool opened = false;
            report.rolledBack = std::filesystem::exists(JournalPathFor(m_path)) ? 1 : 0;
            auto oldKey = m_path;
            report.oldBefore = std::filesystem::exists(oldKey.replace_extension(".old")) ? 1 : 0;
            try {
                opened = OpenDatabase(db, CFile::modeReadWrite | CFile::shareExclusive, &error);
            } catch (const std::exception&) {
                opened = false;
            }
            if (opened) {
                report.outcome = prompt.shown == 0 ? kClean : kRebuilt;
                const DatabaseCheck check = CheckDatabase(db, durable);
                report.checked = check.checked;
                report.missing = check.missing;
                report.changed = check.changed;
                report.unindexed = check.unindexed;
                auto old = m_path;
                report.oldLeft = std::filesystem::exists(old.replace_extension(".old")) ? 1 : 0;
                db.Close();
            }
        } catch (...) {
            report.outcome = kDamage;
        }
        (void)!write(out, &report, sizeof report);
        _exit(0);
    }

    void Check(CrashCounts& counts)
    {
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            return;
        const pid_t checker = fork();
        if (checker == 0) {
            close(pipeFds[0]);
            RunChecker(pipeFds[1], m_durable);
        }
        close(pipeFds[1]);
        Report report;
        const bool answered = ReadAll(pipeFds[0], &report, sizeof report, m_openTimeoutMs);
        close(pipeFds[0]);
        if (!answered) {
            kill(checker, SIGKILL);
            int status = 0;
            waitpid(checker, &status, 0);
            ++(WIFSIGNALED(status) && WTERMSIG(status) != SIGKILL ? counts.crashed : counts.hung);
            Restart();
            return;
        }
        waitpid(checker, nullptr, 0);
        counts.readOnlyOpened += report.readOnly == kReadOnlyOpened;
        counts.readOnlyRefusedPending += report.readOnly == kReadOnlyRefusedPending;
        counts.readOnlyAsked += report.readOnly == kReadOnlyAsked;
        counts.readOnlyWrong += report.readOnly == kReadOnlyWrong;
        counts.recordsChecked += report.checked;
        counts.recordsMissing += report.missing;
        counts.recordsChanged += report.changed;
        switch (report.outcome) {
        case kClean:
            ++counts.openedClean;
            counts.openedAfterRollback += static_cast<int>(report.rolledBack);
            break;
        case kRebuilt:
            ++counts.openedAfterRebuild;
            break;
        default:
            ++counts.damageReported;
            Restart(); // the damage stands; the next round starts a new database
            return;
        }
        if (report.unindexed)
            ++counts.opensIndexOutOfStep;
        counts.oldKeyFilesLeft += static_cast<int>(report.oldLeft);
        counts.killedInRebuild += static_cast<int>(report.oldBefore);
        if (report.missing || report.changed) {
            ++counts.opensMissingRecords;
            Restart();
        }
    }

    void Restart()
    {
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
        auto key = m_path;
        std::filesystem::remove(key.replace_extension(".qdx"), ignored);
        std::filesystem::remove(key.replace_extension(".old"), ignored);
        std::filesystem::remove(JournalPathFor(m_path), ignored);
        m_durable = 0;
    }

    static void Send(int fd, uint32_t value)
    {
        if (write(fd, &value, sizeof value) != sizeof value)
            _exit(3);
    }
    static bool ReadAll(int fd, void* buffer, size_t size, int timeoutMs)
    {
        auto* bytes = static_cast<uint8_t*>(buffer);
        size_t got = 0;
        while (got < size) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, timeoutMs) <= 0)
                return false;
            const ssize_t n = read(fd, bytes + got, size - got);
            if (n <= 0)
                return false;
            got += static_cast<size_t>(n);
        }
        return true;
    }
    static bool ReadU32(int fd, uint32_t& value, int timeoutMs)
    {
        return ReadAll(fd, &value, sizeof value, timeoutMs);
    }

    std::filesystem::path m_path;
    int m_flushEvery;
    std::mt19937 m_random;
    int m_maxDelayMs;
    int m_rebuildPercent;
    int m_openTimeoutMs;
    int m_rebuildRounds = 0;
    int64_t m_rebuildUs = 20000; // the longest rebuild seen, a guess until one is
    uint32_t m_durable = 0;
};

} // namespace qx::test
