// The reprint status of a record (field 12): a status word ("In File", "Not in File",
// "On Request") and, optionally, a date. The field holds both as "status (date)"; texts of
// the form "status, date" are read too and written back in the first form.
#pragma once

#include <ctime>
#include <string>

#include "foundation/styled_string.h"

namespace qx {

struct ReprintStatus {
    CStyledString status;
    CStyledString date;
};

// The first ", " splits status from date; else a text ending in ")" splits at its first " (";
// else the whole text is the status.
ReprintStatus SplitReprintStatus(const CStyledString& field);
// The status in one plain run, then " (" date ")" when there is a date (its runs kept).
CStyledString JoinReprintStatus(const std::string& status, const CStyledString& date);
// The date "On Request" fills in: MM/DD/YYYY.
std::string FormatReprintDate(const std::tm& date);

} // namespace qx
