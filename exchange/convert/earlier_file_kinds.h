// Which files of earlier versions the conversions take, by their first bytes and extension, and
// the report of an exception that ends a conversion.
//
// Every document file of the program family starts with the common header (file_header.h);
// the recognisers read only its first 16 bytes: the two magic numbers, two header words that
// are not examined, the file kind (offset 12) and the file version (offset 14). A database or
// output style of a version below 0x400 is of an earlier version; earlier workforms and lists
// share the current layouts and are recognised by kind and extension alone (".frm" for a
// workform of kind 0x8004, ".lst" for a term or journal list of kind 0x8006 or 0x8007),
// whatever their version. Extensions compare without ASCII case.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace qx {

class CException;
class CFile;

// Versions below this are earlier-version databases and output styles.
inline constexpr uint16_t kFirstCurrentFamilyVersion = 0x0400;

inline constexpr const char* kEarlierWorkformExtension = ".frm";
inline constexpr const char* kEarlierListExtension = ".lst";
inline constexpr const char* kEarlierStyleExtension = ".qnc";

struct FamilyFileHeader {
    uint16_t kind = 0;
    uint16_t version = 0;
};

// The kind and version of the first bytes; nothing when there are fewer than 16 or a magic
// number differs.
std::optional<FamilyFileHeader> ParseFamilyFileHeader(std::span<const uint8_t> bytes);

// The path's extension (with its dot) equals `extension` without ASCII case.
bool HasFileExtension(const std::filesystem::path& path, const std::string& extension);

// Whether a family file of that header at that path is one the conversions take (rules above).
bool IsEarlierFamilyFile(const FamilyFileHeader& header, const std::filesystem::path& path);

// Opens the file for reading, writing denied to others; a failure raises the CFileException,
// naming the file.
void OpenConversionSource(CFile& file, const std::filesystem::path& path);

// Reads the first 16 bytes of the file, writing denied to others while it reads (a
// CFileException naming the file when it cannot be opened). True for an earlier-version family
// file; kind and version are filled whenever the magic numbers match, also when the answer is
// false.
bool IsEarlierVersionFile(const std::filesystem::path& path, uint16_t& kind, uint16_t& version);

// A ".lst" file (family header or plain text).
bool IsEarlierListFile(const std::filesystem::path& path);
// A ".qnc" punctuation and style file.
bool IsEarlierStyleFile(const std::filesystem::path& path);

// The failed-to-open message for an exception that ended a conversion, by its cause:
//
// clang-format off
// | exception | causes                                                          | message (framework_msg) |
// |-----------|-----------------------------------------------------------------|-------------------------|
// | archive   | end of file, bad index, bad class, bad schema                   | kFailedInvalidFormat    |
// | file      | generic, too many open, invalid file, directory full, bad seek, | kFailedIoErrorRead      |
// |           | hardware error                                                  |                         |
// | file      | not found, bad path                                             | kFailedInvalidPath      |
// | file      | access denied                                                   | kFailedAccessRead       |
// | file      | disk full                                                       | kFailedDiskFull         |
// | other     |                                                                 | default                 |
// clang-format on
unsigned ConversionExceptionMessageId(const CException* e, unsigned defaultId);

// Shows that message with the file's title as %1, the warning icon and the message's help
// context; a user exception shows nothing, an exception with its own text shows that text.
void ReportConversionException(const std::filesystem::path& path, CException& e,
                               unsigned defaultId);

} // namespace qx
