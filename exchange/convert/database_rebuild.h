// Rebuild Database and the conversion of family-format databases of earlier versions: the
// database at a path is copied record by record into a new database file the user names.
// The source is read through DatabaseHeaderReader (any version below 0x8000, opened read-only
// and exclusive, never written); the new database is an ordinary current one, created empty
// and filled through the record store, so every index is built as records arrive.
//
// Copied, in this order: title and comment (only when both are empty in the new database),
// the author and generic stop lists, the collation language (the stored collation version
// becomes the new database's own), the record-ID starting number and increment, the
// duplicate options, the custom sort; then the records, each keeping its record number,
// workform, times, record ID and fields; then the groups by name with their members.
//
// The record walk salvages what it can: a record that cannot be read (a damaged page or
// chunk) is skipped and the walk goes on with the next readable one. It ends at Stop, at the
// end of the tree, at a record number the new database already holds (a damaged tree can
// yield one twice) or at a record that cannot be stored (the record reports why). Groups are
// copied in every case, members naming records that did not reach the new database dropped.
//
// Safety beyond the plain copy: the new database may be neither the source's data or key
// file nor a database open in the program (message, and the name is asked again); a copy
// that ends early for a reason other than Stop says how many records it copied, and a closing
// message counts the records damage kept out of the copy, record by record (the source's own
// list of its records against those copied; a damaged leaf of the record tree loses only the
// records on it). The copy is made under a hidden name of
// its own in the chosen folder (".<name>.unfinished-XXXXXX.qdt") and takes the chosen name,
// replacing a database there, only once it is whole, flushed and closed (the key file first,
// the data file last); so a kill, a full disk, an exception or an abandoned copy (workform
// import, Cancel in the journal-title dialog) leaves nothing under the chosen name, and
// whatever it does leave is removed by the next copy to that name.
//
// Main thread only. The source stays open from the start to the end of the copy.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "database/fields/journal_title_upgrade.h"

namespace qx {

class DBDatabase;
class DBDocument;
class DatabaseHeaderReader;
class WorkformList;

// The name the file dialog proposes: the source's file name without its folder and without a
// ".qdt" extension (any case); "Copy of " in front when rebuilding, unchanged when converting.
std::string ProposedRebuildName(const std::filesystem::path& source, bool conversion);

// What the copy asks of the program: the windows implement it, tests script it.
class RebuildSteps {
public:
    virtual ~RebuildSteps() = default;
    // The new database's path (the save dialog, proposing `proposed`); nothing for Cancel.
    virtual std::optional<std::filesystem::path> ChooseTarget(const std::filesystem::path& source,
                                                              const std::string& proposed) = 0;
    // Conversion only: imports the older version's workforms; false abandons the copy.
    virtual bool ImportEarlierWorkforms() { return true; }
    // Conversion only, with workforms to offer: the journal-title choices (remembered
    // choices, dialog, choices remembered and workforms rewritten); false for Cancel.
    virtual bool ChooseWorkformRemap(WorkformRemapMap& map) = 0;
    // Shows the finished database in its window; false when the window could not be made
    // (the document is then gone).
    virtual bool ShowDocument(DBDocument& document) = 0;
};

// How a record walk ended.
struct RebuildRecordsResult {
    int32_t copied = 0;
    int32_t skipped = 0; // cursor steps that read no record (damage)
    bool stopped = false;
    bool endedAtRepeat = false; // a record number came twice
    bool storeFailed = false;   // a record could not be stored (it reported why)
};

// The save dialog of `steps` until it names a file the copy may create: neither a file of the
// database at `source` (or `source` itself) nor a database open in the program (each refused
// with its message, and the name asked again). Nothing for Cancel.
std::optional<std::filesystem::path> ChooseRebuildTarget(RebuildSteps& steps,
                                                         const std::filesystem::path& source,
                                                         const std::string& proposed);
// Closes the new database without writing; its files go with its UnfinishedDatabaseCopy, so a
// copy that did not finish leaves none.
void DiscardNewDatabase(DBDocument& doc);

// Step 5: the settings of the table above, from the reader into the (new, empty) database.
void CopyDatabaseSettings(DatabaseHeaderReader& source, DBDatabase& target);

// Step 9: every readable record of the source into the target document under its own number,
// under a progress window titled `captionId` over the record tree's object count. With a
// `remap`, journal titles move first (MoveJournalTitleFields with `workforms`).
RebuildRecordsResult CopyDatabaseRecords(DatabaseHeaderReader& source, DBDocument& target,
                                         unsigned captionId, const WorkformRemapMap* remap,
                                         const WorkformList* workforms);

// Step 11: the groups of the source, by name, with the members the target holds. A group
// whose name the target already has is left out. Answers how many were copied.
int CopyDatabaseGroups(DatabaseHeaderReader& source, DBDatabase& target);

// The whole procedure: null when the source cannot be opened (reported with the failed-to-open
// message), when the user cancels, or when the copy is abandoned; otherwise the new database's
// document, shown by `steps` (the hold taken while copying is released: the window owns it).
// Exceptions other than those the records report go to the caller, after the new files were
// deleted.
DBDocument* RebuildDatabase(const std::filesystem::path& source, unsigned captionId,
                            bool conversion, RebuildSteps& steps,
                            WorkformList* workforms = nullptr);

} // namespace qx
