/*
 * Archives the three kinds of format set, storing and loading through the same calls, so the order
 * of calls is the byte layout and moving one changes the format. Each Serialize at the end of the
 * file runs the shared helpers in turn: template, authors, titles and journal, then dates,
 * keywords and pages. Bibliography and citation sets finish with an optional tail, whose later
 * options sit in tagged, length-prefixed records. An alternate held in such a record goes back
 * through BibliographyEntryFormat::Serialize, inside a block of its own.
 */
#include "styles/records/format_sets.h"

#include <algorithm>
#include <vector>

#include "platform/file.h"

namespace qx {
namespace {

constexpr std::int32_t kHeadlineCase = 3;
constexpr int kCitationOrders = 4;

// Caption string ids of the legacy format's title and date pages.
constexpr std::int32_t kFirstTitleCaption = 5314;
// The ids run on in page order: the title pages get 5314 to 5317, the date pages 5159 to 5161.
constexpr std::int32_t kFirstDateCaption = 5159;

template <class Formats>
void SerializeTitlesAndJournal(CArchive& ar, StyleVersion version, Formats& formats)
{
    // Only loading takes the short form. Storing writes all four title pages whatever the version.
    if (ar.IsLoading() && version < kStyleVersion0400) {
        // Before 0x0400 the journal page governed field 9, which had no title page.
        for (std::size_t i : {0u, 2u, 3u})
            formats.titles[i].Serialize(ar);
        formats.journal.Serialize(ar, version);
        // Has to follow the journal page's Serialize, which supplies the value. The rest of field
        // 9's title page stays as it was before loading.
        formats.TitleFormat(9).titleCase = formats.journal.titleCase;
        return;
    }
    for (TitleFormatPage& title : formats.titles)
        title.Serialize(ar);
    formats.journal.Serialize(ar, version);
}

template <class Formats> void SerializeAuthors(CArchive& ar, Formats& formats)
{
    for (auto& sheet : formats.authors)
        sheet.Serialize(ar);
}

template <class Formats> void SerializeDatesKeywordsPages(CArchive& ar, Formats& formats)
{
    for (DateFormatPage& date : formats.dates)
        date.Serialize(ar);
    formats.keywords.Serialize(ar);
    formats.pageNumbers.Serialize(ar);
}

constexpr char kTailMarker[4] = {'Q', 'X', 'T', '1'};
// The version written: 4 when the set has a tagged record, else 3, so that a set without one
// keeps the bytes it had before records were added.
constexpr std::int32_t kTailVersion = 4;
constexpr std::int32_t kTailVersionWithoutRecords = 3;

// Tagged records of the tail from version 4. A reader skips a tag it does not know, and reads
// a record of a later form as far as it knows it.
enum TailRecordTag : std::uint16_t {
    kDatesRecord = 1,
    kReplacementsRecord = 2,
    kVolumesRecord = 3,
    kAlternatesRecord = 4,
};

// A replacement takes at least its field byte and two empty styled strings.
constexpr std::uint64_t kSmallestReplacement = 3;

// Tells SerializeTail whether a tail is needed even without records. When this and HasTailRecords
// are both false, no tail is written at all.
template <class Formats> bool TailHasVersion3Values(const Formats& formats)
{
    for (const auto& sheet : formats.authors) {
        if (sheet.authorList.abbreviation.lastNameAfterText)
            return true;
    }
    for (const DateFormatPage& date : formats.dates) {
        if (!date.noDateText.IsEmpty() || date.onlyWithoutPublicationDate || date.monthPeriods ||
            date.HasLaterAppearanceFormat())
            return true;
    }
    return formats.pageNumbers.articleNumberOwnText || !formats.doiPreceding.IsEmpty() ||
           formats.omitPublisherSameAsAuthor || !formats.pageNumbers.rangeDash.IsEmpty();
}

template <class Formats> bool HasDatesRecord(const Formats& formats)
{
    for (const DateFormatPage& date : formats.dates) {
        if (date.HasDateRecordValues())
            return true;
    }
    return false;
}

template <class Formats> bool HasAlternates(const Formats& formats)
{
    // Only BibliographyEntryFormat has the member. For the citation sets the branch is dropped at
    // compile time, which lets one tail template serve both.
    if constexpr (requires { formats.alternates; })
        return !formats.alternates.empty();
    return false;
}

// Also decides the tail version, so its four tests must match those that SerializeTailRecords
// makes before storing each record.
template <class Formats> bool HasTailRecords(const Formats& formats)
{
    return HasDatesRecord(formats) || !formats.replacements.empty() ||
           formats.volumes.HasVolumeValues() || HasAlternates(formats);
}

// A block of bytes behind a dword length, archived by `serialize` through an archive of its
// own, so that what it holds can never read past its end.
template <class Serialize> void ArchiveBlock(CArchive& ar, Serialize serialize)
{
    if (ar.IsStoring()) {
        // The length goes ahead of the bytes but is known only after serializing, hence the detour
        // through memory.
        CMemFile file;
        CArchive block(&file, CArchive::store);
        serialize(block);
        // Closed before Detach, so that bytes still buffered in the archive reach the file first.
        block.Close();
        const std::vector<std::uint8_t> bytes = file.Detach();
        ar << static_cast<std::uint32_t>(bytes.size());
        ar.Write(bytes.data(), bytes.size());
        return;
    }
    std::uint32_t length = 0;
    ar >> length;
    // Checked before the vector is sized, so that a damaged length is held against the bytes left
    // instead of becoming a huge allocation.
    ar.RequireBytes(length);
    std::vector<std::uint8_t> bytes(length);
    ar.ReadExact(bytes.data(), bytes.size());
    CMemFile file(std::move(bytes));
    CArchive block(&file, CArchive::load);
    // The outer archive already stands behind the block, so whatever `serialize` leaves unread is
    // skipped. If it reads 12 bytes of a 20-byte block, the other 8 are dropped and the next
    // record still starts in the right place.
    serialize(block);
    block.Close();
}

void SerializeAlternates(CArchive& ar, std::vector<AlternateEntryFormat>& alternates,
                         StyleVersion version)
{
    std::int32_t count = static_cast<std::int32_t>(alternates.size());
    ArchiveWord(ar, count);
    if (ar.IsLoading()) {
        // Each alternate takes at least its dword length, so a count of 100 needs 400 bytes. The
        // product is formed in 64 bits so that it cannot wrap.
        ar.RequireBytes(static_cast<std::uint64_t>(count) * sizeof(std::uint32_t));
        alternates.assign(static_cast<std::size_t>(count), AlternateEntryFormat());
    }
    for (AlternateEntryFormat& alternate : alternates) {
        // The block is what ends an alternate: its tail reads records until no bytes are left, and
        // would otherwise run into the next alternate.
        ArchiveBlock(ar, [&alternate, version](CArchive& block) {
            std::int32_t conditions = static_cast<std::int32_t>(alternate.conditions.size());
            ArchiveByte(block, conditions);
            if (block.IsLoading()) {
                // Two bytes per condition, field and test, so three conditions need six.
                block.RequireBytes(static_cast<std::uint64_t>(conditions) * 2);
                alternate.conditions.assign(static_cast<std::size_t>(conditions), FieldCondition());
            }
            for (FieldCondition& condition : alternate.conditions) {
                ArchiveByte(block, condition.field);
                ArchiveChoice(block, condition.test, 3, FieldCondition::kFilled);
            }
            // One level only: an alternate's own alternates would never be chosen.
            alternate.format.alternates.clear();
            // Leads back into SerializeTail for the nested set. The clear before it keeps
            // alternates out of the bytes stored, and the one after it drops any that were loaded.
            alternate.format.Serialize(block, version);
            alternate.format.alternates.clear();
        });
    }
}

template <class Formats>
void SerializeTailRecords(CArchive& ar, Formats& formats, StyleVersion version)
{
    // The four lambdas each archive the content of one record in either direction. Tag and length
    // are left to the code that calls them.
    const auto dates = [&formats](CArchive& record) {
        for (DateFormatPage& date : formats.dates)
            date.SerializeDateRecord(record);
    };
    const auto replacements = [&formats](CArchive& record) {
        std::int32_t count = static_cast<std::int32_t>(formats.replacements.size());
        ArchiveWord(record, count);
        if (record.IsLoading()) {
            // A count of 10 is accepted only if at least 30 bytes remain in the record.
            record.RequireBytes(static_cast<std::uint64_t>(count) * kSmallestReplacement);
            formats.replacements.assign(static_cast<std::size_t>(count), TextReplacement());
        }
        for (TextReplacement& replacement : formats.replacements)
            replacement.Serialize(record);
    };
    const auto volumes = [&formats](CArchive& record) {
        formats.volumes.SerializeVolumesRecord(record);
    };
    // For a set without alternates this does nothing, so such a record in its tail is passed over
    // like one with an unknown tag.
    const auto alternates = [&formats, version](CArchive& record) {
        if constexpr (requires { formats.alternates; })
            SerializeAlternates(record, formats.alternates, version);
    };
    if (ar.IsStoring()) {
        const auto store = [&ar](TailRecordTag tag, const auto& serialize) {
            ar << static_cast<std::uint16_t>(tag);
            ArchiveBlock(ar, serialize);
        };
        if (HasDatesRecord(formats))
            store(kDatesRecord, dates);
        if (!formats.replacements.empty())
            store(kReplacementsRecord, replacements);
        if (formats.volumes.HasVolumeValues())
            store(kVolumesRecord, volumes);
        if (HasAlternates(formats))
            store(kAlternatesRecord, alternates);
        return;
    }
    // Records have no count or end mark, so they run to the end of the archive and nothing may
    // follow them there. They are accepted in any sequence, and a tag that is absent leaves its
    // members untouched.
    while (ar.BytesLeft() > 0) {
        std::uint16_t tag = 0;
        ar >> tag;
        ArchiveBlock(ar, [&](CArchive& record) {
            if (tag == kDatesRecord)
                dates(record);
            else if (tag == kReplacementsRecord)
                replacements(record);
            else if (tag == kVolumesRecord)
                volumes(record);
            else if (tag == kAlternatesRecord)
                alternates(record);
        });
    }
}

// The options of the set's tail (format_sets.h); nothing when storing defaults, nothing read
// when the archive holds no tail.
template <class Formats>
void SerializeTail(CArchive& ar, Formats& formats, StyleVersion styleVersion)
{
    std::int32_t version = kTailVersion;
    if (ar.IsStoring()) {
        // A set with only a page range dash gets a version 3 tail; adding one replacement makes it
        // version 4.
        const bool records = HasTailRecords(formats);
        if (!records && !TailHasVersion3Values(formats))
            return;
        ar.Write(kTailMarker, sizeof kTailMarker);
        version = records ? kTailVersion : kTailVersionWithoutRecords;
    } else {
        if (ar.BytesLeft() < sizeof kTailMarker)
            return;
        char marker[sizeof kTailMarker];
        ar.ReadExact(marker, sizeof marker);
        // On a mismatch the four bytes have already been consumed and are not put back.
        if (!std::equal(marker, marker + sizeof marker, kTailMarker))
            return;
    }
    // Loading replaces the initial value with the version found, which governs the early returns
    // below.
    ArchiveWord(ar, version);
    for (auto& sheet : formats.authors)
        ArchiveByte(ar, sheet.authorList.abbreviation.lastNameAfterText);
    ArchiveByte(ar, formats.pageNumbers.articleNumberOwnText);
    ArchiveStyled(ar, formats.pageNumbers.articleNumberPreceding);
    ArchiveStyled(ar, formats.doiPreceding);
    ArchiveByte(ar, formats.omitPublisherSameAsAuthor);
    // Storing never stops here, since it writes version 3 or 4. When loading, members beyond this
    // point keep the values they had.
    if (ar.IsLoading() && (version < 2 || ar.BytesLeft() == 0))
        return;
    for (DateFormatPage& date : formats.dates) {
        ArchiveStyled(ar, date.noDateText);
        ArchiveByte(ar, date.onlyWithoutPublicationDate);
        ArchiveByte(ar, date.monthPeriods);
    }
    ArchiveStyled(ar, formats.pageNumbers.rangeDash);
    if (ar.IsLoading() && (version < 3 || ar.BytesLeft() == 0))
        return;
    for (DateFormatPage& date : formats.dates)
        date.SerializeLaterAppearance(ar);
    // Not limited to loading, unlike the two checks above: a version 3 tail being stored must end
    // here too.
    if (version < 4)
        return;
    SerializeTailRecords(ar, formats, styleVersion);
}

} // namespace

void BibliographyEntryFormat::Serialize(CArchive& ar, StyleVersion version)
{
    ArchiveStyled(ar, templateText);
    SerializeAuthors(ar, *this);
    SerializeTitlesAndJournal(ar, version, *this);
    SerializeDatesKeywordsPages(ar, *this);
    // Comes last because an absent tail is recognized by how few bytes are left or by the marker
    // not matching.
    SerializeTail(ar, *this, version);
}

CitationFormat::CitationFormat()
{
    TitleFormat(9).titleCase = kHeadlineCase;
}

void CitationFormat::Serialize(CArchive& ar, StyleVersion version)
{
    ArchiveStyled(ar, templateText);
    SerializeAuthors(ar, *this);
    // Reads all four title pages for every version; the short form from before 0x0400 is not
    // handled here.
    for (TitleFormatPage& title : titles)
        title.Serialize(ar);
    journal.Serialize(ar, version);
    SerializeDatesKeywordsPages(ar, *this);
    SerializeTail(ar, *this, version);
}

LegacyCitationFormat::LegacyCitationFormat()
    : leftDelimiter("("), rightDelimiter(")"), citationSeparator(";"), rangeSeparator("-")
{
    // Field 9 is the second title page, titles[1]. Loading a file older than 0x0400 overwrites
    // this with the journal page's title case.
    TitleFormat(9).titleCase = kHeadlineCase;
    for (std::size_t i = 0; i < titles.size(); ++i)
        titles[i].captionStringId = kFirstTitleCaption + static_cast<std::int32_t>(i);
    for (std::size_t i = 0; i < dates.size(); ++i)
        dates[i].captionStringId = kFirstDateCaption + static_cast<std::int32_t>(i);
}

void LegacyCitationFormat::Serialize(CArchive& ar, StyleVersion version)
{
    ArchiveStyled(ar, templateText);
    ArchiveStyled(ar, leftDelimiter);
    ArchiveStyled(ar, rightDelimiter);
    ArchiveStyled(ar, citationSeparator);
    ArchiveByte(ar, useNumberRanges);
    ArchiveStyled(ar, rangeSeparator);
    // The bound differs from the one for title pages: a file of exactly 0x0400 has field 9's title
    // page but no sort order, and citationSortOrder then keeps its value, 0 in a new object.
    if (ar.IsStoring() || version > kStyleVersion0400)
        ArchiveChoice(ar, citationSortOrder, kCitationOrders, 0);
    SerializeAuthors(ar, *this);
    SerializeTitlesAndJournal(ar, version, *this);
    // No tail follows, so replacements, volumes and the other tail options are not archived for
    // this set.
    SerializeDatesKeywordsPages(ar, *this);
}

} // namespace qx
