/*
 * Polls the key once, so pressing Shift after the call changes nothing.
 */
#include "platform/settings_ui.h"

#include <wx/utils.h>

#include "platform/profile.h"

namespace qx {

bool ResetSettingsIfShiftHeld()
{
    if (!wxGetKeyState(WXK_SHIFT))
        return false;
    ResetApplicationSettings();
    return true;
}

} // namespace qx
