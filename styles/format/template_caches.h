// The parsed templates of one formatter, by reference type: EntryTemplateCache for bibliography
// entries, CitationTemplateCache for in-text citations (first and subsequent). A type's formats
// are loaded from the style and parsed once per cache; each record gets a template compiled
// anew, because roles resolve to different fields on different records.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <vector>

#include "styles/format/compiled_template.h"
#include "styles/records/format_sets.h"
#include "styles/templates/template_parser.h"

namespace qx {

class COutputStyleDoc;

// The options a format set gives its elements: title and journal cases, the keyword separator,
// and the author, date and page-number pages of its fields. They refer to `format`, which must
// outlive them.
ElementOptions MakeElementOptions(const BibliographyEntryFormat& format);
ElementOptions MakeElementOptions(const CitationFormat& format);

// True when the record passes every condition (none: always).
bool RecordMeetsConditions(const FormattableRecord& record,
                           const std::vector<FieldCondition>& conditions);

class EntryTemplateCache {
public:
    // A new compiled template of `type` for the record (the caller owns it), from the first of
    // the type's alternate formats whose conditions the record meets, else from its format. On
    // the type's first use its definition is loaded from the style (defaults when the style
    // has none, or when `style` is null) and parsed; parse errors are not reported, whatever
    // parsed is compiled.
    std::unique_ptr<CompiledTemplate>
    GetTemplate(const COutputStyleDoc* style, const FormattableRecord& record, ReferenceType type);
    // How many reference types have been loaded.
    std::size_t LoadedTypeCount() const { return m_entries.size(); }

private:
    struct Parsed {
        std::vector<FieldCondition> conditions;
        BibliographyEntryFormat format;
        TemplateElementList parsed;
        ElementOptions options;
    };
    struct Entry {
        Parsed main;
        std::vector<std::unique_ptr<Parsed>> alternates;
    };
    std::map<ReferenceType, std::unique_ptr<Entry>> m_entries;
};

class CitationTemplateCache {
public:
    struct ParsedFormat {
        CitationFormat format;
        TemplateElementList parsed;
        ElementOptions options;
    };
    struct Entry {
        ParsedFormat first;
        // The subsequent-citation format, or the first one again when the style's subsequent
        // template is empty.
        ParsedFormat subsequent;
    };

    // A new compiled template for the record: the subsequent-citation one when `subsequent` is
    // set, else the first-citation one. A type for which the style has neither format uses the
    // "<Default>" formats.
    std::unique_ptr<CompiledTemplate> GetTemplate(const COutputStyleDoc* style,
                                                  const FormattableRecord& record,
                                                  ReferenceType type, bool subsequent,
                                                  bool hideAuthor);
    // The type's entry, loaded and parsed on first use (defaults when the style has none).
    const Entry& LoadEntry(const COutputStyleDoc* style, ReferenceType type);
    std::size_t LoadedTypeCount() const { return m_entries.size(); }

private:
    std::map<ReferenceType, std::unique_ptr<Entry>> m_entries;
};

} // namespace qx
