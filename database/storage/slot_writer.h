// SlotWriter: writes a file's slots (all of one size) in runs of neighbours, one write a run,
// either at once on the calling thread or one batch at a time on a thread of its own while
// the caller goes on. It knows nothing of pages or the format: it is handed the slots' bytes
// and where each goes, and the function that writes a run to the file.
//
// Threads: every function belongs to the file's owner thread; only the writer's own thread
// runs the run function meanwhile, for the batch under way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace qx {

// One slot's bytes to write at offset.
struct SlotWrite {
    uint32_t offset;
    const uint8_t* bytes;
};

// Slots one write takes at most.
inline constexpr size_t kMaxRunSlots = 64;

class SlotWriter {
public:
    // Writes count neighbouring slots (slots[i] at offset + i * slot size); throws on failure.
    using RunWrite =
        std::function<void(uint32_t offset, const uint8_t* const* slots, size_t count)>;

    // Background batches are written with write.
    explicit SlotWriter(RunWrite write);
    // Waits for a batch under way.
    ~SlotWriter();
    SlotWriter(const SlotWriter&) = delete;
    SlotWriter& operator=(const SlotWriter&) = delete;

    // Calls write once per run of neighbouring slots (up to kMaxRunSlots) of slots sorted by
    // offset, on this thread.
    static void WriteRuns(const std::vector<SlotWrite>& slots, uint32_t slotSize,
                          const RunWrite& write);

    // Writes count neighbouring slots of slotSize bytes to the open file fd from offset with
    // positioned writes, a short write carried on from where it stopped; the platform's
    // CFileException naming path on failure. Safe on any thread.
    static void WriteSlotsAt(int fd, const std::filesystem::path& path, uint32_t offset,
                             const uint8_t* const* slots, size_t count, uint32_t slotSize);

    // Starts writing slots of slotSize bytes (sorted by offset; taken, leaving slots empty) in
    // the background.
    // Their bytes must stay put until Finish has succeeded or Forget was called. The thread
    // is started by the first batch. Finish first when a batch may be under way.
    void Start(std::vector<SlotWrite>& slots, uint32_t slotSize);
    // Whether a batch is under way, or failed and not yet written again.
    bool Pending() const { return !m_flight.empty(); }
    // The bytes of the slot at offset while its batch is pending; nullptr otherwise.
    const uint8_t* InFlight(uint32_t offset) const;
    // Waits for the batch. When it failed, its error is thrown (once) and its slots stay
    // pending; a later call hands them to writeAgain on this thread, throwing while that
    // fails. Nothing pending when it returns.
    void Finish(const std::function<void(const std::vector<SlotWrite>&)>& writeAgain);
    // Waits for the batch without taking its outcome.
    void Await() const;
    // Waits for the batch and forgets it, its outcome dropped.
    void Forget();
    // Forget, and stops the thread.
    void Stop();

private:
    class Thread;

    RunWrite m_write;
    uint32_t m_slotSize = 0; // of the pending batch
    std::unique_ptr<Thread> m_thread;
    std::vector<SlotWrite> m_flight; // the pending batch, by offset; empty when none
    bool m_failed = false;           // its error was thrown: write it again first
};

} // namespace qx
