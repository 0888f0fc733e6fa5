/*
 * Runs the preview, print and save commands of a subject bibliography and holds the view behind
 * the first two. A command gathers settings, fields, style, index and terms in turn, then either
 * builds a view around the index or writes straight to a file. Later changes to the view follow
 * one pattern: make the new values in local copies, prepare a new stream from them, and only then
 * store them in the members. The stream reads the index without owning it, so an index must stay
 * alive until its stream has been replaced or destroyed.
 */
#include "output/subject/subject_print_view_ui.h"

#include "database/db_document.h"
#include "foundation/messages/error_reports.h"
#include "foundation/settings_table.h"
#include "foundation/tasks/progress_dialog_ui.h"
#include "foundation/views/print_setup_ui.h"
#include "output/export_file_dialog_ui.h"
#include "output/subject/subject_fields_dlg_ui.h"
#include "output/subject/subject_setup_page_ui.h"
#include "output/subject/subject_terms_dlg_ui.h"
#include "resources/strings_database_document.h"
#include "styles/db_stored_settings.h"
#include "styles/output_style_doc.h"
#include "styles/output_style_opener.h"

namespace qx {

namespace {

// The style at `path`, opened read-only without a window; empty (reported) when it cannot be.
DocumentRef OpenStyle(const std::string& path)
{
    COutputStyleDoc* style = nullptr;
    // The typed pointer is not passed on; callers get the style from the returned reference, which
    // also keeps it open.
    return OpenOutputStyleToFormat(path, style);
}

// The index over `records`; null when the build was stopped or failed (reported).
std::unique_ptr<SubjectIndex> BuildIndex(DBDocument& document, const RecordSet& records,
                                         const SubjectFieldOptions& options)
{
    // An exception is reported here and becomes null, the same answer as a stopped build, so
    // callers need just one check.
    try {
        return BuildSubjectIndex(document, records, options);
    } catch (const std::exception& e) {
        ReportException(e);
        return nullptr;
    }
}

// What every command gathers before any output: the stored settings, the fields, the style,
// the index over the output records and the chosen terms. False when it ended (cancelled or
// reported).
struct SubjectCommandStart {
    // The `style` reference keeps the document behind the plain pointer base.style alive while the
    // command runs. A prepared stream takes a reference of its own, so a view can outlive this
    // struct.
    SubjectBibliographyLayout layout;
    SubjectFieldOptions options;
    DocumentRef style;
    BibliographyOutput base;
    std::unique_ptr<SubjectIndex> index;
    RecordSet terms;

    bool Run(wxWindow* parent, const RecordListSource& source)
    {
        DBDocument* document = source.document;
        if (!document || !GetSubjectBibliographySettings(*document, layout))
            return false;
        if (!RunSubjectFieldsDialog(parent, options))
            return false;
        // The style is opened before the index is built, so a style that cannot be opened ends the
        // command before the long work starts.
        style = OpenStyle(layout.bibliography.outputStylePath);
        if (!style)
            return false;
        base.document = document;
        base.records = GetOutputRecordSet(source, document->GetMarkedRecords(),
                                          settings::PreviewDisplayedRecords.Get());
        base.style = static_cast<COutputStyleDoc*>(style.Get());
        base.layout = layout.bibliography;
        index = BuildIndex(*document, base.records, options);
        // The terms can only be chosen once the index exists, since they are row numbers in it.
        return index && RunSubjectTermsDialog(parent, *index, terms);
    }

    // A hidden view that owns the index, its output prepared; null when it could not be.
    std::unique_ptr<CSubjectPrintView> MakeView(const RecordListSource& source)
    {
        // The plain pointer is taken before the index moves into the view, as the member is empty
        // afterwards. For the same reason this can make a view only once.
        SubjectIndex* built = index.get();
        auto view = std::make_unique<CSubjectPrintView>(source, base, layout, options,
                                                        std::move(index), nullptr, terms);
        if (!view->PrepareSubjectStream(built, terms, layout, base.style))
            return nullptr;
        return view;
    }
};

} // namespace

// With an owned index, m_index points to it; otherwise it points to the borrowed one, which must
// outlive this view. The choice tests the member and not the parameter `owned`, which is empty
// after the move.
CSubjectPrintView::CSubjectPrintView(const RecordListSource& context,
                                     const BibliographyOutput& base,
                                     const SubjectBibliographyLayout& layout,
                                     const SubjectFieldOptions& options,
                                     std::unique_ptr<SubjectIndex> owned, SubjectIndex* borrowed,
                                     const RecordSet& selectedTerms)
    : CRecordListPrintView(context, base), m_layout(layout), m_options(options),
      m_ownedIndex(std::move(owned)), m_index(m_ownedIndex ? m_ownedIndex.get() : borrowed),
      m_selectedTerms(selectedTerms)
{
    // The preview's Configure button stands for the subject setup (Configure below).
    configure = [](wxWindow*, BibliographyLayout&) { return false; };
}

CSubjectPrintView::~CSubjectPrintView()
{
    // The stream reads the index: it goes first.
    SetStream(nullptr);
}

// Prepares a separate stream and puts it in place only on success, so a failure leaves the current
// stream as it was. The view's own layout, terms and index are not updated here: callers store
// them after a true answer.
bool CSubjectPrintView::PrepareSubjectStream(SubjectIndex* index, const RecordSet& terms,
                                             const SubjectBibliographyLayout& layout,
                                             COutputStyleDoc* style)
{
    auto stream = std::make_unique<SubjectBibliographyStream>(GetPageSink(), &PageSinkHasFailed);
    SubjectBibliographyOutput output;
    output.document = Output().document;
    output.index = index;
    output.selectedTerms = terms;
    output.style = style;
    output.layout = layout;
    if (!stream->Prepare(output))
        return false;
    SetStream(std::move(stream));
    return true;
}

bool CSubjectPrintView::SetRecordSet(const RecordSet& records)
{
    if (!Output().document)
        return false;
    // The new index stays local while the current stream still reads the old one. Stopping the
    // build or cancelling the term choice therefore leaves the view's output unchanged.
    std::unique_ptr<SubjectIndex> index = BuildIndex(*Output().document, records, m_options);
    // Starts empty and not from m_selectedTerms, because those are row numbers of the old index
    // and may stand for other terms in the new one.
    RecordSet terms;
    if (!index || !RunSubjectTermsDialog(nullptr, *index, terms))
        return false;
    if (!PrepareSubjectStream(index.get(), terms, m_layout, Output().style))
        return false;
    // The old stream is gone: its index may go too.
    m_ownedIndex = std::move(index);
    m_index = m_ownedIndex.get();
    m_selectedTerms = terms;
    Output().records = records;
    return true;
}

bool CSubjectPrintView::SetOutputStyle(const std::filesystem::path& path)
{
    // Choosing the style already in use answers false, as nothing changes.
    if (path.string() == m_layout.bibliography.outputStylePath)
        return false;
    DocumentRef held = OpenStyle(path.string());
    if (!held)
        return false;
    auto* style = static_cast<COutputStyleDoc*>(held.Get());
    SubjectBibliographyLayout layout = m_layout;
    layout.bibliography.outputStylePath = path.string();
    // The reference-list settings come from the new style and replace the current ones. The rest
    // of the layout, the subject settings included, is kept.
    layout.bibliography.referenceList = style->Style().referenceListSettings;
    // Nothing changes, stored settings included, unless the new output is ready.
    if (!PrepareSubjectStream(m_index, m_selectedTerms, layout, style))
        return false;
    m_layout = layout;
    Output().layout = layout.bibliography;
    Output().style = style;
    // `held` has kept the new style open up to here; from now on the view's reference does, for
    // the plain pointer set above.
    SetStyleRef(held);
    SetSubjectBibliographySettings(*Output().document, m_layout);
    return true;
}

bool CSubjectPrintView::Configure(wxWindow* parent)
{
    // The setup works on a copy, so cancelling it or failing to open a style leaves m_layout
    // alone.
    SubjectBibliographyLayout layout = m_layout;
    if (!RunConfigureSubjectBibliography(parent, layout))
        return false;
    DocumentRef held;
    COutputStyleDoc* style = Output().style;
    // The style is opened again only when its path changed. Otherwise `held` stays empty and the
    // view keeps its present style and reference.
    if (layout.bibliography.outputStylePath != m_layout.bibliography.outputStylePath) {
        held = OpenStyle(layout.bibliography.outputStylePath);
        if (!held)
            return false;
        style = static_cast<COutputStyleDoc*>(held.Get());
    }
    if (!PrepareSubjectStream(m_index, m_selectedTerms, layout, style))
        return false;
    m_layout = layout;
    Output().layout = layout.bibliography;
    if (held) {
        Output().style = style;
        SetStyleRef(held);
    }
    // Stored last, so settings that could not be turned into an output are not saved with the
    // document.
    SetSubjectBibliographySettings(*Output().document, m_layout);
    return true;
}

bool CSubjectPrintView::ChooseTerms(wxWindow* parent)
{
    if (!m_index)
        return false;
    // The dialog gets the current choice to start from. The index is the same, so these row
    // numbers still hold.
    RecordSet terms = m_selectedTerms;
    if (!RunSubjectTermsDialog(parent, *m_index, terms))
        return false;
    if (!PrepareSubjectStream(m_index, terms, m_layout, Output().style))
        return false;
    m_selectedTerms = terms;
    return true;
}

bool CSubjectPrintView::PrintCopy(wxWindow* parent, bool prompt)
{
    // The copy borrows the index; only this view deletes it.
    CSubjectPrintView copy(GetPrintContext(), Output(), m_layout, m_options, nullptr, m_index,
                           m_selectedTerms);
    if (!copy.PrepareSubjectStream(m_index, m_selectedTerms, m_layout, Output().style))
        return false;
    // A print run that ends normally still counts as failed when the copy reports a failure.
    return PrintWithProgramSetup(parent, copy, prompt) && !copy.HasFailed();
}

// Writes from the current index, terms, style and layout through a stream of its own, so the
// view's stream is not touched.
bool CSubjectPrintView::SaveToFile(wxWindow* parent)
{
    SubjectBibliographyOutput output;
    output.document = Output().document;
    output.index = m_index;
    output.selectedTerms = m_selectedTerms;
    output.style = Output().style;
    output.layout = m_layout;
    return WriteSubjectBibliographyFile(parent, output, chooseWriter);
}

bool WriteSubjectBibliographyFile(
    wxWindow* parent, const SubjectBibliographyOutput& output,
    const std::function<std::unique_ptr<FileOutputWriter>(wxWindow*)>& chooseWriter)
{
    // Checked before the file is chosen, so the user is not asked for a file that could not be
    // written.
    if (!output.index)
        return false;
    try {
        std::unique_ptr<FileOutputWriter> writer =
            chooseWriter ? chooseWriter(parent) : ChooseExportWriter(parent);
        if (!writer)
            return false;
        SubjectSaveResult result;
        {
            // The stream keeps a reference to the writer, so this inner block ends it, and the
            // progress window, before the writer is released below.
            SubjectBibliographyStream stream(*writer);
            if (!stream.Prepare(output))
                return false;
            // Every term visited is a step, chosen or not.
            CProgressDialog progress(0, output.index->GetTermCount(),
                                     IDS_SAVING_SUBJECT_BIBLIOGRAPHY_TITLE, parent);
            result = WriteSubjectBibliography(stream, progress);
        }
        // The file replaces the chosen one as the writer goes (complete documents only).
        writer.reset();
        // A save that the user stopped still answers true, because `begun` tells only whether the
        // stream could start.
        return result.begun;
    } catch (const std::exception& e) {
        ReportException(e);
        return false;
    }
}

CRecordListPreviewView* PreviewSubjectBibliography(wxWindow* parent, const RecordListSource& source)
{
    SubjectCommandStart start;
    if (!start.Run(parent, source))
        return nullptr;
    std::unique_ptr<CSubjectPrintView> view = start.MakeView(source);
    if (!view)
        return nullptr;
    // Ownership passes to the preview here. The view took the index with it, so nothing the
    // preview needs ends with `start`.
    return ShowPrintViewPreview(parent, view.release());
}

bool PrintSubjectBibliography(wxWindow* parent, const RecordListSource& source)
{
    SubjectCommandStart start;
    if (!start.Run(parent, source))
        return false;
    std::unique_ptr<CSubjectPrintView> view = start.MakeView(source);
    if (!view)
        return false;
    // The local view owns the index and lives until printing has returned and the failure check is
    // done.
    return PrintWithProgramSetup(parent, *view, true) && !view->HasFailed();
}

bool SaveSubjectBibliography(
    wxWindow* parent, const RecordListSource& source,
    std::function<std::unique_ptr<FileOutputWriter>(wxWindow*)> chooseWriter)
{
    SubjectCommandStart start;
    if (!start.Run(parent, source))
        return false;
    SubjectBibliographyOutput output;
    output.document = source.document;
    // No view is made for saving, so the index stays with `start`, which outlives the stream made
    // inside the call below.
    output.index = start.index.get();
    output.selectedTerms = start.terms;
    output.style = start.base.style;
    output.layout = start.layout;
    return WriteSubjectBibliographyFile(parent, output, chooseWriter);
}

} // namespace qx
