// The text form of the settings store's file, and the tree it holds.
//
//     ; comment
//     [Software\Tarn Lanternworks\Quillex 5\Application Settings\Directories]
//     "Database File Path"="/home/ann/Quillex"
//     "Show Splash Screen"=dword:00000001
//     "Custom Sort"=hex:01,ff,00,01
//
// | element      | form                                                                        |
// |--------------|-----------------------------------------------------------------------------|
// | key line     | "[" key path "]"; in the path "%" and the bytes below 0x20, from 0x7F, and  |
// |              | "]" are written as "%HH"                                                    |
// | value line   | quoted name "=" value; the value belongs to the last key line               |
// | quoted text  | '"' bytes '"'; "\\" and "\"" stand for \ and ", "\n", "\r", "\t" for those  |
// |              | controls, "\xHH" for any other byte below 0x20 or from 0x7F (8-bit text is   |
// |              | stored as its bytes, whatever the code page)                                |
// | DWORD        | "dword:" and 8 hexadecimal digits                                           |
// | string       | quoted text                                                                 |
// | binary       | "hex:" and two-digit hexadecimal bytes separated by ","; "hex:" alone: none |
//
// Blank lines and lines starting with ";" are ignored. A key line makes the key exist even
// when it holds no values.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

struct SettingsValue {
    enum class Kind { dword, string, binary };
    Kind kind = Kind::dword;
    std::uint32_t dword = 0;
    std::string text;
    std::vector<std::uint8_t> bytes;
    bool operator==(const SettingsValue&) const = default;
};

// ASCII case-blind ordering of key and value names.
struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

struct SettingsKey {
    std::string name; // the full path as first spelled
    std::map<std::string, std::pair<std::string, SettingsValue>, NoCaseLess>
        values; // by name: spelling, value
};

// Keys by their full path (without leading or trailing backslashes, no empty parts).
using SettingsTree = std::map<std::string, SettingsKey, NoCaseLess>;

// "a\\b\" -> "a\b": the form keys are held under.
std::string NormalizeKeyPath(std::string_view path);

std::string WriteSettingsText(const SettingsTree& tree);
// Reads the text into `tree`; answers the number of lines that could not be read (skipped).
std::size_t ReadSettingsText(std::string_view text, SettingsTree& tree);

} // namespace qx
