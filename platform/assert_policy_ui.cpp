#include "platform/assert_policy_ui.h"

#include <cstdio>

#include <wx/debug.h>
#include <wx/string.h>

namespace qx {

namespace {

void NoteFailedCheck(const wxString& file, int line, const wxString& function,
                     const wxString& condition, const wxString& message)
{
    const std::string text = DescribeFailedCheck(file, line, function, condition, message);
    std::fprintf(stderr, "%s\n", text.c_str());
}

} // namespace

std::string DescribeFailedCheck(const wxString& file, int line, const wxString& function,
                                const wxString& condition, const wxString& message)
{
    std::string text = "quillex: failed check in " + function.utf8_string() + " (" +
                       file.utf8_string() + ":" + std::to_string(line) +
                       "): " + condition.utf8_string();
    if (!message.empty())
        text += ": " + message.utf8_string();
    return text;
}

void InstallReleaseAssertPolicy()
{
    wxSetAssertHandler(NoteFailedCheck);
}

} // namespace qx
