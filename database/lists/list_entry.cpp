/*
 * Empties an entry and archives its three strings; storing and loading must take them in the same
 * order, since nothing in the stream tells them apart.
 */
#include "database/lists/list_entry.h"

#include "foundation/styled_string_archive.h"
#include "platform/archive.h"

namespace qx {

void ListEntry::Empty()
{
    first.Empty();
    second.Empty();
    third.Empty();
}

void ListEntry::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        StoreStyledString(ar, first);
        StoreStyledString(ar, second);
        StoreStyledString(ar, third);
        return;
    }
    LoadStyledString(ar, first);
    LoadStyledString(ar, second);
    LoadStyledString(ar, third);
}

} // namespace qx
