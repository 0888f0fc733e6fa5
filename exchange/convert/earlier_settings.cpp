/*
 * Loads the settings file into fixed-size blocks once, then answers name, label and mask questions
 * from that copy. Read gathers the bytes and hands them to ReadBytes, which replaces the blocks;
 * the getters only index into them, so before a load there are no user workforms. A user block or
 * label field out of range gives an empty text or false, not an error.
 */
#include "exchange/convert/earlier_settings.h"

#include <algorithm>

#include "exchange/convert/earlier_database_characters.h"
#include "platform/exceptions.h"
#include "platform/file.h"

namespace qx {

namespace {

constexpr size_t kLabelSize = 21;
constexpr size_t kLabelCharacters = 20;
constexpr size_t kNameLengthAt = 1196;
constexpr size_t kNameCharacters = 22;
constexpr size_t kMaskAt = 1219;

// A length byte, then the characters; the length is cut to the field, trailing blanks dropped.
std::string CountedText(const EarlierSettingsDocument::Block& block, size_t at, size_t capacity)
{
    const size_t length = std::min<size_t>(block[at], capacity);
    std::string text(block.begin() + static_cast<std::ptrdiff_t>(at + 1),
                     block.begin() + static_cast<std::ptrdiff_t>(at + 1 + length));
    // For an empty or all-blank text the search gives npos, and npos + 1 wraps to 0, so everything
    // is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

} // namespace

void EarlierSettingsDocument::Read(const std::filesystem::path& path)
{
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error))
        throw CFileException(error.m_cause, error.m_lOsError, path);
    std::vector<uint8_t> bytes(kBlockSize * (kMaxBlocks + 1));
    size_t got = 0;
    // One Read may deliver fewer bytes than asked for, so only a count of 0 ends the loop before
    // the buffer is full.
    while (got < bytes.size()) {
        const unsigned n = file.Read(bytes.data() + got, static_cast<unsigned>(bytes.size() - got));
        if (n == 0)
            break;
        got += n;
    }
    bytes.resize(got);
    ReadBytes(bytes, path);
}

void EarlierSettingsDocument::ReadBytes(const std::vector<uint8_t>& bytes,
                                        const std::filesystem::path& path)
{
    m_blocks.clear();
    if (bytes.size() < kBlockSize)
        throw CArchiveException(CArchiveException::endOfFile, path);
    // A 3000-byte file gives one block, bytes 1226 to 2451; the next would end at 3678 and is
    // dropped.
    for (size_t at = kBlockSize; at + kBlockSize <= bytes.size() && m_blocks.size() < kMaxBlocks;
         at += kBlockSize) {
        Block& block = m_blocks.emplace_back();
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), kBlockSize, block.begin());
    }
}

std::string EarlierSettingsDocument::GetWorkformName(int block) const
{
    if (block < 0 || block >= GetBlockCount())
        return {};
    return CountedText(m_blocks[static_cast<size_t>(block)], kNameLengthAt, kNameCharacters);
}

std::string EarlierSettingsDocument::GetFieldLabel(int block, int field) const
{
    if (block < 0 || block >= GetBlockCount() || field < 1 || field > 45)
        return {};
    return CountedText(m_blocks[static_cast<size_t>(block)],
                       kLabelSize * static_cast<size_t>(field - 1), kLabelCharacters);
}

bool EarlierSettingsDocument::UsesField(int workform, int field) const
{
    if (workform < kFirstUserWorkform)
        return EarlierBuiltInUsesField(workform, field);
    const int block = workform - kFirstUserWorkform;
    if (block >= GetBlockCount() || field < 1 || field > 45)
        return false;
    // Field 1 is bit 4 of byte 1219; field 45 gives 48, bit 0 of byte 1225, the last byte of the
    // block.
    const int bit = field + 3;
    return (m_blocks[static_cast<size_t>(block)][kMaskAt + static_cast<size_t>(bit / 8)] >>
            (bit % 8)) &
           1;
}

} // namespace qx
