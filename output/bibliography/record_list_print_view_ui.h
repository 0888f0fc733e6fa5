// CRecordListPrintView: the hidden print view of a record list: it owns the bibliography entry
// stream and the styled page sink, and lays the output out only as far as the preview or the
// printer asks. A preview lays out page by page (moving to page 5 formats the entries of five
// pages); printing lays everything out first, because the print dialog needs the page count.
//
// Changing the records or the output style makes a new stream over the same sink; the next
// page asked for starts the layout again. Errors while paginating or drawing are reported once
// through the prompt service and stop the run (CStreamPrintView).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "foundation/views/stream_print_view_ui.h"
#include "output/bibliography/record_list_output.h"
#include "output/file_output_writer.h"
#include "output/print/styled_print_sink_ui.h"

namespace qx {

class CRecordListPrintView : public CStreamPrintView {
public:
    // The entries are `output` (its records, style and layout) of the list `context`.
    CRecordListPrintView(const RecordListSource& context, const BibliographyOutput& output);
    ~CRecordListPrintView() override;

    void SetPrintContext(const RecordListSource& context) { m_context = context; }
    const RecordListSource& GetPrintContext() const { return m_context; }
    const RecordSet& GetRecordSet() const { return m_output.records; }
    // Prints another set of records (a group keeps its name); true: the output was prepared
    // again.
    virtual bool SetRecordSet(const RecordSet& records);
    std::string GetOutputStylePath() const { return m_output.layout.outputStylePath; }
    // Formats with the style file at `path` and that style's reference list settings; false
    // when it is the path in use (exact comparison) or (after a message) cannot be read; the
    // layout is then unchanged.
    virtual bool SetOutputStyle(const std::filesystem::path& path);
    // Prints the same output through the print dialog (`prompt`) or straight to the printer.
    virtual bool PrintCopy(wxWindow* parent, bool prompt = true);
    // Saves the same output to a word-processor file the user chooses (`chooseWriter`, the
    // export save dialog unless replaced).
    virtual bool SaveToFile(wxWindow* parent);
    std::function<std::unique_ptr<FileOutputWriter>(wxWindow*)> chooseWriter;
    // Runs the layout's setup (the `configure` hook); true when the output was prepared again.
    virtual bool Configure(wxWindow* parent);
    std::function<bool(wxWindow*, BibliographyLayout&)> configure;
    // Output with terms to choose (a subject bibliography) has the preview's Terms button;
    // true when other terms were chosen and the output prepared again.
    virtual bool HasTerms() const { return false; }
    virtual bool ChooseTerms(wxWindow*) { return false; }

    const BibliographyOutput& GetOutput() const { return m_output; }
    StyledPageSink& GetPageSink() { return m_pages->Sink(); }
    StyledPrintSink& GetPrintSink() { return *m_pages; }

    void OnPreparePrinting() override;

protected:
    // The records, style and bibliography layout in use; a subclass that prints its own stream
    // keeps them current for the preview's tool bar.
    BibliographyOutput& Output() { return m_output; }
    void SetStyleRef(DocumentRef style) { m_styleRef = std::move(style); }

private:
    CRecordListPrintView(std::unique_ptr<StyledPrintSink> sink, const RecordListSource& context,
                         const BibliographyOutput& output);
    // A new stream over the sink: the next page asked for lays the output out afresh.
    void PrepareStream();

    StyledPrintSink* m_pages; // owned by the base
    RecordListSource m_context;
    BibliographyOutput m_output;
    DocumentRef m_styleRef;
};

// Prints `view`'s pages into a PDF file without a printer, on the paper of ProgramPrintData,
// drawn as the print command's printing draws them (Cairo, with the program's own fonts);
// answers the number of pages written, or -1 when the file could not be written.
int PrintToPdfFile(CStreamPrintView& view, const std::filesystem::path& path);

} // namespace qx
