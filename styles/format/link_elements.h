// Field elements with a rule of their own for what imported records hold: the address field
// (38) when it holds a DOI, and a publisher (19) that only repeats the author.
#pragma once

#include <string>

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

} // namespace qx
