// SearchContext: hands out the records of a result set one by one, read straight from the
// database into one scratch record. Only tests walk results this way.
#pragma once

#include <cstdint>

#include "database/record.h"
#include "database/record_set.h"

namespace qx {

class DBDocument;

class SearchContext {
public:
    // Copies the result set; the document is not owned and must outlive the context.
    SearchContext(DBDocument* document, const RecordSet& results);
    ~SearchContext();
    SearchContext(const SearchContext&) = delete;
    SearchContext& operator=(const SearchContext&) = delete;

    // The next member of the result set, loaded into the scratch record (owned by the
    // context, valid until the next call); null at the end, and after a record that cannot be
    // read (reported once), which ends the walk. Once null, always null.
    DBRecord* NextRecord();

    int32_t GetCurrentRecordNumber() const { return m_current; }

private:
    DBDocument* m_document;
    RecordSet m_results;
    DBRecord m_scratch;
    int32_t m_current = -1;
    bool m_ended = false;
};

} // namespace qx
