// The output style chooser of the program (OutputStyleServices::chooseStyle): an Open dialog
// for an existing ".qos" file, starting in the folder of the path given.
#pragma once

#include <filesystem>

class wxWindow;

namespace qx {

// `path` names a style file or a folder to start in; true with the chosen file in it, false
// (unchanged) for Cancel.
bool ChooseOutputStyleFile(wxWindow* parent, std::filesystem::path& path);

} // namespace qx
