// The settings objects a database stores for itself ("Obj " 2000-2003) come from its file:
// loading must end in an archive exception or a whole object, and a loaded object must store
// and load again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/profile_items.h"
#include "styles/records/bibliography_layout.h"

namespace {

template <class T> void Check(const std::vector<uint8_t>& bytes)
{
    T loaded;
    if (!qx::LoadFromBytes(bytes, loaded))
        return;
    const std::vector<uint8_t> stored = qx::ArchiveToBytes(loaded);
    T again;
    if (!qx::LoadFromBytes(stored, again) || qx::ArchiveToBytes(again) != stored)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    Check<qx::BibliographyLayout>(bytes);
    Check<qx::SubjectBibliographyLayout>(bytes);
    Check<qx::CitationLayout>(bytes);
    return 0;
}
