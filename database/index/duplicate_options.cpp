/*
 * Makes, copies, compares and archives the choice of fields behind a duplicate key, and defines
 * the setting that carries it. Only the codes before the count have meaning, so copying, comparing
 * and storing go through CodesInUse and ignore the bytes behind them. Loading fills a second
 * object and takes it over as the last step.
 */
#include "database/index/duplicate_options.h"

#include <algorithm>

#include "database/index/sort_order.h"
#include "platform/archive.h"

namespace qx {

DuplicateOptions DuplicateOptions::Default()
{
    DuplicateOptions options;
    options.fieldCount = 3;
    options.fieldCodes[0] = kSortKeyAuthor;
    options.fieldCodes[1] = kSortKeyTitle;
    options.fieldCodes[2] = kSortKeyDate;
    return options;
}

namespace {
// -1 gives 0 and 60 gives 48: fieldCount is a public signed member, and unclamped it could send
// the callers past the end of fieldCodes.
size_t CodesInUse(int32_t count)
{
    return static_cast<size_t>(std::clamp(count, 0, kMaxDuplicateFields));
}
} // namespace

void DuplicateOptions::Assign(const DuplicateOptions& other)
{
    fieldCount = other.fieldCount;
    std::copy_n(other.fieldCodes.begin(), CodesInUse(other.fieldCount), fieldCodes.begin());
    lastNameOnly = other.lastNameOnly;
    yearOnly = other.yearOnly;
}

bool DuplicateOptions::IsDifferent(const DuplicateOptions& other) const
{
    if (fieldCount != other.fieldCount || lastNameOnly != other.lastNameOnly ||
        yearOnly != other.yearOnly)
        return true;
    // The counts are equal by now, so one n bounds both arrays.
    const size_t n = CodesInUse(fieldCount);
    return !std::equal(fieldCodes.begin(), fieldCodes.begin() + n, other.fieldCodes.begin());
}

void DuplicateOptions::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // The clamped n is stored, not fieldCount, so the count matches the number of code bytes
        // that follow.
        const size_t n = CodesInUse(fieldCount);
        ar << static_cast<uint32_t>(n);
        ar.Write(fieldCodes.data(), n);
        ar << static_cast<uint32_t>(lastNameOnly) << static_cast<uint32_t>(yearOnly);
        return;
    }
    uint32_t count = 0;
    ar >> count;
    // The codes live in a fixed array of 48; a larger count cannot come from a sound file.
    if (count > static_cast<uint32_t>(kMaxDuplicateFields))
        ar.ThrowException(CArchiveException::badIndex);
    // An exception from any read below leaves *this as it was.
    DuplicateOptions loaded;
    loaded.fieldCount = static_cast<int32_t>(count);
    ar.ReadExact(loaded.fieldCodes.data(), count);
    uint32_t lastName = 0, year = 0;
    ar >> lastName >> year;
    loaded.lastNameOnly = static_cast<int32_t>(lastName);
    loaded.yearOnly = static_cast<int32_t>(year);
    *this = loaded;
}

namespace settings {
CProfileDuplicateOptions DuplicateDetection("Database Settings", "Duplicate Detection",
                                            [] { return DuplicateOptions::Default(); });
} // namespace settings

} // namespace qx
