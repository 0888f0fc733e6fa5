// Work that no person watches: a call of the automation objects from another program. While an
// UnattendedScope lives, message boxes are not shown: each is recorded and answered with the
// button that leaves things as they are (No, Cancel or Abort; OK for a box with OK alone), so a
// call never waits for someone to click and nothing is done on a guess. Long operations show no
// progress window meanwhile (IsUnattended). The caller turns what was recorded into its answer.
//
// Scopes nest (the innermost records); main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/prompt.h"

namespace qx {

class UnattendedScope : public PromptService {
public:
    UnattendedScope();
    ~UnattendedScope() override;
    UnattendedScope(const UnattendedScope&) = delete;
    UnattendedScope& operator=(const UnattendedScope&) = delete;

    int Show(const std::string& text, unsigned style, unsigned helpContext) override;

    const std::vector<ShownPrompt>& Shown() const { return m_shown; }
    // The texts of the boxes in order, each once, separated by blank lines; empty when none.
    std::string Messages() const;

private:
    std::vector<ShownPrompt> m_shown;
    PromptService* m_previous;
};

// True while an UnattendedScope lives.
bool IsUnattended();

// The answer a box gets when nobody sees it: the button that changes nothing.
int UnattendedAnswer(unsigned style);

} // namespace qx
