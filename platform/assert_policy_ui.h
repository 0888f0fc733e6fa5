// What a failed toolkit check does in the program a user runs. The toolkit's own checks
// (wxASSERT, wxCHECK and those inside wxWidgets) stay compiled in; in a release program a
// failure is one line on standard error and the checked call goes on as the toolkit's
// release behaviour has it: no dialog, nothing a user can turn into a crash. Debug builds
// keep the toolkit's dialog, and the tests install a handler that fails the test.
#pragma once

#include <string>

class wxString;

namespace qx {

// The line written for a failed check: "quillex: failed check in FUNCTION (FILE:LINE): COND"
// and the message when there is one. Tests that run the program look for "failed check".
std::string DescribeFailedCheck(const wxString& file, int line, const wxString& function,
                                const wxString& condition, const wxString& message);

// Makes every later failed check write its line to standard error and return.
void InstallReleaseAssertPolicy();

} // namespace qx
