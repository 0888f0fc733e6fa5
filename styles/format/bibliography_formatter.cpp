#include "styles/format/bibliography_formatter.h"

#include "styles/format/db_record_view.h"
#include "styles/output_style_doc.h"

namespace qx {

namespace {

constexpr int32_t kPageBreakSpaceAfter = 4;

} // namespace

BibliographyFormatter::BibliographyFormatter(COutputStyleDoc* style, JournalTitleLookup journal,
                                             int32_t firstNumber)
    : m_style(style), m_styleRef(style)
{
    journalAbbreviation = std::move(journal);
    firstEntryNumber = firstNumber;
    currentEntryNumber = firstNumber;
}

BibliographyFormatter::~BibliographyFormatter() = default;

void BibliographyFormatter::BeginOutput(const std::filesystem::path& databasePath)
{
    if (outputBegun)
        return;
    outputBegun = 1;
    composer = std::make_unique<PunctuationComposer>(sink);
    if (layout.bibliography.fieldOptions.alternateText) {
        alternateTextsOn = 1;
        LoadAlternateText(databasePath, alternateTexts);
    }
    if (sink)
        sink->BeginOutput();
}

void BibliographyFormatter::FormatRecord(const FormattableRecord& record)
{
    if (m_outputEnded)
        return;
    if (!outputBegun)
        BeginOutput();
    ReferenceType type = record.GetWorkformId();
    if (type != kDefaultReferenceType && (!m_style || !m_style->HasEntryFormat(type)))
        type = kDefaultReferenceType;
    const std::unique_ptr<CompiledTemplate> compiled =
        m_templates.GetTemplate(m_style, record, type);
    FormatEntry(*this, *compiled, record);
}

void BibliographyFormatter::FormatRecord(const DBRecord& record)
{
    FormatRecord(DBRecordView(record));
}

void BibliographyFormatter::EndOutput()
{
    if (!outputBegun || m_outputEnded)
        return;
    m_outputEnded = true;
    previousAuthors.reset();
    alternateTexts.clear();
    if (sink)
        sink->EndOutput();
}

void BibliographyFormatter::RestartList(bool restartNumbering)
{
    if (restartNumbering)
        currentEntryNumber = firstEntryNumber;
    previousAuthors.reset();
    atEntryStart = 1;
}

void ApplyLayoutToFormatter(FormatterState& state, const BibliographyLayout& layout)
{
    state.layout.bibliography = layout;
    state.fieldsToPrint = layout.fieldOptions.GetPrintedFields();
    const ReferenceListSettings& list = layout.referenceList;
    state.entryNumbering.Set(list.numbered != 0, list.alignment, list.numberPrefix,
                             list.numberSuffix);
    state.entryNumbering.numberStyleBits = list.numberFormat.styleBits;
    state.pageBreakAfterEntry = list.spaceAfter == kPageBreakSpaceAfter ? 1 : 0;
}

void ApplySubjectLayoutToFormatter(FormatterState& state, const SubjectBibliographyLayout& layout)
{
    ApplyLayoutToFormatter(state, layout.bibliography);
    state.layout.subject = layout.subject;
}

} // namespace qx
