// The program's command line: files to open, and a few switches.
//
//   quillex [--reset-settings] [--automation] [FILE...]
//   quillex --help
#pragma once

#include <string>
#include <vector>

namespace qx {

struct CommandLineInfo {
    bool showHelp = false;
    // Every setting back to its default before any is read (as holding Shift at start does).
    bool resetSettings = false;
    // Started by the session bus for an automation client: no window is shown and nothing is
    // opened at start; the program ends when its last automation object is released.
    bool automation = false;
    std::vector<std::string> files;
    // Options the program does not know, as given; the program says so and goes on.
    std::vector<std::string> unknownOptions;

    // Anything but an empty start (files to open).
    bool HasFiles() const { return !files.empty(); }
};

// Reads the arguments after the program's name. "--" ends the options: what follows is a file
// even when it starts with "-". A lone "-" is a file name too.
CommandLineInfo ParseCommandLine(const std::vector<std::string>& args);

// What --help prints.
std::string CommandLineUsage();

} // namespace qx
