// What the program gives the list documents and the formatter: the recent journal lists and
// the opener of an output style's journal list.
#pragma once

namespace qx {

// Installs both hooks; they find the application when they run.
void InstallListDocumentHooks();

} // namespace qx
