/*
 * Sets up the chain that turns chosen subject terms into styled output and drives it one step at a
 * time. Prepare checks and keeps the output description and fetches the sorted record list. Begin
 * then builds the chain afresh: the pass writes through the formatter, the formatter through the
 * adapter, and the adapter into the caller's sink. Each WriteNext asks the pass for one step, and
 * EndOutputRun closes the output when the pass is left early. The saving function at the end runs
 * the same steps under a progress reporter.
 */
#include "output/subject/subject_bibliography_stream.h"

#include "database/db_document.h"
#include "foundation/tasks/progress.h"
#include "output/bibliography/bibliography_save.h"
#include "output/bibliography_writer.h"
#include "output/citations/numbering_layout.h"
#include "output/composer_sink_adapter.h"
#include "output/styled_output_sink.h"
#include "output/subject/subject_bibliography_pass.h"
#include "output/subject/subject_index.h"
#include "platform/exceptions.h"
#include "styles/format/bibliography_formatter.h"
#include "styles/output_style_doc.h"

namespace qx {

SubjectBibliographyStream::SubjectBibliographyStream(StyledOutputSink& sink, FailureCheck failed)
    : m_sink(sink), m_failed(failed)
{
}

SubjectBibliographyStream::~SubjectBibliographyStream()
{
    // The pass writes through the formatter, which writes through the adapter.
    m_pass.reset();
    m_adapter.reset();
    m_formatter.reset();
}

bool SubjectBibliographyStream::Prepare(const SubjectBibliographyOutput& output)
{
    // Cleared first, so that after a failed Prepare a later Begin answers false instead of running
    // on the output of an earlier success.
    m_prepared = false;
    if (!output.document || !output.index || !output.style)
        return false;
    const auto order = static_cast<unsigned>(output.layout.bibliography.referenceList.order);
    const RecordSet& all = output.document->GetAllRecords();
    if (!output.document->Sorts().PrepareSortIndex(order, all))
        return false;
    m_list = output.document->Sorts().GetSortIndex(order, all);
    if (!m_list)
        return false;
    // The sink takes the layout only once the output can be made.
    m_output = output;
    m_styleRef = DocumentRef(output.style);
    m_documentRef = DocumentRef(output.document);
    ApplyLayoutToOutput(m_sink, m_output.layout.bibliography, m_output.selectedTerms.Count());
    m_prepared = true;
    return true;
}

bool SubjectBibliographyStream::Begin()
{
    // Torn down from the writing end backwards, as in the destructor, and before the check: when
    // Begin fails there is no pass, so WriteNext answers false.
    m_pass.reset();
    m_adapter.reset();
    m_formatter.reset();
    if (!m_prepared)
        return false;
    m_formatter = std::make_unique<BibliographyFormatter>(
        m_output.style, JournalTitleLookup(),
        m_output.layout.bibliography.referenceList.firstNumber);
    ApplySubjectLayoutToFormatter(*m_formatter, m_output.layout);
    m_adapter = std::make_unique<ComposerSinkAdapter>(m_sink);
    m_formatter->SetOutputSink(m_adapter.get());
    auto references = std::make_unique<BibliographyWriter>(
        m_output.document, m_list, RecordSet(),
        m_output.layout.bibliography.referenceList.ascending != 0, false);
    references->SetFormatter(m_formatter.get(), &m_sink);
    m_pass = std::make_unique<SubjectBibliographyPass>(
        m_sink, *m_formatter, std::move(references), m_list, *m_output.index,
        m_output.selectedTerms, m_output.layout.subject);
    return true;
}

bool SubjectBibliographyStream::WriteNext()
{
    if (!m_pass)
        return false;
    const bool more = m_pass->ProcessNext();
    // Checked after every step, the last one included, so a sink that failed on the final write
    // still raises the exception instead of reporting a normal end.
    if (m_failed && m_failed(m_sink))
        CUserException::Throw();
    return more;
}

void SubjectBibliographyStream::End() {}

void SubjectBibliographyStream::EndOutputRun()
{
    // Dropping the pass makes later WriteNext calls answer false and GetTermsVisited answer 0. The
    // formatter stays until the next Begin or the destructor.
    m_pass.reset();
    if (m_formatter)
        m_formatter->EndOutput();
}

int32_t SubjectBibliographyStream::GetTermsVisited() const
{
    return m_pass ? m_pass->GetTermsVisited() : 0;
}

} // namespace qx

namespace qx {

SubjectSaveResult WriteSubjectBibliography(SubjectBibliographyStream& stream,
                                           ProgressReporter& progress)
{
    SubjectSaveResult result;
    // The count is read through a callback because it changes with each step of the stream.
    WriteEntries(stream, progress, result, [&stream] { return stream.GetTermsVisited(); });
    return result;
}

} // namespace qx
