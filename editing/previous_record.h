// Insert Previous Field and Insert Previous Record: text of the record the user worked on
// before is appended to this record's fields, author fields joined with "//", keywords with
// "/ ", any other field with nothing between.
#pragma once

#include <string_view>

namespace qx {

class CStyledString;
class DBRecord;

// The separator between two texts of a field ("//", "/ " or none).
std::string_view PreviousFieldSeparator(int field);

// Appends field `field` of `previous` to the same field of `record` (nothing when the
// previous one is empty). With `wholeRecord` every field is appended and `record` takes the
// workform of `previous`. Answers false, changing nothing, when a field would pass
// kMaxFieldLength.
bool AppendFromPreviousRecord(DBRecord& record, const DBRecord& previous, bool wholeRecord,
                              int field);

} // namespace qx
