// Which field rows a record edit window shows and what they say. The window builds its rows
// from these rules; they hold no window state, so they are tested without a display.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qx {

class DBRecord;
class WorkformDefinitionBase;

// Every field holds at most this many characters.
inline constexpr int kMaxFieldLength = 32000;
inline constexpr int kReprintField = 12;
inline constexpr int kUrlField = 38;

enum class FieldKind { Author, Title, Journal, Keywords, Other };
// Authors 1, 7, 16, 30; titles 4, 9, 11, 32; journal 10; keywords 45.
FieldKind GetFieldKind(int field);
// Author, title, journal and keyword fields have a term list button.
bool HasListButton(int field);

// The fields (1-45, ascending) that get a row: a field with text always; a field the workform
// uses when empty fields are shown or the record is new.
std::vector<int> WantedFieldRows(const DBRecord& record, const WorkformDefinitionBase& workform,
                                 bool showEmptyFields);

// "Title, Analytic (04):" with field numbers, "Title, Analytic:" without.
std::string FieldRowLabel(std::string_view label, int field, bool showFieldNumbers);

// Field 12 is shown as the reprint status row when the workform names it as the built-in
// definition does.
bool IsReprintMode(const WorkformDefinitionBase& workform);

// The title of a record's window: the record's own title ("refs:Edit Record"), and for a stored
// record with a record ID, " #" and that ID, so windows on different records read apart.
std::string RecordWindowTitle(const DBRecord& record);

// Whether a text of `insertLength` characters may replace `selectionLength` characters of a
// field of `fieldLength` characters without passing kMaxFieldLength.
bool FitsFieldLimit(int fieldLength, int selectionLength, int insertLength);

} // namespace qx
