#include "output/print/record_list_print_view_ui.h"

#include <wx/dcps.h>
#include <wx/log.h>

#include "foundation/messages/error_reports.h"
#include "foundation/tasks/progress_dialog_ui.h"
#include "output/bibliography/bibliography_save.h"
#include "output/export_file_dialog_ui.h"
#include "platform/exceptions.h"
#include "styles/output_style_doc.h"

namespace qx {

namespace {
// "Saving Bibliography..."
constexpr unsigned kSavingBibliographyTitle = 5125;
} // namespace

CRecordListPrintView::CRecordListPrintView(const RecordListSource& context,
                                           const BibliographyOutput& output)
    : CRecordListPrintView(std::make_unique<StyledPrintSink>(), context, output)
{
}

CRecordListPrintView::CRecordListPrintView(std::unique_ptr<StyledPrintSink> sink,
                                           const RecordListSource& context,
                                           const BibliographyOutput& output)
    : CStreamPrintView(std::move(sink), "Quillex Bibliography"),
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
    auto* style = new COutputStyleDoc;
    DocumentRef held(style);
    try {
        if (!style->OpenFile(path, kOpenReadOnly))
            return false;
    } catch (const std::exception& e) {
        ReportException(e);
        return false;
    }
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
    wxPrinter printer;
    const bool printed = printer.Print(parent, &copy, prompt) && !copy.HasFailed();
    return printed;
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
            CProgressDialog progress(0, m_output.records.Count(), kSavingBibliographyTitle, parent);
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
        auto* style = new COutputStyleDoc;
        DocumentRef held(style);
        try {
            if (!style->OpenFile(layout.outputStylePath, kOpenReadOnly))
                return false;
        } catch (const std::exception& e) {
            ReportException(e);
            return false;
        }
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

int PrintToPostScriptFile(CStreamPrintView& view, const std::filesystem::path& path)
{
    wxLogNull quiet; // the PostScript device logs its font metrics lookups
    wxPrintData data;
    data.SetPaperId(wxPAPER_LETTER);
    data.SetPrintMode(wxPRINT_MODE_FILE);
    data.SetFilename(path.string());
    wxPostScriptDC dc(data);
    if (!dc.IsOk())
        return -1;
    const wxSize size = dc.GetSize();
    const wxSize ppi = dc.GetPPI();
    view.SetDC(&dc);
    view.SetPPIPrinter(ppi.x, ppi.y);
    view.SetPPIScreen(ppi.x, ppi.y);
    view.SetPageSizePixels(size.x, size.y);
    view.SetPaperRectPixels(wxRect(0, 0, size.x, size.y));
    view.OnPreparePrinting();
    view.OnBeginPrinting();
    int pages = 0;
    if (view.OnBeginDocument(1, view.GetMaxPage())) {
        for (int page = 1; view.HasPage(page); ++page) {
            dc.StartPage();
            view.OnPrintPage(page);
            dc.EndPage();
            ++pages;
        }
        view.OnEndDocument();
    }
    view.OnEndPrinting();
    view.SetDC(nullptr);
    return view.HasFailed() ? -1 : pages;
}

} // namespace qx
