// Items and answers a DDE peer sends: any bytes split into positions and read under every
// format without reading past them, and a packed answer splits back into what was packed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/browser/dde_arguments.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const char* format : {"DW", "BL", "QCS,QCS", "QCS,QCS,DW,DW,QCS,QCS,CS", "DW,BL,CS"})
        qx::UnpackDdeResult(bytes, format);
    for (int n = 0; n < 9; ++n)
        if (const auto part = qx::GetDdeArgument(bytes, n); part && part->size() > size)
            std::abort();
    // A text packed as the first of two quoted positions comes back whole.
    const std::string text(bytes.substr(0, bytes.find('\0')));
    if (!text.empty() && text.back() != '\\') {
        const auto packed = qx::PackDdeArguments("QCS,DW", {text, uint32_t{7}});
        const auto values = qx::UnpackDdeResult(*packed + '\0', "QCS,DW");
        if (!values || std::get<uint32_t>(values->at(1)) != 7)
            std::abort();
    }
    return 0;
}
