// Compiling a parsed template for one record, and printing one entry from it.
//
// Compilation runs per record: the role codes (author, title, date, author or title) choose
// different fields on different records. Names, dates and page numbers print as plain fields
// until their own elements are given by `SpecialFieldElements`.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/styled_string.h"
#include "styles/format/format_elements.h"
#include "styles/templates/template_parser.h"

namespace qx {

// The options the elements take from the style's field formats.
struct ElementOptions {
    uint8_t titleCase[4] = {0, 0, 0, 0}; // fields 4, 9, 11, 32
    uint8_t journalCase = 0;             // field 10
    CStyledString keywordSeparator = CStyledString("/");
    // Makes the element of any field but the titles, the journal and the keywords: names,
    // dates, page numbers, the publisher, the address, and plain fields with replacements;
    // when unset or when it answers null, the field prints as a plain field. `later`: the
    // field appeared before in the template. The caches set it from the format set
    // (MakeElementOptions).
    std::function<std::unique_ptr<FieldElement>(uint8_t field, CStyledString leading,
                                                CStyledString trailing, const FormatRun& runFormat,
                                                bool later)>
        specialFieldElement;
};

class CompiledTemplate : public CObject {
public:
    // Run-in heading, entry number, elements, then the composer is flushed and the entry number
    // raised.
    void Format(FormatterState& state, const FormattableRecord& record) const;

    void Append(std::unique_ptr<FormatElement> element)
    {
        m_elements.push_back(std::move(element));
    }
    const std::vector<std::unique_ptr<FormatElement>>& Elements() const { return m_elements; }

    // Role codes of the template that named no field of the record; they print nothing.
    const std::vector<TemplateCode>& UnknownRoles() const { return m_unknownRoles; }
    void AddUnknownRole(TemplateCode role) { m_unknownRoles.push_back(role); }

private:
    std::vector<std::unique_ptr<FormatElement>> m_elements;
    std::vector<TemplateCode> m_unknownRoles;
};

// Template texts with escapes resolved: "\\" "\«" "\»" become the second character (in the
// backslash's format); any other backslash stays with the character after it.
CStyledString UnescapeTemplateText(const CStyledString& text);

// The title field that belongs to an author field (1->4, 7->9, 16->11, 30->32); 0 for none.
int TitleFieldOfAuthorField(int authorField);

// Compiles the stored template text, already parsed into `parsed`, for the record. In an
// in-text citation with the author hidden (`hideAuthor`), the author-or-title role binds field 1.
std::unique_ptr<CompiledTemplate> CompileTemplate(const CStyledString& templateText,
                                                  const TemplateElementList& parsed,
                                                  const ElementOptions& options,
                                                  const FormattableRecord& record,
                                                  bool hideAuthor = false);

// Formats one record as one bibliography entry: the entry paragraph is opened on the sink, the
// template printed, and the paragraph ended (with a page break when the layout asks for one).
void FormatEntry(FormatterState& state, const CompiledTemplate& compiled,
                 const FormattableRecord& record);

} // namespace qx
