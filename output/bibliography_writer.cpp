/*
 * Turns a sorted pass over records into a formatted bibliography. The formatter and sink must be
 * handed over before the pass begins; without a formatter, records are stepped over and nothing is
 * formatted. Begin walks the whole list once to work out year letters, keyed by record number, and
 * Process looks them up record by record, so the first record of a run already has its letter when
 * its entry is written.
 */
#include "output/bibliography_writer.h"

#include "database/document_session.h"
#include "database/record.h"
#include "database/record_pass_support.h"
#include "output/centred_title.h"
#include "output/citations/citation_record_map.h"
#include "output/citations/citation_text_state.h"
#include "output/styled_output_sink.h"
#include "styles/format/bibliography_formatter.h"
#include "styles/format/db_record_view.h"
#include "styles/format/template_caches.h"
#include "styles/output_style_doc.h"

namespace qx {

BibliographyWriter::BibliographyWriter(DocumentSession* session, SortedRecordList* list,
                                       const RecordSet& records, bool ascending, bool endsOutputRun)
    : SortedRecordBatchOperation(session, list, records, ascending), m_endsOutputRun(endsOutputRun)
{
}

void BibliographyWriter::SetFormatter(BibliographyFormatter* formatter, StyledOutputSink* sink)
{
    m_formatter = formatter;
    m_sink = sink;
}

void BibliographyWriter::Begin()
{
    SortedRecordBatchOperation::Begin();
    if (!m_formatter)
        return;
    // The output run has to be open before WriteTitle, which writes through the same formatter.
    // Without a session the path is empty.
    m_formatter->BeginOutput(m_session ? m_session->GetRecordStore().GetDataFilePath()
                                       : std::filesystem::path());
    AssignYearLetters();
    WriteTitle();
}

void BibliographyWriter::AssignYearLetters()
{
    m_yearLetters.clear();
    COutputStyleDoc* style = m_formatter->GetOutputStyle();
    if (!m_session || !style || !CitationTemplateShowsDate(*style))
        return;
    // A cursor of its own over the same list: the pass's cursor stays where it is.
    SortedRecordCursor cursor(m_cursor.List());
    // A separate text state and template cache keep these trial citations out of the
    // bibliography's own output.
    CitationTextState plain;
    CitationTemplateCache templates;
    std::string previous;
    int32_t first = -1; // the first record of the current run of alike citations
    int32_t runLength = 0;
    for (int32_t n = cursor.MoveToNth(0, m_records, m_ascending); n != -1;
         n = cursor.Step(m_records, m_ascending)) {
        std::string text;
        WithOpenRecord(*m_session, n, false, [&](DBRecord& record) {
            plain.FormatCitation(templates, style, DBRecordView(record), false, false, 0, 0, 0);
            text = NormalizeCitationText(plain.TakeText().GetText());
        });
        // An empty citation never joins a run, so records without citation text get no letter even
        // when they are neighbours.
        if (first == -1 || text.empty() || text != previous) {
            first = n;
            runLength = 1;
        } else {
            // The first record gets its 1 only once a second one matches, so a lone citation stays
            // without a letter. Citations X, X, X, Y of records 5, 9, 2, 4 give 5:1, 9:2, 2:3 and
            // nothing for 4.
            m_yearLetters[first] = 1;
            m_yearLetters[n] = ++runLength;
        }
        previous = text;
    }
}

int32_t BibliographyWriter::YearLetterOf(int32_t recordNumber) const
{
    const auto found = m_yearLetters.find(recordNumber);
    return found == m_yearLetters.end() ? 0 : found->second;
}

void BibliographyWriter::WriteTitle()
{
    // The flag is cleared only after a title is really written, so a call that finds no sink or an
    // empty title leaves it pending.
    if (!m_titlePending || !m_formatter || !m_sink)
        return;
    const CStyledString& title = m_formatter->run.layout.bibliography.referenceList.title;
    if (title.IsEmpty())
        return;
    WriteCentredTitle(*m_formatter, *m_sink, title);
    m_titlePending = false;
}

SortedRecordBatchOperation::Result BibliographyWriter::Process(DBRecord& record)
{
    if (m_formatter) {
        m_formatter->options.yearSuffixIndex = YearLetterOf(record.GetRecordNumber());
        m_formatter->FormatRecord(record);
        // Reset so that nothing formatted later through this shared formatter inherits the
        // record's letter.
        m_formatter->options.yearSuffixIndex = 0;
    }
    return 1;
}

void BibliographyWriter::End()
{
    if (m_endsOutputRun && m_formatter)
        m_formatter->EndOutput();
    SortedRecordBatchOperation::End();
}

} // namespace qx
