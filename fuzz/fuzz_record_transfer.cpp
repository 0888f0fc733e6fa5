// Record list data comes from the clipboard or a drop, which any program can fill. A block
// that loads must store back to the same bytes' meaning (same path, same members), hold no more
// chunks than the cap, and never have needed more bytes than were given.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "app/database_window/record_transfer.h"
#include "platform/exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    qx::LoadDragIdentity(bytes);
    try {
        const qx::RecordTransferData loaded = qx::LoadRecordTransferData(bytes);
        if (loaded.records.GetChunkCount() > qx::kMaxTransferChunks || loaded.databasePath.empty())
            std::abort();
        const qx::RecordTransferData again =
            qx::LoadRecordTransferData(qx::StoreRecordTransferData(loaded));
        if (again.databasePath != loaded.databasePath ||
            again.records.Count() != loaded.records.Count())
            std::abort();
        for (int32_t n = loaded.records.NextMember(-1); n >= 0; n = loaded.records.NextMember(n))
            if (!again.records.Contains(n))
                std::abort();
    } catch (const qx::CArchiveException&) {
    }
    return 0;
}
