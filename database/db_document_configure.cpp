// Configure Duplicates and Configure Sorts: applying a database's duplicate options, custom
// sort, stop lists and sort language, with the index rebuilds they need. A rebuild that fails
// puts the previous settings back with an index that matches them.
#include "database/db_document.h"
#include "database/db_record_template.h"
#include "database/key_file_rebuild.h"
#include "database/sort_index_definitions.h"
#include "foundation/messages/messages.h"
#include "foundation/settings_table.h"
#include "platform/prompt.h"
#include "resources/strings_database.h"
#include "resources/strings_database_document.h"
#include "resources/strings_foundation.h"

namespace qx {

namespace {

constexpr int kFallbackLanguage = 1;

} // namespace

DuplicateSettings DBDocument::GetDuplicateSettings()
{
    DuplicateSettings values;
    values.options.Assign(m_database.GetIndexes().GetDuplicateOptions());
    values.discardWhenImporting = settings::DiscardDuplicates.Get() != 0;
    values.warnWhenSaving = settings::WarnDuplicates.Get() != 0;
    return values;
}

SortSettings DBDocument::GetSortSettings()
{
    SortSettings values;
    values.customSort.Assign(m_database.GetIndexes().GetSortSpec(kCustomSortIndex));
    values.authorStops = m_database.GetAuthorStopList();
    values.genericStops = m_database.GetGenericStopList();
    values.languageId = m_database.GetLanguageSort().GetLanguage();
    values.readOnly = IsReadOnly();
    return values;
}

bool DBDocument::RebuildDuplicates()
{
    DuplicateIndex& index = m_database.GetIndexes().GetDuplicateIndex();
    if (index.Options().fieldCount > 0) {
        const DatabaseBusyGuard busy(m_database);
        return DuplicateIndexRebuild(index, IDS_UPDATING_DUPLICATES);
    }
    m_database.ClearDuplicates();
    m_database.FlushHeader();
    return true;
}

bool DBDocument::ApplyDuplicateSettings(const DuplicateSettings& values)
{
    settings::DiscardDuplicates.Set(values.discardWhenImporting ? 1 : 0);
    settings::WarnDuplicates.Set(values.warnWhenSaving ? 1 : 0);
    DuplicateOptions& options = m_database.GetIndexes().GetDuplicateOptions();
    if (!options.IsDifferent(values.options))
        return true;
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
    BroadcastUpdate(kHintDuplicatesChanged);
    return rebuilt;
}

bool DBDocument::ApplySortSettings(const SortSettings& values)
{
    DBIndexSet& indexes = m_database.GetIndexes();
    SortSpec& custom = indexes.GetSortSpec(kCustomSortIndex);
    bool specChanged = !values.customSort.IsEqual(custom);
    const bool authorsChanged =
        !StringArraysEqual(values.authorStops, m_database.GetAuthorStopList());
    const bool genericChanged =
        !StringArraysEqual(values.genericStops, m_database.GetGenericStopList());
    const bool stopsChanged = authorsChanged || genericChanged;
    const bool languageChanged = values.languageId != m_database.GetLanguageSort().GetLanguage();

    if (specChanged && !custom.maintained) {
        // No index to rebuild: it is built with the new order when first needed.
        custom.Assign(values.customSort);
        m_database.FlushHeader();
        specChanged = false;
        if (!stopsChanged && !languageChanged) {
            BroadcastSortIndexesChanged();
            return true;
        }
    }
    if (!specChanged && !stopsChanged && !languageChanged)
        return true;
    if (MessageBoxById(IDS_UPDATE_AVAILABLE_SORTS, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return true;

    bool done = true;
    if (!stopsChanged && !languageChanged) {
        // Only the maintained custom index changes: empty it and let the build fill it.
        indexes.GetSortIndex(kCustomSortIndex).RemoveAll();
        custom.Assign(values.customSort);
        done = BuildSortIndexes(m_database, m_database.GetAllRecords(), IDS_SORTING_DATABASE);
    } else {
        // Made first: it keeps aside the key file's state (the custom sort among it).
        KeyFileRebuild rebuild(m_database, m_database.GetAllRecords(), IDS_UPDATING_DATABASE);
        const StopWordList oldAuthors = m_database.GetAuthorStopList();
        const StopWordList oldGeneric = m_database.GetGenericStopList();
        CLanguageSort& collation = m_database.GetLanguageSort();
        const int oldLanguage = collation.GetLanguage();
        const uint32_t oldVersion = collation.GetStoredVersion();
        if (specChanged)
            custom.Assign(values.customSort);
        if (stopsChanged) {
            m_database.GetAuthorStopList() = values.authorStops;
            m_database.GetGenericStopList() = values.genericStops;
        }
        if (languageChanged) {
            if (!collation.SetLanguage(values.languageId))
                collation.SetLanguage(kFallbackLanguage);
            collation.SetStoredVersion(collation.GetSortVersion());
        }
        if (!rebuild.Run()) {
            // The rebuild put the previous key file and its sort definitions back; the values
            // its keys were made with come back with them.
            m_database.GetAuthorStopList() = oldAuthors;
            m_database.GetGenericStopList() = oldGeneric;
            collation.SetLanguage(oldLanguage);
            collation.SetStoredVersion(oldVersion);
            done = false;
        }
    }
    DataHeaderNumbering& numbering = m_database.GetNumbering();
    if (numbering.currentSortIndex >= kSortIndexCount ||
        !indexes.GetSortSpec(numbering.currentSortIndex).maintained)
        numbering.currentSortIndex = 0;
    m_database.FlushHeader();
    if (!done && (stopsChanged || languageChanged))
        MessageBoxById(IDS_SORT_SETTINGS_RESTORED, MB_OK | MB_ICONEXCLAMATION);
    BroadcastSortIndexesChanged();
    return done;
}

void DBDocument::OnConfigureDuplicates()
{
    const auto& dialog = GetDatabaseCommandDialogs().configureDuplicates;
    DuplicateSettings values = GetDuplicateSettings();
    if (dialog && dialog(*this, values))
        ApplyDuplicateSettings(values);
}

void DBDocument::OnConfigureSorts()
{
    const auto& dialog = GetDatabaseCommandDialogs().configureSorts;
    SortSettings values = GetSortSettings();
    if (dialog && dialog(*this, values))
        ApplySortSettings(values);
}

} // namespace qx
