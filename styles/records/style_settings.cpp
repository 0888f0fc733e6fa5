/*
 * Sets the defaults of the two settings records and archives them, each behind a header and with
 * the same calls for storing and loading, so the order of calls fixes the layout.
 */
#include "styles/records/style_settings.h"

#include "styles/records/archive_fields.h"

namespace qx {

ReferenceListSettings::ReferenceListSettings() : title("Reference List"), numberSuffix(". ")
{
    numberFormat.length = 1;
}

void ReferenceListSettings::Serialize(CArchive& ar)
{
    const std::uint16_t version = ArchiveRecordHeader(ar, 1);
    ArchiveStyled(ar, title);
    ArchiveInt(ar, order);
    ArchiveInt(ar, ascending);
    ArchiveInt(ar, numbered);
    ArchiveInt(ar, firstNumber);
    ArchiveListLayout(ar, *this);
    // Version 0 records end before the number format, which then keeps the length of 1 set by the
    // constructor.
    if (version != 0)
        ArchiveFormatRun(ar, numberFormat);
}

InTextCitationSettings::InTextCitationSettings()
    : leftDelimiter("("), rightDelimiter(")"), citationSeparator(";"), rangeSeparator("-")
{
}

void InTextCitationSettings::Serialize(CArchive& ar)
{
    // The version returned is ignored, because the fields below are archived alike for every
    // version.
    ArchiveRecordHeader(ar, 0);
    ArchiveInt(ar, citationOrder);
    ArchiveInt(ar, reserved);
    ArchiveStyled(ar, leftDelimiter);
    ArchiveStyled(ar, rightDelimiter);
    ArchiveStyled(ar, citationSeparator);
    ArchiveInt(ar, useNumberRanges);
    ArchiveStyled(ar, rangeSeparator);
}

} // namespace qx
