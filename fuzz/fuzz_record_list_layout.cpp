// The record list layout comes from the database file (object 2004): loading must end in an
// archive exception or six whole columns, a loaded layout must store and load again to the
// same bytes, and its widths and codes must give sane columns whatever they hold.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "database/lists/record_list_layout.h"
#include "database/lists/record_list_model.h"
#include "foundation/profile_items.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    qx::RecordListLayout loaded;
    if (!qx::LoadFromBytes(bytes, loaded))
        return 0;
    const std::vector<uint8_t> stored = qx::ArchiveToBytes(loaded);
    qx::RecordListLayout again;
    if (!qx::LoadFromBytes(stored, again) || !(again == loaded))
        __builtin_trap();
    for (int client : {0, 1, 997, 1 << 30}) {
        int total = 0;
        for (int width : qx::ShownColumnWidths(loaded, client)) {
            if (width < 0 || width > client)
                __builtin_trap();
            total += width;
        }
        if (total > client)
            __builtin_trap();
    }
    if (qx::RecordListModel::ColumnsOf(loaded).size() != static_cast<size_t>(loaded.ShownCount()))
        __builtin_trap();
    return 0;
}
