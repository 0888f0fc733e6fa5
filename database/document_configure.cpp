/*
 * Moves settings between the database and the two configure dialogs. Each command handler fills a
 * value struct from the state in force, lets the dialog edit it, and hands it to the matching
 * Apply method only if the dialog confirms. The Apply methods compare the struct with the database
 * first, so unchanged values cost no rebuild. When an index has to be rebuilt, the options or
 * rules it depends on are set before the build runs, and views are told through a broadcast once
 * the outcome is known.
 */
#include "database/document_configure.h"

#include "database/database_command_dialogs.h"
#include "database/db_settings_values.h"
#include "database/document_session.h"
#include "database/document_sorts.h"
#include "database/key_file_rebuild.h"
#include "database/sort_index_definitions.h"
#include "foundation/messages/messages.h"
#include "foundation/settings_table.h"
#include "platform/prompt.h"
#include "resources/command_ids.h"
#include "resources/strings_database.h"
#include "resources/strings_database_document.h"
#include "resources/strings_foundation.h"

namespace qx {

namespace {

// Language id that ApplySortSettings turns to when SetKeyRules refuses the chosen one.
constexpr int kFallbackLanguage = 1;

} // namespace

// The lambdas keep `this` and a reference to the database, so both must outlive the registrations.
// Configure Sorts asks only for records, not for a writable database; its dialog learns of a
// read-only document through SortSettings::readOnly.
void DocumentConfigure::RegisterCommands()
{
    DBDatabase& database = m_session.GetDatabase();
    m_session.RegisterCommand(
        ID_CONFIGURE_SORTS, [this] { OnConfigureSorts(); },
        [&database] { return database.GetAllRecords().Count() > 0; });
    m_session.RegisterCommand(
        ID_CONFIGURE_DUPLICATES, [this] { OnConfigureDuplicates(); },
        [&database] { return database.IsWritable(); });
}

// Two sources meet here: the options belong to the database, while the two flags come from the
// settings table, where any nonzero number counts as true.
DuplicateSettings DocumentConfigure::GetDuplicateSettings()
{
    DBDatabase& database = m_session.GetDatabase();
    DuplicateSettings values;
    values.options.Assign(database.GetIndexes().GetDuplicateOptions());
    values.discardWhenImporting = settings::DiscardDuplicates.Get() != 0;
    values.warnWhenSaving = settings::WarnDuplicates.Get() != 0;
    return values;
}

SortSettings DocumentConfigure::GetSortSettings()
{
    DBDatabase& database = m_session.GetDatabase();
    SortSettings values;
    values.customSort.Assign(database.GetIndexes().GetSortSpec(kCustomSortIndex));
    values.authorStops = database.GetAuthorStopList();
    values.genericStops = database.GetGenericStopList();
    values.languageId = database.GetLanguageSort().GetLanguage();
    values.readOnly = m_session.IsReadOnly();
    return values;
}

bool DocumentConfigure::RebuildDuplicates()
{
    DBDatabase& database = m_session.GetDatabase();
    DuplicateIndex& index = DatabaseIndexDoor::Indexes(database).GetDuplicateIndex();
    // No fields means detection is off. There is nothing to build, so the index is cleared and the
    // header written directly, and this path cannot be stopped by the user. With fields, the busy
    // guard lasts until the rebuild has returned.
    if (index.Options().fieldCount > 0) {
        const DatabaseBusyGuard busy(database);
        return DuplicateIndexRebuild(index, IDS_UPDATING_DUPLICATES);
    }
    DatabaseIndexDoor::ClearDuplicates(database);
    database.FlushHeader();
    return true;
}

bool DocumentConfigure::ApplyDuplicateSettings(const DuplicateSettings& values)
{
    DBDatabase& database = m_session.GetDatabase();
    // Stored before the options are compared and not part of the rollback below: the two flags
    // keep their new values even when the rebuild is stopped and the result is false.
    settings::DiscardDuplicates.Set(values.discardWhenImporting ? 1 : 0);
    settings::WarnDuplicates.Set(values.warnWhenSaving ? 1 : 0);
    DuplicateOptions& options = DatabaseIndexDoor::Indexes(database).GetDuplicateOptions();
    if (!options.IsDifferent(values.options))
        return true;
    // `options` refers to the options in force, so they must be saved before the next Assign
    // overwrites them; the rollback has no other source for them.
    DuplicateOptions previous;
    previous.Assign(options);
    options.Assign(values.options);
    bool rebuilt = RebuildDuplicates();
    if (!rebuilt) {
        // The options and the index must never disagree: the old options come back with an
        // index built for them (a second stop leaves detection off, which also agrees).
        options.Assign(previous);
        RebuildDuplicates();
        MessageBoxById(IDS_DUPLICATES_RESTORED, MB_OK | MB_ICONEXCLAMATION);
    }
    // Sent after success and after a rollback alike, since the index has been rebuilt or cleared
    // in both cases.
    m_session.BroadcastUpdate(kHintDuplicatesChanged);
    return rebuilt;
}

// Sorts the changes into three routes by cost: store the definition only, rebuild the custom index
// only, or rebuild the whole key file. Cancel at the question returns true, because false is kept
// for a rebuild that did not finish.
bool DocumentConfigure::ApplySortSettings(const SortSettings& values)
{
    DBDatabase& database = m_session.GetDatabase();
    DBIndexSet& indexes = DatabaseIndexDoor::Indexes(database);
    // A reference to the live definition: each Assign to it below takes effect in the index set at
    // once.
    SortSpec& custom = indexes.GetSortSpec(kCustomSortIndex);
    // Not const, because the route for an unmaintained index stores the definition and then clears
    // this flag, leaving only the stop lists and the language to decide what follows.
    bool specChanged = !values.customSort.IsEqual(custom);
    const bool authorsChanged =
        !StringArraysEqual(values.authorStops, database.GetAuthorStopList());
    const bool genericChanged =
        !StringArraysEqual(values.genericStops, database.GetGenericStopList());
    const bool stopsChanged = authorsChanged || genericChanged;
    const bool languageChanged = values.languageId != database.GetLanguageSort().GetLanguage();

    if (specChanged && !custom.maintained) {
        // No index to rebuild: it is built with the new order when first needed.
        custom.Assign(values.customSort);
        database.FlushHeader();
        specChanged = false;
        if (!stopsChanged && !languageChanged) {
            m_sorts.BroadcastSortIndexesChanged();
            return true;
        }
    }
    // Still set here, specChanged means that the custom index is maintained and has to be rebuilt.
    // For example, a new custom sort on an unmaintained index plus a new language arrives with
    // specChanged false and languageChanged true, and goes on to the question.
    if (!specChanged && !stopsChanged && !languageChanged)
        return true;
    if (MessageBoxById(IDS_UPDATE_AVAILABLE_SORTS, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return true;

    bool done = true;
    if (!stopsChanged && !languageChanged) {
        // Only the maintained custom index changes: empty it and let the build fill it.
        indexes.GetSortIndex(kCustomSortIndex).RemoveAll();
        custom.Assign(values.customSort);
        done = BuildSortIndexes(database, database.GetAllRecords(), IDS_SORTING_DATABASE);
    } else {
        // Made first: it keeps aside the key file's state (the custom sort among it).
        KeyFileRebuild rebuild(database, database.GetAllRecords(), IDS_UPDATING_DATABASE);
        const DBDatabase::KeyRules old = DatabaseIndexDoor::KeyRules(database);
        // `old` stays untouched for the rollback, and only the changed parts of `rules` are
        // replaced, so a new stop list keeps the language and the reverse.
        DBDatabase::KeyRules rules = old;
        if (specChanged)
            custom.Assign(values.customSort);
        if (stopsChanged) {
            rules.authorStops = values.authorStops;
            rules.genericStops = values.genericStops;
        }
        if (languageChanged) {
            rules.language = values.languageId;
            rules.storedVersion.reset(); // the new language's tables
        }
        // A refused language does not lose the new stop lists: the second call passes the same
        // rules with only the language replaced. The rules must be in force before Run, which
        // makes the keys with them.
        if (!database.SetKeyRules(rules)) {
            rules.language = kFallbackLanguage;
            database.SetKeyRules(rules);
        }
        if (!rebuild.Run()) {
            // The rebuild put the previous key file and its sort definitions back; the values
            // its keys were made with come back with them.
            database.SetKeyRules(old);
            done = false;
        }
    }
    DataHeaderNumbering numbering = database.GetNumbering();
    // The range test comes first so that GetSortSpec is not asked for an index past the end. A
    // build that did not finish can leave the current order without a maintained index, so this
    // check runs on failure too.
    if (numbering.currentSortIndex >= kSortIndexCount ||
        !indexes.GetSortSpec(numbering.currentSortIndex).maintained) {
        numbering.currentSortIndex = 0;
        database.SetNumbering(numbering);
    }
    database.FlushHeader();
    // Only the key file route restores the earlier settings, so only that route says so.
    if (!done && (stopsChanged || languageChanged))
        MessageBoxById(IDS_SORT_SETTINGS_RESTORED, MB_OK | MB_ICONEXCLAMATION);
    m_sorts.BroadcastSortIndexesChanged();
    return done;
}

// Without an installed dialog the command does nothing, and a cancelled dialog drops the edited
// values; the same holds for OnConfigureSorts.
void DocumentConfigure::OnConfigureDuplicates()
{
    const auto& dialog = GetDatabaseCommandDialogs().configureDuplicates;
    DuplicateSettings values = GetDuplicateSettings();
    if (dialog && dialog(values))
        ApplyDuplicateSettings(values);
}

void DocumentConfigure::OnConfigureSorts()
{
    const auto& dialog = GetDatabaseCommandDialogs().configureSorts;
    SortSettings values = GetSortSettings();
    if (dialog && dialog(values))
        ApplySortSettings(values);
}

} // namespace qx
