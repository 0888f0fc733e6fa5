// The common file header that starts every document file of the program.
//
// Layout (little-endian, at offset 0):
//
// | offset | width      | field                                                        |
// |--------|------------|--------------------------------------------------------------|
// | 0      | u32        | kFileHeaderMagic1 (0x005CF4B4)                               |
// | 4      | u32        | kFileHeaderMagic2 (0x009AC10C)                               |
// | 8      | u16        | header word 1 (0 for paged files, 0xFFFF for stream files)   |
// | 10     | u16        | header word 2 (likewise)                                     |
// | 12     | u16        | file kind (kDatabaseFileKind, ...)                           |
// | 14     | u16        | file version                                                 |
// | 16     | string     | title (the archive's string form: length prefix, bytes)      |
// | then   | string     | comment                                                      |
//
// The document's own data follows in the same archive.
#pragma once

#include <cstdint>
#include <string>

namespace qx {

class CArchive;

inline constexpr uint32_t kFileHeaderMagic1 = 0x005CF4B4;
inline constexpr uint32_t kFileHeaderMagic2 = 0x009AC10C;
// Bytes before the title.
inline constexpr unsigned kFileHeaderFixedSize = 16;

// Header words of the two sorts of document file.
inline constexpr uint16_t kPagedFileHeaderWord = 0x0000;
inline constexpr uint16_t kStreamFileHeaderWord = 0xFFFF;

// File kinds and the current (highest readable) versions of the program's documents.
inline constexpr uint16_t kDatabaseFileKind = 0x8002;
inline constexpr uint16_t kDatabaseFileVersion = 0x0406;
inline constexpr uint16_t kKeyFileKind = 0x8003;
inline constexpr uint16_t kWorkformFileKind = 0x8004;
inline constexpr uint16_t kWorkformFileVersion = 0x0300;
inline constexpr uint16_t kOutputStyleFileKind = 0x8005;
inline constexpr uint16_t kOutputStyleFileVersion = 0x0500;
inline constexpr uint16_t kTermListFileKind = 0x8006;
inline constexpr uint16_t kJournalListFileKind = 0x8007;
inline constexpr uint16_t kListFileVersion = 0x0302;
inline constexpr uint16_t kSiblingOutputStyleFileKind = 0xC005;
inline constexpr uint16_t kSiblingOutputStyleFileVersion = 0x0005;

struct FileHeader {
    uint16_t word1 = 0;
    uint16_t word2 = 0;
    uint16_t kind = 0;
    uint16_t version = 0;
    std::string title;
    std::string comment;
};

// Writes the whole header.
void StoreFileHeader(CArchive& ar, const FileHeader& header);
// Reads the fixed part (magic pair, words, kind, version). Throws CArchiveException badSchema
// when the magic pair is foreign, endOfFile when the archive ends first.
FileHeader LoadFileHeaderFixed(CArchive& ar);

} // namespace qx
