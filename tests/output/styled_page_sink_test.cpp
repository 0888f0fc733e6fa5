// Pagination in the page sink: keep-together rules, page breaks, the last page, page numbers,
// restarts, and what happens when a page cannot be stored. Pages are five lines of twenty
// characters (see page_sink_fixture.h).
#include "output/print/styled_page_sink.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/output/page_sink_fixture.h"

namespace qx {
namespace {

using test::PageSinkFixture;

// Paragraph of `lines` full lines of the letter `c` (four words of four letters each line).
std::string Lines(int lines, char c)
{
    std::string text;
    for (int i = 0; i < lines * 4; ++i) {
        if (i > 0)
            text += ' ';
        text.append(4, c);
    }
    return text;
}

TEST(StyledPageSink, KeepsParagraphEndsAndStartsTogether)
{
    struct Case {
        const char* name;
        std::vector<std::string> paragraphs;
        const char* pages;
    } cases[] = {
        // The fifth line would be b's first line alone at the foot: it moves on.
        {"orphan",
         {Lines(4, 'a') + "\r", Lines(3, 'b') + "\r"},
         "aaaa aaaa aaaa aaaa/aaaa aaaa aaaa aaaa/aaaa aaaa aaaa aaaa/aaaa aaaa aaaa aaaa|"
         "bbbb bbbb bbbb bbbb/bbbb bbbb bbbb bbbb/bbbb bbbb bbbb bbbb"},
        // b's last line alone at the top of page 2 takes b's two lines along.
        {"widow, paragraph of two lines on the page",
         {Lines(3, 'a') + "\r", Lines(3, 'b') + "\r", "c\r"},
         "aaaa aaaa aaaa aaaa/aaaa aaaa aaaa aaaa/aaaa aaaa aaaa aaaa|"
         "bbbb bbbb bbbb bbbb/bbbb bbbb bbbb bbbb/bbbb bbbb bbbb bbbb/c"},
        // Nothing follows the widow: the last paragraph still prints all its lines.
        {"widow at the end of the output",
         {Lines(3, 'a') + "\r", Lines(3, 'b') + "\r"},
         "aaaa aaaa aaaa aaaa/aaaa aaaa aaaa aaaa/aaaa aaaa aaaa aaaa|"
         "bbbb bbbb bbbb bbbb/bbbb bbbb bbbb bbbb/bbbb bbbb bbbb bbbb"},
        // A paragraph longer than a page gives one line to its widow.
        {"widow of a long paragraph",
         {Lines(6, 'a') + "\r"},
         "aaaa aaaa aaaa aaaa/aaaa aaaa aaaa aaaa/aaaa aaaa aaaa aaaa/aaaa aaaa aaaa aaaa|"
         "aaaa aaaa aaaa aaaa/aaaa aaaa aaaa aaaa"},
        {"page break", {"one\fthree\r", "four\r"}, "one|three/four"},
        {"no blank page after a final page break", {"one\r\f"}, "one"},
        {"no blank page for a page break on an empty page",
         {Lines(5, 'a') + "\r\f", "x\r"},
         "aaaa aaaa aaaa aaaa/aaaa aaaa aaaa aaaa/aaaa aaaa aaaa aaaa/aaaa aaaa aaaa aaaa/"
         "aaaa aaaa aaaa aaaa|x"},
    };
    for (const Case& c : cases) {
        PageSinkFixture f;
        f.Begin();
        for (const std::string& text : c.paragraphs)
            f.Write(text);
        f.End();
        EXPECT_EQ(f.Dump(), c.pages) << c.name;
    }
}

TEST(StyledPageSink, NegativeSpaceAfterEndsThePageAfterEachParagraph)
{
    PageSinkFixture f;
    f.Begin();
    ParagraphFormat format;
    format.spaceAfter = -1;
    f.Para("one", format);
    f.Para("two", format);
    f.End();
    EXPECT_EQ(f.Dump(), "one|two");
}

TEST(StyledPageSink, TextWithoutAParagraphEndStillPrints)
{
    PageSinkFixture f;
    f.Begin();
    f.Para("one");
    f.Write("two");
    f.End();
    EXPECT_EQ(f.Dump(), "one/two");
    PageSinkFixture empty;
    empty.Begin();
    empty.End();
    EXPECT_EQ(empty.sink.GetPageCount(), 1); // one empty page, so there is a page to show
}

TEST(StyledPageSink, IsCompleteOnlyOnceTheOutputHasEnded)
{
    PageSinkFixture f;
    f.Begin();
    for (int i = 0; i < 12; ++i)
        f.Para(Lines(1, 'x'));
    EXPECT_FALSE(f.sink.IsComplete());
    EXPECT_EQ(f.sink.GetPageCount(), 2); // pages are stored as soon as they are full
    f.sink.EndBody();
    EXPECT_FALSE(f.sink.IsComplete());
    f.sink.EndOutput();
    EXPECT_TRUE(f.sink.IsComplete());
    EXPECT_EQ(f.sink.GetPageCount(), 3);
}

TEST(StyledPageSink, PageNumbers)
{
    PageFormat format;
    struct Case {
        std::int32_t on, first, notOnFirst;
        int page;
        const char* text;
    } cases[] = {
        {0, 1, 0, 1, ""}, {1, 1, 0, 1, "1"}, {1, 1, 0, 3, "3"},
        {1, 5, 1, 1, ""}, {1, 5, 1, 2, "6"}, {1, -2, 0, 1, "-2"},
    };
    for (const Case& c : cases) {
        format.pageNumbers = c.on;
        format.firstPageNumber = c.first;
        format.notOnFirstPage = c.notOnFirst;
        EXPECT_EQ(PageNumberText(format, c.page), c.text);
    }

    // Header numbers sit min(margin - font height, 720) below the paper's top edge; the
    // printable area starts 200 twips in.
    PaperGeometry paper;
    paper.offsetX = paper.offsetY = 200;
    paper.printableWidth = paper.paperWidth - 400;
    paper.printableHeight = paper.paperHeight - 400;
    format.topMargin = 1440;
    format.bottomMargin = 600;
    const TwipsRect rect = PageNumberRect(format, paper, 288);
    EXPECT_EQ(rect.top, 720 - 200);
    EXPECT_EQ(rect.bottom, paper.paperHeight - (600 - 288) - 200);
    EXPECT_EQ(rect.left, format.leftMargin - 200);

    PageSinkFixture f;
    f.sink.m_pageFormat.pageNumbers = 1;
    f.sink.m_pageFormat.position = kPageNumberInFooter;
    f.sink.m_pageFormat.alignment = kAlignRight;
    f.Begin();
    f.Para("text");
    f.End();
    f.context.draws.clear();
    f.sink.PrintPage(f.context, 1);
    ASSERT_EQ(f.context.draws.size(), 2u);
    EXPECT_EQ(f.context.draws[0].text, "text");
    EXPECT_EQ(f.context.draws[1].text, "1");
    EXPECT_EQ(f.context.draws[1].x, 2000 - 100);
    EXPECT_EQ(f.context.draws[1].baseline, f.paper.paperHeight - 40); // its descent above the edge
}

TEST(StyledPageSink, MarginsWiderThanThePaperAreClamped)
{
    PageFormat format;
    format.leftMargin = 20000;
    format.rightMargin = 20000;
    format.topMargin = -5;
    const TwipsRect area = ComputeTextArea(format, LetterPaper());
    EXPECT_EQ(area.Width(), kMinTextExtent);
    EXPECT_EQ(area.left, (12240 - kMinTextExtent) / 2);
    EXPECT_EQ(area.top, 0);
}

TEST(StyledPageSink, ARestartLaysOutAfreshAndDropsTheCachedPage)
{
    PageSinkFixture f;
    f.Begin();
    f.Para("first run");
    f.End();
    EXPECT_EQ(f.Dump(), "first run");
    f.Begin(); // restart: store, offsets and the cached page go
    EXPECT_EQ(f.sink.GetPageCount(), 0);
    EXPECT_FALSE(f.sink.IsComplete());
    f.Para("second");
    f.End();
    EXPECT_EQ(f.Dump(), "second");
    f.sink.EndPrinting();
    EXPECT_EQ(f.sink.GetPageCount(), 0);
}

// A store that fails on its `failAt`th append.
struct FailingStore : PageImageStore {
    static inline int appends = 0;
    static inline int failAt = 2;
    std::vector<std::vector<std::uint8_t>> pages;
    void Append(const std::vector<std::uint8_t>& page) override
    {
        if (++appends == failAt)
            CFileException::Throw(CFileException::diskFull);
        pages.push_back(page);
    }
    void RewriteLast(const std::vector<std::uint8_t>& page) override { pages.back() = page; }
    std::vector<std::uint8_t> Read(int index) override
    {
        return pages.at(static_cast<size_t>(index));
    }
    int Count() const override { return static_cast<int>(pages.size()); }
};

TEST(StyledPageSink, AFailedPageStoreFailsTheRunOnce)
{
    FailingStore::appends = 0;
    PageSinkFixture f(
        []() -> std::unique_ptr<PageImageStore> { return std::make_unique<FailingStore>(); });
    f.Begin();
    int thrown = 0;
    for (int i = 0; i < 20; ++i) {
        try {
            f.Para(Lines(1, 'x'));
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, CFileException::diskFull);
            ++thrown;
        }
    }
    EXPECT_NO_THROW(f.End());
    EXPECT_EQ(thrown, 1);
    EXPECT_TRUE(f.sink.HasFailed());
    EXPECT_EQ(f.sink.GetPageCount(), 1);
    // A new run starts clean.
    f.Begin();
    EXPECT_FALSE(f.sink.HasFailed());
}

TEST(StyledPageSink, ThePageFileIsPrivateAndHasNoName)
{
    TempFilePageImageStore store;
    struct stat info {};
    ASSERT_EQ(fstat(store.GetDescriptor(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(std::filesystem::exists(store.GetPath()));
    EXPECT_EQ(store.GetPath().filename().string().substr(0, 2), "qx");

    store.Append({1, 2, 3});
    store.Append({4, 5});
    store.RewriteLast({6});
    EXPECT_EQ(store.Read(0), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(store.Read(1), (std::vector<std::uint8_t>{6}));
    ASSERT_EQ(fstat(store.GetDescriptor(), &info), 0);
    EXPECT_EQ(info.st_size, 4);
    EXPECT_THROW(store.Read(2), CFileException);
}

} // namespace
} // namespace qx
