// Find and replace over typed or imported field text: any field, find and replace text (split
// at the first two NUL bytes; the first byte picks the field and the flags) ends with runs that
// cover the text, and a replacement that holds the find text never loops.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "database/global_edit/global_edit_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t control = data[0];
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto take = [&rest] {
        const size_t nul = rest.find('\0');
        const std::string_view part = rest.substr(0, nul);
        rest = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
        return std::string(part);
    };
    qx::FindReplaceOptions options;
    options.find = take();
    options.replace = take();
    options.matchCase = control & 0x40;
    options.wholeWords = control & 0x80;
    const int fields[] = {1, 4, 45, 7};
    const int field = fields[control & 3];
    qx::CStyledString value{std::string(rest)};
    const int replaced = qx::ReplaceAllInField(value, field, options);
    int covered = 0;
    for (int i = 0; i < value.GetRuns().GetSize(); ++i)
        covered += value.GetRuns()[i].length;
    if (covered != value.GetLength() || replaced < 0 ||
        replaced > static_cast<int>(rest.size()) + 1)
        std::abort();
    return 0;
}
