/*
 * Moves the record window's display options between the settings and a plain struct. The increment
 * takes a different path from the rest: FromSettings receives it from its caller, while Store
 * writes it to the settings.
 */
#include "editing/edit_record_options.h"

#include "foundation/settings_table.h"

namespace qx {

EditRecordOptions EditRecordOptions::FromSettings(int64_t databaseIncrement)
{
    EditRecordOptions values;
    values.fontName = settings::EditRecordFontName.Get();
    values.fontSize = static_cast<int>(settings::EditRecordFontSize.Get());
    // Switches are stored as numbers: a nonzero one reads as true and goes back as 1, so a stored
    // 2 does not survive a round trip.
    values.showInvisibles = settings::ShowInvisibles.Get() != 0;
    values.showFieldNumbers = settings::ShowFieldNumbers.Get() != 0;
    values.showEmptyFields = settings::ShowEmptyFields.Get() != 0;
    values.showListButtons = settings::ShowListButtons.Get() != 0;
    values.showRecordToolbar = settings::ShowRecordToolbar.Get() != 0;
    values.recordIdIncrement = databaseIncrement;
    return values;
}

void EditRecordOptions::Store() const
{
    settings::EditRecordFontName.Set(fontName);
    settings::EditRecordFontSize.Set(fontSize);
    settings::ShowInvisibles.Set(showInvisibles ? 1 : 0);
    settings::ShowFieldNumbers.Set(showFieldNumbers ? 1 : 0);
    settings::ShowEmptyFields.Set(showEmptyFields ? 1 : 0);
    settings::ShowListButtons.Set(showListButtons ? 1 : 0);
    settings::ShowRecordToolbar.Set(showRecordToolbar ? 1 : 0);
    settings::RecordIdIncrement.Set(static_cast<int>(recordIdIncrement));
}

} // namespace qx
