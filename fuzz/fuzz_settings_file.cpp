// The settings file is outside input: a person may edit it, a crash may cut it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qx::SettingsTree tree;
    qx::ReadSettingsText(std::string_view(reinterpret_cast<const char*>(data), size), tree);
    // What was read writes back and reads again to the same tree.
    qx::SettingsTree again;
    if (qx::ReadSettingsText(qx::WriteSettingsText(tree), again) != 0)
        __builtin_trap();
    if (qx::WriteSettingsText(again) != qx::WriteSettingsText(tree))
        __builtin_trap();
    return 0;
}
