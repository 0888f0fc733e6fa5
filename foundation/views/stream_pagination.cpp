/*
 * Drives the stream until the sink holds the page asked for, and fixes the page limit once either
 * side reports the end.
 */
#include "foundation/views/stream_pagination.h"

namespace qx {

void StreamPagination::Begin()
{
    m_begun = true;
    if (!m_stream.Begin())
        Complete();
}

bool StreamPagination::PreparePage(int page)
{
    if (page > m_maxPage)
        return false;
    if (m_sink.GetPageCount() < page && !m_sink.IsComplete() && !m_complete) {
        m_sink.BeginPagination();
        while (m_sink.GetPageCount() < page && !m_sink.IsComplete()) {
            if (!m_stream.WriteNext()) {
                Complete();
                break;
            }
        }
    }
    if (m_sink.IsComplete())
        Complete();
    // Complete may have lowered the limit just above: when the output ends with three pages, a
    // request for page 5 now answers false.
    return page <= m_maxPage;
}

bool StreamPagination::HasPage(int page)
{
    return page >= 1 && PreparePage(page) && page <= m_sink.GetPageCount();
}

void StreamPagination::Complete()
{
    m_complete = true;
    m_maxPage = m_sink.GetPageCount();
}

void StreamPagination::End()
{
    if (m_begun)
        m_stream.End();
    m_begun = false;
}

} // namespace qx
