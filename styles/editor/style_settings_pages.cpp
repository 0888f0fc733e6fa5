/*
 * Carries the values of the two settings sheets between the style's records and the page copies,
 * field by field, and checks a length against its limits. CopyIn fills a page and CopyOut writes
 * it back; the two must cover the same fields, or an edit would be lost on the way.
 */
#include "styles/editor/style_settings_pages.h"

#include "styles/records/style_settings.h"

namespace qx {

void ReferenceListPage::CopyIn(const ReferenceListSettings& settings)
{
    title = settings.title;
    order = settings.order;
    // The page stores the opposite sense of the record: a nonzero ascending becomes 0, and 0
    // becomes 1.
    descending = settings.ascending ? 0 : 1;
    firstLineIndent = settings.firstLineIndent;
    hangingIndent = settings.hangingIndent;
    lineSpacing = settings.lineSpacing;
    spaceAfter = settings.spaceAfter;
    numbered = settings.numbered;
    firstNumber = settings.firstNumber;
    numberFormat = settings.numberFormat;
    numberPrefix = settings.numberPrefix;
    numberSuffix = settings.numberSuffix;
    alignment = settings.alignment;
}

void ReferenceListPage::CopyOut(ReferenceListSettings& settings) const
{
    settings.title = title;
    settings.order = order;
    // Turns the sense back, with every nonzero value counting as descending, so even the initial
    // -1 of a page is written as 0.
    settings.ascending = descending ? 0 : 1;
    settings.firstLineIndent = firstLineIndent;
    settings.hangingIndent = hangingIndent;
    settings.lineSpacing = lineSpacing;
    settings.spaceAfter = spaceAfter;
    settings.numbered = numbered;
    settings.firstNumber = firstNumber;
    settings.numberFormat = numberFormat;
    settings.numberPrefix = numberPrefix;
    settings.numberSuffix = numberSuffix;
    settings.alignment = alignment;
}

void InTextCitationsPage::CopyIn(const InTextCitationSettings& settings)
{
    citationOrder = settings.citationOrder;
    leftDelimiter = settings.leftDelimiter;
    rightDelimiter = settings.rightDelimiter;
    citationSeparator = settings.citationSeparator;
    useNumberRanges = settings.useNumberRanges;
    rangeSeparator = settings.rangeSeparator;
}

void InTextCitationsPage::CopyOut(InTextCitationSettings& settings) const
{
    settings.citationOrder = citationOrder;
    settings.leftDelimiter = leftDelimiter;
    settings.rightDelimiter = rightDelimiter;
    settings.citationSeparator = citationSeparator;
    settings.useNumberRanges = useNumberRanges;
    settings.rangeSeparator = rangeSeparator;
}

std::optional<std::string> MeasurementRangeError(std::int32_t twips, std::int32_t minimum,
                                                 std::int32_t maximum)
{
    // Both limits are inclusive: with 0 and 11520, a length of 11520 passes while -1 and 11521 get
    // the message.
    if (twips >= minimum && twips <= maximum)
        return std::nullopt;
    return MeasurementRangeMessage(minimum, maximum);
}

} // namespace qx
