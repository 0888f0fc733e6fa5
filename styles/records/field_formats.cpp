/*
 * Sets the default texts of the field-format pages and archives their options item by item. The
 * pages that nest others call them in file order, and nothing in the stream marks where an item
 * begins, so adding, dropping or swapping a call misreads all that follows. Choice bytes are
 * checked against the counts below when loaded. Options kept outside a page's main form have
 * separate methods, with a Has... test that tells whether any of them is set.
 */
#include "styles/records/field_formats.h"

namespace qx {
namespace {

// Each count is one more than the highest value accepted on loading. Raising a count admits a new
// value; lowering one turns stored values into the default.
constexpr int kEmptyAuthorModes = 3;
constexpr int kRepeatedAuthorModes = 3;
constexpr int kNameOrders = 4;
constexpr int kInitialsForms = 6;
constexpr int kUpperCaseForms = 3;
// Unchanged, upper, lower and headline, which the pages offer, and sentence, which styles may
// hold.
constexpr int kTitleCases = 5;
constexpr int kDateComponents = 4;
constexpr int kMonthFormats = 5;
constexpr int kDayFormats = 2;
constexpr int kYearFormats = 3;
constexpr int kRangeFormats = 5;

} // namespace

AuthorAbbreviation::AuthorAbbreviation() : text(" and others") {}

// The list-first count comes before the threshold in the file, the reverse of the order in which
// the members are declared.
void AuthorAbbreviation::Serialize(CArchive& ar)
{
    ArchiveByte(ar, abbreviate);
    ArchiveWord(ar, listFirstCount);
    ArchiveWord(ar, threshold);
    ArchiveStyled(ar, text);
}

EmptyAuthorSubstitution::EmptyAuthorSubstitution() : text("Anon.") {}

void EmptyAuthorSubstitution::Serialize(CArchive& ar)
{
    ArchiveChoice(ar, mode, kEmptyAuthorModes, 0);
    ArchiveStyled(ar, text);
}

AuthorListPage::AuthorListPage() : repeatedAuthorText("-----") {}

void AuthorListPage::Serialize(CArchive& ar)
{
    abbreviation.Serialize(ar);
    emptyAuthor.Serialize(ar);
    ArchiveChoice(ar, repeatedAuthorMode, kRepeatedAuthorModes, 0);
    ArchiveStyled(ar, repeatedAuthorText);
}

void CitationAuthorListPage::Serialize(CArchive& ar)
{
    abbreviation.Serialize(ar);
    emptyAuthor.Serialize(ar);
}

void LegacyCitationAuthorListPage::Serialize(CArchive& ar)
{
    first.Serialize(ar);
    subsequent.Serialize(ar);
    emptyAuthor.Serialize(ar);
}

AuthorSeparatorsPage::AuthorSeparatorsPage()
    : twoAuthorSeparator(" and "), separator(", "), lastSeparator(", and ")
{
}

void AuthorSeparatorsPage::Serialize(CArchive& ar)
{
    ArchiveStyled(ar, twoAuthorSeparator);
    ArchiveStyled(ar, separator);
    ArchiveStyled(ar, lastSeparator);
}

// The name orders fall back to 1 and the rest to 0, the same values a new page starts with.
void AuthorNamesPage::Serialize(CArchive& ar)
{
    ArchiveChoice(ar, firstNameOrder, kNameOrders, 1);
    ArchiveChoice(ar, firstInitials, kInitialsForms, 0);
    ArchiveChoice(ar, firstUpperCase, kUpperCaseForms, 0);
    ArchiveChoice(ar, otherNameOrder, kNameOrders, 1);
    ArchiveChoice(ar, otherInitials, kInitialsForms, 0);
    ArchiveChoice(ar, otherUpperCase, kUpperCaseForms, 0);
}

void AuthorTextPage::Serialize(CArchive& ar)
{
    ArchiveStyled(ar, singlePreceding);
    ArchiveStyled(ar, singleFollowing);
    ArchiveStyled(ar, multiplePreceding);
    ArchiveStyled(ar, multipleFollowing);
}

void TitleFormatPage::Serialize(CArchive& ar)
{
    ArchiveChoice(ar, titleCase, kTitleCases, 0);
}

// The version matters only on loading: storing leaves out the extra byte whatever version is
// passed, so what is written has the 0x0400 form.
void JournalFormatPage::Serialize(CArchive& ar, StyleVersion version)
{
    if (ar.IsLoading() && version < kStyleVersion0400) {
        std::int32_t skipped = 0;
        ArchiveByte(ar, skipped);
    }
    ArchiveChoice(ar, titleCase, kTitleCases, 0);
    // The style keeps the one journal list path; the page's copy is never stored.
    std::string path;
    // On loading, the string must still be consumed, since the next item starts right after it.
    ArchiveString(ar, path);
}

DateFormatPage::DateFormatPage() : firstSeparator("/"), secondSeparator("/") {}

// The fallbacks match a new page: an unlisted first component becomes year (2), and an unlisted
// second or third becomes none (3).
void DateFormatPage::Serialize(CArchive& ar)
{
    ArchiveByte(ar, enable);
    ArchiveChoice(ar, firstComponent, kDateComponents, 2);
    ArchiveStyled(ar, firstSeparator);
    ArchiveChoice(ar, secondComponent, kDateComponents, 3);
    ArchiveStyled(ar, secondSeparator);
    ArchiveChoice(ar, thirdComponent, kDateComponents, 3);
    ArchiveChoice(ar, monthFormat, kMonthFormats, 3);
    ArchiveChoice(ar, dayFormat, kDayFormats, 0);
    ArchiveChoice(ar, yearFormat, kYearFormats, 1);
    ArchiveByte(ar, pad);
}

// Falling back to 3 for the first component makes HasLaterAppearanceFormat false, so an unlisted
// value there turns the later format off rather than choosing another.
void DateFormatPage::SerializeLaterAppearance(CArchive& ar)
{
    ArchiveChoice(ar, laterFirstComponent, kDateComponents, 3);
    ArchiveStyled(ar, laterFirstSeparator);
    ArchiveChoice(ar, laterSecondComponent, kDateComponents, 3);
    ArchiveStyled(ar, laterSecondSeparator);
    ArchiveChoice(ar, laterThirdComponent, kDateComponents, 3);
    ArchiveChoice(ar, laterMonthFormat, kMonthFormats, 0);
}

// Covers exactly the five members that SerializeDateRecord archives; an option added to one must
// be added to the other, or a page with only that option set would count as having nothing to
// keep.
bool DateFormatPage::HasDateRecordValues() const
{
    return !inPressText.IsEmpty() || !missingMiddleSeparator.IsEmpty() ||
           !laterMissingMiddleSeparator.IsEmpty() || shortRanges || !rangeDash.IsEmpty();
}

void DateFormatPage::SerializeDateRecord(CArchive& ar)
{
    ArchiveStyled(ar, inPressText);
    ArchiveStyled(ar, missingMiddleSeparator);
    ArchiveStyled(ar, laterMissingMiddleSeparator);
    ArchiveByte(ar, shortRanges);
    ArchiveStyled(ar, rangeDash);
}

// The field number is kept in one byte, so it has to lie within 0 to 255.
void TextReplacement::Serialize(CArchive& ar)
{
    ArchiveByte(ar, field);
    ArchiveStyled(ar, text);
    ArchiveStyled(ar, replacement);
}

KeywordFormatPage::KeywordFormatPage() : separator("/") {}

void KeywordFormatPage::Serialize(CArchive& ar)
{
    ArchiveStyled(ar, separator);
}

void PageNumberFormatPage::Serialize(CArchive& ar)
{
    ArchiveStyled(ar, singlePreceding);
    ArchiveStyled(ar, singleFollowing);
    ArchiveStyled(ar, rangePreceding);
    ArchiveStyled(ar, rangeFollowing);
    // Accepts 0 to 4 here; a 5 (count) in this form loads as 0, full ranges.
    ArchiveChoice(ar, rangeFormat, kRangeFormats, 0);
}

// The article number options are left out, as the volumes record doesn't hold them.
bool PageNumberFormatPage::HasVolumeValues() const
{
    return !singlePreceding.IsEmpty() || !singleFollowing.IsEmpty() || !rangePreceding.IsEmpty() ||
           !rangeFollowing.IsEmpty() || rangeFormat != 0 || !rangeDash.IsEmpty();
}

void PageNumberFormatPage::SerializeVolumesRecord(CArchive& ar)
{
    ArchiveStyled(ar, singlePreceding);
    ArchiveStyled(ar, singleFollowing);
    ArchiveStyled(ar, rangePreceding);
    ArchiveStyled(ar, rangeFollowing);
    // One more value than in the page's main form, so that 5 (count) is kept; 6 and above load as
    // 0.
    ArchiveChoice(ar, rangeFormat, kRangeFormats + 1, 0);
    ArchiveStyled(ar, rangeDash);
}

} // namespace qx
