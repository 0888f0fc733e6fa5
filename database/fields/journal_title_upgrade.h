// The journal title upgrade: earlier versions kept journal titles in field 9 with other
// titles; this version keeps them in field 10. When records of an earlier database are
// copied into a new one (conversion, Rebuild Database) and when records are imported, each
// record's journal title moves to its new field. For the built-in workforms the move follows
// from the current definitions; for user-defined workforms that still use field 9 the user
// decides once per workform ("Update Journal Title Fields", update_journal_titles_dlg_ui.h),
// the choice is remembered in the settings section "User-Defined Workform Remap" (value name
// = the id as an unsigned decimal number, value 0 or 1), and chosen workforms are rewritten so
// that their field 9 becomes field 10.
//
// Order of use by a database copy asked to upgrade journal titles: CollectWorkformRemap; if
// the map is not empty: LoadWorkformRemapChoices, the dialog (Cancel abandons the copy),
// SaveWorkformRemapChoices, RemapWorkformDefinitions; then MoveJournalTitleFields with the map
// for every record before it is stored. Import passes no map. Main thread only.
#pragma once

#include "resources/strings_journal_titles.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qx {

class CWorkformDoc;
class DBRecord;
class WorkformList;

inline constexpr const char* kWorkformRemapSection = "User-Defined Workform Remap";

// Workform id -> choice (1: move field 9 to field 10, 0: leave it); only the user-defined
// workforms offered to the user.
using WorkformRemapMap = std::map<int16_t, int32_t>;

// Moves the record's journal title in memory (the caller saves the record): for workform 8
// when it uses field 7 and not 11, field 10 is appended to field 7 and emptied; then, when the
// workform uses field 10 and not 9 or the map holds a non-zero choice for it, field 9 is
// appended to field 10 and emptied. Text and format runs move together (runs of equal format
// merge at the seam); no separator is added, and the target's own text stays in front.
void MoveJournalTitleFields(DBRecord& record, const WorkformRemapMap* map,
                            const WorkformList& workforms);

// Fills the map with the user-defined workforms to offer, in list order: not the built-in
// ids 0-25 nor 17762 or 21426; a workform whose choice is remembered as non-zero, or that uses
// field 9 and not field 10, enters with choice 0 (an id already in the map is set to 0).
void CollectWorkformRemap(WorkformRemapMap& map, const WorkformList& workforms);

// The remembered choice of a workform (0 when none is stored).
int32_t IsWorkformRemapChosen(int16_t id);
// Every entry takes its remembered choice.
void LoadWorkformRemapChoices(WorkformRemapMap& map);
// Every entry is remembered.
void SaveWorkformRemapChoices(const WorkformRemapMap& map);

// Rewrites every chosen workform that is known, has a file and lacks field 10: its field 10
// label becomes a copy of its field 9 label, field 9 leaves its field set and field 10 joins
// it, and it is saved under the same path (which updates the workform list). The field 9 label
// stays in the document. Answers the names of chosen workforms whose file could not be opened
// or saved; their records are still moved, so the caller tells the user
// (ReportWorkformsNotUpdated).
std::vector<std::string> RemapWorkformDefinitions(const WorkformRemapMap& map,
                                                  WorkformList& workforms);
// Message IDS_WORKFORMS_NOT_UPDATED naming them; nothing when the list is empty.
void ReportWorkformsNotUpdated(const std::vector<std::string>& names);

} // namespace qx
