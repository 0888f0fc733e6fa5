/*
 * Stores and loads the nested layout records, each writing its header first and then its members
 * in a fixed order, and works out which fields a bibliography prints. The outer layouts delegate
 * to their parts in turn, so a change in one part's item order shifts whatever follows it in the
 * file.
 */
#include "styles/records/bibliography_layout.h"

#include "styles/records/archive_fields.h"

namespace qx {

void BibliographyFieldOptions::Serialize(CArchive& ar)
{
    ArchiveRecordHeader(ar, 0);
    ArchiveInt(ar, showRecordIds);
    ArchiveInt(ar, showNotes);
    ArchiveInt(ar, showAbstract);
    ArchiveInt(ar, showCallNumber);
    ArchiveInt(ar, showKeywords);
    ArchiveInt(ar, useShortForm);
    shortFormFields.Serialize(ar);
    ArchiveInt(ar, alternateText);
    ArchiveString(ar, text);
}

// Starts from all bits and only removes some. With the defaults, notes (42) stay, while 0, 43, 44,
// 45 and 12 go.
FieldSet BibliographyFieldOptions::GetPrintedFields() const
{
    FieldSet fields(FieldSet::kAllBits);
    const struct {
        int field;
        bool shown;
    } optional[] = {
        {0, showRecordIds != 0},   {42, showNotes != 0},    {43, showAbstract != 0},
        {44, showCallNumber != 0}, {45, showKeywords != 0}, {12, shortFormFields.Contains(12)},
    };
    for (const auto& item : optional)
        if (!item.shown)
            fields.Set(item.field, false);
    // The intersection can't bring a field back: record IDs switched on still don't print if bit 0
    // is missing from the short-form set.
    if (useShortForm)
        fields = fields & shortFormFields;
    return fields;
}

void BibliographyPageSetup::Serialize(CArchive& ar)
{
    const std::uint16_t version = ArchiveRecordHeader(ar, 1);
    ArchiveInt(ar, leftMargin);
    ArchiveInt(ar, topMargin);
    ArchiveInt(ar, rightMargin);
    ArchiveInt(ar, bottomMargin);
    // Version 0 records end after the margins, so reading on would consume the next record's
    // bytes. The numbering members keep the values they had before the load. Storing gets its own
    // 1 back as the version and so goes on to write them.
    if (version == 0)
        return;
    ArchiveInt(ar, numberPages);
    ArchiveInt(ar, firstPageNumber);
    ArchiveInt(ar, suppressFirstPageNumber);
    ArchiveInt(ar, numberLocation);
    ArchiveInt(ar, numberAlignment);
}

void BibliographyLayout::Serialize(CArchive& ar)
{
    ArchiveRecordHeader(ar, 0);
    ArchiveString(ar, outputStylePath);
    ArchiveString(ar, fontFace);
    ArchiveInt(ar, fontSize);
    referenceList.Serialize(ar);
    fieldOptions.Serialize(ar);
    pageSetup.Serialize(ar);
}

SubjectBibliographySettings::SubjectBibliographySettings() : textAfter("\r\r") {}

void SubjectBibliographySettings::Serialize(CArchive& ar)
{
    ArchiveRecordHeader(ar, 0);
    ArchiveInt(ar, withReferenceList);
    ArchiveInt(ar, repeatSubjectTerms);
    ArchiveInt(ar, recycleReferenceNumbers);
    ArchiveInt(ar, termCounts);
    ArchiveInt(ar, recordIds);
    ArchiveInt(ar, recordIdsOnNextLine);
    ArchiveInt(ar, descending);
    ArchiveStyled(ar, textBefore);
    ArchiveStyled(ar, textAfter);
    ArchiveWord(ar, termStyle);
    ArchiveInt(ar, termUpperCase);
    ArchiveWord(ar, countStyle);
    ArchiveWord(ar, recordIdStyle);
}

CitationLayout::CitationLayout()
{
    // Only a starting value: loading a layout replaces it with the stored order.
    bibliography.referenceList.order = 2;
}

void CitationLayout::Serialize(CArchive& ar)
{
    ArchiveRecordHeader(ar, 0);
    bibliography.Serialize(ar);
    inText.Serialize(ar);
}

void SubjectBibliographyLayout::Serialize(CArchive& ar)
{
    ArchiveRecordHeader(ar, 0);
    bibliography.Serialize(ar);
    subject.Serialize(ar);
}

} // namespace qx
