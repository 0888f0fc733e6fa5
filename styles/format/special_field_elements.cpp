/*
 * Factories for the elements of names, dates and page numbers, each of which returns null whatever
 * it is given; the strings passed by value are destroyed on return, so a caller must test the
 * pointer and keep its own copy of any text it still needs.
 */
#include "styles/format/special_field_elements.h"

namespace qx {

// Names, dates and page numbers print as typed until their elements are built.

std::unique_ptr<FieldElement> MakeNamesElement(uint8_t, CStyledString, CStyledString, const FormatRun&,
                                               const AuthorFormatSheet&) {
    return nullptr;
}

std::unique_ptr<FieldElement> MakeCitationNamesElement(uint8_t, CStyledString, CStyledString, const FormatRun&,
                                                       const CitationAuthorFormatSheet&) {
    return nullptr;
}

std::unique_ptr<FieldElement> MakeDateElement(uint8_t, CStyledString, CStyledString, const FormatRun&,
                                              const DateFormatPage&) {
    return nullptr;
}

std::unique_ptr<FieldElement> MakePageNumbersElement(CStyledString, CStyledString, const FormatRun&,
                                                     const PageNumberFormatPage&) {
    return nullptr;
}

}  // namespace qx
