// ImportInterface: the automation object through which another program adds records to one
// database document. The application object hands it out bound to a document
// (AttachDocument), which stays open at least as long as the object.
//
// A record arrives as a byte-array variant holding a DBRecord archive (record.h), the bytes
// of another process: the archive reader bounds every length by the bytes present, and a
// variant of another type or a damaged image raises an exception (see each operation) with
// nothing saved. Main thread only.
#pragma once

#include <cstdint>

#include "exchange/import/record_importer.h"

namespace qx {

struct VariantBlob;

class ImportInterface {
public:
    explicit ImportInterface(ApplicationServices& services);

    // Binds the object to the document (a reference is held), releasing one bound before.
    void AttachDocument(DBDocument* doc);
    DBDocument* GetDocument() const { return m_importer.GetDocument(); }

    // The discard and mark flags (as ConverterImportSink::SetOptions). Before it is called
    // nothing is discarded and nothing marked. Answers true.
    bool BeginImport(bool discardDuplicates, bool markImported);
    // Stores the record of the variant. A record without an ID text, or whose numeric record
    // ID is 0 and whose ID text is only digits, gets the database's next record ID; any other
    // ID is kept.
    // True when saved (recordNumber: its number) or discarded as a duplicate (recordNumber
    // -1); false when refused or not saved (reported to the user). A variant that is not a
    // byte array raises CAutomationException(E_INVALIDARG); a damaged image the archive's
    // exception.
    bool AddRecord(const VariantBlob& record, int32_t& recordNumber);
    // Commits the database and tells its views; file errors of the commit pass through.
    void EndImport();

    // Without a bound document every operation raises InvalidArgumentError.

private:
    RecordImporter m_importer;
};

} // namespace qx
