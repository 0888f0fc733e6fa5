// The automation server of the running program: started once the program runs, it keeps the
// program alive while automation objects exist (closing the main window then leaves the
// program running without it) and ends a program that was started hidden for a client once
// the last object is gone.
#pragma once

#include <memory>

namespace qx {

class AutomationServer;
class CQuillexShell;
class ShellApplicationServices;
class ShellCitationServices;

class AutomationHost {
public:
    explicit AutomationHost(CQuillexShell& shell);
    ~AutomationHost();

    // Serves on the session bus; false (a line on standard error) when the bus cannot be
    // reached or another program serves already: the program then runs without automation.
    bool Start();

private:
    void OnObjectCount(std::size_t count);

    CQuillexShell& m_shell;
    std::unique_ptr<ShellApplicationServices> m_services;
    std::unique_ptr<ShellCitationServices> m_citationServices;
    std::unique_ptr<AutomationServer> m_server;
};

} // namespace qx
