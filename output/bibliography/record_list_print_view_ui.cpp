#include "output/bibliography/record_list_print_view_ui.h"

#include <cairo-pdf.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>
#include <wx/paper.h>

#include "foundation/editor/edit_printout_ui.h"
#include "foundation/messages/error_reports.h"
#include "foundation/tasks/progress_dialog_ui.h"
#include "foundation/views/print_setup_ui.h"
#include "output/bibliography/bibliography_save.h"
#include "output/export_file_dialog_ui.h"
#include "platform/exceptions.h"
#include "resources/strings_database_document.h"
#include "styles/output_style_doc.h"
#include "styles/output_style_opener.h"

namespace qx {

CRecordListPrintView::CRecordListPrintView(const RecordListSource& context,
                                           const BibliographyOutput& output)
    : CRecordListPrintView(std::make_unique<StyledPrintSink>(), context, output)
{
}

CRecordListPrintView::CRecordListPrintView(std::unique_ptr<StyledPrintSink> sink,
                                           const RecordListSource& context,
                                           const BibliographyOutput& output)
    : CStreamPrintView(std::move(sink), wxS("Quillex Bibliography")),
      m_pages(static_cast<StyledPrintSink*>(&GetSink())), m_context(context), m_output(output),
      m_styleRef(output.style)
{
    m_pages->SetPrintout(this);
    PrepareStream();
}

CRecordListPrintView::~CRecordListPrintView()
{
    // The stream goes first: it writes into the sink and holds the documents.
    SetStream(nullptr);
}

void CRecordListPrintView::PrepareStream()
{
    SetStream(
        std::make_unique<BibliographyEntryStream>(m_output, m_pages->Sink(), &PageSinkHasFailed));
}

bool CRecordListPrintView::SetRecordSet(const RecordSet& records)
{
    m_output.records = records;
    PrepareStream();
    return true;
}

bool CRecordListPrintView::SetOutputStyle(const std::filesystem::path& path)
{
    // The same path (letter case included) formats nothing again.
    if (path.string() == m_output.layout.outputStylePath)
        return false;
    COutputStyleDoc* style = nullptr;
    const DocumentRef held = OpenOutputStyleToFormat(path.string(), style);
    if (!style)
        return false;
    // The layout changes only once the new style is read: a failed change keeps the old one
    // whole. A new style brings its own title, order, numbering, indents and spacing.
    m_styleRef = held;
    m_output.style = style;
    m_output.layout.outputStylePath = path.string();
    m_output.layout.referenceList = style->Style().referenceListSettings;
    PrepareStream();
    return true;
}

bool CRecordListPrintView::PrintCopy(wxWindow* parent, bool prompt)
{
    CRecordListPrintView copy(m_context, m_output);
    return PrintWithProgramSetup(parent, copy, prompt) && !copy.HasFailed();
}

bool CRecordListPrintView::SaveToFile(wxWindow* parent)
{
    try {
        std::unique_ptr<FileOutputWriter> writer =
            chooseWriter ? chooseWriter(parent) : ChooseExportWriter(parent);
        if (!writer)
            return false;
        BibliographySaveResult result;
        {
            BibliographyEntryStream stream(m_output, *writer);
            CProgressDialog progress(0, m_output.records.Count(), IDS_SAVING_BIBLIOGRAPHY_TITLE,
                                     parent);
            result = WriteBibliography(stream, progress);
        }
        // The file replaces the chosen one as the writer goes (complete documents only).
        writer.reset();
        return result.begun;
    } catch (const std::exception& e) {
        ReportException(e);
        return false;
    }
}

bool CRecordListPrintView::Configure(wxWindow* parent)
{
    BibliographyLayout layout = m_output.layout;
    if (!configure || !configure(parent, layout))
        return false;
    // Another style named on the setup pages is read before anything changes.
    if (layout.outputStylePath != m_output.layout.outputStylePath) {
        COutputStyleDoc* style = nullptr;
        const DocumentRef held = OpenOutputStyleToFormat(layout.outputStylePath, style);
        if (!style)
            return false;
        m_styleRef = held;
        m_output.style = style;
    }
    m_output.layout = layout;
    PrepareStream();
    return true;
}

void CRecordListPrintView::OnPreparePrinting()
{
    // The preview lays pages out as they are looked at; a printer needs them all first.
    if (!IsPreview())
        CStreamPrintView::OnPreparePrinting();
}

namespace {

// Pages of `view` drawn on `dc`, `width` x `height` device units at `ppi`, `endPage` after
// each; answers the pages drawn, or -1 when the view failed.
int DrawAllPages(CStreamPrintView& view, wxDC& dc, int width, int height, int ppi,
                 const std::function<void()>& endPage)
{
    view.SetDC(&dc);
    view.SetPPIPrinter(ppi, ppi);
    view.SetPPIScreen(ppi, ppi);
    view.SetPageSizePixels(width, height);
    view.SetPaperRectPixels(wxRect(0, 0, width, height));
    view.OnPreparePrinting();
    view.OnBeginPrinting();
    int pages = 0;
    if (view.OnBeginDocument(1, view.GetMaxPage())) {
        for (int page = 1; view.HasPage(page); ++page) {
            view.OnPrintPage(page);
            endPage();
            ++pages;
        }
        view.OnEndDocument();
    }
    view.OnEndPrinting();
    view.SetDC(nullptr);
    return view.HasFailed() ? -1 : pages;
}

} // namespace

int PrintToPdfFile(CStreamPrintView& view, const std::filesystem::path& path)
{
    // The paper in points; one device unit a point.
    wxSize tenthsMm = wxThePrintPaperDatabase->GetSize(ProgramPrintData().GetPaperId());
    if (tenthsMm.x <= 0 || tenthsMm.y <= 0)
        tenthsMm = wxSize(2159, 2794); // US Letter
    const int width = static_cast<int>(std::lround(tenthsMm.x * 72.0 / 254.0));
    const int height = static_cast<int>(std::lround(tenthsMm.y * 72.0 / 254.0));
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return -1;
    }
    cairo_t* cairo = cairo_create(surface);
    int pages = -1;
    {
        wxGCDC dc(wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cairo));
        pages = DrawAllPages(view, dc, width, height, 72, [&] { cairo_show_page(cairo); });
    }
    cairo_destroy(cairo);
    cairo_surface_finish(surface);
    const bool written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written ? pages : -1;
}

} // namespace qx
