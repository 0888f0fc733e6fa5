// DuplicateOptions: which fields make up a record's duplicate key, and two options. Stored
// with each database and as the "Duplicate Detection" setting; changing them means the
// duplicate index has to be rebuilt.
//
// Archive form (Serialize), little-endian:
//
// | size   | content                                                     |
// |--------|-------------------------------------------------------------|
// | 4      | field count n (0 switches duplicate detection off)          |
// | n      | field codes: 255 authors, 254 titles, 253 dates, or 1-45    |
// | 4      | last-name-only flag                                         |
// | 4      | year-only flag                                              |
//
// A loaded field count above kMaxDuplicateFields cannot be held and is damage (bad index).
#pragma once

#include <array>
#include <cstdint>

#include "foundation/profile_items.h"

namespace qx {

class CArchive;

inline constexpr int kMaxDuplicateFields = 48;

class DuplicateOptions {
public:
    // No fields (detection off), both flags 0.
    DuplicateOptions() = default;

    // The setting's default: authors, titles, dates; both flags 0.
    static DuplicateOptions Default();

    // Copies the field count, the codes in use and both flags.
    void Assign(const DuplicateOptions& other);
    // True when the counts, a code in use or either flag differ.
    bool IsDifferent(const DuplicateOptions& other) const;
    // Throws CArchiveException(badIndex) when a loaded field count exceeds 48; the object is
    // then unchanged.
    void Serialize(CArchive& ar);

    int32_t fieldCount = 0;
    std::array<uint8_t, kMaxDuplicateFields> fieldCodes{};
    int32_t lastNameOnly = 0; // author values keep each author's last name only
    int32_t yearOnly = 0;     // date values keep the year and its letter only
};

using CProfileDuplicateOptions = CProfileObject<DuplicateOptions>;

namespace settings {
// "Database Settings" / "Duplicate Detection"; default: DuplicateOptions::Default().
extern CProfileDuplicateOptions DuplicateDetection;
} // namespace settings

} // namespace qx
