/*
 * Puts a recording prompt service in place of the current one and restores that one at the end, so
 * nested scopes must end in reverse order of creation.
 */
#include "platform/unattended.h"

#include <algorithm>

namespace qx {

namespace {

// A count, not a flag: ending an inner scope leaves the outer one in force.
int g_depth = 0;

} // namespace

UnattendedScope::UnattendedScope() : m_previous(SetPromptService(this))
{
    ++g_depth;
}

UnattendedScope::~UnattendedScope()
{
    --g_depth;
    SetPromptService(m_previous);
}

int UnattendedScope::Show(const std::string& text, unsigned style, unsigned helpContext)
{
    m_shown.push_back({text, style, helpContext});
    return UnattendedAnswer(style);
}

std::string UnattendedScope::Messages() const
{
    std::vector<std::string> seen;
    std::string text;
    for (const ShownPrompt& prompt : m_shown) {
        // Empty texts are skipped, so they add no stray separator.
        if (prompt.text.empty() || std::find(seen.begin(), seen.end(), prompt.text) != seen.end())
            continue;
        seen.push_back(prompt.text);
        if (!text.empty())
            text += "\n\n";
        text += prompt.text;
    }
    return text;
}

bool IsUnattended()
{
    return g_depth > 0;
}

int UnattendedAnswer(unsigned style)
{
    // The mask drops icon and default-button bits: MB_YESNO | MB_ICONQUESTION still gives IDNO.
    switch (style & MB_TYPEMASK) {
    case MB_YESNO:
        return IDNO;
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL:
        return IDCANCEL;
    default:
        return IDOK;
    }
}

} // namespace qx
