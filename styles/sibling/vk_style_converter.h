// VKStyleConverter: fills a new output style of this system from a sibling-product style:
// header title and comment, the style-wide citation format and in-text settings, the
// reference list settings and one bibliography definition per mapped reference type, each
// template rewritten from the sibling's tokens into this system's stored tokens.
//
// Field pages move to the target pages of the field their sibling field index maps to:
// author sheets from sibling indices 4, 14, 24 (when the field is 1, 7, 16 or 30), title pages
// from 3, 13, 23 (fields 4, 9, 11, 32) and date pages from 5, 28 (fields 12, 20, 21). Pages
// that receive nothing keep their defaults.
//
// Template tokens (sibling stored form "<" 0x01 code ">", matched without letter case; a
// backslash makes the next character plain): field indices 1..33 map through the type's row,
// falling back to the generic row, else they become "***UNMAPPED VELMRK FIELD #n***"; index 2
// is the record ID; the author, author-or-title, title, citation number and date tokens keep
// their roles and the sibling's page-number token becomes field 25.
#pragma once

#include <cstdint>

#include "foundation/styled_string.h"
#include "styles/sibling/vk_field_map.h"

namespace qx {

class COutputStyleDoc;
class CVKOutputStyleDoc;

class VKStyleConverter {
public:
    VKStyleConverter() = default;

    // Fills `target` (a new, empty style) from `source`; answers 0.
    int Convert(const CVKOutputStyleDoc& source, COutputStyleDoc& target);

    void ConvertCitationFormat(const CVKOutputStyleDoc& source, COutputStyleDoc& target);
    void ConvertEntryFormats(const CVKOutputStyleDoc& source, COutputStyleDoc& target);
    // Converts the source's format of `sourceType` (0xFFFF: its default) into the target's
    // bibliography definition of `targetType`; nothing when the source has no such format.
    void ConvertEntryFormat(const CVKOutputStyleDoc& source, std::uint16_t sourceType,
                            COutputStyleDoc& target, std::uint16_t targetType);
    // Rewrites the sibling tokens of `text` for the row of `row` (a sibling type 0..35).
    void RewriteTemplateTokens(CStyledString& text, int row) const;

    const VKFieldMap& FieldMap() const { return m_map; }

private:
    VKFieldMap m_map;
};

} // namespace qx
