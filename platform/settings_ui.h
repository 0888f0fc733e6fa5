// Start-up reset of the settings: holding Shift while the program starts returns every
// setting to its default.
#pragma once

namespace qx {

// When Shift is held now, deletes the program's settings (ResetApplicationSettings) and
// answers true. Call it before any settings item is read.
bool ResetSettingsIfShiftHeld();

} // namespace qx
