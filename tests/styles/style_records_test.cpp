/*
 * Stores style records through CArchive into byte arrays, reads them back and mostly compares
 * bytes rather than members. Image and Loaded are the two directions; a fresh record takes what
 * the bytes give and keeps its defaults for the rest. RoundTripCase hides the record type behind
 * two functions, so one loop can run over different records. Other tests edit or cut an image by
 * hand to imitate older version words and damaged archives, or check which values fall back to
 * defaults on loading.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "styles/records/bibliography_layout.h"
#include "styles/records/field_formats.h"
#include "styles/records/style_settings.h"
#include "tests/styles/archive_bytes.h"

namespace qx {
namespace {

using test::Bytes;
using test::Concat;
using test::LoadBytes;
using test::PlainStyled;
using test::StoreBytes;

// Works on a copy of the record. Comparing two images stands in for comparing two records member
// by member.
template <class Record> Bytes Image(Record record)
{
    return StoreBytes([&](CArchive& ar) { record.Serialize(ar); });
}

// The record starts with its defaults, so members that the bytes do not reach keep them. An
// archive exception passes through to the caller, which the test of damaged archives relies on.
template <class Record> Record Loaded(const Bytes& bytes)
{
    Record record;
    // EXPECT_EQ is used because ASSERT_EQ returns without a value and so cannot be used in a
    // function that returns one.
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { record.Serialize(ar); }), 0u);
    return record;
}

TEST(FieldFormatRecords, DefaultAuthorSheetArchivesToItsKnownBytes)
{
    // The bytes are spelled out by hand. A layout change made to both reading and writing would
    // still pass the round trip below, but it fails here.
    const Bytes expected = Concat({
        {0x00, 0x01, 0x00, 0x04, 0x00},
        PlainStyled(" and others"),
        {0x00},
        PlainStyled("Anon."),
        {0x00},
        PlainStyled("-----"),
        PlainStyled(" and "),
        PlainStyled(", "),
        PlainStyled(", and "),
        {0x01, 0x00, 0x00, 0x01, 0x00, 0x00},
        PlainStyled(""),
        PlainStyled(""),
        PlainStyled(""),
        PlainStyled(""),
    });
    EXPECT_EQ(Image(AuthorFormatSheet{}), expected);
}

// A record changed away from its defaults, its own image, and a fresh record read back.
struct RoundTripCase {
    const char* name;
    // The std::function members carry no record type, so cases for different records fit in one
    // vector.
    std::function<Bytes()> changedImage;
    std::function<Bytes(const Bytes&)> reloadImage;
};

// Record is named explicitly at the call, which lets a plain lambda convert to std::function; the
// compiler could not deduce Record from the lambda itself.
template <class Record> RoundTripCase Case(const char* name, std::function<void(Record&)> change)
{
    return {name,
            [change] {
                // A new record is made and changed on each call, so no state is left over between
                // calls.
                Record record;
                change(record);
                return Image(record);
            },
            [](const Bytes& bytes) { return Image(Loaded<Record>(bytes)); }};
}

std::vector<RoundTripCase> RoundTripCases()
{
    return {
        Case<ReferenceListSettings>("reference list",
                                    [](ReferenceListSettings& r) {
                                        r.title = "Works Cited";
                                        r.order = 5;
                                        r.ascending = 0;
                                        // 32767 is the largest signed 16-bit value.
                                        r.firstNumber = 32767;
                                        r.numberFormat =
                                            FormatRun(FormatRun::kBold, 12, "Arial", 1);
                                        r.numberSuffix = "] ";
                                        // A negative indent has to come back with its sign.
                                        r.hangingIndent = -720;
                                        r.spaceAfter = 4;
                                    }),
        Case<InTextCitationSettings>("in-text",
                                     [](InTextCitationSettings& r) {
                                         r.citationOrder = 3;
                                         r.reserved = 77;
                                         r.leftDelimiter = "[";
                                         r.useNumberRanges = 0;
                                     }),
        Case<BibliographyLayout>("bibliography layout",
                                 [](BibliographyLayout& r) {
                                     r.outputStylePath = "Styles/APA.qos";
                                     r.fontSize = 12;
                                     r.referenceList.order = 3;
                                     r.fieldOptions.showRecordIds = 1;
                                     r.fieldOptions.shortFormFields = FieldSet(12);
                                     r.fieldOptions.text = "free text";
                                     r.pageSetup.topMargin = 720;
                                     r.pageSetup.numberAlignment = 2;
                                 }),
        Case<CitationLayout>("citation layout",
                             [](CitationLayout& r) {
                                 // One change goes into each of the two nested records, so the
                                 // outer layout has to carry both.
                                 r.bibliography.fontFace = "Courier";
                                 r.inText.rightDelimiter = ")";
                             }),
        Case<SubjectBibliographyLayout>("subject layout",
                                        [](SubjectBibliographyLayout& r) {
                                            r.subject.textBefore = "- ";
                                            r.subject.termStyle = 6;
                                            r.subject.recordIdStyle = 2;
                                            r.subject.descending = 1;
                                        }),
        Case<AuthorFormatSheet>("author sheet",
                                [](AuthorFormatSheet& r) {
                                    r.authorList.abbreviation.abbreviate = 1;
                                    r.authorList.abbreviation.threshold = 0; // the dialog allows 0
                                    // 32768 is one more than a signed 16-bit number can hold.
                                    r.authorList.abbreviation.listFirstCount = 32768;
                                    r.authorList.emptyAuthor.mode = 2;
                                    r.authorList.repeatedAuthorMode = 1;
                                    r.names.otherInitials = 5;
                                    r.text.multipleFollowing = " (eds.)";
                                }),
        Case<LegacyCitationAuthorFormatSheet>("legacy author sheet",
                                              [](LegacyCitationAuthorFormatSheet& r) {
                                                  r.authorList.subsequent.abbreviate = 1;
                                                  r.authorList.subsequent.text = " et al.";
                                              }),
        Case<DateFormatPage>("dates",
                             [](DateFormatPage& r) {
                                 r.enable = 0;
                                 r.firstComponent = 0;
                                 r.secondSeparator = " ";
                                 r.monthFormat = 4;
                                 r.pad = 1;
                             }),
        Case<PageNumberFormatPage>("page numbers",
                                   [](PageNumberFormatPage& r) {
                                       r.rangePreceding = "pp. ";
                                       r.rangeFormat = 4;
                                   }),
    };
}

TEST(StyleRecords, WriteThenReadGivesAnEqualRecord)
{
    for (const RoundTripCase& c : RoundTripCases()) {
        SCOPED_TRACE(c.name);
        const Bytes changed = c.changedImage();
        // Both sides are images, so the comparison covers what the record writes. A member that is
        // not archived shows up in neither image and needs a check of its own.
        EXPECT_EQ(c.reloadImage(changed), changed);
    }
}

TEST(StyleRecords, DefaultsAndCopies)
{
    EXPECT_EQ(BibliographyLayout().referenceList.order, 0);
    // The citation layout starts its nested reference list at order 2, while the bibliography
    // layout on its own starts at 0.
    EXPECT_EQ(CitationLayout().bibliography.referenceList.order, 2);
    const ReferenceListSettings defaults;
    EXPECT_EQ(defaults.title.GetText(), "Reference List");
    EXPECT_EQ(defaults.numberSuffix.GetText(), ". ");
    // The default number format is a plain run that covers one character.
    EXPECT_EQ(defaults.numberFormat.length, 1);
    EXPECT_TRUE(defaults.numberFormat.IsPlain());
    EXPECT_EQ(SubjectBibliographySettings().textAfter.GetText(), "\r\r");

    ReferenceListSettings changed;
    changed.title = "Literatur";
    // Copy construction and assignment are checked apart, because a record can define them
    // separately and forget a member in just one.
    ReferenceListSettings copy(changed);
    ReferenceListSettings assigned;
    assigned = changed;
    EXPECT_EQ(Image(copy), Image(changed));
    EXPECT_EQ(Image(assigned), Image(changed));
}

TEST(StyleRecords, OlderVersionWordsLeaveLaterMembersAtDefaults)
{
    ReferenceListSettings list;
    // The format is set to italic Arial so that a plain format after loading can come only from
    // the defaults, not from the bytes.
    list.numberFormat = FormatRun(FormatRun::kItalic, 9, "Arial", 1);
    Bytes listBytes = Image(list);
    listBytes[2] = 0; // version word 0: no number format follows
    // The number format takes the last 38 bytes of the image. Cutting them leaves what a version 0
    // archive would hold; left in place, they would be unread bytes at the end.
    listBytes.resize(listBytes.size() - 38);
    const ReferenceListSettings readList = Loaded<ReferenceListSettings>(listBytes);
    EXPECT_TRUE(readList.numberFormat.IsPlain());
    EXPECT_EQ(readList.numberFormat.length, 1);

    // The schema and version words are both 0, followed by four 32-bit margins with the low byte
    // first: 10, 20, 30 and 40. The page number settings are absent, so the last four checks below
    // see defaults.
    const Bytes margins =
        Concat({{0, 0, 0, 0}, {10, 0, 0, 0, 20, 0, 0, 0, 30, 0, 0, 0, 40, 0, 0, 0}});
    const BibliographyPageSetup setup = Loaded<BibliographyPageSetup>(margins);
    EXPECT_EQ(setup.leftMargin, 10);
    EXPECT_EQ(setup.bottomMargin, 40);
    EXPECT_EQ(setup.numberPages, 1);
    EXPECT_EQ(setup.suppressFirstPageNumber, 1);
    EXPECT_EQ(setup.numberLocation, 1);
    EXPECT_EQ(setup.numberAlignment, 1);
}

TEST(StyleRecords, DamagedArchivesRaiseArchiveExceptions)
{
    // Returns the cause of the archive exception that the read throws, or none if it throws
    // nothing, so a read that wrongly succeeds fails the comparison. The exception is caught as an
    // object by reference, not as the pointer that MFC code usually catches and deletes.
    const auto causeOf = [](const std::function<void()>& read) {
        try {
            read();
        } catch (const CArchiveException& e) {
            return e.m_cause;
        }
        return CArchiveException::none;
    };
    Bytes badSchema = Image(InTextCitationSettings{});
    // Byte 0 is the low byte of the schema word, which is 0 in a good image.
    badSchema[0] = 1;
    EXPECT_EQ(causeOf([&] { Loaded<InTextCitationSettings>(badSchema); }),
              CArchiveException::badSchema);

    Bytes nested = Image(CitationLayout{});
    // The outer layout's own schema and version words take bytes 0 to 3, so the embedded record
    // begins at byte 4. Its schema must be checked even though the outer one is right.
    nested[4] = 1; // schema word of the embedded bibliography layout
    EXPECT_EQ(causeOf([&] { Loaded<CitationLayout>(nested); }), CArchiveException::badSchema);

    Bytes options = Image(BibliographyFieldOptions{});
    // The cut keeps 31 bytes: 4 for the two leading words, 24 for six 4-byte values, and the first
    // 3 bytes of the field set. The read therefore runs out inside the set, not at a member
    // boundary.
    options.resize(4 + 6 * 4 + 3); // the field set is cut short
    EXPECT_EQ(causeOf([&] { Loaded<BibliographyFieldOptions>(options); }),
              CArchiveException::endOfFile);
}

TEST(BibliographyFieldOptions, PrintedFields)
{
    BibliographyFieldOptions options;
    FieldSet printed = options.GetPrintedFields();
    // By default fields 1 to 47 print, except 12 and 43 to 45. Slot 0 is not printed, and the loop
    // goes past 45 to cover 46 and 47 as well.
    for (int field = 0; field < 48; ++field) {
        const bool expected =
            field != 0 && field != 12 && field != 43 && field != 44 && field != 45;
        EXPECT_EQ(printed.Contains(field), expected) << field;
    }
    // Field 12 joins the printed fields through shortFormFields alone, before useShortForm is set.
    options.shortFormFields = FieldSet(12);
    EXPECT_TRUE(options.GetPrintedFields().Contains(12));
    options.useShortForm = 1;
    // With useShortForm set, an empty set means that no field prints, rather than falling back to
    // the usual list.
    options.shortFormFields = FieldSet();
    EXPECT_EQ(options.GetPrintedFields().Count(), 0);
}

TEST(FieldFormatRecords, JournalPageNeverStoresItsPathAndReadsOldLayouts)
{
    JournalFormatPage page;
    page.titleCase = 2;
    page.journalListPath = "/lists/Medical.qjl";
    const Bytes image = StoreBytes([&](CArchive& ar) { page.Serialize(ar, kCurrentStyleVersion); });
    // The title case is followed by an empty string in place of the path, so the image is two
    // bytes long whatever path the page holds.
    EXPECT_EQ(image, (Bytes{0x02, 0x00}));

    JournalFormatPage read;
    // In this layout the title case 2 and one more byte are followed by a string of length 4,
    // "abcd". The marker "kept" shows that the string is read past and not put into the path.
    read.journalListPath = "kept";
    LoadBytes(Bytes{0x02, 0x03, 0x04, 'a', 'b', 'c', 'd'},
              [&](CArchive& ar) { read.Serialize(ar, kStyleVersion0400); });
    EXPECT_EQ(read.titleCase, 2);
    EXPECT_EQ(read.journalListPath, "kept");

    // Before 0x0400 a byte precedes the title case.
    EXPECT_EQ(LoadBytes(Bytes{0x02, 0x01, 0x00},
                        [&](CArchive& ar) { read.Serialize(ar, kStyleVersion0300); }),
              0u);
    // The page held 2 from the read before, and the leading byte here is also 2. Getting 1 proves
    // that the second byte was taken.
    EXPECT_EQ(read.titleCase, 1);
}

TEST(FieldFormatRecords, ChoicesOutsideTheirListLoadAsDefaults)
{
    // 5 lies just past the last title case, so it becomes 0.
    EXPECT_EQ(Loaded<TitleFormatPage>({0x05}).titleCase, 0);
    EXPECT_EQ(Loaded<TitleFormatPage>({0x04}).titleCase, 4); // sentence case, held by styles

    // The first three bytes are out of range and become the defaults 1, 0 and 0. The last three,
    // 3, 5 and 2, are accepted, which fixes the limits: initials take 5 but not 6, and upper case
    // takes 2 but not 3.
    AuthorNamesPage names = Loaded<AuthorNamesPage>({0x09, 0x06, 0x03, 0x03, 0x05, 0x02});
    EXPECT_EQ(names.firstNameOrder, 1);
    EXPECT_EQ(names.firstInitials, 0);
    EXPECT_EQ(names.firstUpperCase, 0);
    EXPECT_EQ(names.otherNameOrder, 3);
    EXPECT_EQ(names.otherInitials, 5);
    EXPECT_EQ(names.otherUpperCase, 2);

    DateFormatPage dates;
    dates.monthFormat = 200; // stored as a byte, out of the list
    dates.firstComponent = 4;
    dates.enable = 7; // a flag, not a choice: kept
    const DateFormatPage read = Loaded<DateFormatPage>(Image(dates));
    // The fallback is the default of that choice, not simply 0: month format returns to 3 and
    // first component to 2.
    EXPECT_EQ(read.monthFormat, 3);
    EXPECT_EQ(read.firstComponent, 2);
    EXPECT_EQ(read.enable, 7);

    PageNumberFormatPage pages;
    // 4 survives the round trip above, so 5 is the first value past the list.
    pages.rangeFormat = 5;
    EXPECT_EQ(Loaded<PageNumberFormatPage>(Image(pages)).rangeFormat, 0);
}

} // namespace
} // namespace qx
