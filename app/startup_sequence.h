// The order in which the program starts. Each step is a service of the running program (the
// wx application supplies them; tests supply fakes that record the order).
#pragma once

#include "app/command_line.h"

namespace qx {

class StartupServices {
public:
    virtual ~StartupServices() = default;
    // True when a running instance took the command line's files: this one then ends.
    virtual bool HandOffToRunningInstance(const CommandLineInfo& info) = 0;
    // The program's services (program_services.h), before anything can ask for one.
    virtual void InstallServices() = 0;
    // Becomes the instance that later starts hand their files to.
    virtual void ListenForOtherInstances() = 0;
    // Holding Shift at start (or --reset-settings) returns every setting to its default.
    virtual bool ShiftHeld() = 0;
    virtual void ResetSettings() = 0;
    // The network library; its result enables the remote searches.
    virtual bool InitSockets() = 0;
    // The splash window, when "Show Splash Screen" is on.
    virtual void ShowSplash() = 0;
    virtual void InitStyledTextDefaults() = 0;
    virtual void RegisterDocTemplates() = 0;
    virtual void LoadStartupSettings() = 0;
    // False when the main frame cannot be made: the program ends.
    virtual bool CreateMainFrame() = 0;
    // Shown with its stored placement, maximised when none is stored.
    virtual void ShowMainFrame() = 0;
    // True when any file opened.
    virtual bool OpenFiles(const CommandLineInfo& info) = 0;
    virtual bool ReopenRestoredFiles() = 0;
    // The Open command, as if the user had chosen it.
    virtual void RunOpenCommand() = 0;
};

enum class StartupResult { Running, HandedOff, Failed };

// Runs the steps in their order: single instance, services, settings (reset first when asked),
// sockets, splash, styled-text defaults, templates, start-up settings, main frame; then the
// command line's files, or the restored files, or the Open command when neither opened anything.
StartupResult RunStartup(StartupServices& services, const CommandLineInfo& info);

} // namespace qx
