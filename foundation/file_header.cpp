/*
 * Writes and reads the common header field by field; both functions and
 * CFileDocTemplate::IsOwnFileHeader must keep the same field order.
 */
#include "foundation/file_header.h"

#include "platform/archive.h"

namespace qx {

void StoreFileHeader(CArchive& ar, const FileHeader& header)
{
    ar << kFileHeaderMagic1 << kFileHeaderMagic2 << header.word1 << header.word2 << header.kind
       << header.version;
    ar << header.title << header.comment;
}

FileHeader LoadFileHeaderFixed(CArchive& ar)
{
    uint32_t magic1 = 0, magic2 = 0;
    ar >> magic1 >> magic2;
    if (magic1 != kFileHeaderMagic1 || magic2 != kFileHeaderMagic2)
        ar.ThrowException(CArchiveException::badSchema);
    // Title and comment stay empty; the archive is left where the title starts.
    FileHeader header;
    ar >> header.word1 >> header.word2 >> header.kind >> header.version;
    return header;
}

} // namespace qx
