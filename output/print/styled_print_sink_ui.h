// StyledPrintSink: the styled page sink as the print views drive it (PrintPageSink): the paper
// comes from the printout, text is measured on one private context, and pages are drawn on the
// printer's or the preview's device context.
#pragma once

#include <map>
#include <vector>

#include <wx/print.h>

#include "foundation/views/stream_print_view_ui.h"
#include "output/print/styled_page_sink.h"
#include "output/print/wx_draw_context_ui.h"

namespace qx {

class StyledPrintSink : public PrintPageSink {
public:
    StyledPageSink& Sink() { return m_sink; }
    // The printout whose paper the pages are laid out for (not owned; null: US Letter).
    void SetPrintout(wxPrintout* printout) { m_printout = printout; }

    void BeginPagination() override { m_sink.BeginPagination(); }
    int GetPageCount() const override { return m_sink.GetPageCount(); }
    bool IsComplete() const override { return m_sink.IsComplete(); }
    void BeginPrinting(wxDC& dc) override;
    void SetMeasuringDC(wxDC*) override {}
    // Draws on a context that CStreamPrintView mapped to twips of the printable area.
    void PrintPage(wxDC& dc, int page) override;
    void EndPrinting() override { m_sink.EndPrinting(); }

    // From now on every page drawn keeps what it drew, by page number, in `pages` (not owned;
    // null stops it): what a preview showed and a printer printed can then be compared.
    void KeepDrawnPages(std::map<int, std::vector<DrawnText>>* pages) { m_drawnPages = pages; }

private:
    PaperGeometry Paper() const;
    std::map<int, std::vector<DrawnText>>* m_drawnPages = nullptr;

    StyledPageSink m_sink;
    WxMeasureContext m_measure;
    wxPrintout* m_printout = nullptr;
};

// True when the page sink behind `sink` has failed (for BibliographyEntryStream).
bool PageSinkHasFailed(const StyledOutputSink& sink);

} // namespace qx
