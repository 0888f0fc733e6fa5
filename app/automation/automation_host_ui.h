// The automation server of the running program: started once the program runs, it keeps the
// program alive while automation objects exist (closing the main window then leaves the
// program running without it) and ends a program that was started hidden for a client once
// the last object is gone.
//
// A hidden program ends in an order that never lets a client meet it half gone: its documents
// close first, while it still owns the bus name (calls arriving meanwhile wait), so the program
// the bus starts next finds every database free; then it gives up the name; a call already on
// its way to it is still served and keeps it running; only then does the window close.
#pragma once

#include <memory>

#include <wx/timer.h>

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
    // The steps of the end of a hidden program, each only while no object is alive.
    void EndWhenUnused();
    void CloseWhenUnused();
    bool Unused() const;

    CQuillexShell& m_shell;
    std::unique_ptr<ShellApplicationServices> m_services;
    std::unique_ptr<ShellCitationServices> m_citationServices;
    std::unique_ptr<AutomationServer> m_server;
    wxTimer m_closeTimer;
};

} // namespace qx
