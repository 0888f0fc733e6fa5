/*
 * Writes a bibliography grouped by subject term, one small step per call of ProcessNext, with
 * m_state recording what comes next: opening the output, moving to a term, listing record ids or
 * writing the term's entries. The records of a selected term are read from the index tree and
 * given to both the id list and the reference writer. The heading is either written here, piece by
 * piece, or left with the formatter as a run-in heading.
 */
#include "output/subject/subject_bibliography_pass.h"

#include <cstdio>

#include "database/db_document.h"
#include "database/record.h"
#include "output/styled_output_sink.h"
#include "output/subject/subject_index.h"
#include "styles/format/bibliography_formatter.h"
#include "styles/format/punctuation_composer.h"
#include "styles/format/text_case.h"

namespace qx {

namespace {

// A run format that adds the style bits (bold 1, italic 2, underline 4) of a subject style.
FormatRun StyleFormat(int32_t style)
{
    FormatRun run;
    run.styleBits = static_cast<uint16_t>(style) & FormatRun::kStyleMask;
    return run;
}

bool EndsWithParagraphMark(const CStyledString& text)
{
    return !text.IsEmpty() && text.GetText().back() == kParagraphEndByte;
}

} // namespace

RecordIdListWriter::RecordIdListWriter(DocumentSession* session, SortedRecordList* list,
                                       const FormatRun& idFormat, bool sameLine)
    : BibliographyWriter(session, list, RecordSet(), true, false), m_idFormat(idFormat),
      m_sameLine(sameLine)
{
}

void RecordIdListWriter::Begin()
{
    SortedRecordBatchOperation::Begin();
    m_first = true;
}

void RecordIdListWriter::End()
{
    SortedRecordBatchOperation::End();
}

SortedRecordBatchOperation::Result RecordIdListWriter::Process(DBRecord& record)
{
    BibliographyFormatter* formatter = Formatter();
    if (!formatter || !formatter->output.composer)
        return 1;
    PunctuationComposer& composer = *formatter->output.composer;
    // Ids 12 and 15 come out as "   12, 15" when they follow the term on its line, and as "12, 15"
    // on a line of their own.
    if (!m_first)
        composer.WriteFormatted(CStyledString(", "), nullptr);
    else if (m_sameLine)
        composer.WriteFormatted(CStyledString("   "), nullptr);
    m_first = false;
    composer.WriteFormatted(CStyledString(record.GetRecordIdText()), &m_idFormat);
    composer.Flush();
    return 1;
}

SubjectBibliographyPass::SubjectBibliographyPass(StyledOutputSink& sink,
                                                 BibliographyFormatter& formatter,
                                                 std::unique_ptr<BibliographyWriter> references,
                                                 SortedRecordList* list, SubjectIndex& index,
                                                 const RecordSet& selectedTerms,
                                                 const SubjectBibliographySettings& settings)
    : m_sink(sink), m_formatter(formatter), m_references(std::move(references)), m_index(index),
      m_selectedTerms(selectedTerms), m_settings(settings), m_cursor(&index.GetTree())
{
    // The id list is left out only when entries are written with the term repeated; the id
    // settings then travel in the run-in heading, and WriteHeading goes straight to state 4.
    if (!(WithReferences() && m_settings.repeatSubjectTerms != 0)) {
        m_recordIds = std::make_unique<RecordIdListWriter>(m_references->GetSession(), list,
                                                           StyleFormat(m_settings.recordIdStyle),
                                                           m_settings.recordIdsOnNextLine == 0);
        m_recordIds->SetFormatter(&m_formatter, &m_sink);
    }
}

SubjectBibliographyPass::~SubjectBibliographyPass() = default;

void SubjectBibliographyPass::BeginStep()
{
    DocumentSession* session = m_references->GetSession();
    m_formatter.BeginOutput(session ? session->GetRecordStore().GetDataFilePath()
                                    : std::filesystem::path());
    m_references->WriteTitle();
}

void SubjectBibliographyPass::EndStep()
{
    m_formatter.EndOutput();
}

void SubjectBibliographyPass::Write(const CStyledString& text, const FormatRun* format)
{
    if (text.IsEmpty() || !m_formatter.output.composer)
        return;
    m_formatter.output.composer->WriteFormatted(text, format);
    m_formatter.output.composer->Flush();
}

CStyledString SubjectBibliographyPass::TermText() const
{
    // The name comes from m_termRecords, so WriteHeading must have loaded the term first; when the
    // case conversion yields no value, the name is used as it stands.
    const CStyledString& name = m_termRecords.GetName();
    if (m_settings.termUpperCase == 0)
        return name;
    return ConvertTextCase(name, kCaseUpper).value_or(name);
}

void SubjectBibliographyPass::WriteTextAfter()
{
    Write(m_settings.textAfter);
    // Without entries nothing else here would end the term's paragraph, so a mark is added unless
    // the text already ends in one; an empty text gets the mark too.
    if (!WithReferences() && !EndsWithParagraphMark(m_settings.textAfter))
        Write(CStyledString("\r"));
}

bool SubjectBibliographyPass::ProcessNext()
{
    const bool ascending = m_settings.descending == 0;
    if (m_state == -1) {
        // An index without terms ends the pass before BeginStep, so not even the title is written.
        if (!(ascending ? m_cursor.MoveFirst() : m_cursor.MoveLast()))
            return false;
        m_state = 1;
    }
    if (m_state == 1) {
        m_state = 2;
        BeginStep();
    } else if (m_state == 2) {
        // Counts the terms passed, selected or not. The first term is handled in the same call as
        // BeginStep and does not come through here.
        ++m_termsVisited;
        if (!(ascending ? m_cursor.MoveNext() : m_cursor.MovePrev())) {
            EndStep();
            return false;
        }
    }

    if (m_state == 2) {
        // Rows are the ascending key order of the terms dialog, whichever way the pass runs.
        const int32_t row =
            ascending ? m_termsVisited : m_index.GetTermCount() - m_termsVisited - 1;
        // Of 5 terms a descending pass gets the rows 4, 3, 2, 1, 0. An unselected term leaves the
        // state at 2, so the next call moves on.
        if (!m_selectedTerms.Contains(row))
            return true;
        WriteHeading();
        return true;
    }
    if (m_state == 3) {
        // Handles one step of the id list per call; the call that finds it finished picks the next
        // state and writes the text after the term.
        if (m_recordIds && m_recordIds->ProcessNext() != 0)
            return true;
        m_state = WithReferences() ? 4 : 2;
        WriteTextAfter();
        return true;
    }
    // State 4: the entries of the term.
    if (!WithReferences()) {
        m_state = 2;
        return true;
    }
    // WriteHeading may have zeroed the sink's indents and spacing for the heading, so the default
    // paragraph is put back before each entry.
    m_sink.m_currentParagraph = m_sink.m_pageFormat.defaultParagraph;
    if (m_references->ProcessNext() == 0)
        m_state = 2;
    return true;
}

void SubjectBibliographyPass::WriteHeading()
{
    m_state = 3;
    m_termRecords = RecordSet();
    m_cursor.ReadObject(m_termRecords);
    DocumentSession* session = m_references->GetSession();
    m_references->SetRecords(session, m_termRecords);
    if (m_recordIds)
        m_recordIds->SetRecords(session, m_termRecords);

    const bool recycle = m_settings.recycleReferenceNumbers != 0;
    if (WithReferences() && m_settings.repeatSubjectTerms != 0) {
        RunInHeading& heading = m_formatter.runInHeading;
        heading.enabled = true;
        heading.textBefore = m_settings.textBefore;
        heading.term = TermText();
        heading.termFormat = StyleFormat(m_settings.termStyle);
        heading.showRecordCount = m_settings.termCounts != 0;
        heading.recordCountFormat = StyleFormat(m_settings.countStyle);
        heading.showRecordId = m_settings.recordIds != 0;
        heading.recordIdFormat = StyleFormat(m_settings.recordIdStyle);
        heading.recordIdOnNewLine = m_settings.recordIdsOnNextLine != 0;
        heading.textAfter = m_settings.textAfter;
        heading.restartNumbering = recycle;
        m_state = 4;
    } else {
        ParagraphFormat& paragraph = m_sink.m_currentParagraph;
        // The heading stands flush left and single-spaced; the tab stops keep their current
        // values.
        paragraph.leftIndent = paragraph.rightIndent = paragraph.firstIndent = 0;
        paragraph.alignment = paragraph.lineSpacing = paragraph.spaceAfter = 0;
        Write(m_settings.textBefore);
        const FormatRun termFormat = StyleFormat(m_settings.termStyle);
        Write(TermText(), &termFormat);
        if (m_settings.termCounts != 0) {
            // A 64-bit long takes at most 20 characters with its sign, so with three blanks, the
            // brackets and the ending zero 26 of the 32 bytes are used.
            char count[32];
            std::snprintf(count, sizeof count, "   (%ld)",
                          static_cast<long>(m_termRecords.Count()));
            const FormatRun countFormat = StyleFormat(m_settings.countStyle);
            Write(CStyledString(count), &countFormat);
        }
        // Without ids state 3 is skipped, and with it the text after the term that it would write,
        // so that text is written at once.
        if (m_settings.recordIds == 0) {
            m_state = 4;
            WriteTextAfter();
        } else if (m_settings.recordIdsOnNextLine != 0) {
            Write(CStyledString("\r"));
        }
    }
    m_formatter.RestartList(recycle);
}

} // namespace qx
