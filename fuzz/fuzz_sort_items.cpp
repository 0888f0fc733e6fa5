// Sort-list items are read from key files, which may be damaged: comparing any two byte runs
// stays within their bytes and gives a consistent order.
#include <cstddef>
#include <cstdint>

#include "database/index/sorted_record_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // First byte: the options and directions; the rest split in two items.
    qx::SortedRecordList list;
    for (int i = 0; i < qx::kMaxSortKeys; ++i)
        list.Spec().AddKey({static_cast<uint8_t>(i), (data[0] >> i) & 1});
    list.Spec().emptyFirst = data[0] >> 7;
    const size_t half = 1 + (size - 1) / 2;
    const qx::ItemBytes a(data + 1, half - 1), b(data + half, size - half);
    const int ab = list.CompareKeys(a, b), ba = list.CompareKeys(b, a);
    if ((ab > 0) != (ba < 0) || (ab == 0) != (ba == 0))
        __builtin_trap();
    if (list.CompareKeys(a, a) != 0)
        __builtin_trap();
    volatile int first = list.CompareFirstParts(a, b);
    volatile size_t parts = qx::SortedRecordList::ItemParts(a).size();
    volatile int32_t number = qx::SortedRecordList::ItemRecordNumber(b);
    volatile uint32_t length = list.GetItemLength(a);
    (void)first, (void)parts, (void)number, (void)length;
    return 0;
}
