/*
 * Drives the formatting of a bibliography, from opening the output through each record to the end.
 * The layout has to be applied before output begins, because BeginOutput reads its alternate text
 * option. FormatRecord then picks a reference type, gets the compiled template for it and hands
 * both template and record to FormatEntry. After EndOutput further records are ignored.
 */
#include "styles/format/bibliography_formatter.h"

#include "styles/format/db_record_view.h"
#include "styles/format/formattable_record.h"
#include "styles/output_style_doc.h"

namespace qx {

namespace {

constexpr int32_t kPageBreakSpaceAfter = 4;

std::string RecordIdOf(const FormattableRecord& record)
{
    return record.GetRecordIdText().GetText();
}

} // namespace

BibliographyFormatter::BibliographyFormatter(COutputStyleDoc* style, JournalTitleLookup journal,
                                             int32_t firstNumber)
    : m_style(style), m_styleRef(style)
{
    run.journalAbbreviation = std::move(journal);
    run.firstEntryNumber = firstNumber;
    entry.currentNumber = firstNumber;
}

BibliographyFormatter::~BibliographyFormatter() = default;

void BibliographyFormatter::BeginOutput(const std::filesystem::path& databasePath)
{
    // A second call does nothing, so the database path of the first call decides where alternate
    // texts are read.
    if (output.begun)
        return;
    output.begun = true;
    // The composer is built over the sink as it stands now, so the sink must be set earlier.
    output.composer = std::make_unique<PunctuationComposer>(output.sink);
    if (run.layout.bibliography.fieldOptions.alternateText) {
        output.alternateTextsOn = true;
        LoadAlternateText(databasePath, output.alternateTexts);
    }
    if (output.sink)
        output.sink->BeginOutput();
}

void BibliographyFormatter::FormatRecord(const FormattableRecord& record)
{
    if (m_outputEnded)
        return;
    if (!output.begun)
        BeginOutput();
    ReferenceType type = record.GetWorkformId();
    // Falls back to the default type when the style has no template for this one. The warning is
    // issued before type is overwritten, so it carries the requested type. Without a style the
    // fallback is silent.
    if (type != kDefaultReferenceType && (!m_style || !m_style->HasEntryFormat(type))) {
        if (m_style)
            Warn({FormatterWarning::Kind::kMissingTemplate, RecordIdOf(record), type, {}});
        type = kDefaultReferenceType;
    }
    const std::unique_ptr<CompiledTemplate> compiled =
        m_templates.GetTemplate(m_style, record, type);
    for (const TemplateCode role : compiled->UnknownRoles()) {
        Warn({FormatterWarning::Kind::kUnknownRole,
              RecordIdOf(record),
              static_cast<int32_t>(role),
              {}});
    }
    FormatEntry(*this, *compiled, record);
}

void BibliographyFormatter::FormatRecord(const DBRecord& record)
{
    // The temporary view lives until the call returns, long enough for the formatting.
    FormatRecord(DBRecordView(record));
}

void BibliographyFormatter::EndOutput()
{
    // Ending before anything has begun leaves m_outputEnded false, so output can still start
    // later.
    if (!output.begun || m_outputEnded)
        return;
    m_outputEnded = true;
    entry.previousAuthors.reset();
    output.alternateTexts.clear();
    if (output.sink)
        output.sink->EndOutput();
}

void BibliographyFormatter::RestartList(bool restartNumbering)
{
    if (restartNumbering)
        entry.currentNumber = run.firstEntryNumber;
    // Forgets the previous entry's authors, so the new list's first entry is not compared with the
    // old list's last.
    entry.previousAuthors.reset();
    entry.atStart = true;
}

void ApplyLayoutToFormatter(FormatterState& state, const BibliographyLayout& layout)
{
    state.run.layout.bibliography = layout;
    state.run.fieldsToPrint = layout.fieldOptions.GetPrintedFields();
    const ReferenceListSettings& list = layout.referenceList;
    state.run.entryNumbering.Set(list.numbered != 0, list.alignment, list.numberPrefix,
                                 list.numberSuffix);
    state.run.entryNumbering.numberStyleBits = list.numberFormat.styleBits;
    // A spaceAfter of 4 is a code for a page break, not an amount of space.
    state.run.pageBreakAfterEntry = list.spaceAfter == kPageBreakSpaceAfter;
}

void ApplySubjectLayoutToFormatter(FormatterState& state, const SubjectBibliographyLayout& layout)
{
    // Applies the shared bibliography part first; the subject settings are kept beside it in the
    // same run layout.
    ApplyLayoutToFormatter(state, layout.bibliography);
    state.run.layout.subject = layout.subject;
}

} // namespace qx
