/*
 * Checks which format of a set serves a given field, and that format sets keep their values
 * through writing and reading in several file layouts. A set is written to bytes with Image and
 * read back with Loaded; comparing two images then compares whatever the sets store, without a
 * list of members. Older layouts are made either by building the bytes by hand or by cutting and
 * patching a current image. Options without a place in the page forms travel in a tail that opens
 * with the marker "QXT1" and a version number of its own, separate from the style version passed
 * to Serialize.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "styles/records/format_sets.h"
#include "tests/styles/archive_bytes.h"

namespace qx {
namespace {

using test::Bytes;
using test::Concat;
using test::LoadBytes;
using test::StoreBytes;

// Takes the set by value because Serialize works in both directions and so is not const; callers
// can pass const sets and keep them unchanged.
template <class Format> Bytes Image(Format format, StyleVersion version = kCurrentStyleVersion)
{
    return StoreBytes([&](CArchive& ar) { format.Serialize(ar, version); });
}

// Starts from a default set, so an option that the bytes leave out comes back with its default
// value. The layout is chosen by the version passed in, not by anything in the bytes.
template <class Format> Format Loaded(const Bytes& bytes, StyleVersion version)
{
    Format format;
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { format.Serialize(ar, version); }), 0u);
    return format;
}

TEST(FormatSets, FieldLookupsFallBackToTheFirstFormat)
{
    // Each row gives a field and the index expected from the three lookups. Field 16 is the third
    // author format but has no title or date format of its own, so its row is 2, 0, 0. Field 2 has
    // none at all and gets index 0 three times.
    const struct {
        int field;
        std::size_t author, title, date;
    } rows[] = {
        {1, 0, 0, 0},  {7, 1, 0, 0},  {16, 2, 0, 0}, {30, 3, 0, 0}, {2, 0, 0, 0},  {9, 0, 1, 0},
        {11, 0, 2, 0}, {32, 0, 3, 0}, {4, 0, 0, 0},  {12, 0, 0, 0}, {20, 0, 0, 1}, {21, 0, 0, 2},
    };
    BibliographyEntryFormat format;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.field);
        // Addresses are compared, not contents, because freshly made formats can be equal in value
        // and a wrong index would then go unnoticed.
        EXPECT_EQ(&format.AuthorFormat(row.field), &format.authors[row.author]);
        EXPECT_EQ(&format.TitleFormat(row.field), &format.titles[row.title]);
        EXPECT_EQ(&format.DateFormat(row.field), &format.dates[row.date]);
    }
}

TEST(FormatSets, CitationFormatsDefaultToHeadlineForField9)
{
    // Field 9 starts with title case 3 in both citation sets but with 0 in the bibliography set,
    // so code that makes one kind of set from another cannot rely on equal defaults.
    const CitationFormat citation;
    EXPECT_EQ(citation.TitleFormat(9).titleCase, 3);
    for (int field : {4, 11, 32})
        EXPECT_EQ(citation.TitleFormat(field).titleCase, 0);
    EXPECT_EQ(BibliographyEntryFormat().TitleFormat(9).titleCase, 0);
    EXPECT_EQ(LegacyCitationFormat().TitleFormat(9).titleCase, 3);
    EXPECT_EQ(LegacyCitationFormat().titles[0].captionStringId, 5314);
    EXPECT_EQ(LegacyCitationFormat().dates[2].captionStringId, 5161);
}

TEST(FormatSets, EntryFormatKeepsTitleCasesAndReadsTheOldTitleLayout)
{
    BibliographyEntryFormat format;
    format.templateText = "<\x01\x04>.";
    // Four different cases, 0 to 3, reveal a swapped title format; field 9 uses index 1 and so
    // must read back 1.
    for (int i = 0; i < 4; ++i)
        format.titles[i].titleCase = i;
    format.journal.titleCase = 2;
    const Bytes current = Image(format);
    const BibliographyEntryFormat read =
        Loaded<BibliographyEntryFormat>(current, kCurrentStyleVersion);
    EXPECT_EQ(Image(read), current);
    EXPECT_EQ(read.TitleFormat(9).titleCase, 1);

    // Before 0x0400: the title pages of 4, 11 and 32, then a skipped byte, the journal's case
    // and its string; field 9 takes the journal's case.
    const Bytes head = StoreBytes([&](CArchive& ar) {
        // Author, date, keyword and page number parts are written with their present serializers,
        // as the old layout differs from the current one just in the title part between head and
        // tail.
        StoreStyledString(ar, format.templateText);
        for (auto& sheet : format.authors)
            sheet.Serialize(ar);
    });
    const Bytes tail = StoreBytes([&](CArchive& ar) {
        for (auto& date : format.dates)
            date.Serialize(ar);
        format.keywords.Serialize(ar);
        format.pageNumbers.Serialize(ar);
    });
    // The first three bytes are the cases of fields 4, 11 and 32, which land in titles 0, 2 and 3.
    // Then come the skipped 0, the journal's case 1 and an empty string. Field 9 has no byte of
    // its own here, so titles 1 receives the journal's 1.
    const Bytes old = Concat({head, {0x02, 0x00, 0x03}, {0x00, 0x01, 0x00}, tail});
    const BibliographyEntryFormat upgraded =
        Loaded<BibliographyEntryFormat>(old, kStyleVersion0300);
    EXPECT_EQ(upgraded.titles[0].titleCase, 2);
    EXPECT_EQ(upgraded.titles[1].titleCase, 1);
    EXPECT_EQ(upgraded.titles[2].titleCase, 0);
    EXPECT_EQ(upgraded.titles[3].titleCase, 3);
    EXPECT_EQ(upgraded.journal.titleCase, 1);
}

TEST(FormatSets, LegacyCitationSortOrderIsInFilesAfter0x0400)
{
    LegacyCitationFormat legacy;
    legacy.templateText = "(<\x01\xFE>)";
    legacy.citationSortOrder = 2;
    legacy.useNumberRanges = 0;
    const Bytes written = Image(legacy);
    // Rebuilds what precedes the sort order, so that the length of prefix is the offset of that
    // byte in the image.
    const Bytes prefix = StoreBytes([&](CArchive& ar) {
        StoreStyledString(ar, legacy.templateText);
        StoreStyledString(ar, legacy.leftDelimiter);
        StoreStyledString(ar, legacy.rightDelimiter);
        StoreStyledString(ar, legacy.citationSeparator);
        ar << std::uint8_t{0};
        StoreStyledString(ar, legacy.rangeSeparator);
    });
    // Makes sure that the offset points at the 2 set above before a byte is cut out there; a
    // changed layout stops the test here instead of giving confusing failures further down.
    ASSERT_EQ(written[prefix.size()], 2);

    const LegacyCitationFormat from0401 = Loaded<LegacyCitationFormat>(written, 0x0401);
    EXPECT_EQ(from0401.citationSortOrder, 2);
    EXPECT_EQ(from0401.useNumberRanges, 0);

    // Removing the one byte turns the image into the 0x0400 layout, which has no sort order.
    Bytes without = written;
    without.erase(without.begin() + static_cast<std::ptrdiff_t>(prefix.size()));
    const LegacyCitationFormat from0400 = Loaded<LegacyCitationFormat>(without, kStyleVersion0400);
    EXPECT_EQ(from0400.citationSortOrder, 0);
    LegacyCitationFormat expected = from0401;
    expected.citationSortOrder = 0;
    // Comparing whole images shows that the parts after the gap are still read from the right
    // place and that the sort order is the sole difference.
    EXPECT_EQ(Image(from0400), Image(expected));
}

// Options the page forms have no place for follow in the set's tail: none at all when every one
// is at its default; a tail of the first version (written before the no-date text, the access
// date rule and the page range dash) reads with those at their defaults, and one of the second
// without the format of a date's later appearance.
TEST(FormatSets, TailKeepsTheOptionsOfEachVersion)
{
    // A set with default options has no tail, which makes its image the base to which a
    // hand-written tail can be appended.
    BibliographyEntryFormat plain;
    plain.templateText = "<\x01\x14>";
    const Bytes plainImage = Image(plain);

    BibliographyEntryFormat format = plain;
    format.doiPreceding = CStyledString(" doi:");
    format.DateFormat(20).noDateText = CStyledString("n.d.");
    format.DateFormat(21).onlyWithoutPublicationDate = 1;
    format.DateFormat(21).monthPeriods = 1;
    format.pageNumbers.rangeDash = CStyledString("\x96");
    // A reference into the set, so the assignments below change format itself.
    DateFormatPage& published = format.DateFormat(20);
    published.laterFirstComponent = 0; // month day, year
    published.laterFirstSeparator = CStyledString(" ");
    published.laterSecondComponent = 1;
    published.laterSecondSeparator = CStyledString(", ");
    published.laterThirdComponent = 2;
    const Bytes image = Image(format);
    ASSERT_GT(image.size(), plainImage.size());
    const BibliographyEntryFormat read =
        Loaded<BibliographyEntryFormat>(image, kCurrentStyleVersion);
    EXPECT_EQ(read.DateFormat(20).noDateText.GetText(), "n.d.");
    EXPECT_EQ(read.DateFormat(21).onlyWithoutPublicationDate, 1);
    EXPECT_EQ(read.DateFormat(21).monthPeriods, 1);
    // Field 12 falls back to the first date format and must not pick up the text that was set for
    // field 20.
    EXPECT_EQ(read.DateFormat(12).noDateText.GetText(), "");
    EXPECT_EQ(read.pageNumbers.rangeDash.GetText(), "\x96");
    EXPECT_EQ(read.DateFormat(20).laterSecondSeparator.GetText(), ", ");
    EXPECT_EQ(read.DateFormat(20).laterThirdComponent, 2);
    EXPECT_FALSE(read.DateFormat(21).HasLaterAppearanceFormat());
    EXPECT_EQ(Image(read), image);

    // The tail as the second version wrote it: up to the range dash.
    const Bytes later = StoreBytes([&](CArchive& ar) {
        for (DateFormatPage& date : format.dates)
            date.SerializeLaterAppearance(ar);
    });
    Bytes second(image.begin(), image.end() - static_cast<std::ptrdiff_t>(later.size()));
    const auto marker = std::search(second.begin(), second.end(), "QXT1", "QXT1" + 4);
    ASSERT_NE(marker, second.end());
    // The byte behind the four marker characters is the low byte of the tail's version, stored low
    // byte first. Changing 3 to 2 must go with the shortened tail, or the reader would expect the
    // bytes that were cut off.
    ASSERT_EQ(marker[4], 3);
    marker[4] = 2;
    const BibliographyEntryFormat fromSecond =
        Loaded<BibliographyEntryFormat>(second, kCurrentStyleVersion);
    EXPECT_EQ(fromSecond.pageNumbers.rangeDash.GetText(), "\x96");
    EXPECT_FALSE(fromSecond.DateFormat(20).HasLaterAppearanceFormat());

    // The first version's tail: marker, version 1, the four name bytes, article number byte and
    // text, DOI text, publisher byte.
    const Bytes first = Concat({plainImage, StoreBytes([&](CArchive& ar) {
                                    ar.Write("QXT1", 4);
                                    ar << std::uint16_t{1} << std::uint32_t{0} << std::uint8_t{0};
                                    StoreStyledString(ar, CStyledString());
                                    StoreStyledString(ar, format.doiPreceding);
                                    ar << std::uint8_t{0};
                                })});
    const BibliographyEntryFormat old =
        Loaded<BibliographyEntryFormat>(first, kCurrentStyleVersion);
    EXPECT_EQ(old.doiPreceding.GetText(), " doi:");
    EXPECT_TRUE(old.DateFormat(20).noDateText.IsEmpty());
    EXPECT_TRUE(old.pageNumbers.rangeDash.IsEmpty());
}

// Options added after the third version go in tagged records at the tail's end: a set with
// none of them keeps the third version's bytes; a set with one writes version 4 and its record,
// which reads back; a record of a tag this reader does not know is skipped.
TEST(FormatSets, TailRecordsFollowTheThirdVersion)
{
    BibliographyEntryFormat third;
    third.templateText = "<\x01\x14>";
    third.DateFormat(20).noDateText = CStyledString("n.d.");
    const Bytes thirdImage = Image(third);
    const auto marker = std::search(thirdImage.begin(), thirdImage.end(), "QXT1", "QXT1" + 4);
    ASSERT_NE(marker, thirdImage.end());
    EXPECT_EQ(marker[4], 3);

    BibliographyEntryFormat format = third;
    DateFormatPage& date = format.DateFormat(20);
    date.inPressText = CStyledString("to be published");
    date.missingMiddleSeparator = CStyledString(" ");
    date.laterMissingMiddleSeparator = CStyledString("/");
    date.shortRanges = 1;
    date.rangeDash = CStyledString("\x96");
    TextReplacement replacement;
    replacement.field = 18;
    replacement.text = CStyledString("United States");
    replacement.replacement = CStyledString("U.S.");
    format.replacements.push_back(replacement);
    format.volumes.singlePreceding = CStyledString("vol. ");
    format.volumes.rangeFormat = 5; // count, known to the tail alone
    // An alternate pairs a list of field conditions with a complete entry format, so one set is
    // stored inside another. The short ranges option set on the inner format is itself a tail
    // option, which means that the inner set needs a tail of its own.
    AlternateEntryFormat alternate{{{9, FieldCondition::kEmpty}, {38, FieldCondition::kAddress}},
                                   BibliographyEntryFormat()};
    alternate.format.templateText = "<\x01\x0B>";
    alternate.format.DateFormat(20).shortRanges = 1;
    format.alternates.push_back(alternate);
    const Bytes image = Image(format);
    ASSERT_GT(image.size(), thirdImage.size());
    // The search stops at the first marker, which belongs to the outer set; the nested format can
    // bring another one later in the image.
    const auto fourth = std::search(image.begin(), image.end(), "QXT1", "QXT1" + 4);
    ASSERT_NE(fourth, image.end());
    EXPECT_EQ(fourth[4], 4);
    const BibliographyEntryFormat read =
        Loaded<BibliographyEntryFormat>(image, kCurrentStyleVersion);
    EXPECT_EQ(read.DateFormat(20).inPressText.GetText(), "to be published");
    EXPECT_EQ(read.DateFormat(20).missingMiddleSeparator.GetText(), " ");
    EXPECT_EQ(read.DateFormat(20).laterMissingMiddleSeparator.GetText(), "/");
    EXPECT_EQ(read.DateFormat(20).shortRanges, 1);
    EXPECT_EQ(read.DateFormat(20).rangeDash.GetText(), "\x96");
    // The new values belong to the date of field 20 alone and must not spread to its neighbour.
    EXPECT_FALSE(read.DateFormat(21).HasDateRecordValues());
    EXPECT_EQ(read.DateFormat(20).noDateText.GetText(), "n.d.");
    ASSERT_EQ(read.replacements.size(), 1u);
    EXPECT_EQ(read.replacements[0].field, 18);
    EXPECT_EQ(read.replacements[0].replacement.GetText(), "U.S.");
    EXPECT_EQ(read.volumes.singlePreceding.GetText(), "vol. ");
    EXPECT_EQ(read.volumes.rangeFormat, 5);
    EXPECT_FALSE(read.pageNumbers.HasVolumeValues());
    ASSERT_EQ(read.alternates.size(), 1u);
    ASSERT_EQ(read.alternates[0].conditions.size(), 2u);
    EXPECT_EQ(read.alternates[0].conditions[1].field, 38);
    EXPECT_EQ(read.alternates[0].conditions[1].test, FieldCondition::kAddress);
    EXPECT_EQ(read.alternates[0].format.templateText.GetText(), "<\x01\x0B>");
    EXPECT_EQ(read.alternates[0].format.DateFormat(20).shortRanges, 1);
    EXPECT_EQ(Image(read), image);

    // A record of a later tag, before and after the known one, is passed over.
    const Bytes unknown = {0x63, 0x00, 0x03, 0x00, 0x00, 0x00, 0xAA, 0xBB, 0xCC};
    // The version number changes in value but not in size, so the records begin where an image
    // without records ends. The unknown record inserted at this offset comes before the known
    // ones, and the second copy after them.
    const std::size_t recordsAt = thirdImage.size();
    Bytes withUnknown(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(recordsAt));
    withUnknown.insert(withUnknown.end(), unknown.begin(), unknown.end());
    withUnknown.insert(withUnknown.end(), image.begin() + static_cast<std::ptrdiff_t>(recordsAt),
                       image.end());
    withUnknown.insert(withUnknown.end(), unknown.begin(), unknown.end());
    const BibliographyEntryFormat skipped =
        Loaded<BibliographyEntryFormat>(withUnknown, kCurrentStyleVersion);
    EXPECT_EQ(skipped.DateFormat(20).inPressText.GetText(), "to be published");
    // Writing the set again gives the image without the two unknown records, so they are skipped
    // for good and not carried along.
    EXPECT_EQ(Image(skipped), image);
}

} // namespace
} // namespace qx
