// The key parts of sorted record lists: what one sort key contributes to a record's item.
// Each builder writes at most `room` bytes counting the part's NUL (the returned text is
// without it), so no item grows beyond its room. Parts are part of the file format of the
// sort indexes.
//
//   record ID   digits only (or empty): "0"s put in front up to 20 characters, not collated;
//               any other ID as a title
//   authors     author key text (below), collated
//   dates       8 upper-case hex digits of the packed start date, 8 more for the end of a
//               range; a date without a year as a title
//   call number the call-number key, not collated
//   workform    its name as a title
//   others      title key text, collated
//
// Collated parts are CLanguageSort::MakeSortKey without the case level, of text flattened into
// 128 bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qx {

class CLanguageSort;
class CStyledString;
class DBRecord;
class StopWordList;

inline constexpr size_t kSortFlattenSize = 128;
inline constexpr size_t kRecordIdDigits = 20;

struct SortKeyContext {
    const CLanguageSort& sort;
    const StopWordList& authorStops;
    const StopWordList& genericStops;
    bool firstAuthorOnly = false;
    bool lastNameOnly = false;
    bool yearOnly = false;
};

// The field a sort or duplicate key code stands for in this record: 0 the record ID, a field
// 1-45 itself, 252 the workform; a role (255 authors, 254 titles, 253 dates, 250 author or
// title) the first non-empty field of its list, else the list's first field.
int ResolveRecordField(const DBRecord& record, int code);

// Authors one by one (separated by 0x01), each author's words joined by blanks, a leading stop
// word dropped; first author only, last names only (up to the first word followed by a comma)
// by the options.
std::string MakeAuthorSortPart(const CStyledString& text, size_t room,
                               const SortKeyContext& context);
// The words joined by blanks, a leading generic stop word dropped.
std::string MakeTitleSortPart(const CStyledString& text, size_t room,
                              const SortKeyContext& context);
std::string MakeRecordIdSortPart(const CStyledString& id, size_t room,
                                 const SortKeyContext& context);
std::string MakeDateSortPart(const CStyledString& text, size_t room, const SortKeyContext& context);
std::string MakeCallNumberSortPart(std::string_view text, size_t room);

// The part of a resolved field of a record.
std::string MakeRecordSortPart(const DBRecord& record, int field, size_t room,
                               const SortKeyContext& context, const std::string& workformName);

// The part of a typed search text under an unresolved key code (0 record ID; 1, 7, 16, 30,
// 250, 255 authors; 12, 20, 21, 253 dates; 44 call number; anything else a title).
std::string MakeSearchSortPart(int code, std::string_view text, size_t room,
                               const SortKeyContext& context);

} // namespace qx
