// Author fields typed by users or imported: every text yields a list without fault.
#include "database/fields/author_name.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const qx::CStyledString field(std::string(reinterpret_cast<const char*>(data), size));
    qx::AuthorList list;
    list.Parse(field);
    qx::AuthorList again;
    again.Parse(field);
    volatile bool same = list.IsEqual(again) && list.GetAuthorCount() >= 0;
    (void)same;
    return 0;
}
