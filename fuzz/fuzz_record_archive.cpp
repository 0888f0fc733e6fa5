// Record archives read from database files: damage must end in an archive exception, and
// whatever loads must store and load back to the same record.
#include "database/record.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/exceptions.h"
#include "tests/support/archive_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qx::DBRecord record;
    record.m_bAutoDelete = false;
    try {
        qx::test::LoadFromBytes(record, std::vector<uint8_t>(data, data + size));
    } catch (const qx::CArchiveException&) {
        return 0;
    }
    const std::vector<uint8_t> stored = qx::test::StoreToBytes(record);
    qx::DBRecord again;
    again.m_bAutoDelete = false;
    qx::test::LoadFromBytes(again, stored);
    if (qx::test::StoreToBytes(again) != stored)
        std::abort();
    return 0;
}
