// PageWriteAhead: compresses the dirty pages a write-back will soon take on the worker pool,
// while the main thread goes on, so that the write-back finds their stored forms made.
//
// It compresses copies of the images taken at Start, and hands a stored form out only for a
// page whose image still equals its copy: exactly what compressing the page then would give.
// A page changed since is simply compressed again by the write-back. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "database/storage/page_codec.h"
#include "database/storage/page_ref.h"
#include "platform/parallel_for.h"

namespace qx {

class PageWriteAhead {
public:
    PageWriteAhead() = default;
    PageWriteAhead(const PageWriteAhead&) = delete;
    PageWriteAhead& operator=(const PageWriteAhead&) = delete;

    // Copies the images of the pages and starts compressing the copies on the workers; what
    // an earlier Start made and nobody took is forgotten.
    void Start(PageBuffer* const* pages, size_t count);
    // When a stored form was made from a copy equal to the page's image now, swaps it with
    // form (which must hold a buffer) and answers true: the caller owns it from then on, and
    // the buffer given in return is reused by a later Start. Each is handed out once. Waits
    // for the workers.
    bool Take(const PageBuffer& page, std::unique_ptr<StoredPage>& form);
    // Forgets everything made, once the workers are done with it.
    void Clear();

private:
    struct Entry {
        uint32_t offset;
        bool taken;
        uint8_t image[kPageSize];
        std::unique_ptr<StoredPage> stored;
    };
    // Waits for the workers; forgets everything when they failed.
    void Finish();

    std::unique_ptr<Entry[]> m_entries;
    size_t m_capacity = 0;
    size_t m_count = 0;
    size_t m_taken = 0;
    size_t m_next = 0; // where Take looks first: pages come back in the order they were given
    ParallelJob m_job;
};

} // namespace qx
