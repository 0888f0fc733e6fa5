// Insert Term (F8 and the list buttons) of the record windows: the Insert Term dialog on the
// record's database, each chosen term handed back to the window's field.
#pragma once

#include "editing/record_window_askers.h"

namespace qx {

// The dialog the record windows (editing/) run for Insert Term (program_services.h).
RecordTermAsker RecordInsertTermAsker();

} // namespace qx
