// The program's prompt service: message boxes as wxMessageDialog.
#pragma once

#include "platform/prompt.h"

class wxWindow;

namespace qx {

// Brings the program's main window (wxApp's top window) to the front, then shows the box
// over it with the framework's buttons, icon and default button, titled with the
// application's display name. Answers the button pressed.
class WxPromptService : public PromptService {
public:
    int Show(const std::string& text, unsigned style, unsigned helpContext) override;
};

} // namespace qx
