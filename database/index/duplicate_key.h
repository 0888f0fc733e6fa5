// The duplicate key: a short text built from the fields the DuplicateOptions name, cut down
// to the letters and digits that matter. Two records with equal keys are duplicates.
//
// Each field value v is reduced to its share s = min(256 / n, 63) of the key (n the fields
// used, at most 10): a longer value keeps three slices of s / 3 bytes, its start, the part
// from length / 2 - s / 6 and its end. Values are separated by 0x01. The key is at most
// kMaxDuplicateKey bytes (it is stored with a NUL in a 256-byte field).
#pragma once

#include <string>
#include <string_view>

#include "database/index/duplicate_options.h"

namespace qx {

class StopWordList;

inline constexpr size_t kMaxDuplicateKey = 255;
inline constexpr int kMaxDuplicateKeyFields = 10;

// What a key needs of a record.
class DuplicateKeySource {
public:
    virtual ~DuplicateKeySource() = default;
    // The field a code stands for (255 authors, 254 titles, 253 dates resolve to the
    // record's field in that role; 1-45 are themselves); 0 when none.
    virtual int ResolveFieldRole(int code) const = 0;
    // The text of field 1-45.
    virtual std::string_view FieldText(int field) const = 0;
};

struct DuplicateStopLists {
    const StopWordList& author;
    const StopWordList& generic;
};

// The value one field contributes before it is reduced to its share; never longer than
// `text`. Authors (fields 1, 7, 16, 30), dates (12, 20, 21) and the call number (44) have
// their own rules; every other field gives its words run together, a leading generic stop
// word dropped. Letters come out folded (LetterFoldTable).
std::string DuplicateFieldValue(int field, std::string_view text, const DuplicateOptions& options,
                                const DuplicateStopLists& stops);

// The key of a record; empty when the options have no fields (detection off).
std::string MakeDuplicateKey(const DuplicateOptions& options, const DuplicateKeySource& record,
                             const DuplicateStopLists& stops);

} // namespace qx
