/*
 * Decides from a file's first bytes and its extension whether a conversion takes it, and turns an
 * exception that ends a conversion into a message. IsEarlierVersionFile opens the file, collects
 * the header bytes, has ParseFamilyFileHeader check them and leaves the verdict to
 * IsEarlierFamilyFile. The list and style tests look at the path alone and never touch the disk.
 */
#include "exchange/convert/earlier_file_kinds.h"

#include <array>

#include "foundation/file_header.h"
#include "foundation/messages/error_reports.h"
#include "platform/docview/doc_host.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "resources/string_table.h"

namespace qx {

namespace {

uint32_t LoadU32(std::span<const uint8_t> bytes, size_t at)
{
    return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
           uint32_t{bytes[at + 3]} << 24;
}

uint16_t LoadU16(std::span<const uint8_t> bytes, size_t at)
{
    // The low byte comes first: bytes 04 80 give 0x8004.
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

} // namespace

std::optional<FamilyFileHeader> ParseFamilyFileHeader(std::span<const uint8_t> bytes)
{
    // The size test stands first because the loads index the span without a check of their own.
    if (bytes.size() < kFileHeaderFixedSize || LoadU32(bytes, 0) != kFileHeaderMagic1 ||
        LoadU32(bytes, 4) != kFileHeaderMagic2)
        return std::nullopt;
    return FamilyFileHeader{LoadU16(bytes, 12), LoadU16(bytes, 14)};
}

bool HasFileExtension(const std::filesystem::path& path, const std::string& extension)
{
    // Only the last extension counts, so "a.b.lst" matches ".lst", while a file named just ".lst"
    // has no extension and does not.
    return EqualsNoCase(path.extension().string(), extension);
}

bool IsEarlierFamilyFile(const FamilyFileHeader& header, const std::filesystem::path& path)
{
    switch (header.kind) {
    case kDatabaseFileKind:
    case kOutputStyleFileKind:
        // 0x03FF is earlier and 0x0400 is not; the path plays no part for these two kinds.
        return header.version < kFirstCurrentFamilyVersion;
    case kWorkformFileKind:
        return HasFileExtension(path, kEarlierWorkformExtension);
    case kTermListFileKind:
    case kJournalListFileKind:
        return HasFileExtension(path, kEarlierListExtension);
    default:
        return false;
    }
}

void OpenConversionSource(CFile& file, const std::filesystem::path& path)
{
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        // The name is filled in only when Open left it empty, so a name it did set is kept.
        if (error.m_strFileName.empty())
            error.m_strFileName = path;
        throw error;
    }
}

bool IsEarlierVersionFile(const std::filesystem::path& path, uint16_t& kind, uint16_t& version)
{
    CFile file;
    OpenConversionSource(file, path);
    std::array<uint8_t, kFileHeaderFixedSize> head{};
    size_t got = 0;
    // A short read is not the end of the file until a read answers nothing.
    while (got < head.size()) {
        const unsigned n = file.Read(head.data() + got, static_cast<unsigned>(head.size() - got));
        if (n == 0)
            break;
        got += n;
    }
    file.Close();
    // Only the bytes really read are passed on, so a short file is refused by its size and the
    // zero padding is never parsed.
    const auto header = ParseFamilyFileHeader(std::span(head.data(), got));
    if (!header)
        return false;
    // Set before the verdict, and left untouched when no header was found, so the caller must not
    // rely on them after a false unless it gave them starting values.
    kind = header->kind;
    version = header->version;
    return IsEarlierFamilyFile(*header, path);
}

bool IsEarlierListFile(const std::filesystem::path& path)
{
    return HasFileExtension(path, kEarlierListExtension);
}

bool IsEarlierStyleFile(const std::filesystem::path& path)
{
    return HasFileExtension(path, kEarlierStyleExtension);
}

unsigned ConversionExceptionMessageId(const CException* e, unsigned defaultId)
{
    // The same `false` goes to ReportFileException below, so the chosen message and the report
    // agree on the direction, reading.
    return ChooseIoMessageId(e, false, defaultId);
}

void ReportConversionException(const std::filesystem::path& path, CException& e, unsigned defaultId)
{
    // The shared report keeps the user exception silent and an exception's own text; the
    // message chosen here is its default, which it keeps for every cause this table names.
    const unsigned id = ConversionExceptionMessageId(&e, defaultId);
    ReportFileException(path, &e, false, id);
}

} // namespace qx
