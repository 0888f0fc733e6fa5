// Lazy pagination of an entry stream, against a fake sink and stream.
#include <gtest/gtest.h>

#include "foundation/views/stream_pagination.h"

namespace qx {
namespace {

// Pages fill after `perPage` entries; the sink learns the output is complete only when the
// stream says so (`tellsSink`), as a well-behaved stream does on its last entry.
struct FakeSink : PaginatedSink {
    void BeginPagination() override { ++paginations; }
    // Rounds up, so a page exists from its first entry on: 1 entry gives (1 + 3) / 4 = 1 page, 10
    // entries give 3.
    int GetPageCount() const override { return (entries + perPage - 1) / perPage; }
    bool IsComplete() const override { return complete; }
    int perPage = 4;
    int entries = 0;
    bool complete = false;
    int paginations = 0;
};

struct FakeStream : EntryStream {
    FakeStream(FakeSink& sink, int total, bool tellsSink)
        : sink(sink), total(total), tells(tellsSink)
    {
    }
    bool Begin() override { return ++begins, true; }
    bool WriteNext() override
    {
        ++writes;
        // The call after the last entry adds nothing and returns false. When tells is false, this
        // is the only sign that the stream has ended.
        if (sink.entries == total)
            return false;
        ++sink.entries;
        // Set within the call that writes the last entry, so no further call is needed to learn of
        // the end.
        if (tells && sink.entries == total)
            sink.complete = true;
        return true;
    }
    void End() override { ++ends; }
    FakeSink& sink;
    int total;
    bool tells;
    int begins = 0, writes = 0, ends = 0;
};

TEST(StreamPagination, AStreamThatEndsOnPageThreeStopsThere)
{
    // Both ways of learning the end, from the sink and from a false WriteNext, must give the same
    // pages.
    for (bool tellsSink : {true, false}) {
        FakeSink sink;
        FakeStream stream(sink, 10, tellsSink); // pages of 4, 4 and 2 entries
        StreamPagination pages(sink, stream);
        pages.Begin();
        EXPECT_EQ(pages.GetMaxPage(), StreamPagination::kUnknownMaxPage);

        EXPECT_TRUE(pages.HasPage(1));
        EXPECT_EQ(sink.entries, 1) << "only as far as the page asked for";
        EXPECT_FALSE(pages.IsComplete());
        // Page 3 begins with entry 9 of 10, so the end is only found when page 4 is asked for and
        // the stream runs dry.
        EXPECT_TRUE(pages.HasPage(3));
        EXPECT_FALSE(pages.HasPage(4)) << tellsSink;
        EXPECT_TRUE(pages.IsComplete());
        EXPECT_EQ(pages.GetMaxPage(), 3);
        EXPECT_FALSE(pages.PreparePage(4));
        EXPECT_FALSE(pages.PreparePage(100));

        const int writes = stream.writes;
        EXPECT_TRUE(pages.HasPage(2)); // going back lays out nothing
        EXPECT_EQ(stream.writes, writes);
        pages.End();
        // A repeated End must not reach the stream a second time.
        pages.End();
        EXPECT_EQ(stream.ends, 1);
    }
}

TEST(StreamPagination, EmptyAndRefusedStreamsHaveNoPages)
{
    FakeSink sink;
    FakeStream stream(sink, 0, false);
    StreamPagination pages(sink, stream);
    pages.Begin();
    EXPECT_FALSE(pages.HasPage(1));
    EXPECT_EQ(pages.GetMaxPage(), 0);
    // Pages are numbered from 1, so 0 is refused like a page past the end.
    EXPECT_FALSE(pages.HasPage(0));

    struct Refusing : FakeStream {
        using FakeStream::FakeStream;
        bool Begin() override { return false; }
    };
    FakeSink other;
    Refusing refusing(other, 5, true);
    StreamPagination none(other, refusing);
    none.Begin();
    EXPECT_FALSE(none.HasPage(1));
    // After a refused Begin the stream must not be asked for entries, although it has 5 to give.
    EXPECT_EQ(refusing.writes, 0);
}

TEST(StreamPagination, PaginateAllFindsTheLastPage)
{
    FakeSink sink;
    sink.perPage = 3;
    FakeStream stream(sink, 90, true);
    StreamPagination pages(sink, stream);
    pages.Begin();
    pages.PaginateAll();
    // 90 entries at 3 a page fill page 30 exactly, with no empty page after it.
    EXPECT_EQ(pages.GetMaxPage(), 30);
    EXPECT_TRUE(pages.HasPage(30));
    EXPECT_FALSE(pages.HasPage(31));
}

} // namespace
} // namespace qx
