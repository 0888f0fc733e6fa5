// The two style-wide settings records of every output style: how its reference list is
// titled, ordered, numbered and laid out, and how its in-text citations are delimited.
//
// Archive forms (integers 32-bit unless marked; styled texts in the styled-string form):
//
// ReferenceListSettings   u16 schema 0 | u16 version (written 1) | title | order | ascending |
//                         numbered | first number | prefix | suffix | alignment |
//                         first-line indent | hanging indent | line spacing | space after |
//                         number format (format run; only when the version read is not 0)
// InTextCitationSettings  u16 schema 0 | u16 version (written 0, ignored) | citation order |
//                         reserved | left delimiter | right delimiter | citation separator |
//                         use number ranges | range separator
//
// A non-zero schema word or a short stream raises CArchiveException; members an older version
// lacks keep their defaults.
#pragma once

#include <cstdint>

#include "foundation/format_run.h"
#include "foundation/styled_string.h"
#include "platform/object.h"

namespace qx {

class CArchive;

class ReferenceListSettings : public CObject {
public:
    ReferenceListSettings();
    ReferenceListSettings(const ReferenceListSettings&) = default;
    ReferenceListSettings& operator=(const ReferenceListSettings&) = default;

    void Serialize(CArchive& ar) override;

    CStyledString title;    // "Reference List"
    std::int32_t order = 0; // 0 record number, 1 author/title/date ... 7 custom
    std::int32_t ascending = 1;
    std::int32_t numbered = 1;
    std::int32_t firstNumber = 1;
    FormatRun numberFormat; // length 1, plain
    CStyledString numberPrefix;
    CStyledString numberSuffix;       // ". "
    std::int32_t alignment = 1;       // numbers 0 left, 1 right, 2 none
    std::int32_t firstLineIndent = 0; // twips
    std::int32_t hangingIndent = 0;   // twips
    std::int32_t lineSpacing = 0;     // 0 single, 1 one and a half, 2 double
    std::int32_t spaceAfter = 1;      // 0 none, 1 single, 2 one and a half, 3 double, 4 page break
};

class InTextCitationSettings : public CObject {
public:
    InTextCitationSettings();
    InTextCitationSettings(const InTextCitationSettings&) = default;
    InTextCitationSettings& operator=(const InTextCitationSettings&) = default;

    void Serialize(CArchive& ar) override;

    std::int32_t citationOrder = 0;  // 0 citation order, 1 author/date, 2 date up, 3 date down
    std::int32_t reserved = 0;       // carried along; nothing reads it
    CStyledString leftDelimiter;     // "("
    CStyledString rightDelimiter;    // ")"
    CStyledString citationSeparator; // ";"
    std::int32_t useNumberRanges = 1;
    CStyledString rangeSeparator; // "-"
};

} // namespace qx
