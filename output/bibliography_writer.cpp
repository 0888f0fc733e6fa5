#include "output/bibliography_writer.h"

#include "database/db_document.h"
#include "database/record.h"
#include "output/styled_output_sink.h"
#include "styles/format/bibliography_formatter.h"

namespace qx {

void WriteCentredTitle(BibliographyFormatter& formatter, StyledOutputSink& sink,
                       const CStyledString& title)
{
    ParagraphFormat centred;
    centred.alignment = kAlignCentred;
    sink.m_currentParagraph = centred;
    if (formatter.output.composer)
        formatter.output.composer->WriteFormatted(title + CStyledString("\r\r"), nullptr);
    sink.m_currentParagraph = sink.m_pageFormat.defaultParagraph;
}

BibliographyWriter::BibliographyWriter(DBDocument* document, SortedRecordList* list,
                                       const RecordSet& records, bool ascending, bool endsOutputRun)
    : SortedRecordBatchOperation(document, list, records, ascending), m_endsOutputRun(endsOutputRun)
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
    m_formatter->BeginOutput(m_document ? m_document->GetDataFilePath() : std::filesystem::path());
    WriteTitle();
}

void BibliographyWriter::WriteTitle()
{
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
    if (m_formatter)
        m_formatter->FormatRecord(record);
    return 1;
}

void BibliographyWriter::End()
{
    if (m_endsOutputRun && m_formatter)
        m_formatter->EndOutput();
    SortedRecordBatchOperation::End();
}

} // namespace qx
