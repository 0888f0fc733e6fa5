// CStreamPrintView: prints or previews a stream of formatted entries through a page sink
// (StreamPagination). The toolkit's printing and preview ask for the page range before the
// first page, so the view lays the whole output out when printing is prepared; a page asked
// for later is laid out only as far as needed.
//
// The view owns the sink (made by the caller, so the stream can be built on it) and, once given,
// the stream. Pages are drawn on a device context mapped to kUnitsPerInch logical units per inch
// of paper. When the stream or the sink throws, the error is reported once through the prompt
// service and printing stops. Destroying the view ends the stream and the sink's printing and
// deletes both (the preview frame deletes its printouts when it closes).
#pragma once

#include <memory>

#include <wx/dcmemory.h>
#include <wx/print.h>

#include "foundation/views/stream_pagination.h"

namespace qx {

// The page sink as the print view drives it (the styled page sink implements it).
class PrintPageSink : public PaginatedSink {
public:
    // Printing starts on `dc`; the sink may use it only during the call.
    virtual void BeginPrinting(wxDC& dc) = 0;
    // The device on which pagination measures from now on (null: none); the view sets it before
    // entries are written and clears it afterwards.
    virtual void SetMeasuringDC(wxDC* dc) = 0;
    // Draws page `page` (1-based, one the sink holds).
    virtual void PrintPage(wxDC& dc, int page) = 0;
    virtual void EndPrinting() = 0;
};

class CStreamPrintView : public wxPrintout {
public:
    static constexpr int kUnitsPerInch = 1440;

    explicit CStreamPrintView(std::unique_ptr<PrintPageSink> sink,
                              const wxString& title = wxS("Quillex"));
    ~CStreamPrintView() override;

    // The sink the stream writes into.
    PrintPageSink& GetSink() { return *m_sink; }
    // Takes the stream to print or preview.
    void SetStream(std::unique_ptr<EntryStream> stream);
    // Takes the stream and prints it, through the print dialog when `prompt`; false when the
    // user cancelled or printing failed.
    bool PrintStream(std::unique_ptr<EntryStream> stream, wxWindow* parent, bool prompt = true);

    // The last page known so far (StreamPagination::kUnknownMaxPage until the end is laid out).
    int GetMaxPage() const;
    bool HasFailed() const { return m_failed; }

    void OnPreparePrinting() override;
    bool HasPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
    bool OnPrintPage(int page) override;

private:
    // Maps the current device context to kUnitsPerInch units per inch of paper.
    void MapToPaperUnits(wxDC& dc);
    // The device being printed on, mapped; else a private one.
    wxDC& MeasuringDC();
    bool Begin();
    // Lays out up to `page` on the current device context; false past the end or on failure.
    bool Prepare(int page);
    void Fail(const std::exception& e);
    void Finish();

    std::unique_ptr<PrintPageSink> m_sink;
    std::unique_ptr<EntryStream> m_stream;
    std::unique_ptr<StreamPagination> m_pages;
    std::unique_ptr<wxBitmap> m_ownBitmap;
    std::unique_ptr<wxMemoryDC> m_ownDC;
    bool m_failed = false;
};

// Shows the preview frame of `view` (which the preview owns from now on) over `parent`, with
// `forPrinting` (also owned, may be null) behind its Print button; answers the frame.
wxPreviewFrame* ShowStreamPreview(CStreamPrintView* view, CStreamPrintView* forPrinting,
                                  wxWindow* parent, const wxString& title);

} // namespace qx
