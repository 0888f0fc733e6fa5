// Insert Term (F8 and the list buttons) of the record windows: the Insert Term dialog on the
// record's database, each chosen term handed back to the window's field.
#pragma once

namespace qx {

// Gives the record windows (editing/) the dialog.
void InstallRecordInsertTerm();

} // namespace qx
