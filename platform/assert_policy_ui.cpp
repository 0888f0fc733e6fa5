/*
 * Turns a failed wxWidgets check into one line of UTF-8 text and prints it from a handler that
 * simply returns, so the failing call carries on. The handler takes effect only once the install
 * function has run.
 */
#include "platform/assert_policy_ui.h"

#include <cstdio>

#include <wx/debug.h>
#include <wx/string.h>

#include "platform/display_text_ui.h"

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
    std::string text = "quillex: failed check in " + WxToDisplayText(function) + " (" +
                       WxToDisplayText(file) + ":" + std::to_string(line) +
                       "): " + WxToDisplayText(condition);
    // Without a message the line ends at the condition, with no trailing colon.
    if (!message.empty())
        text += ": " + WxToDisplayText(message);
    return text;
}

void InstallReleaseAssertPolicy()
{
    wxSetAssertHandler(NoteFailedCheck);
}

} // namespace qx
