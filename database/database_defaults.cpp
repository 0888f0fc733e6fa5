/*
 * Copies the database settings into a plain value, so later changes to the settings don't reach a
 * copy already taken.
 */
#include "database/database_defaults.h"

#include "database/index/sort_order_setting.h"
#include "foundation/settings_table.h"

namespace qx {

DatabaseDefaults DatabaseDefaults::FromSettings()
{
    DatabaseDefaults defaults;
    defaults.duplicateDetection = settings::DuplicateDetection.Get();
    defaults.authorStops = settings::AuthorStopList.Get();
    defaults.genericStops = settings::GenericStopList.Get();
    defaults.customSort = settings::CustomSort.Get();
    defaults.languageSortId = settings::LanguageSortId.Get();
    // The numbering settings are converted to unsigned, so a negative value would wrap: -1 becomes
    // 4294967295.
    defaults.startingRecordId = static_cast<uint32_t>(settings::StartingRecordId.Get());
    defaults.recordIdIncrement = static_cast<uint32_t>(settings::RecordIdIncrement.Get());
    return defaults;
}

} // namespace qx
