// StyledPageSink: the output sink that lays formatted text out into printed pages. Text is
// gathered until a tab, line break, page break or paragraph end and then handed to the page
// composer with the current paragraph format; pages are drawn one at a time with their page
// numbers.
//
// Calling order (the print views keep it): BeginPrinting on the printer or preview; for each
// page wanted, while GetPageCount is below it and IsComplete is false, SetMeasuringContext and
// let the producer write entries; PrintPage; EndPrinting. A producer writes through the sink
// protocol (BeginOutput ... EndBody, EndOutput). BeginPrinting again restarts the layout.
//
// Pages: no blank page is stored after a final page break; text still pending at EndBody is
// laid out as a last paragraph. When a page cannot be stored the store's exception leaves the
// write that caused it and the sink counts as failed (HasFailed): later writes are ignored, so
// the failure is reported once, and the run must end.
#pragma once

#include "foundation/views/stream_pagination.h"
#include "output/print/page_composer.h"
#include "output/print/page_geometry.h"
#include "output/styled_output_sink.h"

namespace qx {

class StyledPageSink : public StyledOutputSink, public PaginatedSink {
public:
    explicit StyledPageSink(PageImageStoreFactory makeStore = MakeTempFilePageImageStore);

    void BeginOutput() override;
    void EndOutput() override;
    void WriteRun(const char* text, int length) override;
    void EndBody() override;

    void BeginPagination() override {}
    int GetPageCount() const override { return m_composer.PageCount(); }
    bool IsComplete() const override { return m_complete; }

    // Starts (or restarts) the layout for the paper; text is measured on `measuring` until
    // SetMeasuringContext names another. Throws CFileException when the page store cannot be
    // made.
    void BeginPrinting(DrawContext& measuring, const PaperGeometry& paper);
    void SetMeasuringContext(DrawContext* context) { m_composer.SetContext(context); }
    // Draws page `page` (1-based) with its page number; a page not laid out draws only the
    // number. Throws what reading the page back throws.
    void PrintPage(DrawContext& context, int page);
    void EndPrinting();

    bool HasFailed() const { return m_composer.HasFailed(); }
    const PaperGeometry& GetPaper() const { return m_paper; }
    PageComposer& Composer() { return m_composer; }

private:
    void LayOutPending();
    void DrawPageNumber(DrawContext& context, int page, bool header);

    bool m_complete = false;
    CStyledString m_pending;
    PageComposer m_composer;
    PaperGeometry m_paper;
    FontCache m_drawFonts;
};

} // namespace qx
