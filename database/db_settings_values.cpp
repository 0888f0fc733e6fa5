/*
 * Checks record ID numbering, copies the default database settings between the settings table and
 * a plain struct, and translates list positions of the sort and duplicate pages to stored key
 * codes and back. FromSettings and Store mirror each other, so a value added to one needs its line
 * in the other. The code translations also come in pairs that share the constants and the table
 * below, which keeps both directions in step when a list changes.
 */
#include "database/db_settings_values.h"

#include "database/index/sort_order_setting.h"
#include "foundation/settings_table.h"
#include "resources/strings_database_document.h"

namespace qx {

namespace {

constexpr int kFirstFieldPosition = 7; // key combo positions 7 and above are fields 1-45
constexpr int kFirstFieldEntry = 3;    // duplicate entries 3 and above are fields 1-45
constexpr int kLastField = 45;

struct PseudoKey {
    int position;
    uint8_t code;
};
// Both sort key conversions search this table before they try the field range, so a code or
// position listed here wins over a field.
constexpr PseudoKey kPseudoKeys[] = {
    {0, kSortKeyNone}, {1, kSortKeyAuthor},   {2, kSortKeyAuthorTitle}, {3, kSortKeyTitle},
    {4, kSortKeyDate}, {5, kSortKeyRecordId}, {6, kSortKeyWorkform},
};

} // namespace

NumberingCheck CheckNumbering(int64_t start, int64_t increment, int64_t recordCount)
{
    // The increment is tested first, so when both values are bad the caller hears about the
    // increment.
    if (increment < kMinRecordIdIncrement || increment > kMaxRecordIdIncrement)
        return NumberingCheck::badIncrement;
    if (start < 0 || start > kMaxRecordIdNumber)
        return NumberingCheck::badStart;
    // At most 2^31 records and 10,000 per step: the product stays far inside 64 bits.
    const int64_t steps = recordCount > 1 ? recordCount - 1 : 0;
    // Starting at 2147483640 with increment 10, one record fits, but a second would get 2147483650
    // and the check answers overflow. With no records or one, only the start counts.
    if (start + increment * steps > kMaxRecordIdNumber)
        return NumberingCheck::overflow;
    return NumberingCheck::ok;
}

unsigned NumberingCheckMessage(NumberingCheck check)
{
    switch (check) {
    case NumberingCheck::badIncrement:
        return IDS_BAD_RECORD_ID_INCREMENT;
    case NumberingCheck::badStart:
        return IDS_BAD_STARTING_RECORD_ID;
    case NumberingCheck::overflow:
        return IDS_RENUMBER_OVERFLOW;
    case NumberingCheck::ok:
        break;
    }
    return 0;
}

DefaultDatabaseSettings DefaultDatabaseSettings::FromSettings()
{
    DefaultDatabaseSettings values;
    values.startingRecordId = settings::StartingRecordId.Get();
    values.recordIdIncrement = settings::RecordIdIncrement.Get();
    values.duplicates.options = settings::DuplicateDetection.Get();
    // Any nonzero stored number reads as true; Store writes it back as 1.
    values.duplicates.discardWhenImporting = settings::DiscardDuplicates.Get() != 0;
    values.duplicates.warnWhenSaving = settings::WarnDuplicates.Get() != 0;
    values.customSort = settings::CustomSort.Get();
    values.authorStops = settings::AuthorStopList.Get();
    values.genericStops = settings::GenericStopList.Get();
    values.languageId = settings::LanguageSortId.Get();
    return values;
}

void DefaultDatabaseSettings::Store() const
{
    // The items write only what changed.
    settings::StartingRecordId.Set(static_cast<int>(startingRecordId));
    settings::RecordIdIncrement.Set(static_cast<int>(recordIdIncrement));
    settings::DuplicateDetection.Set(duplicates.options);
    settings::DiscardDuplicates.Set(duplicates.discardWhenImporting ? 1 : 0);
    settings::WarnDuplicates.Set(duplicates.warnWhenSaving ? 1 : 0);
    settings::CustomSort.Set(customSort);
    settings::AuthorStopList.Set(authorStops);
    settings::GenericStopList.Set(genericStops);
    settings::LanguageSortId.Set(languageId);
}

bool StringArraysEqual(const StopWordList& a, const StopWordList& b)
{
    return a.Words() == b.Words();
}

uint8_t SortKeyPositionToCode(int position)
{
    for (const PseudoKey& key : kPseudoKeys)
        if (key.position == position)
            return key.code;
    // Position 7 gives field 1 and position 51 gives field 45; 52 and above, like negative
    // positions, fall through to None.
    if (position >= kFirstFieldPosition && position < kFirstFieldPosition + kLastField)
        return static_cast<uint8_t>(position - kFirstFieldPosition + 1);
    return kSortKeyNone;
}

int SortKeyCodeToPosition(uint8_t code)
{
    for (const PseudoKey& key : kPseudoKeys)
        if (key.code == code)
            return key.position;
    if (code >= 1 && code <= kLastField)
        return code + kFirstFieldPosition - 1;
    return 0; // a damaged code shows as None rather than past the end of the list
}

uint8_t DuplicateEntryToCode(int entry)
{
    // The first three entries count down from the author code: entry 2 gives 255 - 2 = 253, dates.
    // Entry 3 then starts the fields at 1.
    if (entry >= 0 && entry < kFirstFieldEntry)
        return static_cast<uint8_t>(kSortKeyAuthor - entry);
    return static_cast<uint8_t>(entry - kFirstFieldEntry + 1);
}

int DuplicateCodeToEntry(uint8_t code)
{
    // Relies on the date code being the lowest of the three special codes: 254 gives entry 1,
    // titles.
    if (code >= kSortKeyDate)
        return kSortKeyAuthor - code;
    if (code >= 1 && code <= kLastField)
        return code + kFirstFieldEntry - 1;
    // Zero could not mark a missing entry, since it is the authors' entry.
    return -1;
}

} // namespace qx
