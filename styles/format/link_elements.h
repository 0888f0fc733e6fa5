// Field elements with a rule of their own: the address field (38) when it holds a DOI, a
// publisher (19) that only repeats the author, and plain fields whose texts a style replaces.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "styles/format/format_elements.h"

namespace qx {

// The DOI of an address field's text: "https://doi.org/10.1/x", "http://dx.doi.org/10.1/x",
// "doi:10.1/x" and "10.1/x" all give "10.1/x"; any other text gives nothing.
std::string DoiOf(const std::string& address);

// Field 38. A DOI prints with `doiPreceding` in place of the leading text, followed by the
// bare DOI; without such a text a DOI prints as its address "https://doi.org/10...". Any other
// address prints as typed.
class LinkElement : public FieldElement {
public:
    LinkElement(CStyledString leading, CStyledString trailing, const FormatRun& runFormat,
                CStyledString doiPreceding);
    void Format(FormatterState& state, const FormattableRecord& record) const override;

private:
    CStyledString m_doiPreceding;
};

// Field 19 in a style that leaves out a publisher repeating the author: empty (its texts
// skipped) when the record's one author is the publisher, compared by letters and digits
// without regard to case.
class PublisherElement : public FieldElement {
public:
    using FieldElement::FieldElement;
    bool IsEmpty(const FormattableRecord& record, const FormatterState& state) const override;
};

// A plain field printed with a style's replacements: each rule's text, wherever it occurs in
// any letter case, becomes its replacement, rule after rule ("Director" "dir.", "," " "). A
// value that the rules leave empty prints nothing, its texts neither.
class ReplacedTextElement : public FieldElement {
public:
    using Rule = std::pair<CStyledString, CStyledString>;
    ReplacedTextElement(uint8_t field, CStyledString leading, CStyledString trailing,
                        const FormatRun& runFormat, std::vector<Rule> rules);
    bool IsEmpty(const FormattableRecord& record, const FormatterState& state) const override;

protected:
    CStyledString PrintedValue(const FormatterState& state,
                               const FormattableRecord& record) const override;

private:
    std::vector<Rule> m_rules;
};

// The text with the rules applied as above.
CStyledString ReplaceTexts(CStyledString text, const std::vector<ReplacedTextElement::Rule>& rules);

} // namespace qx
