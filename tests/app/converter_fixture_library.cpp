// A converter library for the tests: it takes files that start with "VK" and converts those
// that start with "VKOK".
#include <cstdio>
#include <cstring>

namespace {

bool StartsWith(const char* path, const char* prefix)
{
    char head[8] = {};
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    const size_t n = std::fread(head, 1, sizeof head - 1, file);
    std::fclose(file);
    return n >= std::strlen(prefix) && std::strncmp(head, prefix, std::strlen(prefix)) == 0;
}

} // namespace

extern "C" int IsValidDatabase(const char* path)
{
    return StartsWith(path, "VK") ? 1 : 0;
}

extern "C" int ConvertDatabase(const char* path, const void*, void*)
{
    return StartsWith(path, "VKOK") ? 1 : 0;
}
