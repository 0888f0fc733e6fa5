// The import formats the program ships, read from the source tree by the tests that import
// (their targets define QX_SHIPPED_CONFIG_DIR).
#pragma once

#include <filesystem>

namespace qx::test {

inline const std::filesystem::path kConfigDir = QX_SHIPPED_CONFIG_DIR;

} // namespace qx::test
