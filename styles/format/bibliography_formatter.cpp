#include "styles/format/bibliography_formatter.h"

#include "styles/format/db_record_view.h"
#include "styles/format/special_field_elements.h"
#include "styles/output_style_doc.h"
#include "styles/templates/template_token_table.h"

namespace qx {

namespace {

constexpr int32_t kPageBreakSpaceAfter = 4;

// A case code that does not fit a byte names no case: it prints nothing, like any unknown code.
uint8_t CaseCode(int32_t code) { return code >= 0 && code <= 255 ? static_cast<uint8_t>(code) : 255; }

const TemplateTokenTable& StoredTokens() {
    static const TemplateTokenTable table = [] {
        TemplateTokenTable t;
        t.BuildStoredTable();
        return t;
    }();
    return table;
}

}  // namespace

ElementOptions MakeEntryElementOptions(const BibliographyEntryFormat& format) {
    ElementOptions options;
    for (size_t i = 0; i < format.titles.size(); ++i) options.titleCase[i] = CaseCode(format.titles[i].titleCase);
    options.journalCase = CaseCode(format.journal.titleCase);
    options.keywordSeparator = format.keywords.separator;
    const BibliographyEntryFormat* formats = &format;
    options.specialFieldElement = [formats](uint8_t field, CStyledString leading, CStyledString trailing,
                                            const FormatRun& runFormat) -> std::unique_ptr<FieldElement> {
        switch (field) {
        case 1:
        case 7:
        case 16:
        case 30:
            return MakeNamesElement(field, std::move(leading), std::move(trailing), runFormat,
                                    formats->AuthorFormat(field));
        case 12:
        case 20:
        case 21:
            return MakeDateElement(field, std::move(leading), std::move(trailing), runFormat,
                                   formats->DateFormat(field));
        case 25:
            return MakePageNumbersElement(std::move(leading), std::move(trailing), runFormat, formats->pageNumbers);
        default:
            return nullptr;
        }
    };
    return options;
}

std::unique_ptr<CompiledTemplate> EntryTemplateCache::GetTemplate(const COutputStyleDoc* style,
                                                                  const FormattableRecord& record,
                                                                  ReferenceType type) {
    auto found = m_entries.find(type);
    if (found == m_entries.end()) {
        auto entry = std::make_unique<Entry>();
        if (style) style->LoadEntryFormat(type, entry->format);
        ParseTemplate(StoredTokens(), entry->format.templateText.GetText(), entry->parsed);
        entry->options = MakeEntryElementOptions(entry->format);
        found = m_entries.emplace(type, std::move(entry)).first;
    }
    const Entry& entry = *found->second;
    return CompileTemplate(entry.format.templateText, entry.parsed, entry.options, record);
}

BibliographyFormatter::BibliographyFormatter(COutputStyleDoc* style, JournalTitleLookup journal, int32_t firstNumber)
    : m_style(style), m_styleRef(style) {
    journalAbbreviation = std::move(journal);
    firstEntryNumber = firstNumber;
    currentEntryNumber = firstNumber;
}

BibliographyFormatter::~BibliographyFormatter() = default;

void BibliographyFormatter::BeginOutput(const std::filesystem::path& databasePath) {
    if (outputBegun) return;
    outputBegun = 1;
    composer = std::make_unique<PunctuationComposer>(sink);
    if (layout.bibliography.fieldOptions.alternateText) {
        alternateTextsOn = 1;
        LoadAlternateText(databasePath, alternateTexts);
    }
    if (sink) sink->BeginOutput();
}

void BibliographyFormatter::FormatRecord(const FormattableRecord& record) {
    if (!outputBegun) BeginOutput();
    ReferenceType type = record.GetWorkformId();
    if (type != kDefaultReferenceType && (!m_style || !m_style->HasEntryFormat(type))) type = kDefaultReferenceType;
    const std::unique_ptr<CompiledTemplate> compiled = m_templates.GetTemplate(m_style, record, type);
    FormatEntry(*this, *compiled, record);
}

void BibliographyFormatter::FormatRecord(const DBRecord& record) { FormatRecord(DBRecordView(record)); }

void BibliographyFormatter::EndOutput() {
    if (!outputBegun || m_outputEnded) return;
    m_outputEnded = true;
    previousAuthors.reset();
    alternateTexts.clear();
    if (sink) sink->EndOutput();
}

void BibliographyFormatter::RestartList(bool restartNumbering) {
    if (restartNumbering) currentEntryNumber = firstEntryNumber;
    previousAuthors.reset();
    atEntryStart = 1;
}

void ApplyLayoutToFormatter(FormatterState& state, const BibliographyLayout& layout) {
    state.layout.bibliography = layout;
    state.fieldsToPrint = layout.fieldOptions.GetPrintedFields();
    const ReferenceListSettings& list = layout.referenceList;
    state.entryNumbering.Set(list.numbered != 0, list.alignment, list.numberPrefix, list.numberSuffix);
    state.entryNumbering.numberStyleBits = list.numberFormat.styleBits;
    state.pageBreakAfterEntry = list.spaceAfter == kPageBreakSpaceAfter ? 1 : 0;
}

void ApplySubjectLayoutToFormatter(FormatterState& state, const SubjectBibliographyLayout& layout) {
    ApplyLayoutToFormatter(state, layout.bibliography);
    state.layout.subject = layout.subject;
}

}  // namespace qx
