// CStreamFileDocument: a document kept whole in a stream file of its own (header words 0xFFFF,
// each save replaces the file): workforms and output styles.
#pragma once

#include <cstdint>

#include "foundation/file_based_document.h"
#include "foundation/file_header.h"
#include "platform/q_file.h"

namespace qx {

class CStreamFileDocument : public CFileBasedDocument {
public:
    CQFile& GetStorageFile() override { return m_file; }
    uint16_t GetHeaderWord1() const override { return kStreamFileHeaderWord; }
    uint16_t GetHeaderWord2() const override { return kStreamFileHeaderWord; }

protected:
    CQFile m_file;
};

} // namespace qx
