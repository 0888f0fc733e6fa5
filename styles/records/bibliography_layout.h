// Output-wide settings of printing or copying records with a style, held by the database
// document: the bibliography layout (style path, default font, a copy of the style's reference
// list settings, optional-field choices, page setup), the citation layout (plus in-text
// settings) and the subject bibliography layout (plus subject settings).
//
// Archive forms (integers 32-bit unless marked; each record starts with a u16 schema word that
// must be 0 and a u16 version word):
//
// BibliographyFieldOptions     version 0 (ignored) | show record IDs | show notes |
//                              show abstract | show call number | show keywords |
//                              use short form | 6 bytes short-form field set |
//                              alternate text | text (string)
// BibliographyPageSetup        version 1 | left | top | right | bottom margin | then, only when
//                              the version read is not 0: number pages | first page number |
//                              suppress first page number | number location | number alignment
// BibliographyLayout           version 0 (ignored) | style path (string) | font face (string) |
//                              font size | ReferenceListSettings | field options | page setup
// SubjectBibliographySettings  version 0 (ignored) | with reference list | repeat terms |
//                              recycle numbers | term counts | record IDs | IDs on next line |
//                              descending | text before | text after | u16 term style |
//                              term upper case | u16 count style | u16 record ID style
// CitationLayout               version 0 (ignored) | BibliographyLayout | InTextCitationSettings
// SubjectBibliographyLayout    version 0 (ignored) | BibliographyLayout |
//                              SubjectBibliographySettings
#pragma once

#include <cstdint>
#include <string>

#include "foundation/field_set.h"
#include "foundation/styled_string.h"
#include "platform/object.h"
#include "styles/records/style_settings.h"

namespace qx {

class BibliographyFieldOptions : public CObject {
public:
    void Serialize(CArchive& ar) override;

    // The fields a bibliography prints: all 48 bits, less the record ID, notes, abstract,
    // call number and keywords unless shown, less field 12 unless its bit is in the short-form
    // set; intersected with the short-form set when the short form is used.
    FieldSet GetPrintedFields() const;

    std::int32_t showRecordIds = 0;
    std::int32_t showNotes = 1;
    std::int32_t showAbstract = 0;
    std::int32_t showCallNumber = 0;
    std::int32_t showKeywords = 0;
    std::int32_t useShortForm = 0;
    FieldSet shortFormFields; // bit 12 is also the "show reprint status" choice
    std::int32_t alternateText = 0;
    std::string text; // carried along, never interpreted
};

class BibliographyPageSetup : public CObject {
public:
    void Serialize(CArchive& ar) override;

    std::int32_t leftMargin = 1440; // twips
    std::int32_t topMargin = 1440;
    std::int32_t rightMargin = 1440;
    std::int32_t bottomMargin = 1440;
    std::int32_t numberPages = 1;
    std::int32_t firstPageNumber = 1;
    std::int32_t suppressFirstPageNumber = 1;
    std::int32_t numberLocation = 1;  // 0 header, 1 footer
    std::int32_t numberAlignment = 1; // 0 left, 1 center, 2 right
};

class BibliographyLayout : public CObject {
public:
    void Serialize(CArchive& ar) override;

    std::string outputStylePath;
    std::string fontFace = "Times New Roman";
    std::int32_t fontSize = 10;
    ReferenceListSettings referenceList;
    BibliographyFieldOptions fieldOptions;
    BibliographyPageSetup pageSetup;
};

class SubjectBibliographySettings : public CObject {
public:
    SubjectBibliographySettings();
    void Serialize(CArchive& ar) override;

    std::int32_t withReferenceList = 1;
    std::int32_t repeatSubjectTerms = 0;
    std::int32_t recycleReferenceNumbers = 1;
    std::int32_t termCounts = 0;
    std::int32_t recordIds = 0;
    std::int32_t recordIdsOnNextLine = 0;
    std::int32_t descending = 0;
    CStyledString textBefore;
    CStyledString textAfter;    // "\r\r"
    std::int32_t termStyle = 1; // 16-bit in the archive: 1 bold, 2 italic, 4 underline
    std::int32_t termUpperCase = 0;
    std::int32_t countStyle = 0;
    std::int32_t recordIdStyle = 0;
};

class CitationLayout : public CObject {
public:
    CitationLayout();
    void Serialize(CArchive& ar) override;

    BibliographyLayout bibliography; // its reference list order starts at 2 (author/date/title)
    InTextCitationSettings inText;
};

class SubjectBibliographyLayout : public CObject {
public:
    void Serialize(CArchive& ar) override;

    BibliographyLayout bibliography;
    SubjectBibliographySettings subject;
};

} // namespace qx
