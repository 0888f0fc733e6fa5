#include "app/startup_sequence.h"

namespace qx {

StartupResult RunStartup(StartupServices& services, const CommandLineInfo& info)
{
    // The bus starts a program for its clients only when none serves them: one still running
    // is on its way out and must not be handed the start.
    if (!info.automation && services.HandOffToRunningInstance(info))
        return StartupResult::HandedOff;
    services.InstallServices();
    services.ListenForOtherInstances();
    if (info.resetSettings || services.ShiftHeld())
        services.ResetSettings();
    services.InitSockets();
    services.ShowSplash();
    services.InitStyledTextDefaults();
    services.RegisterDocTemplates();
    services.LoadStartupSettings();
    if (!services.CreateMainFrame())
        return StartupResult::Failed;
    services.ShowMainFrame();
    // Files named on the command line replace the restored files even when none opens.
    if (info.HasFiles())
        services.OpenFiles(info);
    else if (!services.ReopenRestoredFiles())
        services.RunOpenCommand();
    return StartupResult::Running;
}

} // namespace qx
