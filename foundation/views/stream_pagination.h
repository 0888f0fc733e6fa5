// Lazy pagination of a stream of formatted entries into a page sink, for printing and preview.
//
// The stream writes one entry at a time into the sink (the stream was built on the sink); the
// sink composes pages and says how many it holds and whether the output is complete. Pages are
// laid out only as far as a page is asked for. When the stream answers that no entry is left,
// the output counts as complete even if the sink was never told so, so printing never runs past
// the last page.
#pragma once

namespace qx {

// A source of formatted entries (bibliographies, subject bibliographies, logs).
class EntryStream {
public:
    virtual ~EntryStream() = default;
    // True when output may start.
    virtual bool Begin() = 0;
    // Writes the next entry into the stream's sink; false when no entry was left.
    virtual bool WriteNext() = 0;
    virtual void End() = 0;
};

// What pagination needs of a page sink.
class PaginatedSink {
public:
    virtual ~PaginatedSink() = default;
    // Called before entries are written into the sink for more pages.
    virtual void BeginPagination() = 0;
    virtual int GetPageCount() const = 0;
    // True once the whole output is laid out.
    virtual bool IsComplete() const = 0;
};

class StreamPagination {
public:
    // The page limit while the end of the output is not known.
    static constexpr int kUnknownMaxPage = 9999;

    // Neither is owned; both must outlive this object.
    StreamPagination(PaginatedSink& sink, EntryStream& stream) : m_sink(sink), m_stream(stream) {}

    // Starts the stream; a stream that may not start counts as an empty output.
    void Begin();
    // Lays out entries until `page` exists or the output is complete. False when the page lies
    // past the end of the output (printing stops). Exceptions of the stream or the sink pass
    // through.
    bool PreparePage(int page);
    // PreparePage, and the page is one the sink holds.
    bool HasPage(int page);
    // The last page: the page count once complete, kUnknownMaxPage before.
    int GetMaxPage() const { return m_maxPage; }
    bool IsComplete() const { return m_complete; }
    // Lays out the whole output.
    void PaginateAll() { PreparePage(kUnknownMaxPage); }
    void End();

private:
    void Complete();

    PaginatedSink& m_sink;
    EntryStream& m_stream;
    int m_maxPage = kUnknownMaxPage;
    bool m_complete = false;
    bool m_begun = false;
};

} // namespace qx
