// BuildAhead: an import's records read and built on the worker threads (ParallelJob) a batch
// ahead of the batch the calling thread stores, so that storing never waits for building.
//
// Three batches take turns: the calling thread stores from the ready one while a job builds the
// next one in pieces and, in one more piece, reads the one after it. A batch is read on the
// calling thread only when nothing is read ahead (the first batch, or after the reading stopped
// for an item the calling thread must read itself). Batch is default-constructible and answers
// size(), the records it holds; the reading fills a batch it finds holding old records, so that
// the workers, not the calling thread, free them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>

#include "platform/parallel_for.h"

namespace qx {

template <class Batch> class BuildAhead {
public:
    // Fills the batch with the next records to build, up to a batch; onCaller: on the calling
    // thread, with every record read before stored.
    using Read = std::function<void(Batch& batch, bool onCaller)>;
    // Builds records [begin, end) of the batch; piece tells which piece of the job does it.
    using Build =
        std::function<void(Batch& batch, std::size_t piece, std::size_t begin, std::size_t end)>;
    // Whether the next batch may be read on a worker: false at the end of the input, and when
    // the next record must be read on the calling thread.
    using ReadsAhead = std::function<bool()>;

    BuildAhead(std::size_t pieceSize, Read read, Build build, ReadsAhead readsAhead)
        : m_pieceSize(std::max<std::size_t>(pieceSize, 1)), m_read(std::move(read)),
          m_build(std::move(build)), m_readsAhead(std::move(readsAhead))
    {
    }
    BuildAhead(const BuildAhead&) = delete;
    BuildAhead& operator=(const BuildAhead&) = delete;
    ~BuildAhead() { Stop(); }

    // Makes Ready() hold a built record not yet stored at Take(); false once every record read
    // was stored. An exception of a piece is thrown here.
    bool Next()
    {
        while (m_next >= m_ready.size()) {
            if (!m_job.Pending()) {
                if (m_reading.size() == 0)
                    m_read(m_reading, true);
                if (m_reading.size() == 0)
                    return false;
                StartBuilding();
                continue;
            }
            m_job.Wait();
            std::swap(m_ready, m_building);
            m_next = 0;
            // The next batch builds while this one is stored.
            StartBuilding();
        }
        return true;
    }
    Batch& Ready() { return m_ready; }
    // The index in Ready() of the record to store next, which then counts as stored.
    std::size_t Take() { return m_next++; }

    // Waits for a job still running; every batch is dropped, and the next Next reads afresh.
    void Stop()
    {
        if (m_job.Pending()) {
            try {
                m_job.Wait();
            } catch (...) {
                // What it built is dropped with the records that were not stored.
            }
        }
        m_building = Batch();
        m_ready = Batch();
        m_reading = Batch();
        m_next = 0;
    }

private:
    // Starts building the batch read into m_reading (m_building takes it), and reading the next
    // one, unless nothing was read.
    void StartBuilding()
    {
        if (m_reading.size() == 0)
            return;
        // m_reading takes the batch stored before, which the reading piece fills anew.
        std::swap(m_building, m_reading);
        const bool readAhead = m_readsAhead();
        if (!readAhead)
            m_reading = Batch();
        const std::size_t count = m_building.size();
        const std::size_t pieces = (count + m_pieceSize - 1) / m_pieceSize;
        m_job.Start(pieces + (readAhead ? 1 : 0), [this, pieces, count](std::size_t piece) {
            if (piece == pieces)
                m_read(m_reading, false);
            else
                m_build(m_building, piece, piece * m_pieceSize,
                        std::min(count, (piece + 1) * m_pieceSize));
        });
    }

    const std::size_t m_pieceSize;
    Read m_read;
    Build m_build;
    ReadsAhead m_readsAhead;
    // m_building and m_reading belong to m_job while it is pending; the calling thread has
    // m_ready.
    Batch m_building, m_ready, m_reading;
    std::size_t m_next = 0;
    // Last: destroyed (waiting for its pieces) before what they use.
    ParallelJob m_job;
};

} // namespace qx
