// Whole program objects passed between processes (the automation interfaces: the import sink,
// the workform server, the word-processor link) as a tagged byte blob.
//
// The blob is the stand-in of an automation VARIANT: a type tag and the bytes of a byte array.
// Objects travel as type kVariantByteArray (0x2011, array of unsigned bytes) holding exactly the
// bytes that the object's Serialize writes into a storing archive: no class name, schema or
// length header, so the receiver must know which type to load.
//
// Wire form (what the D-Bus layer carries when it needs one flat byte array), little-endian:
// | field | width   | content                                                |
// |-------|---------|--------------------------------------------------------|
// | type  | u16     | the tag (0x2011 for objects)                           |
// | count | u32     | number of bytes that follow; at most the bytes present |
// | bytes | count   | the byte array                                         |
//
// A blob from another process is outside input: a wrong tag is refused before anything is read,
// and the object's loader bounds every length by the bytes present; a truncated image fails
// with the archive's end-of-file error.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/exceptions.h"

namespace qx {

class CArchive;
class CFile;
class CObject;
class CStyledString;

// VT_ARRAY | VT_UI1, the only type objects travel in.
inline constexpr uint16_t kVariantByteArray = 0x2011;
// E_INVALIDARG, the status of a refused variant.
inline constexpr uint32_t kStatusInvalidArgument = 0x80070057u;

struct VariantBlob {
    uint16_t type = 0; // VT_EMPTY
    std::vector<uint8_t> bytes;

    bool operator==(const VariantBlob&) const = default;
};

// An automation error: a status code (kStatusInvalidArgument for a variant of the wrong type).
class CAutomationException : public CException {
public:
    explicit CAutomationException(uint32_t status) : m_status(status) {}
    std::string GetErrorMessage() const override;
    uint32_t m_status;
};

// The object's archive image as a byte-array blob (an object that writes nothing gives an empty
// array). Archive and file errors of the object's Serialize pass through.
VariantBlob ObjectToVariant(CObject& object);
// Same, for the word-processor link's entry.
inline VariantBlob ObjectToVariantWrapper(CObject& object)
{
    return ObjectToVariant(object);
}
// Loads the object from the blob. A blob of any type but kVariantByteArray is refused with
// CAutomationException(kStatusInvalidArgument) before the object is touched; the object's own
// archive errors pass through (CArchiveException endOfFile for a truncated image).
void VariantToObject(const VariantBlob& variant, CObject& object);

// The styled string in its archive form (text and runs).
VariantBlob StyledStringToVariant(const CStyledString& string);
// Loads a styled string from such a blob; refusals as VariantToObject. On failure the string is
// left empty.
void VariantToStyledString(const VariantBlob& variant, CStyledString& string);

// The whole content of the open file, read from its start. A file that shrinks while it is read
// gives CFileException endOfFile; a file too large for one array gives CMemoryException.
VariantBlob FileToVariant(CFile& file);

// The wire form above.
std::vector<uint8_t> EncodeVariant(const VariantBlob& variant);
// Refuses (CArchiveException endOfFile) a header cut short or a count above the bytes present.
VariantBlob DecodeVariant(const uint8_t* data, size_t size);

} // namespace qx
