/*
 * Maps files read-only and turns a bus error during a copy into a false result. LazyMapping asks
 * its FileMapper once and shares the answer until Drop. SystemFileMapper installs the signal
 * handler before it maps, and the mappings it returns copy through GuardedCopy, which leaves a
 * jump target in a thread-local pointer for the handler to find.
 */
#include "platform/mapped_file.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <csetjmp>
#include <cstring>
#include <mutex>

namespace qx {
namespace {

thread_local sigjmp_buf* t_guardedCopy = nullptr;
struct sigaction g_previousBusAction;

void OnBusError(int signal, siginfo_t* info, void* context)
{
    // The kernel delivers a fault's SIGBUS to the thread that caused it, so this thread's own
    // pointer tells whether a guarded copy was running. It is cleared here because the jump skips
    // the clearing at the end of GuardedCopy.
    if (sigjmp_buf* copy = t_guardedCopy) {
        t_guardedCopy = nullptr;
        siglongjmp(*copy, 1);
    }
    // Not a guarded copy: the handler that was there before, or the fault repeats under the
    // default action.
    const struct sigaction& previous = g_previousBusAction;
    if ((previous.sa_flags & SA_SIGINFO) && previous.sa_sigaction)
        previous.sa_sigaction(signal, info, context);
    else if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler != SIG_DFL &&
             previous.sa_handler != SIG_IGN)
        previous.sa_handler(signal);
    else
        sigaction(SIGBUS, &previous, nullptr);
}

void CatchBusErrors()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_sigaction = OnBusError;
        action.sa_flags = SA_SIGINFO | SA_NODEFER; // the jump leaves the signal unblocked
        sigemptyset(&action.sa_mask);
        sigaction(SIGBUS, &action, &g_previousBusAction);
    });
}

// Copies count bytes out of a mapping; false when reading them faulted.
bool GuardedCopy(const uint8_t* from, uint8_t* to, size_t count)
{
    sigjmp_buf copy;
    // Answers 0 when the target is set and 1 when the handler jumps back. The signal mask is not
    // saved, which relies on SA_NODEFER leaving SIGBUS unblocked.
    if (sigsetjmp(copy, 0) != 0)
        return false;
    t_guardedCopy = &copy;
    // The fences stop the compiler from moving the copy outside the stretch where the pointer is
    // set.
    std::atomic_signal_fence(std::memory_order_seq_cst);
    std::memcpy(to, from, count);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    t_guardedCopy = nullptr;
    return true;
}

class SystemMappedFile final : public MappedFile {
public:
    SystemMappedFile(const uint8_t* data, uint64_t size) : m_data(data), m_size(size) {}
    ~SystemMappedFile() override { ::munmap(const_cast<uint8_t*>(m_data), m_size); }

    const uint8_t* Data() const override { return m_data; }
    uint64_t Size() const override { return m_size; }
    bool Copy(uint64_t offset, uint8_t* to, size_t count) const override
    {
        return GuardedCopy(m_data + offset, to, count);
    }

private:
    const uint8_t* m_data;
    uint64_t m_size;
};

class SystemFileMapper final : public FileMapper {
public:
    std::unique_ptr<MappedFile> MapForReading(int fd) override
    {
        CatchBusErrors();
        struct stat status {};
        if (::fstat(fd, &status) != 0 || status.st_size <= 0)
            return nullptr;
        const auto size = static_cast<size_t>(status.st_size);
        void* map = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
        if (map == MAP_FAILED)
            return nullptr;
        return std::make_unique<SystemMappedFile>(static_cast<const uint8_t*>(map), size);
    }
};

} // namespace

FileMapper& FileMapper::System()
{
    static SystemFileMapper mapper;
    return mapper;
}

void LazyMapping::SetMapper(FileMapper& mapper)
{
    MutexLock lock(m_mutex);
    m_mapper = &mapper;
}

const MappedFile* LazyMapping::Get(int fd) const
{
    // The acquire load pairs with the release store below: a thread that sees true also sees the
    // pointer stored before it. A null pointer is an answer too, so a failed mapping is not
    // retried.
    if (m_tried.load(std::memory_order_acquire))
        return m_published.load(std::memory_order_relaxed);
    MutexLock lock(m_mutex);
    // Another thread may have made the mapping while this one waited for the lock.
    if (!m_tried.load(std::memory_order_relaxed)) {
        m_mapping = m_mapper->MapForReading(fd);
        m_published.store(m_mapping.get(), std::memory_order_relaxed);
        m_tried.store(true, std::memory_order_release);
    }
    return m_published.load(std::memory_order_relaxed);
}

void LazyMapping::Drop()
{
    MutexLock lock(m_mutex);
    // Any pointer an earlier Get answered dangles once the mapping is reset below.
    m_tried.store(false, std::memory_order_relaxed);
    m_published.store(nullptr, std::memory_order_relaxed);
    m_mapping.reset();
}

} // namespace qx
