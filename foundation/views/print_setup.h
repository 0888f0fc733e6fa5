// The printer setup of the program (File > Print Setup): the printer, paper and orientation that
// printing and print previews start from, kept in the "Print Setup" settings between runs.
#pragma once

#include <string>

namespace qx {

struct PrintSetupSettings {
    std::string printer; // empty: the system's default printer
    int paperWidth = 0;  // tenths of a millimetre; 0 with the height: the default paper
    int paperHeight = 0;
    bool landscape = false;

    // The stored setup; values out of range read as the defaults.
    static PrintSetupSettings Read();
    void Write() const;
    bool operator==(const PrintSetupSettings&) const = default;
};

} // namespace qx
