/*
 * Walks a copied result set by record number, refilling one scratch record until the set ends or a
 * read fails.
 */
#include "tests/database/search_context.h"

#include <exception>

#include "database/db_document.h"
#include "platform/framework_messages.h"

namespace qx {

SearchContext::SearchContext(DBDocument* document, const RecordSet& results)
    : m_document(document), m_results(results), m_scratch(document)
{
    // The scratch record is a member, so it must not be deleted through the returned pointer.
    m_scratch.m_bAutoDelete = false;
}

SearchContext::~SearchContext() = default;

DBRecord* SearchContext::NextRecord()
{
    // At the end m_current is -1 again, from which NextMember would restart the walk.
    if (m_ended)
        return nullptr;
    m_current = m_results.NextMember(m_current);
    if (m_current == -1) {
        m_ended = true;
        return nullptr;
    }
    m_scratch.DeleteContents();
    try {
        m_document->ReadRecord(m_scratch, m_current);
    } catch (const std::exception& e) {
        m_scratch.ReportRecordException(m_current, e, false, framework_msg::kFailedToOpenDoc);
        // m_current keeps the failing record's number; only this flag stops later calls from
        // moving past it.
        m_ended = true;
        return nullptr;
    }
    m_scratch.SetStore(m_document);
    return &m_scratch;
}

} // namespace qx
