// PageComposer: the pagination engine of the page sink. It fills the current page line by
// line, keeps a paragraph from leaving its first line alone at the foot of a page (orphan) or
// its last line alone at the top of the next (widow), stores each finished page at once in a
// PageImageStore and reads pages back one at a time, through a one-page cache, for drawing.
//
// Lifecycle: BeginPagination (again to restart: the store, the page offsets and the cached
// page are dropped), LayOutText as text arrives, FinishPage, GetPage while pages are drawn,
// EndPagination. A failure to store a page leaves LayOutText or FinishPage as the store's
// exception; the composer then counts as failed and stores nothing more until it begins
// again. Reading a page back throws the archive's or the file's exception.
#pragma once

#include <memory>

#include "output/print/page_image_store.h"
#include "output/print/styled_page.h"

namespace qx {

class PageComposer {
public:
    explicit PageComposer(PageImageStoreFactory makeStore = MakeTempFilePageImageStore);

    // Starts a new layout into `area` measured on `context` (not owned; may be set later by
    // SetContext). Throws CFileException when the store cannot be made.
    void BeginPagination(DrawContext* context, const TwipsRect& area);
    // The context the next pages are measured on.
    void SetContext(DrawContext* context) { m_context = context; }
    // Lays the text out into pages; consumes it. Needs a context.
    void LayOutText(CStyledString& text, const ParagraphFormat& format);
    // Places lines that wait to be moved to the top of the current page.
    void PlaceMovedLines();
    // Stores the current page and starts the next one in `state`.
    void FinishPage(std::int32_t state);
    bool IsCurrentPageEmpty() const { return m_current.lines.empty(); }
    // Page `index` (from 0), read through the cache; the reference lives until the next call.
    const CStyledPage& GetPage(int index);
    int PageCount() const { return m_store ? m_store->Count() : 0; }
    void EndPagination();

    bool HasFailed() const { return m_failed; }
    bool IsPaginating() const { return m_store != nullptr; }
    const TwipsRect& GetTextArea() const { return m_textArea; }
    FontCache& Fonts() { return m_fonts; }
    // The page being filled, for tests.
    const CStyledPage& CurrentPage() const { return m_current; }

private:
    void PlaceHeldLine();
    // Moves 1 or 2 lines of the previous page over to this one (see the header).
    void ApplyWidowRule();
    static bool IsLoneLastLine(const LayoutLine& line);
    void Store(CStyledPage& page, bool rewrite);

    PageImageStoreFactory m_makeStore;
    CStyledPage m_current;
    CStyledPage m_previous;
    bool m_hasPrevious = false;
    FontCache m_fonts;
    DrawContext* m_context = nullptr;
    TwipsRect m_textArea;
    LayoutLine m_held;
    LayoutLineList m_moved;
    std::unique_ptr<PageImageStore> m_store;
    int m_cachedIndex = -1;
    CStyledPage m_cached;
    bool m_failed = false;
};

} // namespace qx
