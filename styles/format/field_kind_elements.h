// The elements of the fields that have a formatting of their own: author names (fields 1, 7,
// 16, 30; bibliography and in-text citation kinds), dates (12, 20, 21) and page numbers (25).
// Template compilation calls one of these per field token of such a field, with the page of
// the entry format that belongs to the field (date and page elements copy it) or the name
// options made once for the entry format.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/styled_string.h"
#include "styles/format/format_elements.h"
#include "styles/records/field_formats.h"

namespace qx {

struct NameListOptions;

// The options of an author sheet in the names elements' terms, made once for all the elements
// of one entry format.
std::shared_ptr<const NameListOptions> MakeNameListOptions(const AuthorFormatSheet& sheet);
std::shared_ptr<const NameListOptions> MakeNameListOptions(const CitationAuthorFormatSheet& sheet);
// Names elements that share such options (never null).
std::unique_ptr<FieldElement> MakeNamesElement(uint8_t field, CStyledString leading,
                                               CStyledString trailing, const FormatRun& runFormat,
                                               std::shared_ptr<const NameListOptions> options);
std::unique_ptr<FieldElement>
MakeCitationNamesElement(uint8_t field, CStyledString leading, CStyledString trailing,
                         const FormatRun& runFormat,
                         std::shared_ptr<const NameListOptions> options);

std::unique_ptr<FieldElement> MakeDateElement(uint8_t field, CStyledString leading,
                                              CStyledString trailing, const FormatRun& runFormat,
                                              const DateFormatPage& page, bool later = false);
// Field 25, or another field printed by the page-number rules (the volumes of field 33).
std::unique_ptr<FieldElement> MakePageNumbersElement(CStyledString leading, CStyledString trailing,
                                                     const FormatRun& runFormat,
                                                     const PageNumberFormatPage& page,
                                                     uint8_t field = 25);

} // namespace qx
