// The common file header of documents, read by a document's load and by the templates' test
// of whose file it is.
#include <cstddef>
#include <cstdint>

#include "foundation/file_based_document.h"
#include "foundation/file_doc_template.h"
#include "foundation/file_header.h"
#include "platform/archive.h"
#include "platform/q_file.h"

namespace {

// The smallest document Serialize can work on: it names the workform kind and version and the
// stream header words as its own, and owns the file object it must hand out.
struct StreamDoc : qx::CFileBasedDocument {
    qx::CQFile& GetStorageFile() override { return file; }
    uint16_t GetFileKind() const override { return qx::kWorkformFileKind; }
    uint16_t GetFileVersion() const override { return qx::kWorkformFileVersion; }
    uint16_t GetHeaderWord1() const override { return qx::kStreamFileHeaderWord; }
    uint16_t GetHeaderWord2() const override { return qx::kStreamFileHeaderWord; }
    qx::CQFile file;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Each reader has its own try, so a header that makes Serialize throw still reaches the
    // template test below.
    try {
        qx::CMemFile file(data, size);
        qx::CArchive ar(&file, qx::CArchive::load);
        StreamDoc doc;
        doc.Serialize(ar);
    } catch (const qx::CException&) {
    }
    try {
        // A new file and archive start again at the first byte; the earlier pair has already been
        // read from.
        qx::CMemFile file(data, size);
        qx::CArchive ar(&file, qx::CArchive::load);
        qx::CFileDocTemplate tmpl(1, "", nullptr, "", nullptr, qx::kTermListFileKind,
                                  qx::kListFileVersion);
        tmpl.IsOwnFileHeader(ar);
    } catch (const qx::CException&) {
    }
    return 0;
}
