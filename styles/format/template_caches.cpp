/*
 * Turns a style's stored formats into parsed templates with their element options, keeps them by
 * reference type and compiles one for each record asked for. On a type's first use its formats are
 * loaded, the template texts parsed and the options built; later calls go on to compilation. The
 * options hold a pointer to the format they were made from, so formats sit in heap-allocated
 * entries that stay put when the map grows. Formats are read from the style only while a type is
 * loaded, so one cache should serve one style.
 */
#include "styles/format/template_caches.h"

#include <algorithm>
#include <array>
#include <memory>
#include <type_traits>

#include "styles/format/field_kind_elements.h"
#include "styles/format/formattable_record.h"
#include "styles/format/link_elements.h"
#include "styles/output_style_doc.h"
#include "styles/templates/template_token_table.h"

namespace qx {

namespace {

// A case code that does not fit a byte names no case: it prints nothing, like any unknown code.
uint8_t CaseCode(int32_t code)
{
    // A bare cast would wrap, turning 300 into 44, which might name a real case; -1 and 300 both
    // give 255 instead.
    return code >= 0 && code <= 255 ? static_cast<uint8_t>(code) : 255;
}

const TemplateTokenTable& StoredTokens()
{
    // Built on the first call and shared by both caches; the language makes this initialization
    // thread-safe, and the table is const afterwards.
    static const TemplateTokenTable table = [] {
        TemplateTokenTable t;
        t.BuildStoredTable();
        return t;
    }();
    return table;
}

template <class Format> ElementOptions MakeOptions(const Format& format)
{
    ElementOptions options;
    for (size_t i = 0; i < format.titles.size(); ++i)
        options.titleCase[i] = CaseCode(format.titles[i].titleCase);
    options.journalCase = CaseCode(format.journal.titleCase);
    options.keywordSeparator = format.keywords.separator;
    // The closure below keeps this pointer, not a copy, so the format must not move while the
    // options are in use. Callers put it in its final place first.
    const Format* formats = &format;
    // Every record compiles its own elements; the name options are made once.
    std::array<std::shared_ptr<const NameListOptions>, 4> names;
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = MakeNameListOptions(format.authors[i]);
    options.specialFieldElement =
        [formats, names](uint8_t field, CStyledString leading, CStyledString trailing,
                         const FormatRun& runFormat, bool later) -> std::unique_ptr<FieldElement> {
        // Gathers the field's rules in the order the format lists them. Leading and trailing are
        // moved only once there is a rule to use them with.
        const auto replaced = [&]() -> std::unique_ptr<FieldElement> {
            std::vector<ReplacedTextElement::Rule> rules;
            for (const TextReplacement& replacement : formats->replacements) {
                if (replacement.field == field)
                    rules.emplace_back(replacement.text, replacement.replacement);
            }
            if (rules.empty())
                return nullptr;
            return std::make_unique<ReplacedTextElement>(
                field, std::move(leading), std::move(trailing), runFormat, std::move(rules));
        };
        // Replacements are consulted only for fields 19 and 33 and in the default branch. A rule
        // for field 25, for instance, has no effect here, because its case returns first.
        switch (field) {
        case 1:
        case 7:
        case 16:
        case 30:
            if constexpr (std::is_same_v<Format, CitationFormat>) {
                return MakeCitationNamesElement(field, std::move(leading), std::move(trailing),
                                                runFormat, names[Format::AuthorIndex(field)]);
            } else {
                return MakeNamesElement(field, std::move(leading), std::move(trailing), runFormat,
                                        names[Format::AuthorIndex(field)]);
            }
        case 12:
        case 20:
        case 21:
            return MakeDateElement(field, std::move(leading), std::move(trailing), runFormat,
                                   formats->DateFormat(field), later);
        case 25:
            return MakePageNumbersElement(std::move(leading), std::move(trailing), runFormat,
                                          formats->pageNumbers);
        case 33:
            // Field 33 follows the page rules only if the format has volume values; otherwise it
            // is handled like a field without a case of its own.
            if (!formats->volumes.HasVolumeValues())
                return replaced();
            return MakePageNumbersElement(std::move(leading), std::move(trailing), runFormat,
                                          formats->volumes, field);
        case 19:
            // Replacement rules for field 19 apply only while this option is off: a single element
            // is returned, and PublisherElement is given no rules.
            if (!formats->omitPublisherSameAsAuthor)
                return replaced();
            return std::make_unique<PublisherElement>(field, std::move(leading),
                                                      std::move(trailing), runFormat);
        case 38:
            return std::make_unique<LinkElement>(std::move(leading), std::move(trailing), runFormat,
                                                 formats->doiPreceding);
        default:
            return replaced();
        }
    };
    return options;
}

void Parse(CitationTemplateCache::ParsedFormat& parsed)
{
    ParseTemplate(StoredTokens(), parsed.format.templateText.GetText(), parsed.parsed);
    parsed.options = MakeElementOptions(parsed.format);
}

} // namespace

ElementOptions MakeElementOptions(const BibliographyEntryFormat& format)
{
    return MakeOptions(format);
}

ElementOptions MakeElementOptions(const CitationFormat& format)
{
    return MakeOptions(format);
}

bool RecordMeetsConditions(const FormattableRecord& record,
                           const std::vector<FieldCondition>& conditions)
{
    return std::all_of(conditions.begin(), conditions.end(), [&record](const FieldCondition& c) {
        const CStyledString& text = record.GetFieldText(c.field);
        switch (c.test) {
        case FieldCondition::kEmpty:
            return text.IsEmpty();
        case FieldCondition::kFilled:
            return !text.IsEmpty();
        case FieldCondition::kAddress:
            // Passes for a filled text in which DoiOf finds no DOI; a text that yields one fails.
            return !text.IsEmpty() && DoiOf(text.GetText()).empty();
        default:
            // An unknown test fails the condition, so its alternate is passed over and cannot
            // displace the main format.
            return false;
        }
    });
}

std::unique_ptr<CompiledTemplate> EntryTemplateCache::GetTemplate(const COutputStyleDoc* style,
                                                                  const FormattableRecord& record,
                                                                  ReferenceType type)
{
    auto found = m_entries.find(type);
    if (found == m_entries.end()) {
        auto entry = std::make_unique<Entry>();
        if (style)
            style->LoadEntryFormat(type, entry->main.format);
        const auto parse = [](Parsed& parsed) {
            ParseTemplate(StoredTokens(), parsed.format.templateText.GetText(), parsed.parsed);
            parsed.options = MakeElementOptions(parsed.format);
        };
        for (AlternateEntryFormat& alternate : entry->main.format.alternates) {
            // Allocated one by one, so that growth of the vector does not move a format its
            // options point to. Parsing waits until the format has been moved in.
            auto parsed = std::make_unique<Parsed>();
            parsed->conditions = std::move(alternate.conditions);
            parsed->format = std::move(alternate.format);
            parse(*parsed);
            entry->alternates.push_back(std::move(parsed));
        }
        // What is left here are the shells of formats moved out above.
        entry->main.format.alternates.clear();
        parse(entry->main);
        // Stored only once fully parsed: if loading or parsing throws, the type stays unloaded and
        // the next call starts afresh.
        found = m_entries.emplace(type, std::move(entry)).first;
    }
    const Entry& entry = *found->second;
    const Parsed* chosen = &entry.main;
    // Conditions depend on the record, so they are tested on every call. The first match wins: if
    // the second and third alternates both pass, the second is used.
    for (const auto& alternate : entry.alternates) {
        if (RecordMeetsConditions(record, alternate->conditions)) {
            chosen = alternate.get();
            break;
        }
    }
    return CompileTemplate(chosen->format.templateText, chosen->parsed, chosen->options, record);
}

const CitationTemplateCache::Entry& CitationTemplateCache::LoadEntry(const COutputStyleDoc* style,
                                                                     ReferenceType type)
{
    auto found = m_entries.find(type);
    if (found == m_entries.end()) {
        auto entry = std::make_unique<Entry>();
        if (style) {
            style->LoadFirstCitationFormat(type, entry->first.format);
            style->LoadSubsequentCitationFormat(type, entry->subsequent.format);
            if (entry->subsequent.format.templateText.IsEmpty()) {
                // The reset keeps anything from the subsequent load out of the result. The first
                // format is loaded again, not shared, because each ParsedFormat's options must
                // point to its own format.
                entry->subsequent.format = CitationFormat();
                style->LoadFirstCitationFormat(type, entry->subsequent.format);
            }
        }
        Parse(entry->first);
        Parse(entry->subsequent);
        found = m_entries.emplace(type, std::move(entry)).first;
    }
    // The reference stays valid as more types are loaded, since the entry lives on the heap and
    // nothing here removes it.
    return *found->second;
}

std::unique_ptr<CompiledTemplate>
CitationTemplateCache::GetTemplate(const COutputStyleDoc* style, const FormattableRecord& record,
                                   ReferenceType type, bool subsequent, bool hideAuthor)
{
    // Either format is enough for a type to keep its own entry. Three types with neither share the
    // default entry, which is parsed once for all of them; a null style leads there too.
    if (type != kDefaultReferenceType && (!style || (!style->HasFirstCitationFormat(type) &&
                                                     !style->HasSubsequentCitationFormat(type)))) {
        type = kDefaultReferenceType;
    }
    const Entry& entry = LoadEntry(style, type);
    // Both formats of a type were parsed together, so this choice and hideAuthor act per call and
    // are no part of the cache key.
    const ParsedFormat& chosen = subsequent ? entry.subsequent : entry.first;
    return CompileTemplate(chosen.format.templateText, chosen.parsed, chosen.options, record,
                           hideAuthor);
}

} // namespace qx
