/*
 * Factories that hide the concrete names, date and page-number classes behind FieldElement
 * pointers, so that callers need only the declarations. Each builds an element with its
 * surrounding texts and run format, then gives it its options before returning it, so no caller
 * sees an element without them. Names elements receive shared options made beforehand from an
 * author sheet, while date and page-number elements are given their page directly.
 */
#include "styles/format/field_kind_elements.h"

#include "styles/format/date_format.h"
#include "styles/format/name_format.h"
#include "styles/format/page_format.h"

namespace qx {

std::shared_ptr<const NameListOptions> MakeNameListOptions(const AuthorFormatSheet& sheet)
{
    return std::make_shared<const NameListOptions>(sheet);
}

std::shared_ptr<const NameListOptions> MakeNameListOptions(const CitationAuthorFormatSheet& sheet)
{
    return std::make_shared<const NameListOptions>(sheet);
}

namespace {

// The common body of the two names factories. `Kind` needs this four-argument constructor, a
// SetOptions that takes the shared options, and FieldElement as a base so that the returned
// pointer converts.
template <class Kind>
std::unique_ptr<FieldElement> MakeNames(uint8_t field, CStyledString leading,
                                        CStyledString trailing, const FormatRun& runFormat,
                                        std::shared_ptr<const NameListOptions> options)
{
    auto element =
        std::make_unique<Kind>(field, std::move(leading), std::move(trailing), runFormat);
    element->SetOptions(std::move(options));
    return element;
}

} // namespace

std::unique_ptr<FieldElement> MakeNamesElement(uint8_t field, CStyledString leading,
                                               CStyledString trailing, const FormatRun& runFormat,
                                               std::shared_ptr<const NameListOptions> options)
{
    // The options pointer is moved through both calls, so the element takes over the caller's
    // reference without counting another.
    return MakeNames<NamesElement>(field, std::move(leading), std::move(trailing), runFormat,
                                   std::move(options));
}

std::unique_ptr<FieldElement>
MakeCitationNamesElement(uint8_t field, CStyledString leading, CStyledString trailing,
                         const FormatRun& runFormat, std::shared_ptr<const NameListOptions> options)
{
    return MakeNames<CitationNamesElement>(field, std::move(leading), std::move(trailing),
                                           runFormat, std::move(options));
}

std::unique_ptr<FieldElement> MakeDateElement(uint8_t field, CStyledString leading,
                                              CStyledString trailing, const FormatRun& runFormat,
                                              const DateFormatPage& page, bool later)
{
    auto element =
        std::make_unique<DateElement>(field, std::move(leading), std::move(trailing), runFormat);
    element->SetOptions(page, later);
    return element;
}

std::unique_ptr<FieldElement> MakePageNumbersElement(CStyledString leading, CStyledString trailing,
                                                     const FormatRun& runFormat,
                                                     const PageNumberFormatPage& page,
                                                     uint8_t field)
{
    // `leading` and `trailing` are spent after this line, and only the element and the page are of
    // use below.
    auto element = std::make_unique<PageNumbersElement>(std::move(leading), std::move(trailing),
                                                        runFormat, field);
    element->SetOptions(page);
    return element;
}

} // namespace qx
