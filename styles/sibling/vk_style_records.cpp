/*
 * Reads and writes the records of a sibling style file. Each Serialize runs in both directions, so
 * the order of its calls is the file layout and must not change. Storing uses the newest form,
 * while loading chooses by the version handed down from the outer formats to the pages. A field
 * that an older version lacks keeps the value it had, so a record should be freshly constructed
 * before loading.
 */
#include "styles/sibling/vk_style_records.h"

#include "platform/archive.h"
#include "styles/records/archive_fields.h"

namespace qx {

VKReferenceListSettings::VKReferenceListSettings() : title("Reference List"), numberSuffix(". ") {}

// ArchiveListLayout handles the members from the number prefix onwards.
void VKReferenceListSettings::Serialize(CArchive& ar)
{
    ArchiveRecordHeader(ar, 0);
    ArchiveStyled(ar, title);
    ArchiveInt(ar, order);
    ArchiveInt(ar, numbered);
    ArchiveInt(ar, startNumber);
    ArchiveListLayout(ar, *this);
}

void VKReferenceListSettings::LoadOldForm(CArchive& ar)
{
    // Signed words: an indent may be negative.
    auto word = [&ar](std::int32_t& value) {
        // Read as signed, the word 0xFD30 gives -720; as unsigned it would give 64816.
        std::int16_t stored = 0;
        ar >> stored;
        value = stored;
    };
    // The old form has its own order, with the layout values ahead of the numbering, and a second
    // word that must be consumed to reach the rest. It works on a loading archive only.
    std::int32_t ignored = 0;
    word(order);
    word(ignored);
    word(firstLineIndent);
    word(hangingIndent);
    word(lineSpacing);
    word(spaceAfter);
    word(numbered);
    word(startNumber);
    ArchiveStyled(ar, numberPrefix);
    ArchiveStyled(ar, numberSuffix);
    word(alignment);
}

void VKTitlePage::Serialize(CArchive& ar)
{
    ArchiveByte(ar, titleCase);
}

void VKJournalPage::Serialize(CArchive& ar, VKStyleVersion version)
{
    ArchiveByte(ar, flag);
    ArchiveByte(ar, titleCase);
    // Empty when storing, and on loading it takes up the file's string so that the next byte read
    // is the right one.
    std::string stored; // the page's text is never kept
    ArchiveString(ar, stored);
    ArchiveByte(ar, secondFlag);
    ArchiveByte(ar, thirdFlag);
    if (ar.IsStoring() || version >= 4) {
        ArchiveByte(ar, lastFlag);
    } else if (version >= 2) {
        // Versions 2 and 3 have a byte here too, which must be read even when it is zero, or the
        // date pages after it would start one byte early.
        std::int32_t any = 0;
        ArchiveByte(ar, any);
        if (any != 0)
            lastFlag = 1;
    }
}

VKDatePage::VKDatePage() : firstSeparator("/"), secondSeparator("/") {}

void VKDatePage::Serialize(CArchive& ar, VKStyleVersion version)
{
    ArchiveByte(ar, enable);
    ArchiveByte(ar, firstComponent);
    ArchiveStyled(ar, firstSeparator);
    ArchiveByte(ar, secondComponent);
    ArchiveStyled(ar, secondSeparator);
    ArchiveByte(ar, thirdComponent);
    ArchiveByte(ar, monthFormat);
    ArchiveByte(ar, dayFormat);
    ArchiveByte(ar, yearFormat);
    ArchiveByte(ar, pad);
    // Before version 5 the page ends at pad; reading on would eat into the next page.
    if (ar.IsStoring() || version >= 5) {
        ArchiveByte(ar, flag);
        ArchiveStyled(ar, text);
    }
}

VKKeywordPage::VKKeywordPage() : separator("/") {}

void VKKeywordPage::Serialize(CArchive& ar)
{
    ArchiveStyled(ar, separator);
}

void VKPageNumberPage::Serialize(CArchive& ar)
{
    for (CStyledString& text : texts)
        ArchiveStyled(ar, text);
    ArchiveByte(ar, format);
}

void VKFieldPages::Serialize(CArchive& ar, VKStyleVersion version)
{
    // None of these pages writes a length or a tag, so a wrong version shifts everything read
    // after the first page that depends on it.
    for (VKTitlePage& page : titles)
        page.Serialize(ar);
    journal.Serialize(ar, version);
    for (VKDatePage& page : dates)
        page.Serialize(ar, version);
    keywords.Serialize(ar);
    pageNumbers.Serialize(ar);
}

void VKEntryFormat::Serialize(CArchive& ar, VKStyleVersion version)
{
    ArchiveStyled(ar, templateText);
    for (AuthorFormatSheet& sheet : authors)
        sheet.Serialize(ar);
    pages.Serialize(ar, version);
}

void VKCitationFormat::Serialize(CArchive& ar, VKStyleVersion version)
{
    // Storing takes this branch whatever version is passed. A version 2 file has no template here,
    // so templateText stays as it was.
    if (ar.IsStoring() || version >= 3) {
        ArchiveStyled(ar, templateText);
        inText.Serialize(ar);
    } else if (version == 2) {
        inText.Serialize(ar);
    } else {
        // Versions 0 and 1 list the in-text values one by one, without a record header or a
        // citation order, which keeps its default.
        ArchiveStyled(ar, templateText);
        ArchiveStyled(ar, inText.leftDelimiter);
        ArchiveStyled(ar, inText.rightDelimiter);
        ArchiveStyled(ar, inText.citationSeparator);
        ArchiveByte(ar, inText.useNumberRanges);
        ArchiveStyled(ar, inText.rangeSeparator);
    }
    for (LegacyCitationAuthorFormatSheet& sheet : authors)
        sheet.Serialize(ar);
    pages.Serialize(ar, version);
}

} // namespace qx
