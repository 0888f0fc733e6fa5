// Record archives read from database files: damage must end in an archive exception, and
// whatever loads must store and load back to the same record. The load of a few fields from
// memory must load what the archive loads, or decline.
#include "database/record.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/exceptions.h"
#include "tests/support/archive_bytes.h"

namespace {

void CheckPlainLoad(const std::vector<uint8_t>& bytes, const qx::FieldSet& fields)
{
    qx::DBRecord plain;
    plain.m_bAutoDelete = false;
    if (!plain.LoadPlainSelectedFields(bytes, fields))
        return;
    qx::DBRecord expected;
    expected.m_bAutoDelete = false;
    try {
        qx::CMemFile file(bytes);
        qx::CArchive ar(&file, qx::CArchive::load);
        expected.LoadSelectedFields(ar, fields);
    } catch (const qx::CArchiveException&) {
        std::abort();
    }
    if (qx::test::StoreToBytes(plain) != qx::test::StoreToBytes(expected))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    for (const qx::FieldSet& fields :
         {qx::FieldSet(), qx::FieldSet(1), qx::FieldSet(4), qx::FieldSet(qx::FieldSet::kAllBits)})
        CheckPlainLoad(bytes, fields);
    qx::DBRecord record;
    record.m_bAutoDelete = false;
    try {
        qx::test::LoadFromBytes(record, bytes);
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
