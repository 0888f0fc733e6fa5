// For fuzz targets whose reader takes a file: the input's bytes go to a file of this process.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace qx::fuzz {

// "<temporary folder>/qx_fuzz_<name>_<pid><extension>": one file per target and process, in
// TMPDIR so a smoke run's files stay in its test world.
inline std::string FuzzFilePath(const char* name, const char* extension)
{
    return (std::filesystem::temp_directory_path() /
            ("qx_fuzz_" + std::string(name) + "_" + std::to_string(getpid()) + extension))
        .string();
}

// Replaces the file with the bytes; false when it cannot be written.
inline bool WriteFuzzFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    const bool written = std::fwrite(data, 1, size, out) == size;
    return std::fclose(out) == 0 && written;
}

} // namespace qx::fuzz
