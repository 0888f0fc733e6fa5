/*
 * Turns objects, styled strings and whole files into tagged byte blobs, loads objects and strings
 * back, and converts blobs to and from one flat byte array. StoreToVariant and LoadFromVariant own
 * the memory file and the archive; the public functions hand them a callback that does the
 * serialising, so closing and failure handling are the same for objects and strings. The tag is
 * checked when a blob is loaded, not when it is encoded or decoded.
 */
#include "foundation/transfer/object_variant.h"

#include <cstdio>
#include <functional>
#include <limits>

#include "foundation/styled_string_archive.h"
#include "platform/archive.h"
#include "platform/file.h"
#include "platform/object.h"

namespace qx {
namespace {

VariantBlob StoreToVariant(const std::function<void(CArchive&)>& store)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    try {
        store(ar);
        // Closing flushes what the archive still buffers, so it must come before Detach takes the
        // bytes out of the file.
        ar.Close();
    } catch (...) {
        // Abort closes the archive without throwing, so the caller receives the exception that
        // stopped the store.
        ar.Abort();
        throw;
    }
    return VariantBlob{kVariantByteArray, file.Detach()};
}

void LoadFromVariant(const VariantBlob& variant, const std::function<void(CArchive&)>& load)
{
    if (variant.type != kVariantByteArray)
        throw CAutomationException(kStatusInvalidArgument);
    CMemFile file(variant.bytes);
    CArchive ar(&file, CArchive::load);
    try {
        load(ar);
        ar.Close();
    } catch (...) {
        ar.Abort();
        throw;
    }
}

// Appends the low `width` bytes, lowest first: 0x2011 with width 2 becomes 0x11, 0x20.
void PutLittleEndian(std::vector<uint8_t>& out, uint64_t value, int width)
{
    for (int i = 0; i < width; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint64_t GetLittleEndian(const uint8_t* data, int width)
{
    uint64_t value = 0;
    // Runs from the highest byte down, so 0x11, 0x20 builds 0x20 and then 0x2011.
    for (int i = width; i-- > 0;)
        value = (value << 8) | data[i];
    return value;
}

} // namespace

std::string CAutomationException::GetErrorMessage() const
{
    char text[64];
    std::snprintf(text, sizeof text, "An automation error occurred (status 0x%08X).",
                  static_cast<unsigned>(m_status));
    return text;
}

VariantBlob ObjectToVariant(CObject& object)
{
    return StoreToVariant([&object](CArchive& ar) { object.Serialize(ar); });
}

void VariantToObject(const VariantBlob& variant, CObject& object)
{
    LoadFromVariant(variant, [&object](CArchive& ar) { object.Serialize(ar); });
}

VariantBlob StyledStringToVariant(const CStyledString& string)
{
    return StoreToVariant([&string](CArchive& ar) { StoreStyledString(ar, string); });
}

void VariantToStyledString(const VariantBlob& variant, CStyledString& string)
{
    LoadFromVariant(variant, [&string](CArchive& ar) { LoadStyledString(ar, string); });
}

VariantBlob FileToVariant(CFile& file)
{
    const uint64_t length = file.GetLength();
    // This limit also keeps the cast to unsigned in the read loop from losing bits.
    if (length > std::numeric_limits<uint32_t>::max())
        throw CMemoryException();
    VariantBlob variant{kVariantByteArray, std::vector<uint8_t>(length)};
    file.SeekToBegin();
    uint64_t done = 0;
    // A read may deliver less than was asked for, so each pass continues at `done` until the
    // length measured at the start is filled.
    while (done < length) {
        const unsigned got =
            file.Read(variant.bytes.data() + done, static_cast<unsigned>(length - done));
        if (got == 0)
            CFileException::Throw(CFileException::endOfFile, 0, file.GetFilePath());
        done += got;
    }
    return variant;
}

std::vector<uint8_t> EncodeVariant(const VariantBlob& variant)
{
    std::vector<uint8_t> out;
    out.reserve(6 + variant.bytes.size());
    PutLittleEndian(out, variant.type, 2);
    PutLittleEndian(out, variant.bytes.size(), 4);
    out.insert(out.end(), variant.bytes.begin(), variant.bytes.end());
    return out;
}

VariantBlob DecodeVariant(const uint8_t* data, size_t size)
{
    // Ensures that the six header bytes (tag 2, count 4) can be read and that size - 6 below
    // cannot wrap.
    if (size < 6)
        CArchiveException::Throw(CArchiveException::endOfFile);
    const uint64_t count = GetLittleEndian(data + 2, 4);
    // The count comes from another process: it may claim more than was sent.
    if (count > size - 6)
        CArchiveException::Throw(CArchiveException::endOfFile);
    VariantBlob variant;
    variant.type = static_cast<uint16_t>(GetLittleEndian(data, 2));
    variant.bytes.assign(data + 6, data + 6 + count);
    return variant;
}

} // namespace qx
