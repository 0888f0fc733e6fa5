/*
 * Sends message boxes to the installed prompt service, or to a fallback that prints the text and
 * answers with the style's default button. SetPromptService swaps one global pointer and returns
 * the old one, so a caller can put it back. ScriptedPrompt does this over its lifetime, so nested
 * ones must be destroyed in reverse order.
 */
#include "platform/prompt.h"

#include <cstdio>

namespace qx {
namespace {

class StderrPrompt : public PromptService {
public:
    int Show(const std::string& text, unsigned style, unsigned) override
    {
        std::fprintf(stderr, "quillex: %s\n", text.c_str());
        return DefaultAnswer(style);
    }
};

StderrPrompt g_fallback;
PromptService* g_service = nullptr;

} // namespace

std::vector<int> ButtonsOfStyle(unsigned style)
{
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    // MB_OK and type values without a case land here, so the list is never empty and DefaultAnswer
    // can rely on front().
    default:
        return {IDOK};
    }
}

int DefaultAnswer(unsigned style)
{
    const std::vector<int> buttons = ButtonsOfStyle(style);
    // MB_DEFBUTTON2 is 0x100 and gives index 1, which is IDNO for MB_YESNO; MB_DEFBUTTON3 gives 2,
    // past the end there, and falls back to IDYES.
    const std::size_t index = (style & MB_DEFMASK) >> 8;
    return index < buttons.size() ? buttons[index] : buttons.front();
}

PromptService& GetPromptService()
{
    return g_service ? *g_service : g_fallback;
}

PromptService* SetPromptService(PromptService* service)
{
    PromptService* previous = g_service;
    g_service = service;
    return previous;
}

int DoMessageBox(const std::string& text, unsigned style, unsigned helpContext)
{
    return GetPromptService().Show(text, style, helpContext);
}

void tell(const std::string& text, unsigned icon, unsigned helpContext)
{
    DoMessageBox(text, MB_OK | (icon & MB_ICONMASK), helpContext);
}

int ask(const std::string& text, unsigned style, unsigned helpContext)
{
    return DoMessageBox(text, style, helpContext);
}

ScriptedPrompt::ScriptedPrompt() : m_previous(SetPromptService(this)) {}

ScriptedPrompt::~ScriptedPrompt()
{
    SetPromptService(m_previous);
}

int ScriptedPrompt::Show(const std::string& text, unsigned style, unsigned helpContext)
{
    m_shown.push_back({text, style, helpContext});
    if (m_answers.empty())
        return DefaultAnswer(style);
    // A scripted answer is returned as queued, without checking that the box offers that button.
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

} // namespace qx
