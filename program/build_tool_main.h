// What the build's file-making tools share: the usage line when the argument count is wrong,
// the source file (argv[1]) opened for `make`, and the exit status: 0, or 1 with the message on
// standard error. `make` answers false after printing its own message.
#pragma once

#include <cstdio>
#include <exception>
#include <fstream>
#include <functional>

namespace qx {

inline int RunBuildTool(int argc, char** argv, int arguments, const char* usage,
                        const std::function<bool(std::ifstream& source)>& make)
{
    if (argc != arguments + 1) {
        std::fprintf(stderr, "usage: %s\n", usage);
        return 1;
    }
    try {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: cannot be read\n", argv[1]);
            return 1;
        }
        return make(in) ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
        return 1;
    }
}

} // namespace qx
