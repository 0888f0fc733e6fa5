/*
 * Gathers slots with adjoining offsets into runs and writes them, on the calling thread or on a
 * background thread that holds one batch at a time. Start moves the batch into m_flight and hands
 * the thread a pointer to it; a non-null m_slots means it is still being written, and the thread
 * clears it when done. m_flight outlasts the write, so InFlight can serve its bytes until Finish
 * has taken the outcome or Forget drops it.
 */
#include "database/storage/slot_writer.h"

#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <exception>
#include <thread>
#include <utility>

#include "platform/exceptions.h"
#include "platform/mutex.h"

namespace qx {

// A thread that writes one batch of slots at a time.
class SlotWriter::Thread {
public:
    explicit Thread(const SlotWriter& owner) : m_owner(owner), m_thread([this] { Run(); }) {}
    ~Thread()
    {
        {
            MutexLock lock(m_mutex);
            m_quit = true;
        }
        m_wake.NotifyOne();
        m_thread.join();
    }
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts writing the slots, which stay put until Wait returns; none may be under way.
    void Start(const std::vector<SlotWrite>* slots) EXCLUDES(m_mutex)
    {
        {
            MutexLock lock(m_mutex);
            m_slots = slots;
            m_error = nullptr;
        }
        m_wake.NotifyOne();
    }
    // Waits for the write started last; answers its error, nullptr when it succeeded.
    std::exception_ptr Wait() EXCLUDES(m_mutex)
    {
        MutexLock lock(m_mutex);
        AwaitLocked();
        // The exchange hands an error out once; a second Wait would answer nullptr.
        return std::exchange(m_error, nullptr);
    }
    // Waits for it, leaving its outcome for Wait.
    void Await() EXCLUDES(m_mutex)
    {
        MutexLock lock(m_mutex);
        AwaitLocked();
    }

private:
    void AwaitLocked() REQUIRES(m_mutex)
    {
        while (m_slots)
            m_done.Wait(m_mutex);
    }

    void Run() EXCLUDES(m_mutex)
    {
        MutexLock lock(m_mutex);
        for (;;) {
            // A batch is looked for before quitting, so one handed over just before m_quit was set
            // is still written and the thread ends on the next pass.
            while (!m_quit && !m_slots)
                m_wake.Wait(m_mutex);
            if (!m_slots)
                return;
            const std::vector<SlotWrite>* slots = m_slots;
            std::exception_ptr error;
            {
                // The lock is released during the write so that the owner can enter Await or set
                // m_quit meanwhile. The error goes into a local first because m_error needs the
                // lock, and it must be caught here, since an exception leaving the thread would
                // end the program.
                MutexUnlock unlocked(m_mutex);
                try {
                    WriteRuns(*slots, m_owner.m_slotSize, m_owner.m_write);
                } catch (...) {
                    error = std::current_exception();
                }
            }
            m_error = error;
            m_slots = nullptr;
            m_done.NotifyAll();
        }
    }

    // Read by the thread only while a batch is under way, when the owner leaves them alone.
    const SlotWriter& m_owner;
    Mutex m_mutex;
    CondVar m_wake;
    CondVar m_done;
    const std::vector<SlotWrite>* m_slots GUARDED_BY(m_mutex) = nullptr; // under way
    std::exception_ptr m_error GUARDED_BY(m_mutex);
    bool m_quit GUARDED_BY(m_mutex) = false;
    std::thread m_thread; // last: started once the rest is set up
};

SlotWriter::SlotWriter(RunWrite write) : m_write(std::move(write)) {}

// Defined here because unique_ptr needs the complete Thread to destroy it, and the header only
// declares it.
SlotWriter::~SlotWriter() = default;

void SlotWriter::WriteRuns(const std::vector<SlotWrite>& slots, uint32_t slotSize,
                           const RunWrite& write)
{
    std::array<const uint8_t*, kMaxRunSlots> run;
    for (size_t first = 0; first < slots.size();) {
        size_t end = first + 1;
        // With 1280-byte slots, offsets 1024, 2304 and 4864 give two runs: the first two slots
        // adjoin, but 2304 + 1280 is 3584, so 4864 starts anew. Unsorted slots would only make
        // shorter runs.
        while (end < slots.size() && end - first < kMaxRunSlots &&
               slots[end].offset == uint64_t{slots[end - 1].offset} + slotSize)
            ++end;
        for (size_t i = first; i < end; ++i)
            run[i - first] = slots[i].bytes;
        write(slots[first].offset, run.data(), end - first);
        first = end;
    }
}

void SlotWriter::WriteSlotsAt(int fd, const std::filesystem::path& path, uint32_t offset,
                              const uint8_t* const* slots, size_t count, uint32_t slotSize)
{
    std::array<iovec, kMaxRunSlots> parts;
    for (size_t from = 0; from < count; from += parts.size()) {
        int left = static_cast<int>(std::min(count - from, parts.size()));
        for (int i = 0; i < left; ++i)
            parts[i] = {const_cast<uint8_t*>(slots[from + i]), slotSize};
        iovec* part = parts.data();
        off_t at = off_t{offset} + off_t(from * slotSize);
        while (left > 0) {
            const ssize_t n = ::pwritev(fd, part, left, at);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                CFileException::ThrowOsError(errno, path);
            // Counted as a full disk, as retrying a write that makes no progress could loop
            // forever.
            if (n == 0)
                CFileException::Throw(CFileException::diskFull, ENOSPC, path);
            at += n;
            // A short write goes on from the byte it stopped at.
            auto done = static_cast<size_t>(n);
            // Skips the parts written whole. If 3000 bytes of three 2048-byte slots were written,
            // the first part is dropped and done becomes 952, so the second resumes there with
            // 1096 bytes left.
            for (; left > 0 && done >= part->iov_len; ++part, --left)
                done -= part->iov_len;
            if (left > 0) {
                part->iov_base = static_cast<uint8_t*>(part->iov_base) + done;
                part->iov_len -= done;
            }
        }
    }
}

void SlotWriter::Start(std::vector<SlotWrite>& slots, uint32_t slotSize)
{
    if (!m_thread)
        m_thread = std::make_unique<Thread>(*this);
    // The swap followed by clear discards whatever m_flight held, so an earlier batch must be
    // finished first.
    m_flight.swap(slots);
    slots.clear();
    m_slotSize = slotSize;
    m_failed = false;
    m_thread->Start(&m_flight);
}

const uint8_t* SlotWriter::InFlight(uint32_t offset) const
{
    if (m_flight.empty())
        return nullptr;
    // The binary search relies on the batch being sorted by offset.
    const auto it =
        std::lower_bound(m_flight.begin(), m_flight.end(), offset,
                         [](const SlotWrite& slot, uint32_t at) { return slot.offset < at; });
    return it != m_flight.end() && it->offset == offset ? it->bytes : nullptr;
}

void SlotWriter::Finish(const std::function<void(const std::vector<SlotWrite>&)>& writeAgain)
{
    if (m_flight.empty())
        return;
    if (!m_failed) {
        if (std::exception_ptr error = m_thread->Wait()) {
            // Set before the throw, so that the next Finish takes the other branch instead of
            // waiting for an outcome already handed out. The whole batch is then written again,
            // including runs that had succeeded.
            m_failed = true;
            std::rethrow_exception(error);
        }
    } else {
        // Written again on this thread; the slots stay pending until that succeeds.
        writeAgain(m_flight);
    }
    m_flight.clear();
    m_failed = false;
}

void SlotWriter::Await() const
{
    if (m_thread)
        m_thread->Await();
}

void SlotWriter::Forget()
{
    // The thread reads m_flight while it writes, so it must be idle before the clear. An error
    // left in it is reset by the next Start.
    Await();
    m_flight.clear();
    m_failed = false;
}

void SlotWriter::Stop()
{
    m_thread.reset(); // waits for a batch under way
    m_flight.clear();
    m_failed = false;
}

} // namespace qx
