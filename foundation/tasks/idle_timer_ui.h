// The program's timer for idle tasks: a 100 ms wxTimer of the main thread. Key, mouse and paint
// events seen since the previous tick count as input waiting, so the idle group waits for a
// quiet tick.
#pragma once

namespace qx {

// Installs the timer as the idle tasks' backend (and the input watch); call once after the wx
// application started. UninstallIdleTimer undoes it before the application ends.
void InstallIdleTimer();
void UninstallIdleTimer();

} // namespace qx
