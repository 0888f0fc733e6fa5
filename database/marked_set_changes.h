// Changes of a database document's marked set made by the commands outside the document (the
// record lists, a bibliography run). Each goes through the document's one marking operation,
// DocumentRecords::ToggleMarks, so that every open list gets kHintMarkedSetChanged and shows the
// new marks.
#pragma once

namespace qx {

class DBDocument;
class RecordSet;

// The members of `records` become marked; the other marks stay.
void MarkRecords(DBDocument& doc, const RecordSet& records);
// The members of `records` are unmarked; the other marks stay.
void UnmarkRecords(DBDocument& doc, const RecordSet& records);
// The marked set becomes exactly `records`.
void ReplaceMarkedSet(DBDocument& doc, const RecordSet& records);

} // namespace qx
