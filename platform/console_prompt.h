// The prompt service of the command-line tools.
#pragma once

#include <string>

#include "platform/prompt.h"

namespace qx {

// Every box goes to standard error as it is; a message is acknowledged and every question is
// refused (No), so a tool never converts or rebuilds anything on its own.
class ConsolePrompt : public PromptService {
public:
    int Show(const std::string& text, unsigned style, unsigned helpContext) override;
};

} // namespace qx
