// The prompt service: every message box of the program goes through here.
//
// Core code calls `DoMessageBox` (or `tell` / `ask`) with a text and the framework's box
// style bits and gets back the id of the button pressed. The program installs a service
// that shows a real dialog (prompt_ui.h); tests install a `ScriptedPrompt`, which records
// what was shown and answers from a script. Texts are UTF-8, made for the user by the
// message layer above (foundation/messages/message_text.h converts table texts and arguments);
// the platform layer never converts code pages itself.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace qx {

// Buttons (one of these).
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_RETRYCANCEL = 0x5;
constexpr unsigned MB_TYPEMASK = 0xF;
// Icons (one of these, or none).
constexpr unsigned MB_ICONHAND = 0x10;
constexpr unsigned MB_ICONERROR = MB_ICONHAND;
constexpr unsigned MB_ICONSTOP = MB_ICONHAND;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONEXCLAMATION = 0x30;
constexpr unsigned MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr unsigned MB_ICONASTERISK = 0x40;
constexpr unsigned MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr unsigned MB_ICONMASK = 0xF0;
// Default button (the first when none is given).
constexpr unsigned MB_DEFBUTTON1 = 0x000;
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_DEFBUTTON3 = 0x200;
constexpr unsigned MB_DEFMASK = 0xF00;

// Answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// The buttons of a style, in order, and the answer of its default button.
std::vector<int> ButtonsOfStyle(unsigned style);
int DefaultAnswer(unsigned style);

class PromptService {
public:
    virtual ~PromptService() = default;
    // Shows `text` with the buttons and icon of `style` and answers the button pressed
    // (IDCANCEL or IDNO when the box is closed without one). `helpContext` identifies the
    // message for help; 0 when none.
    virtual int Show(const std::string& text, unsigned style, unsigned helpContext) = 0;
};

// The installed service. Until one is installed, boxes are written to standard error and
// answered with their default button, so headless code never blocks.
PromptService& GetPromptService();
// Installs `service` (not owned; nullptr restores the fallback); answers the previous one.
PromptService* SetPromptService(PromptService* service);

// Shows a box through the installed service.
int DoMessageBox(const std::string& text, unsigned style = MB_OK, unsigned helpContext = 0);
// A message with an OK button (and the given icon).
void tell(const std::string& text, unsigned icon = MB_ICONINFORMATION, unsigned helpContext = 0);
// A question; answers the button pressed.
int ask(const std::string& text, unsigned style = MB_YESNO | MB_ICONQUESTION,
        unsigned helpContext = 0);

// A box as a scripted service saw it.
struct ShownPrompt {
    std::string text;
    unsigned style = 0;
    unsigned helpContext = 0;
    unsigned Buttons() const { return style & MB_TYPEMASK; }
    unsigned Icon() const { return style & MB_ICONMASK; }
};

// For tests: installs itself for its lifetime, records every box and answers from a
// queue, then with each box's default button.
class ScriptedPrompt : public PromptService {
public:
    ScriptedPrompt();
    ~ScriptedPrompt() override;
    ScriptedPrompt(const ScriptedPrompt&) = delete;
    ScriptedPrompt& operator=(const ScriptedPrompt&) = delete;

    // Queues the answers of the next boxes, in order.
    void Answer(std::initializer_list<int> answers) { m_answers.insert(m_answers.end(), answers); }
    const std::vector<ShownPrompt>& Shown() const { return m_shown; }
    void Clear() { m_shown.clear(); }

    int Show(const std::string& text, unsigned style, unsigned helpContext) override;

private:
    std::deque<int> m_answers;
    std::vector<ShownPrompt> m_shown;
    PromptService* m_previous;
};

} // namespace qx
