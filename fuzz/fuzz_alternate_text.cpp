// "ALTERNAT.TXT" files lie in any database folder: read one and substitute its names into a
// field text. The bytes before the first zero byte are the file, the rest is the field. No
// replacement may loop, runs must cover the text, and no guillemet may survive.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "styles/format/alternate_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const size_t zero = bytes.find('\0');
    std::istringstream file(bytes.substr(0, zero));
    qx::AlternateTextMap map;
    qx::ReadAlternateText(file, map);

    const std::string field = zero == std::string::npos ? bytes : bytes.substr(zero + 1);
    for (const bool enabled : {false, true}) {
        const qx::CStyledString result =
            qx::SubstituteAlternateText(qx::CStyledString(field), enabled, map);
        if (result.GetRuns().TotalLength() != result.GetLength())
            std::abort();
        if (enabled && result.GetText().find_first_of("\xAB\xBB") != std::string::npos)
            std::abort();
    }
    return 0;
}
