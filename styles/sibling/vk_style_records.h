// The records of a sibling-product output style (".os"): the style-wide citation format, one
// entry format per reference type, the in-text and reference-list settings, and the field
// pages they hold. The author sheets are this system's own (field_formats.h), archived in
// the same forms.
//
// Archive forms (v = version of the ".os" file being read; writing always writes version 5;
// byte = 8 bits, loaded unsigned; int = 32 bits; styled = styled string):
//
// VKInTextSettings         InTextCitationSettings (style_settings.h): u16 schema 0 | u16
//                          version | int sort-by | int second value | styled left | right |
//                          separator | int use number ranges | styled range separator
// VKReferenceListSettings  u16 schema 0 | u16 version (ignored, written 0) | styled title |
//                          int order | numbered | start | styled prefix | suffix |
//                          int alignment | first-line indent | hanging indent | line spacing |
//                          space after
//   old form (v <= 1)      u16 order | u16 ignored | u16 first-line indent | hanging indent |
//                          line spacing | space after | numbered | start | styled prefix |
//                          suffix | u16 alignment (the title keeps its default)
// VKTitlePage              byte case
// VKJournalPage            byte flag | byte case | string (dropped, written empty) | byte flag |
//                          byte flag | v >= 4: byte last flag; v 2 or 3: byte (non-zero sets
//                          the last flag to 1); v <= 1: nothing
// VKDatePage               byte enable | byte first | styled separator | byte second | styled
//                          separator | byte third | byte month | byte day | byte year | byte
//                          pad | v >= 5: byte flag | styled text
// VKKeywordPage            styled separator
// VKPageNumberPage         four styled texts | byte format
// VKFieldPages             3 title pages | journal page | 2 date pages | keyword page |
//                          page-number page
// VKEntryFormat            styled template | 3 author sheets | VKFieldPages
// VKCitationFormat         v >= 3: styled template | VKInTextSettings
//                          v = 2:  VKInTextSettings
//                          v <= 1: styled template | left | right | separator | byte use
//                                  number ranges | styled range separator
//                          then 3 legacy citation author sheets | VKFieldPages
//
// A schema word other than 0 raises the bad-schema archive exception; a short stream the
// end-of-file one.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "foundation/styled_string.h"
#include "styles/records/field_formats.h"
#include "styles/records/style_settings.h"

namespace qx {

class CArchive;

// Version of the ".os" file a record is read from.
using VKStyleVersion = std::uint16_t;
inline constexpr VKStyleVersion kVKStyleVersion = 5;

// The sibling's in-text settings have this system's record form: sort-by is the citation
// order, the second value the reserved one.
using VKInTextSettings = InTextCitationSettings;

struct VKReferenceListSettings {
    VKReferenceListSettings();
    void Serialize(CArchive& ar);
    void LoadOldForm(CArchive& ar);

    CStyledString title; // "Reference List"
    std::int32_t order = 1;
    std::int32_t numbered = 1;
    std::int32_t startNumber = 1;
    CStyledString numberPrefix;
    CStyledString numberSuffix; // ". "
    std::int32_t alignment = 1;
    std::int32_t firstLineIndent = 0;
    std::int32_t hangingIndent = 720;
    std::int32_t lineSpacing = 0;
    std::int32_t spaceAfter = 1;
};

struct VKTitlePage {
    void Serialize(CArchive& ar);

    std::int32_t titleCase = 0;
};

struct VKJournalPage {
    void Serialize(CArchive& ar, VKStyleVersion version);

    std::int32_t flag = 1;
    std::int32_t titleCase = 0;
    std::string text = "None"; // never stored
    std::int32_t secondFlag = 0;
    std::int32_t thirdFlag = 1;
    std::int32_t lastFlag = 1;
};

struct VKDatePage {
    VKDatePage();
    void Serialize(CArchive& ar, VKStyleVersion version);

    std::int32_t enable = 0;
    std::int32_t firstComponent = 0;
    CStyledString firstSeparator; // "/"
    std::int32_t secondComponent = 1;
    CStyledString secondSeparator; // "/"
    std::int32_t thirdComponent = 2;
    std::int32_t monthFormat = 3;
    std::int32_t dayFormat = 0;
    std::int32_t yearFormat = 1;
    std::int32_t pad = 0;
    std::int32_t flag = 0; // from version 5; stored, never used
    CStyledString text;
};

struct VKKeywordPage {
    VKKeywordPage();
    void Serialize(CArchive& ar);

    CStyledString separator; // "/"
};

struct VKPageNumberPage {
    void Serialize(CArchive& ar);

    std::array<CStyledString, 4> texts;
    std::int32_t format = 0;
};

// The field pages every sibling format holds after its author sheets.
struct VKFieldPages {
    void Serialize(CArchive& ar, VKStyleVersion version);

    std::array<VKTitlePage, 3> titles; // sibling fields 3, 13, 23
    VKJournalPage journal;
    std::array<VKDatePage, 2> dates; // sibling fields 5, 28
    VKKeywordPage keywords;
    VKPageNumberPage pageNumbers;
};

struct VKEntryFormat {
    void Serialize(CArchive& ar, VKStyleVersion version);

    CStyledString templateText;               // the sibling's stored token form
    std::array<AuthorFormatSheet, 3> authors; // sibling fields 4, 14, 24
    VKFieldPages pages;
};

struct VKCitationFormat {
    void Serialize(CArchive& ar, VKStyleVersion version);

    CStyledString templateText;
    std::array<LegacyCitationAuthorFormatSheet, 3> authors;
    VKFieldPages pages;
    VKInTextSettings inText; // "(", ")", ";", ranges on, "-"
};

} // namespace qx
