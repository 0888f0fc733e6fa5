/*
 * Builds the callback through which template compilation gets the elements of fields with
 * formatting of their own. SetMakers copies the format set and converts its author sheets once,
 * then stores a lambda that holds both through shared pointers. Called with a field number, the
 * lambda tries the author fields, then dates, then page numbers, and returns null for the rest.
 * Bibliography and citation sets differ here only in their format type and in the names element
 * they use.
 */
#include "styles/format/field_element_makers.h"

#include <array>
#include <memory>

#include "styles/format/date_format.h"
#include "styles/format/name_format.h"
#include "styles/format/page_format.h"

namespace qx {

namespace {

bool IsAuthorField(int field) { return field == 1 || field == 7 || field == 16 || field == 30; }
bool IsDateField(int field) { return field == 12 || field == 20 || field == 21; }
constexpr int kPageNumbersField = 25;

// The element of a date or page-number field; null for any other field.
template <class Formats>
std::unique_ptr<FieldElement> MakeDateOrPages(const Formats& formats, uint8_t field, CStyledString leading,
                                              CStyledString trailing, const FormatRun& runFormat) {
    if (IsDateField(field)) {
        auto date = std::make_unique<DateElement>(field, std::move(leading), std::move(trailing), runFormat);
        // `later` stays at its default of false, so these elements do not ask for the format of a
        // repeated field.
        date->SetOptions(formats.DateFormat(field));
        return date;
    }
    if (field == kPageNumbersField) {
        auto pages = std::make_unique<PageNumbersElement>(std::move(leading), std::move(trailing), runFormat);
        pages->SetOptions(formats.pageNumbers);
        return pages;
    }
    return nullptr;
}

// The name options of the four author fields, made once for every element of a format set.
template <class Formats>
std::array<std::shared_ptr<const NameListOptions>, 4> NameOptionsOf(const Formats& formats) {
    // Slot i holds the options of formats.authors[i], so AuthorIndex must map a field to that same
    // slot.
    std::array<std::shared_ptr<const NameListOptions>, 4> options;
    for (size_t i = 0; i < options.size(); ++i) options[i] = std::make_shared<const NameListOptions>(formats.authors[i]);
    return options;
}

// The maker of a format set: author fields print through `NamesKind`.
template <class NamesKind, class Formats>
void SetMakers(ElementOptions& options, const Formats& format) {
    // Held by shared pointer so that copies of the lambda share one set of formats.
    const auto formats = std::make_shared<const Formats>(format);
    const auto names = NameOptionsOf(format);
    options.specialFieldElement = [formats, names](uint8_t field, CStyledString leading, CStyledString trailing,
                                                   const FormatRun& runFormat) -> std::unique_ptr<FieldElement> {
        if (IsAuthorField(field)) {
            auto element = std::make_unique<NamesKind>(field, std::move(leading), std::move(trailing), runFormat);
            element->SetOptions(names[Formats::AuthorIndex(field)]);
            return element;
        }
        // The texts are still intact here, since the author branch that moves them returns.
        return MakeDateOrPages(*formats, field, std::move(leading), std::move(trailing), runFormat);
    };
}

}  // namespace

void SetFieldElementMakers(ElementOptions& options, const BibliographyEntryFormat& format) {
    SetMakers<NamesElement>(options, format);
}

void SetCitationFieldElementMakers(ElementOptions& options, const CitationFormat& format) {
    SetMakers<CitationNamesElement>(options, format);
}

}  // namespace qx
