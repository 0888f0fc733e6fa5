// Installs the database window: database documents opened with a window show a
// DBDatabaseFrame with its tabs.
#pragma once

namespace qx {

class WxFrameFactory;

// Frames of the database template's frame class ("DBDatabaseFrame") are made by `factory`
// as database windows.
void InstallDatabaseWindow(WxFrameFactory& factory);

} // namespace qx
