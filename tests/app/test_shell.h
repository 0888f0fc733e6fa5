// The running program under test: CQuillexShell with the program's own services, except that
// its message boxes go to the test's prompt (a ScriptedPrompt) from the moment the services
// are installed.
#pragma once

#include <filesystem>

#include "app/quillex_shell_ui.h"
#include "platform/prompt.h"

namespace qx::test {

class TestShell : public CQuillexShell {
public:
    TestShell(std::filesystem::path socketPath, PromptService& prompts)
        : CQuillexShell(std::move(socketPath)), m_prompts(prompts)
    {
    }
    void InstallServices() override
    {
        CQuillexShell::InstallServices();
        SetPromptService(&m_prompts);
    }

private:
    PromptService& m_prompts;
};

} // namespace qx::test
