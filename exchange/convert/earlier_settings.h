// EarlierSettingsDocument: the settings file (".QMT") beside an earlier-version block database.
// It holds a 1226-byte header block (not used) and then up to six 1226-byte blocks, one per
// user-defined workform, numbered 20 to 25 in the order they stand:
//
// | offset        | width | content                                                        |
// |---------------|-------|----------------------------------------------------------------|
// | 21 x (n - 1)  | 21    | label of field n (1-45): length byte, then up to 20 characters |
// | 1196          | 1     | length of the workform name                                    |
// | 1197          | 22    | workform name                                                  |
// | 1219          | 7     | field n is used when bit (n + 3) mod 8 of byte 1219 + (n + 3)/8 |
//
// Reading stops at the first block that is not complete (it is not counted). Labels and names
// drop their trailing blanks; a length byte larger than its field is cut to the field, so every
// read stays inside its block. Texts are returned as stored (in the file's character set).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qx {

class EarlierSettingsDocument {
public:
    static constexpr size_t kBlockSize = 1226;
    static constexpr int kMaxBlocks = 6;
    static constexpr int kFirstUserWorkform = 20;

    using Block = std::array<uint8_t, kBlockSize>;

    // Reads the file. Throws CFileException when it cannot be opened or read and
    // CArchiveException (end of file) when it is shorter than the header block.
    void Read(const std::filesystem::path& path);
    // The same over the file's bytes (`path` names it in the exception).
    void ReadBytes(const std::vector<uint8_t>& bytes, const std::filesystem::path& path = {});

    int GetBlockCount() const { return static_cast<int>(m_blocks.size()); }
    // Block 0 to GetBlockCount() - 1 (user workform 20 + block).
    std::string GetWorkformName(int block) const;
    std::string GetFieldLabel(int block, int field) const;
    // Built-in workforms 0-19 by their fixed masks, user workforms 20 to 20 + count - 1 by
    // their blocks; false for every other workform and for fields outside 1-45.
    bool UsesField(int workform, int field) const;

private:
    std::vector<Block> m_blocks;
};

} // namespace qx
