// Conversion of an earlier-version block database (".DAT" with its ".QMT" settings file) into
// a new database of the current format, which the user names.
//
// Order: question IDS_CONVERT_DATABASE (Yes/No); the data file opened read-only and exclusive (a
// file that cannot be opened or is neither family's ends the conversion silently); the save dialog
// proposing the data file's name with ".qdt" (the source itself and open databases refused);
// the new database; the settings file, whose failure to read is reported and leaves the user
// workforms out (their records then get workform 1); a workform per user workform, reused when
// a workform of that name is known, else created in the workform folder; the journal-title
// choices; then every record under a progress window ("Converting Database...") that Stop ends.
// Records of workform 20-25 take their user workform's id, records of a workform above 25
// (which no settings file can describe) the default workform. The database is committed and
// shown; the source is never written.
//
// An exception while records are read (a damaged chain, a short file) is reported by its cause
// (a read error unless the cause says more), with a line saying that the new database holds
// the records converted before it; they stay: the database is still committed and shown. The
// new database is made under a hidden name and takes the chosen name only once whole and
// closed (database/unfinished_copy.h): when the conversion is abandoned (Cancel in the
// journal-title dialog, a workform that cannot be created, a record that cannot be stored, an
// exception writing the new database) nothing is left under the chosen name and a database
// that stood there is unchanged; exceptions then reach the caller.
//
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "database/fields/journal_title_upgrade.h"
#include "exchange/convert/database_rebuild.h"

namespace qx {

class DBDocument;
class EarlierDatabaseFile;
class EarlierSettingsDocument;

// User workforms 20-25 -> workform ids; 1 where no workform was made.
using EarlierUserWorkforms = std::array<int16_t, 6>;

// The file name without its folder and without ".dat" (any case): the %1 of message
// IDS_CONVERT_DATABASE.
std::string EarlierDatabaseDisplayName(const std::filesystem::path& path);

// The workform for each user workform of the settings: a known workform of the same name (its
// id), else a new workform file with that name, the fields its mask names and their labels
// (texts converted from the Macintosh or DOS character set), saved in the workform folder.
// False after a message when a workform cannot be created or saved.
bool MakeEarlierUserWorkforms(const EarlierSettingsDocument& settings, bool macintosh,
                              EarlierUserWorkforms& ids);

// The journal-title offer: the user workforms in `ids` that are known and either have a
// remembered choice or use field 9 and not field 10, each with choice 0.
WorkformRemapMap CollectEarlierWorkformRemap(const EarlierUserWorkforms& ids);

struct EarlierRecordsResult {
    int32_t stored = 0;
    bool storeFailed = false; // a record could not be stored (the record said why)
};

// The records loop over an open file into the document, journal titles moved with `remap`:
// answers how many were stored. Stops at Stop or at a record that cannot be stored; read
// exceptions pass to the caller.
EarlierRecordsResult ConvertEarlierRecords(EarlierDatabaseFile& file,
                                           const EarlierSettingsDocument& settings,
                                           const EarlierUserWorkforms& ids,
                                           const WorkformRemapMap& remap, DBDocument& target);

// What the conversion asks of the program: the question, then Rebuild Database's steps (its
// ChooseTarget is asked with the proposed name without extension).
class EarlierConversionSteps : public RebuildSteps {
public:
    // Question IDS_CONVERT_DATABASE with EarlierDatabaseDisplayName as %1 (Yes/No); true for Yes.
    // The base asks through the prompt service.
    virtual bool AskToConvert(const std::filesystem::path& source);
};

// The whole conversion; null when the user says No or cancels, when the file cannot be read
// or when the conversion is abandoned; otherwise the new database's document, shown by
// `steps`.
DBDocument* ConvertEarlierDatabase(const std::filesystem::path& path,
                                   EarlierConversionSteps& steps);

} // namespace qx
